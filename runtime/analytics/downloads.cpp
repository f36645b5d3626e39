/*
 * Fetches images on worker threads and delivers them on the frame thread. Get starts a thread per
 * address; the thread downloads, checks and decodes, then leaves a closure in answers_, which
 * PollInput runs. Only answers_ is guarded by the mutex.
 */
#include "runtime/analytics/downloads.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

#include "runtime/core/log.h"

namespace analytics {
namespace {
Downloads* gCurrent = nullptr;

bool WebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

Downloads::Downloads(engine::Engine& engine, DownloadLimits limits) : engine_(engine), limits_(limits) {
    engine_.AddSystem(this);
    gCurrent = this;
}

Downloads::~Downloads() {
    // The flag goes up first so that running downloads can give up early. The joins have to finish
    // before the members go, since workers use them; answers still waiting are dropped.
    cancel_ = true;
    for (std::thread& t : workers_) t.join();
    engine_.RemoveSystem(this);
    if (gCurrent == this) gCurrent = nullptr;
}

Downloads* Downloads::Current() { return gCurrent; }

void Downloads::PollInput(engine::InputState&) {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that the callbacks run without the lock: one that calls Get with a
        // refused address would otherwise lock the mutex twice.
        ready.swap(answers_);
    }
    for (auto& a : ready) a();
}

void Downloads::Get(const std::string& url, engine::WebTexture::Done done) {
    auto answer = [this](engine::WebTexture::Done d, std::shared_ptr<const engine::Texture2D> t, std::string error) {
        std::lock_guard lock(mutex_);
        answers_.push_back([d = std::move(d), t = std::move(t), error = std::move(error)] { d(t, error); });
    };
    if (!WebAddress(url)) {
        // Even a refusal goes through the queue, so done is not called from within Get.
        answer(std::move(done), nullptr, url + ": only http and https addresses are fetched");
        return;
    }
    engine::Log::Write(engine::LogLevel::Info, "image: fetching " + url);
    workers_.emplace_back([this, url, done = std::move(done), answer]() mutable {
        HttpResult r = HttpGet(url, limits_.http, &cancel_);
        if (!r.ok) return answer(std::move(done), nullptr, url + ": " + r.error);
        int w = 0, h = 0, channels = 0;
        const auto* bytes = reinterpret_cast<const stbi_uc*>(r.body.data());
        // Reads only the image's header, so an oversized picture is refused before its pixels take
        // up memory.
        if (!stbi_info_from_memory(bytes, static_cast<int>(r.body.size()), &w, &h, &channels))
            return answer(std::move(done), nullptr, url + ": not an image");
        // Multiplied as long long, because 65536 x 65536 would overflow an int and slip under the
        // limit.
        if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > limits_.maxPixels)
            return answer(std::move(done), nullptr, url + ": an image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
        // The final 4 asks for RGBA whatever the file holds, hence four bytes per pixel in the
        // copy below.
        stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(r.body.size()), &w, &h, &channels, 4);
        if (!pixels) return answer(std::move(done), nullptr, url + ": not an image (" + std::string(stbi_failure_reason()) + ")");
        auto texture = std::make_shared<engine::Texture2D>();
        texture->name = url;
        texture->width = w;
        texture->height = h;
        texture->pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
        texture->version = 1;
        stbi_image_free(pixels);
        answer(std::move(done), texture, {});
    });
}

}  // namespace analytics

namespace engine {
void WebTexture::Get(const std::string& url, Done done) {
    if (analytics::Downloads* d = analytics::Downloads::Current()) {
        d->Get(url, std::move(done));
        return;
    }
    // Here the callback runs at once, inside the call.
    done(nullptr, url + ": no downloads in this run");
}
}  // namespace engine

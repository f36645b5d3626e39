#pragma once
// Image downloads behind engine::WebTexture: each on a worker thread through the services' HTTP
// client (http and https only, at most three redirects, a size cap, connect and total limits),
// decoded with stb_image there, handed to the frame thread at the start of a frame.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/web_texture.h"
#include "runtime/analytics/http_client.h"
#include "runtime/core/engine.h"

namespace analytics {

struct DownloadLimits {
    HttpLimits http{3000, 10000, 4 * 1024 * 1024};
    int maxPixels = 4096 * 4096;  // a decoded image larger than this is refused
};

class Downloads final : public engine::EngineSystem {
public:
    Downloads(engine::Engine& engine, DownloadLimits limits = {});
    ~Downloads() override;  // cancels what runs and waits for it
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;
    static Downloads* Current();

    void PollInput(engine::InputState&) override;
    void Get(const std::string& url, engine::WebTexture::Done done);

private:
    engine::Engine& engine_;
    DownloadLimits limits_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::vector<std::function<void()>> answers_;
    std::vector<std::thread> workers_;
};

}  // namespace analytics

/*
 * Keeps one part per source under each name and pushes the combination to the input state whenever
 * a part changes. SetAxis and SetButton both go through Contribute, which replaces or adds the
 * caller's part and calls Write. Release removes a source's parts and rewrites the names it had
 * fed. Axis and Button answer from the value the last Write stored, without asking the input
 * state.
 */
#include "runtime/touch/input_mixer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/core/context.h"
#include "runtime/core/input_state.h"

namespace engine {

InputMixer* InputMixer::Current() {
    // One mixer per input state; a new engine brings a new one. Sources release their parts when
    // they go, so nothing of an old engine is left to carry over.
    static InputState* bound = nullptr;
    static std::unique_ptr<InputMixer> mixer;
    InputState* state = detail::context().input;
    if (!state) return nullptr;
    if (state != bound || !mixer) {
        // The old mixer is destroyed here, so a pointer from an earlier Current() must not be kept
        // across engines.
        mixer = std::make_unique<InputMixer>(*state);
        bound = state;
    }
    return mixer.get();
}

InputMixer::Entry& InputMixer::entry(std::string_view name, bool button) {
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(std::string(name), Entry{}).first;
    // The latest caller decides the kind, and with it which setter Write uses.
    it->second.button = button;
    return it->second;
}

void InputMixer::Contribute(Source source, std::string_view name, bool button, float value) {
    Entry& e = entry(name, button);
    auto part = std::find_if(e.parts.begin(), e.parts.end(), [&](const auto& p) { return p.first == source; });
    if (part == e.parts.end())
        e.parts.emplace_back(source, value);
    else
        part->second = value;
    Write(name, e);
}

void InputMixer::SetAxis(Source source, std::string_view name, float value) { Contribute(source, name, false, value); }
void InputMixer::SetButton(Source source, std::string_view name, bool held) { Contribute(source, name, true, held ? 1.f : 0.f); }

void InputMixer::Release(Source source) {
    for (auto& [name, e] : entries_) {
        const size_t before = e.parts.size();
        std::erase_if(e.parts, [&](const auto& p) { return p.first == source; });
        if (e.parts.size() != before) Write(name, e);
    }
}

void InputMixer::Write(std::string_view name, Entry& e) {
    float combined = 0;
    // Parts 0.4 and -0.9 give -0.9. On equal magnitudes the earlier part stays, and with no parts
    // left the result is 0, which is how Release lets go of a name.
    for (const auto& [source, v] : e.parts)
        if (std::abs(v) > std::abs(combined)) combined = v;
    e.combined = combined;
    if (e.button)
        state_->SetButton(name, combined != 0);
    else
        state_->SetAxis(name, combined);
}

float InputMixer::Axis(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0.f : it->second.combined;
}

bool InputMixer::Button(std::string_view name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.combined != 0;
}

}  // namespace engine

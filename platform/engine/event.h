#pragma once
// A list of listeners, as buttons and sliders carry them.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        // Listeners may add listeners; those wait for the next invocation.
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) listeners_[i](args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine

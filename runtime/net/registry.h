#pragma once
// What net::Network keeps whether or not a service is running: the callback targets, the
// templates networked objects are made from, the local name and the scene-sync switch.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/net.h"

namespace net::detail {

struct Registry {
    std::vector<NetworkCallbacks*> callbacks;
    std::map<std::string, engine::Template, std::less<>> templates;
    std::string nickName;
    bool automaticallySyncScene = false;
};
Registry& registry();

// Calls `f` on every target registered when the call began and still registered when its turn
// comes.
template <class F>
void ForEachTarget(F&& f) {
    const std::vector<NetworkCallbacks*> targets = registry().callbacks;
    for (NetworkCallbacks* t : targets) {
        const auto& now = registry().callbacks;
        if (std::find(now.begin(), now.end(), t) != now.end()) f(*t);
    }
}

}  // namespace net::detail

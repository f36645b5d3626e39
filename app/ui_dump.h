#pragma once
// The visible UI tree of the active scene as JSON, for --dump-ui.
#include <string>

namespace engine {
class Engine;
}

namespace quiver::app {

std::string DumpUiJson(engine::Engine& engine);

}  // namespace quiver::app

/*
 * Writes the visible UI as indented JSON: scene, frame number and screen size first, then the
 * canvases, each a nested object built by recursion over its children.
 */
#include "app/ui_dump.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "runtime/core/engine.h"
#include "runtime/core/ui_tree.h"

namespace quiver::app {
namespace {

nlohmann::json ToJson(const engine::UiNode& n) {
    nlohmann::json j;
    j["name"] = n.name;
    j["path"] = n.path;
    // Optional parts get a key only when present, so a reader can tell a node without text from
    // one whose text is empty.
    if (n.text) j["text"] = *n.text;
    if (n.button) j["button"] = {{"interactable", *n.button}};
    if (n.slider) j["slider"] = *n.slider;
    if (n.fillAmount) j["fill"] = *n.fillAmount;
    j["rect"] = {n.screenRect.x, n.screenRect.y, n.screenRect.width, n.screenRect.height};
    // Set up front so that a leaf has an empty array, not a missing key.
    j["children"] = nlohmann::json::array();
    for (auto& c : n.children) j["children"].push_back(ToJson(c));
    return j;
}

}  // namespace

std::string DumpUiJson(engine::Engine& e) {
    nlohmann::json j;
    j["scene"] = {{"name", e.activeScene().name}, {"buildIndex", e.activeScene().buildIndex}};
    j["frame"] = engine::Time::frameCount();
    j["screen"] = {e.screenSize().x, e.screenSize().y};
    j["canvases"] = nlohmann::json::array();
    for (auto& n : engine::VisibleUi(e.screenSize())) j["canvases"].push_back(ToJson(n));
    return j.dump(2);
}

}  // namespace quiver::app

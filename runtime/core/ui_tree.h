#pragma once
// The visible UI as a tree of plain records: what the automation driver prints and tests read.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

struct UiNode {
    std::string name;
    std::string path;  // "Root/Child/..." from the scene root
    std::optional<std::string> text;
    std::optional<bool> button;      // present on buttons: whether it can be pressed
    std::optional<float> slider;     // present on sliders: the value
    std::optional<float> fillAmount; // present on filled images
    Rect screenRect;
    std::vector<UiNode> children;
};

// The path of an object from its root, as GameObject::Find takes it.
std::string ObjectPath(const GameObject& g);
// Every canvas that is active, in sorting order, with the active objects below it.
std::vector<UiNode> VisibleUi(Vector2 screen);
// The texts of the visible UI in drawing order.
std::vector<std::string> VisibleTexts(Vector2 screen);

}  // namespace engine

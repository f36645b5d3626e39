#pragma once
// Lets a struck knock-down log drop: once its knock-down has fired, the log's body falls freely.
#include "platform/engine.h"

namespace quiver {

class RagdollActivator;

class DropWhenStruck : public engine::Component {
public:
    RagdollActivator* trigger = nullptr;
    void Update() override;
};

}  // namespace quiver

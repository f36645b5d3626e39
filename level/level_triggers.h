#pragma once
// An action zone: while the player stands in it its action button is shown; pressing the button
// wins the level, loses it, or does nothing, by the zone's type.
#include "platform/engine.h"

namespace quiver {

enum class TypeOfTrigger { Complete = 0, Fail = 1, Stay = 2 };

class LevelTriggers : public engine::Component {
public:
    TypeOfTrigger type = TypeOfTrigger::Stay;
    engine::GameObject* BombPlantingBtn = nullptr;  // hidden at start

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void PlayerTriggered();

private:
    void ShowZone(bool zoneShown);
};

}  // namespace quiver

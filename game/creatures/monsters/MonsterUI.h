#pragma once

#include "game/core/Engine.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class Monster_Base;

/// The plate over a monster: its level and name, and bars for health and shield. Its canvas faces the camera.
class MonsterUI : public Component {
public:
    Ref<Label> enemyNameTextmesh;
    Ref<Image> Health, Shield;
    FIELDS(enemyNameTextmesh, Health, Shield)

    void SetInfo(const Monster_Base& monster);
    void UpdateEnemyHealth(float fill);
    void UpdateEnemyShield(float fill);
};

#pragma once

#include "game/core/Engine.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class Monster_Base;

/// The plate over a monster: its level and name, and bars for health and shield. Its canvas faces the camera.
/// Where plates would cover one another on the screen, the farther ones rise above the nearer, so that the names of
/// monsters that stand together stay apart.
class MonsterUI : public Component {
public:
    Ref<Label> enemyNameTextmesh;
    Ref<Image> Health, Shield;
    FIELDS(enemyNameTextmesh, Health, Shield)

    void SetInfo(const Monster_Base& monster);
    void UpdateEnemyHealth(float fill);
    void UpdateEnemyShield(float fill);

private:
    friend struct PlateSpacing;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Where the plate stands when nothing is in its way.
    Vec3 restingPosition{0};
    bool started = false;
};

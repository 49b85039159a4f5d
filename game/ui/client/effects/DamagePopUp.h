#pragma once

#include "game/core/Engine.h"

namespace engine {
class Label;
}

/// One floating number. It swells, shrinks and returns to its pool; an amount above 999 returns at once. A number for
/// a wound that a monster takes starts clear of the plates, over that monster's or beside it, and rises from there, so
/// that health bars can be read through a fight.
class DamagePopUp : public Component {
public:
    Ref<Label> textMesh;
    Ref<Object> HitParticle;
    FIELDS(textMesh, HitParticle)

    void SetUpMonsterDamage(float amount, Color color, Vec3 hitPosition);
    void SetUpPlayerDamage(float amount, Vec3 position);
    void SetUpPlayerHealing(float amount, Color color, Vec3 position, float startSize);
    void ReturnToPool();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Keeping;
    /// The size at which the text is as large as its template has it.
    static constexpr float NormalSize = 5;
    static constexpr float DisplaySeconds = 0.4f;

    struct Look {
        std::string text;
        Color color;
        Vec3 position;
        float size = NormalSize;
        Vec3 direction = Axis::Up;
        bool sparks = false;
    };

    void Show(float amount, const Look& look);
    Routine Display(float size, Vec3 direction);
    /// Once the camera has moved and the plates have been spaced apart for this frame: moved on the screen, over the
    /// plate of what was struck or beside it, off any plate that it would cover, and kept that far off where it rises,
    /// so that it goes on rising from there.
    void KeepClearOfThePlate();

    /// Where it has risen to, as it would be drawn with no plate in its way.
    Vec3 path{0};
    /// The plate of what was struck, or none.
    Ref<Object> clearOf;
    /// How far off its path it is drawn, in pixels.
    Vec2 shift{0};
    /// Whether it has been kept clear once since it was shown.
    bool risen = false;
};

#pragma once

#include "game/core/Engine.h"

namespace engine {
class Label;
}

/// One floating number. It swells, shrinks and returns to its pool; an amount above 999 returns at once.
class DamagePopUp : public Component {
public:
    Ref<Label> textMesh;
    Ref<Object> HitParticle;
    FIELDS(textMesh, HitParticle)

    void SetUpMonsterDamage(float amount, Color color, Vec3 hitPosition);
    void SetUpPlayerDamage(float amount, Vec3 position);
    void SetUpPlayerHealing(float amount, Color color, Vec3 position, float startSize);
    void ReturnToPool();

private:
    /// The size at which the text is as large as its template has it.
    static constexpr float NormalSize = 5;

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
};

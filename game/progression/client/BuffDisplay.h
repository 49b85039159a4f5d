#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// A pooled buff icon of the heads-up display, with a draining countdown. Holding it down describes the buff.
class BuffDisplay : public Component {
public:
    Ref<Image> buffImg;
    /// Covers the icon by the share of time that is left.
    Ref<Image> cdPanel;
    Ref<Image> BG;
    Ref<Object> Debuff_Icon;
    FIELDS(buffImg, cdPanel, BG, Debuff_Icon)

    void StartCooldown(float duration);
    void ResetBuff(float duration);
    /// For a debuff that lasts until it is ended.
    void StartnonCooldownBuff();
    /// Returns the icon to its pool.
    void EndBuff();
    void ApplyDescription(std::string description, std::string name);

private:
    void OnCreate() override;

    std::string _description;
    std::string _name;
    Tween _CD;
};

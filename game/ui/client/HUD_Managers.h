#pragma once

#include <map>
#include <optional>

#include "engine/render/Texture.h"
#include "engine/widgets/Tween.h"
#include "game/core/Singleton.h"

class BuffDisplay;
class ItemScriptable;
class ObtainedObject;
class PlayerInteractedManagers;
class SkillScriptable;

/// Drives the heads-up display: its menu, the notices, the buff icons, the description boxes and the death panel.
class HUD_Managers : public Singleton<HUD_Managers> {
public:
    /// The local player's interaction sensor, made by `InitializedHUD`.
    Ref<PlayerInteractedManagers> InteractedManagers;

    /// Runs once for each entry into the world, when the local player exists.
    void InitializedHUD();
    void UpdateEXPbar();

    void EnableInteractedpanel();
    void DisableInteractedPanel();
    void EnableBlurBackGround();
    void DisableBlurBackGround();

    void DisplayObtainedPanel(const ItemScriptable& data, int qty);
    void DisplayObtainedCoinPanel(int qty);

    // Buff icons, at most one for a key: a skill's id, "OverWeight" or "BrokenItem".

    void DisplayBuffIcon(const SkillScriptable& skill);
    /// If the key has an icon already, that one starts over and `buff` goes back to its pool.
    void ActiveDisplayerBuffOnHUD(const std::string& key, Ref<BuffDisplay> buff, float duration);
    void DisplayPermaBuff(const std::string& key);
    void ActiveDisplayerPermaBuffOnHUD(const std::string& key, Ref<BuffDisplay> buff);
    void DisactiveBuff(const std::string& key);
    static std::string GetBuffDescription(const std::string& key);
    void ActiveBuffDescription(const std::string& description, const std::string& name);
    void DisactiveBuffDescription();

    /// Shows the skill's description box; the skill slot hides it again.
    void ActiveDescription(const SkillScriptable& data);

    void OpenRevivePanel();
    void EnableReviveBlackdrop();

    void ToggleHUDMenu();
    void OpenHUDMenu();
    void CloseHUDMenu();
    /// Closes the menu where it is open: once an entry is chosen, and when the player is moved away.
    void CloseHUDMenuIfOpen();
    void OnClickedStatusMenu();
    void OnClickedProficiencyMenu();
    void OnClickedSkillMenu();
    void OnClickedCraftMenu();
    void OnClickedMapMenu();
    void OnClickedSettingMenu();
    void OnClickedInventoryMenu();

private:
    void InitializedHUDMenuButton();
    void InitializedHUDButton();
    void SubscribeDeadButtonContents();

    void ShowObtained(TexturePtr picture, std::string text);
    void PlayObjectAnimation(Ref<ObtainedObject> entry);
    void CloseObtainedPanel();

    Routine CountDownToRevival();
    void Revive();
    void DisableReviveBlackDrop();

    std::map<std::string, Ref<BuffDisplay>> _buffDisplays;
    Routine reviveCountdown;
    Tween menuFade;

private:
    /// The gap between the notices of things obtained and the buttons for what is near, in canvas units.
    static constexpr float ObtainedBesideOffers = 16;
    /// How far from the top the notices stand beside those buttons: clear of an area's banner, in canvas units.
    static constexpr float ObtainedUnderTheAreaBanner = 360;

    void ShowInteractedPanel();

    bool interactionsOffered = false;
    bool menuOpen = false;
    std::optional<float> obtainedTop;  // Where the display's layout puts the notices, under the minimap.
};

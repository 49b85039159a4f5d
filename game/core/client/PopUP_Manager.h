#pragma once

#include <deque>

#include "engine/render/Texture.h"
#include "engine/widgets/Tween.h"
#include "game/core/Singleton.h"
#include "game/items/ItemStruct.h"
#include "game/progression/Proficiency.h"

class BaseItem;
class ItemUIDisplayer;
class ProficiencyTextContents;
class UI_PopUpPanel_PopUp;

/// The world's common pop-ups: the warning toast, confirmations, the panel of what was received, and levelling up.
/// One confirmation is open at a time; opening another cancels it.
class PopUP_Manager : public Singleton<PopUP_Manager> {
public:
    using Action = std::function<void()>;
    using StatRows = std::vector<Ref<ProficiencyTextContents>>;

    TexturePtr iconProf_Crafting, iconProf_Cutting, iconProf_Mining, iconProf_Purchase, iconProf_Hunting,
        iconProf_Sword, iconProf_Axe, iconProf_Lance;
    FIELDS(iconProf_Crafting, iconProf_Cutting, iconProf_Mining, iconProf_Purchase, iconProf_Hunting, iconProf_Sword,
           iconProf_Axe, iconProf_Lance)

    Ref<UI_PopUpPanel_PopUp> UI;
    /// True while a proficiency's tier pop-up shows.
    bool Cooldown = false;

    void OpenWarning(const std::string& text);

    void OpenMessagePopUp(const std::string& text, const std::string& header, Action confirm = {});
    void OpenItemContainersPopUp(const std::vector<Ref<ItemUIDisplayer>>& tiles, const std::string& header,
                                 const std::string& text, Action confirm);
    void OpenItemDetailPopUp(const BaseItem& item, const std::string& header, Action confirm, bool withQuantity);
    /// The quantity chosen; read it inside the confirm action.
    int CurrentQty() const { return qty; }
    void SetCurrentQty(int value);

    /// With an action, that alone runs on confirming, and must close the panel or show the next.
    void OpenReceivePanel(const ItemStruct& item, bool complete, Action confirm = {});
    void OpenReceiveCoinpanel(int coins);
    void OpenCompleteRefineItem(const std::string& itemId, const std::string& text, bool complete);
    void OnClickConfirmRecive();
    bool ShowsReceived() const;
    /// Shows the crafting effect until a receive panel opens. A tap on the backdrop runs `skip`.
    void SetCraftPanel(Action skip = {});
    /// Takes the crafting effect away unrevealed, as when its window closes while it plays.
    void EndCraftPanel();
    /// The sum of the orders of the canvases that the pop-ups draw in; a control of a higher sum stands over them.
    int Order() const;

    void DisplayLevelUpPopUp(int level);
    /// A character's new level, while it shows, moves off a window opened over it since.
    void KeepLevelUpClear();
    void DisplayProfNormalNodeUpgrade(int level, int tier, Proficiency proficiency, const StatRows& rows);
    void DisplayProfSpecailNodeUpgrade(const std::string& nodeId, Proficiency proficiency, const StatRows& rows);
    void OnEndDisplayFullLevelUpProficiencyDetail();
    void CloseFullLevelUpDescriptionDisplay();
    TexturePtr GetProfIconSprite(Proficiency proficiency) const;

    /// Show the backdrop, and hide it unless a pop-up still lies on it.
    void ActivePopUp();
    void ClosePopUp();

private:
    void OnCreate() override;
    void OnStart() override;
    void LateUpdate() override;

    Routine ShowWarning(std::string text);
    void ResetWarning();

    void OpenConfirmation(const std::string& header, Action confirm);
    void ConfirmBTN();
    void CancelBTN();
    void ResetGlobalPopUpComponents();
    void OnClickBackdrop();

    void OnClickIncrease();
    void OnClickDecrease();
    void OnClickMax();
    void OnClickMin();
    void OnEndEditQty(const std::string& text);

    void ShowReceived(const std::string& itemId, std::string text, bool complete, Action confirm);
    void ConfirmReceived();
    void HideReceiveEffects();

    void ShowLevelUp(const char* trigger, std::string number, std::string text);
    void ShowProficiency(Proficiency proficiency, const StatRows& rows);

    int qty = 1;
    /// 0 while no item's pop-up is open.
    int maxQty = 0;
    int confirmationCount = 0;
    Action confirmAction, receiveAction, skipCraftAction;
    /// The pooled tiles of the open confirmation.
    std::vector<Ref<ItemUIDisplayer>> current_displayers;
    std::deque<Ref<ProficiencyTextContents>> statusTextQueue;
    StatRows currentActiveStatusText;
    Routine WarningCD;
};

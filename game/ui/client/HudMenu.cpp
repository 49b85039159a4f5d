// The buttons of `HUD_Managers`: the top right bar and the menu that drops from it.

#include "engine/netcode/NetworkClient.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/UIWaring.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/progression/client/ProficiencyManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/social/client/PartyMainUI.h"
#include "game/social/client/friends/FriendManager.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/settings/SettingManager.h"
#include "game/ui/sound/UISound.h"

namespace {

// Shared by the menu button's turn and the menu's fade, so that both end together.
constexpr float MenuSeconds = 0.2f;

void PlayClickedSound() {
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

// The callback captures nothing and looks both services up when it runs, so it doesn't depend on
// the display still being there.
void OfferSwitch() {
    SystemWarning()->OnDoubleInteractWarning("Switch Character", "Do you want to switch character?", [] {
        TavrinsSystem::Instance()->Scene->ClientLoadCharacterSelectScene();
        SystemWarning()->CancelWarning();
    });
}

/// Not a member, since the display goes with the world while this waits.
Task<void> SignOut() {
    const Ref<TavrinsSystem> system = TavrinsSystem::Instance();
    // Keeps the disconnection from being reported as a lost connection.
    system->Network->connectionStatus = NetworkStatus::SignOut;
    Service<NetworkClient>().Stop();
    // The warning stays up until the main menu has loaded, because the line that cancels it runs
    // only after this wait.
    co_await system->Scene->LoadAsyncSceneSingle(SceneNames::MainMenu);
    SystemWarning()->CancelWarning();
}

// The callback can't wait for a coroutine, so it starts SignOut detached and returns at once.
void OfferSignOut() {
    SystemWarning()->OnDoubleInteractWarning("Sign Out", "Do you want to sign out?", [] { SignOut().Forget(); });
}

}  // namespace

// Gives each entry in the loop two handlers: first the one that closes the menu, then the entry's
// own. A new entry has to join the loop as well as get its own line below, or the menu stays open
// behind what it opens.
void HUD_Managers::InitializedHUDMenuButton() {
    const UI_GameHUD_Popup& view = HudView();
    // Before what an entry opens, so that what it shows beside the display finds the combat buttons back.
    for (const Ref<Button>& entry :
         {view.HUD_Menu_Status, view.HUD_Menu_Proficiency, view.HUD_Menu_Skill, view.HUD_Menu_Craft, view.HUD_Menu_Map,
          view.HUD_Menu_Setting, view.HUD_Menu_Friends, view.HUD_Menu_Party, view.HUD_Menu_Switch, view.HUD_Menu_Exit})
        entry->Clicked.Add(this, &HUD_Managers::CloseHUDMenuIfOpen);
    view.HUD_Menu_Status->Clicked.Add(this, &HUD_Managers::OnClickedStatusMenu);
    view.HUD_Menu_Proficiency->Clicked.Add(this, &HUD_Managers::OnClickedProficiencyMenu);
    view.HUD_Menu_Skill->Clicked.Add(this, &HUD_Managers::OnClickedSkillMenu);
    view.HUD_Menu_Craft->Clicked.Add(this, &HUD_Managers::OnClickedCraftMenu);
    view.HUD_Menu_Map->Clicked.Add(this, &HUD_Managers::OnClickedMapMenu);
    view.HUD_Menu_Setting->Clicked.Add(this, &HUD_Managers::OnClickedSettingMenu);
    // The managers in these callbacks are looked up at the press, so they need not exist yet when
    // the buttons are wired.
    view.HUD_Menu_Friends->Clicked.Add(this, [] { FriendManager::Instance()->RequestOnlineUser(); });
    view.HUD_Menu_Party->Clicked.Add(this, [] { PartyMainUI::Instance()->OpenPanel(); });
    view.HUD_Menu_Switch->Clicked.Add(this, OfferSwitch);
    view.HUD_Menu_Exit->Clicked.Add(this, OfferSignOut);
}

void HUD_Managers::InitializedHUDButton() {
    const UI_GameHUD_Popup& view = HudView();
    view.TRH_menuButton->Clicked.Add(this, [this] {
        PlayUISound(UIEnums::HUD::UI_Menu_UI_Button);
        ToggleHUDMenu();
    });
    for (const Ref<Button>& button : {view.TRH_mailButton, view.TRH_noticeButton, view.TRH_eventsButton})
        button->Clicked.Add(this, PlayClickedSound);
    view.TRH_inventoryButton->Clicked.Add(this, &HUD_Managers::OnClickedInventoryMenu);
    view.swapWeaponButton->Clicked.Add(this, [] { InventoryManager::Instance()->SwapWeapon(); });
}

// Settles any running animation before it decides. A press during the closing fade first completes
// that fade, whose callback deactivates the menu, so the check finds it inactive and the press
// opens it. Without this the menu would still count as active for up to 0.2 seconds and the press
// would close it a second time.
void HUD_Managers::ToggleHUDMenu() {
    CompleteTweens(HudView().TRH_menuButton->GetObject());
    menuFade.Complete();
    if (HudView().HUD_Menu->GetObject().IsActive())
        CloseHUDMenu();
    else
        OpenHUDMenu();
}

void HUD_Managers::OpenHUDMenu() {
    const UI_GameHUD_Popup& view = HudView();
    view.HUD_Menu->SetActive(true);
    // Undoes what CloseHUDMenu sets; otherwise a menu that was closed once would come back without
    // blocking the pointer.
    view.HUD_Menu->blocksPointer = true;
    RotateTo(view.TRH_menuButton->GetObject(), {0, 0, -180}, MenuSeconds);
    // Killed rather than completed, since a closing fade that ran to its end would deactivate the
    // menu that was just activated.
    menuFade.Kill();
    menuFade = FadeTo(view.HUD_Menu, 1, MenuSeconds);
    view.CombatContent->SetActive(false);
    menuOpen = true;
    // Comes after the change of menuOpen, here and in CloseHUDMenu, so that the flag is already
    // current when the panel is refreshed.
    ShowInteractedPanel();
}

// Play gets the combat buttons back at once, while the menu object stays active until its fade
// ends. For those 0.2 seconds menuOpen is already false although the object is still active, so
// the two must not be taken for the same state.
void HUD_Managers::CloseHUDMenu() {
    const UI_GameHUD_Popup& view = HudView();
    RotateTo(view.TRH_menuButton->GetObject(), Vec3(0), MenuSeconds);
    menuFade.Kill();
    // Like a closing window, it takes no press while it fades, so that play resumes with the cursor held at once.
    view.HUD_Menu->blocksPointer = false;
    // Deactivation waits for the end of the fade, or the menu would vanish without one. The
    // callback asks for the view again instead of capturing the local reference.
    menuFade = FadeTo(view.HUD_Menu, 0, MenuSeconds).OnComplete(this, [] { HudView().HUD_Menu->SetActive(false); });
    view.CombatContent->SetActive(true);
    menuOpen = false;
    ShowInteractedPanel();
}

// Tests the menu's own active flag, whereas ToggleHUDMenu tests whether it is active together with
// its parents. A call during a closing fade still finds the flag set and merely starts that fade
// again.
void HUD_Managers::CloseHUDMenuIfOpen() {
    // Also behind a window that hides the display, such as the map that a teleport leaves from.
    if (HudView().HUD_Menu->GetObject().IsActiveSelf())
        CloseHUDMenu();
}

// The closing handler was added earlier, so the combat buttons are already active again beneath
// the display that is hidden here. This method doesn't show the display again.
void HUD_Managers::OnClickedStatusMenu() {
    PlayClickedSound();
    HudView().HUD->SetActive(false);
    PlayerStatusManager::Instance()->OpenStatusPanel();
}

void HUD_Managers::OnClickedProficiencyMenu() {
    PlayClickedSound();
    ProficiencyManager::Instance()->OpenProficiency();
}

void HUD_Managers::OnClickedSkillMenu() {
    PlayClickedSound();
    Skill_Manager::Instance()->OpenSkillPanel(true);
}

void HUD_Managers::OnClickedCraftMenu() {
    PlayClickedSound();
}

void HUD_Managers::OnClickedMapMenu() {
    PlayClickedSound();
    Map_Manager::Instance()->OpenMap();
}

void HUD_Managers::OnClickedSettingMenu() {
    PlayClickedSound();
    SettingManager::Instance()->OpenSetting();
}

void HUD_Managers::OnClickedInventoryMenu() {
    PlayClickedSound();
    InventoryManager::Instance()->OpenInventory();
}

/*
 * Writes the player's state into the widgets of the display and runs what is timed there. Icons
 * and notices are borrowed from `ObjectPoolManager`: a notice goes back once its animation ends,
 * while a buff icon is held in `_buffDisplays` under its key until `DisactiveBuff` takes it out.
 * Death runs through `OpenRevivePanel`, whose countdown and button both lead to `Revive`.
 * `InitializedHUD` comes first, and needs the local player, under whom it makes the interaction
 * sensor.
 */
#include "game/ui/client/HUD_Managers.h"

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/client/BuffDisplay.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/ui/client/ObtainedObject.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(HUD_Managers);

namespace {

// Does nothing where the inventory has no camera set.
void ShowBlur(bool shown) {
    if (const Ref<Camera> camera = InventoryManager::Instance()->inventoryCamera)
        camera->SetActive(shown);
}

// An icon from the pool may still carry the look of its last use, so the picture, the background
// and the debuff mark are set each time, the mark also to off.
Ref<BuffDisplay> TakeBuffIcon(TexturePtr picture, bool isDebuff) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    const auto icon = ObjectPoolManager::Instance()->GetSpecificUIObject<BuffDisplay>(
        PoolKeys::buffIcon, HudView().buffContainers->GetObject());
    icon->buffImg->picture = std::move(picture);
    icon->BG->picture = isDebuff ? data.BG_DeBuff : data.BG_Buff;
    icon->Debuff_Icon->SetActive(isDebuff);
    return icon;
}

}  // namespace

void HUD_Managers::InitializedHUD() {
    InitializedHUDMenuButton();
    InitializedHUDButton();
    InteractedManagers = Instantiate<PlayerInteractedManagers>(std::string("InteractObjectCollider"),
                                                               {.parent = LocalPlayer()->GetObject()});
    SubscribeDeadButtonContents();
    HudView().HUD_PlayernameText->text = ClientAccount()->characterScriptable->character_name;
}

void HUD_Managers::UpdateEXPbar() {
    const BaseLevel& level = *LocalPlayer()->CharacterData->PlayerBaseLevel;
    const UI_Game_PlayerHUD& bars = *UI_Manager::Instance()->PlayerHUD;
    // Experience beyond the required amount shows as a full bar, while the text below still gives
    // the real figure.
    bars.Exp_Bar->fill = bars.Exp_Bar_Hud->fill = Clamp01(level.curXp / level.xpRequiredAmount);
    bars.Exp_Text->text = fmt::format("{} / {}", FormatFixed(level.curXp, 0), FormatNumber(level.xpRequiredAmount));
    bars.Level_Text->text = std::to_string(level.level);
    bars.HUD_Level_Text->text = fmt::format("Lv. {}", level.level);
}

void HUD_Managers::EnableInteractedpanel() {
    HudView().interactpanel->SetValue(1);
    // Noted even while the menu is open; `ShowInteractedPanel` decides from both flags whether the
    // panel shows.
    interactionsOffered = true;
    ShowInteractedPanel();
}

void HUD_Managers::DisableInteractedPanel() {
    interactionsOffered = false;
    ShowInteractedPanel();
}

// The open menu hides the buttons for what is near, as it hides the fight's, rather than cover some of them and leave
// the rest showing below it. The notices of things obtained come to the same edge, and stand beside them meanwhile;
// there they reach in towards the middle, where the banner that names an area shows as the player walks into it
// (often with something just picked up or handed over), so they stand lower, under it.
void HUD_Managers::ShowInteractedPanel() {
    const UI_GameHUD_Popup& view = HudView();
    const bool shown = interactionsOffered && !menuOpen;
    view.interactpanel->SetActive(shown);
    Widget& notices = *view.obtainedPanel->GetComponent<Widget>();
    // Read once, before the margin is first changed. Read later, it could give the lowered
    // position, and the notices would never return to their own place.
    if (!obtainedTop)
        obtainedTop = notices.margin.top;
    // Beside an offers panel 300 wide the right margin is 300 + 16 = 316. A layout top of 250 is
    // lowered to 360, while one of 400 stays as it is.
    notices.margin.right = shown ? view.interactpanel->GetComponent<Widget>()->size.x + ObtainedBesideOffers : 0;
    notices.margin.top = shown ? std::max(*obtainedTop, ObtainedUnderTheAreaBanner) : *obtainedTop;
}

void HUD_Managers::EnableBlurBackGround() {
    ShowBlur(true);
}

void HUD_Managers::DisableBlurBackGround() {
    ShowBlur(false);
}

// Notices of things obtained

void HUD_Managers::DisplayObtainedPanel(const ItemScriptable& data, int qty) {
    ShowObtained(TavrinsDataBase::Instance()->GetItemImageByID(data.itemId),
                 fmt::format("{} X {}", data.itemName, qty));
}

void HUD_Managers::DisplayObtainedCoinPanel(int qty) {
    ShowObtained(TavrinsDataBase::Instance()->GetItemImageByID("Coin"), fmt::format("Coin X {}", qty));
}

void HUD_Managers::ShowObtained(TexturePtr picture, std::string text) {
    HudView().obtainedPanel->SetActive(true);
    const auto entry = ObjectPoolManager::Instance()->GetSpecificUIObject<ObtainedObject>(PoolKeys::obtainedObject,
                                                                                          HudView().obtainedContents);
    entry->Itemimage->picture = std::move(picture);
    entry->itemText->text = std::move(text);
    entry->GetObject().SetLocalPosition(Vec3(0));
    PlayObjectAnimation(entry);
}

// The text slides by 15 for half a second and rests for two; then the entry shrinks and fades
// together for 0.3 s, about 2.8 s in all.
void HUD_Managers::PlayObjectAnimation(Ref<ObtainedObject> entry) {
    Object& text = entry->itemText->GetObject();
    Sequence(this)
        .Append(MoveXTo(text, text.LocalPosition().x + 15, 0.5f))
        .AppendInterval(2)
        .Append(ScaleTo(entry->GetObject(), 0.8f, 0.3f))
        .Join(FadeTo(entry->ObtainedObjectGroup, 0, 0.3f))
        .OnComplete(this, [this, entry] {
            // The look is restored before the pool can hand the entry out again. The entry goes
            // back before `CloseObtainedPanel` counts what is left, or it would itself keep the
            // panel open.
            entry->ResetLook();
            ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::obtainedObject, entry->GetObject());
            CloseObtainedPanel();
        });
}

// Notices can overlap, so only the one that leaves the container empty hides the panel.
void HUD_Managers::CloseObtainedPanel() {
    if (HudView().obtainedContents->ChildCount() == 0)
        HudView().obtainedPanel->SetActive(false);
}

// Buffs and descriptions

void HUD_Managers::DisplayBuffIcon(const SkillScriptable& skill) {
    // A skill's picture is filed under its id with "I" in front: id "12" looks up "I12".
    const Ref<BuffDisplay> icon =
        TakeBuffIcon(TavrinsDataBase::Instance()->GetItemImageByID("I" + skill.skillId), false);
    icon->ApplyDescription(skill.skillDesciption, skill.skillName);
    ActiveDisplayerBuffOnHUD(skill.skillId, icon, skill.skillDuration);
}

void HUD_Managers::ActiveDisplayerBuffOnHUD(const std::string& key, Ref<BuffDisplay> buff, float duration) {
    // `emplace` leaves an existing entry alone and gives it back, so the icon already on show
    // keeps its place and the one just taken is the spare.
    const auto [shown, isNew] = _buffDisplays.emplace(key, buff);
    if (isNew)
        return buff->StartCooldown(duration);
    shown->second->ResetBuff(duration);
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::buffIcon, buff->GetObject());
}

void HUD_Managers::DisplayPermaBuff(const std::string& key) {
    // Checked before an icon is taken, so repeating the call for a lasting state borrows nothing
    // from the pool.
    if (_buffDisplays.contains(key))
        return;
    // Lasting states are drawn as debuffs, and the key itself serves as the name in the
    // description.
    const Ref<BuffDisplay> icon = TakeBuffIcon(TavrinsDataBase::Instance()->GetBuffIconWithKey(key), true);
    icon->ApplyDescription(GetBuffDescription(key), key);
    ActiveDisplayerPermaBuffOnHUD(key, icon);
}

void HUD_Managers::ActiveDisplayerPermaBuffOnHUD(const std::string& key, Ref<BuffDisplay> buff) {
    if (_buffDisplays.emplace(key, buff).second)
        buff->StartnonCooldownBuff();
}

void HUD_Managers::DisactiveBuff(const std::string& key) {
    // The entry leaves the map before the icon ends, so the key is free by then and a repeated
    // call for it finds nothing. An unknown key is ignored.
    const auto shown = _buffDisplays.extract(key);
    if (!shown)
        return;
    shown.mapped()->EndBuff();
    // The description box closes with the last icon, when there is nothing left to describe.
    if (_buffDisplays.empty())
        DisactiveBuffDescription();
}

std::string HUD_Managers::GetBuffDescription(const std::string& key) {
    if (key == "OverWeight")
        return "Your bag is overweight; it will affect your movement.";
    if (key == "BrokenItem")
        return "Broken weapons and equipments cannot be used.";
    // Other keys get an empty description.
    return {};
}

void HUD_Managers::ActiveBuffDescription(const std::string& description, const std::string& name) {
    const UI_GameHUD_Popup& view = HudView();
    view.buffDescriptionContents->SetActive(true);
    view.buffDescriptiontext->text = description;
    view.buffName->text = name;
}

void HUD_Managers::DisactiveBuffDescription() {
    HudView().buffDescriptionContents->SetActive(false);
}

void HUD_Managers::ActiveDescription(const SkillScriptable& data) {
    const UI_GameHUD_Popup& view = HudView();
    view.SkillDesContent->SetActive(true);
    view.skill_Name->text = data.skillName;
    view.skill_Description->text = data.skillDesciption;
    view.skill_CoolDown->text = "Cooldown : " + FormatNumber(data.skillCooldown);
    view.skill_ManaUsage->text = "Mana : " + FormatNumber(data.manaUsage);
}

// Death and revival

void HUD_Managers::SubscribeDeadButtonContents() {
    HudView().DeadButton->Clicked.Add(this, [this] {
        // The count stops first, or it would run out later and revive the player a second time.
        reviveCountdown.Stop();
        Revive();
    });
}

void HUD_Managers::OpenRevivePanel() {
    HudView().Dead_Contents->SetActive(true);
    // A count still running from an earlier opening is stopped, so that two never run towards
    // `Revive` together.
    reviveCountdown.Stop();
    reviveCountdown = CountDownToRevival();
}

Routine HUD_Managers::CountDownToRevival() {
    constexpr float Seconds = 5, ButtonAfter = 3;
    const UI_GameHUD_Popup& view = HudView();
    const double start = Time().now;
    // The wait is taken from the clock, not summed frame by frame, and subtracted in double before
    // it is narrowed, which keeps it exact in a long session. After 2.5 s the button is still
    // locked; from 3 s it can be pressed, with 2 s left, and at 5 s revival comes by itself.
    for (float waited = 0; waited < Seconds; waited = static_cast<float>(Time().now - start)) {
        view.Dead_detailText->text = FormatFixed(Seconds - waited, 0) + " s";
        view.DeadButton->interactable = waited >= ButtonAfter;
        co_await NextFrame();
    }
    Revive();
}

void HUD_Managers::Revive() {
    HudView().Dead_Contents->SetActive(false);
    // The player may be gone by the time the count ends; then only the panel closes.
    if (const Ref<PlayerComponents> player = LocalPlayer())
        player->PlayerCombat()->ServerRevivePlayer();
}

void HUD_Managers::EnableReviveBlackdrop() {
    const Ref<CanvasGroup> cover = HudView().ReviveBlackDrop;
    // The previous fade left the alpha at 0, so it is set back to full before the cover shows. It
    // then clears over 1.5 s and is switched off.
    cover->alpha = 1;
    cover->SetActive(true);
    FadeTo(cover, 0, 1.5f).OnComplete(this, [this] { DisableReviveBlackDrop(); });
}

void HUD_Managers::DisableReviveBlackDrop() {
    HudView().ReviveBlackDrop->SetActive(false);
    // Locked again for the next death, when the countdown opens it.
    HudView().DeadButton->interactable = false;
}

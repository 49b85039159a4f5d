/*
 * Connects slot presses, panel clicks and cooldowns to the local player's character data and
 * server requests. `LocalInitialized` hooks up the buttons. Two views of the presets exist side by
 * side: `drawnPreset` is the copy that the heads-up display shows, while `ShownPreset` reads the
 * character's data for `current_SkillPreset`, which follows the chosen tab while the panel is
 * open. Closing the panel points it back at the main weapon and redraws the slots. Equipping sends
 * a request, and `DisplaySkillOnSlot` draws a changed slot.
 */
#include "game/combat/client/Skill_Manager.h"

#include "engine/base/NumberFormat.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/combat/client/Skill_Item_Display.h"
#include "game/combat/client/UI_Skill_Pop_Up.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(Skill_Manager);
REGISTER_COMPONENT(UI_Skill_Pop_Up);

namespace {

using UIEnums::UniversalUI;

/// A press that lasts this long describes the skill instead of casting it.
constexpr float HoldSeconds = 0.3f;

UI_Skill_Pop_Up& View() {
    return *UI_Manager::Instance()->Skill_PopUp;
}

// Dereferences the local player without a test, so callers must know that there is one; the
// cooldown routine checks first.
CharacterData& Character() {
    return *LocalPlayer()->CharacterData;
}

// Maps the item's type to a weapon type by enumerator name. An unknown item, or a name that
// `WeaponType` lacks, gives `None`.
WeaponType MainWeaponType() {
    const auto model = TavrinsDataBase::Instance()->GetEquipItemDatabyitemID(Character().MainWeaponId());
    return model ? ParseEnum<WeaponType>(EnumName(model->equipable_type)).value_or(WeaponType::None) : WeaponType::None;
}

/// Whatever has no tab of its own goes under the sword's.
WeaponType TabFor(WeaponType type) {
    // `None` becomes the sword too, so the tab chosen on opening is never `None`, which would read
    // as a closed panel.
    return type == WeaponType::Axe || type == WeaponType::Lance ? type : WeaponType::Sword;
}

void ShowSkillPicture(Image& image, const std::string& skillId) {
    // An empty id hides the image and skips the lookup; the old picture stays on the hidden image.
    image.SetActive(!skillId.empty());
    if (!skillId.empty())
        image.picture = TavrinsDataBase::Instance()->GetItemImageByID(skillId);
}

void PlaceGlow(Object& glow, Object& widget) {
    // A single glow is moved from widget to widget. Keeping its local pose puts it at the same
    // offset on the new parent.
    glow.SetParent(widget, KeepPose::Local);
    glow.SetActive(true);
}

void SlideAndFade(Ref<CanvasGroup> group, float x, float moveSeconds, float alpha) {
    // Stops a slide still under way, which would otherwise pull against the new one. The fade
    // takes one second whatever `moveSeconds` is.
    KillTweens(group->GetObject());
    MoveXTo(group->GetObject(), x, moveSeconds);
    FadeTo(group, alpha, 1);
}

}  // namespace

void Skill_Manager::LocalInitialized() {
    Character().current_SkillPreset = WeaponType::None;
    for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
        AssignEventToSlot(slot);
    SetUpBTN();
}

WeaponType Skill_Manager::CurrentPreset() const {
    return Character().current_SkillPreset;
}

PresetSkill Skill_Manager::ShownPreset() const {
    return Character().Skill_Preset.Get(CurrentPreset(), PresetSkill());
}

SkillPtr Skill_Manager::SkillIn(int slot) const {
    // Reads `drawnPreset` rather than `ShownPreset`, so a press matches the picture on the slot
    // even when a tab has changed the current preset.
    return TavrinsDataBase::Instance()->GetSkillDatabySkillID(drawnPreset.skillInPreset.Get(slot));
}

// The heads-up display

void Skill_Manager::AssignEventToSlot(int slot) {
    PointerEvents& pointer = *HudView().SkillSlot(slot).button->GetObject().GetOrAddComponent<PointerEvents>();
    pointer.Down.Add(this, [this, slot](const PointerEvent&) {
        currentSelectSlot = slot;
        // One count serves all the slots, so a press on a second slot ends the count of the first.
        // The slot is stored beforehand because `HoldSlot` reads it after its delay.
        holdCoroutin.Stop();
        holdCoroutin = HoldSlot();
    });
    pointer.Up.Add(this, [this, slot](const PointerEvent&) {
        // Set again because another slot may have been pressed since; the release acts on its own
        // slot.
        currentSelectSlot = slot;
        OnPointerUp();
    });
}

Routine Skill_Manager::HoldSlot() {
    hold = true;
    co_await Delay(HoldSeconds);
    // An empty slot opens no description, so even a long press on it goes on to `ActionBTN` when
    // released.
    if (const SkillPtr skill = SkillIn(currentSelectSlot))
        HUD_Managers::Instance()->ActiveDescription(*skill);
}

void Skill_Manager::OnPointerUp() {
    holdCoroutin.Stop();
    hold = false;
    Object& description = *HudView().SkillDesContent;
    // The visible description, not the time, tells a hold from a tap. A release after 0.2 s stops
    // the count before 0.3 s, so nothing has opened and the skill is tried; with the description
    // up, the release just closes it.
    if (!description.IsActiveSelf())
        LocalPlayer()->TavrinStateMachine->ActionBTN(currentSelectSlot);
    description.SetActive(false);
}

void Skill_Manager::ResetHUDSkillsDisplay() {
    if (IsPanelOpen())
        return;  // Closing it comes back here.
    // Must come before `ShownPreset`, which looks the preset up by this type.
    Character().current_SkillPreset = MainWeaponType();
    // Bare hands, or a weapon without a preset, cast nothing from a slot: the slots show their empty mark then,
    // rather than the skills of the weapon held before.
    drawnPreset = ShownPreset();
    for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
        ShowSkillPicture(*HudView().SkillSlot(slot).picture, drawnPreset.skillInPreset.Get(slot));
    // Clears the covers of the previous preset first, then puts back those of skills still cooling
    // down. The other way round would wipe them all.
    CloseAllSkillCooldownDisplay();
    ReCheckCooldownSKill();
}

void Skill_Manager::ReCheckCooldownSKill() {
    for (const auto& [skillId, cooldown] : Character().CooldownSkill_Collection)
        CoolDownUsedSkill(skillId);
}

void Skill_Manager::CoolDownUsedSkill(const std::string& skillId) {
    // The cooldown must already be in the character's collection; an id without one is ignored.
    const auto cooldown = Character().CooldownSkill_Collection.Get(skillId);
    if (!cooldown)
        return;
    const int slot = drawnPreset.SlotOf(skillId);
    // Records whether the skill has a slot in the drawn preset. The routine draws nothing while
    // this is false, but goes on counting.
    cooldown->IsActive = slot != 0;
    if (cooldown->IsActive)
        GetCoolDownPanel(slot)->SetActive(true);
    // A running count is kept, so redrawing does not restart it: with 4 of 10 seconds left it goes
    // on from 4.
    if (!cooldown->routine.IsRunning())
        cooldown->routine = ICoolDownUsedSkill(skillId, cooldown);
}

/// It counts on while another weapon's preset is shown, so that a swap back finds the right time.
Routine Skill_Manager::ICoolDownUsedSkill(std::string skillId, std::shared_ptr<CooldownSkillData> cooldown) {
    // Compares the entry itself, not just the id. If the entry is removed or replaced, this count
    // ends and the `erase` below leaves the newer one alone. The id and pointer are parameters by
    // value, so they last across the waits.
    const auto isRunning = [&] {
        return LocalPlayer() && Character().CooldownSkill_Collection.Get(skillId) == cooldown;
    };
    for (float left = cooldown->restTime; left > 0 && isRunning(); left -= Time().delta) {
        if (cooldown->IsActive) {
            const auto view = HudView().SkillSlot(drawnPreset.SlotOf(skillId));
            // With 2 of 8 seconds left the cover is a quarter full.
            view.cooldown->fill = left / cooldown->restTime;
            // Held at 1 so that the last second reads "1" and not "0": 0.3 seconds left still
            // shows 1.
            view.cooldownText->text = FormatFixed(std::max(left, 1.0f), 0);
        }
        co_await NextFrame();
    }
    if (const int slot = drawnPreset.SlotOf(skillId))
        ResetCooldownCover(slot);
    if (isRunning())
        Character().CooldownSkill_Collection.erase(skillId);
}

Ref<Object> Skill_Manager::GetCoolDownPanel(int slot) const {
    return HudView().SkillSlot(slot).cooldown->GetObject();
}

void Skill_Manager::ResetCooldownCover(int slot) {
    const auto view = HudView().SkillSlot(slot);
    // Refilled while hidden, so that the next cooldown starts from a full cover.
    view.cooldown->fill = 1;
    view.cooldown->SetActive(false);
    // The count lies beside the cover, over the slot's own mark, so it goes with it.
    view.cooldownText->text.clear();
}

void Skill_Manager::CloseAllSkillCooldownDisplay() {
    for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
        ResetCooldownCover(slot);
}

// Opening and closing the panel

void Skill_Manager::SetUpBTN() {
    UI_Skill_Pop_Up& view = View();
    for (const auto& tab : view.tabs)
        tab.button->Clicked.Add(this, [this, type = tab.type] { OnClickWeaponBTN(type); });
    // Slots count from 1 and the widget list from 0, so slot 1 is at index 0.
    for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
        view.Skill_SkillSlot_Btn.at(slot - 1)->Clicked.Add(this, [this, slot] { OnClickSlot(slot); });
    // The lambda lets the default `open = false` apply; a pointer to the method would not carry
    // it.
    view.Skill_Leave_Btn->Clicked.Add(this, [this] { CloseSkillPanel(); });
    view.Skill_Description_Add_BTN->Clicked.Add(this, &Skill_Manager::OnClickActionButtonDes);
    view.Skill_WarningPanel_Cancel_BTN->Clicked.Add(this, &Skill_Manager::OnClickWanttoEquip);
    view.Skill_WarningPanel_OK_BTN->Clicked.Add(this, [] {
        PlayUISound(UniversalUI::UI_Confirm);
        View().Skill_WarningPanel->SetActive(false);
    });
    // The image is tied to the player's output once; later descriptions just change the clip.
    view.Skill_Video_Display->GetComponent<Image>()->picture = view.Skill_Video_Display->Output();
}

void Skill_Manager::OpenSkillPanel(bool open) {
    // Clears the tab type as well, without which choosing the same tab again would return early.
    // The entries are made before `AdjustPanel`, because the tab it selects filters and sorts
    // them.
    ResetPanel();
    for (const Text& skillId : Character().SkillList)
        OnGenerateSkillObj(skillId);
    AdjustPanel(open);
}

void Skill_Manager::CloseSkillPanel(bool open) {
    AdjustPanel(open);
    // Has to precede the redraw: `ResetHUDSkillsDisplay` returns at once while a tab type is still
    // set.
    ResetPanel();
    ResetHUDSkillsDisplay();
    PlayUISound(UniversalUI::UI_Select);
}

void Skill_Manager::OnClickWanttoEquip() {
    CloseSkillPanel();
    InventoryManager::Instance()->OpenInventory();
}

void Skill_Manager::AdjustPanel(bool open) {
    View().Skill_UI_Obj->SetActive(open);
    View().Particle_flame->SetActive(open);
    HudView().Header_Bar->SetActive(open);
    HudView().Main_Left_Tab->SetActive(open);
    UI_Manager::Instance()->OnActivePanel(open, TavrinsDataBase::Instance()->GetBgScene("Skill"));
    if (open)
        SelectTypeWithMainWeapon();
}

void Skill_Manager::SelectTypeWithMainWeapon() {
    OnClickWeaponBTN(TabFor(MainWeaponType()));
}

void Skill_Manager::OnGenerateSkillObj(const std::string& skillId) {
    const SkillPtr skill = TavrinsDataBase::Instance()->GetSkillDatabySkillID(skillId);
    // Entries outlive a closing of the panel, so opening it again adds just the skills learned
    // since. Ids without skill data get no entry.
    if (!skill || Skills_List.contains(skillId))
        return;
    const auto entry = ObjectPoolManager::Instance()->GetSpecificUIObject<Skill_Item_Display>(
        PoolKeys::skillItem, View().Skill_ListSkill_Content, false);
    entry->Init(skillId);
    entry->GetObject().SetName(skillId);
    entry->skillBTN->Clicked.Add(this, [this, skillId] { OnClickSkill(skillId); });
    // The last three characters give the sorting number: an id ending in "012" sorts as 12, and
    // one that is no number as 0. The `min` keeps the unsigned subtraction from wrapping on ids
    // shorter than three.
    const std::string digits = skillId.substr(skillId.size() - std::min<std::size_t>(skillId.size(), 3));
    Skills_List[skillId] = {.data = skill, .Display = entry, .Number = ParseNumber<int>(digits).value_or(0)};
}

void Skill_Manager::ResetPanel() {
    // Comes first because it finds the tab by `currentSelectType`, which is cleared at the end.
    HighlightTab(false);
    for (const auto& [skillId, entry] : Skills_List)
        entry.Display->SetActive(false);
    SlideDescription(false);
    View().Skill_Video_Display->Stop();
    SetStage(skillStage::none);
    SkillBTNParticle->SetActive(false);
    currentSelectSlot = 0;
    currentSelectSkill.clear();
    currentSelectType = WeaponType::None;
}

// The tabs and the list

void Skill_Manager::OnClickWeaponBTN(WeaponType type) {
    PlayUISound(UniversalUI::UI_Select);
    // A click on the open tab keeps the selection and description as they are.
    if (type == currentSelectType)
        return;
    ResetPanel();
    // Set after `ResetPanel`, which clears the first of them. One filters the list, the other
    // decides which preset is read, so they must change together.
    currentSelectType = Character().current_SkillPreset = type;
    SetUpPanel();
}

void Skill_Manager::SetUpPanel() {
    HighlightTab(true);
    // Goes through `TabFor`, so skills for weapons without a tab are listed under the sword.
    for (const auto& [skillId, entry] : Skills_List)
        entry.Display->SetActive(TabFor(entry.data->requireWeaponType) == currentSelectType);
    const PresetSkill preset = ShownPreset();
    // This also refreshes the sorting scores of the skills in the preset, so it has to run before
    // the sort.
    for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
        DisplaySkillOnSlot(slot, preset.skillInPreset.Get(slot), preset.skillInPreset.contains(slot));
    SortSkillInContent();
}

void Skill_Manager::HighlightTab(bool selected) {
    for (const auto& tab : View().tabs) {
        if (tab.type != currentSelectType)
            continue;
        tab.border->picture = selected ? BorderType_BTN_Selected : BorderType_BTN_Default;
        for (const Ref<Object>& highlight : tab.highlights)
            highlight->SetActive(selected);
        if (selected)
            PlaceGlow(*TypeBTNParticle, tab.button->GetObject());
    }
}

void Skill_Manager::SortSkillInContent() {
    std::vector<SkillDisplay> entries = Skills_List.Values();
    // Orders by score, then number: (0, 12) comes before (1, 3). The sort works on a copy and is
    // not stable, so entries with equal pairs may land in either order.
    std::ranges::sort(entries, {},
                      [](const SkillDisplay& entry) { return std::pair(entry.SortingScore, entry.Number); });
    for (int index = 0; const SkillDisplay& entry : entries)
        entry.Display->GetObject().SetSiblingIndex(index++);
}

void Skill_Manager::UnlockthisSkill(const std::string& skillId) {
    SkillDisplay* entry = Skills_List.Find(skillId);
    if (!entry)
        return;
    entry->IsUnlockthis = true;
    entry->SortingScore = 0;
    entry->Display->Mask_Lock_Icon->SetActive(false);
    // Sorts at once just while the panel is closed; otherwise the next choice of a tab does it.
    if (currentSelectType == WeaponType::None)
        SortSkillInContent();
}

// The description

void Skill_Manager::OnClickSkill(const std::string& skillId) {
    currentSelectSkill = skillId;
    OnActiveDescription();
    PlayUISound(UIEnums::Skill::UI_Select_Skill);
}

void Skill_Manager::OnActiveDescription() {
    OnSetUpDescription();
    SlideDescription(true);
}

void Skill_Manager::OnSetUpDescription() {
    // Any new description calls off a slot choice that was waiting, even when no skill is
    // selected.
    SetStage(skillStage::none);
    const SkillDisplay* selected = Skills_List.Find(currentSelectSkill);
    if (!selected)
        return;
    UI_Skill_Pop_Up& view = View();
    view.Skill_Des_Name_Txt->text = selected->data->skillName;
    view.Skill_Des_Description_Txt->text = selected->data->skillDesciption;
    view.Skill_Description_Add_Text->text = ShownPreset().SlotOf(currentSelectSkill) ? "Unequip" : "Equip";
    // Videos are found by the skill's name, not its id, so a renamed skill needs its video under
    // the new name.
    view.Skill_Video_Display->clip = TavrinsDataBase::Instance()->GetVideo(selected->data->skillName);
    view.Skill_Video_Display->Play();
    PlaceGlow(*SkillBTNParticle, selected->Display->GetObject());
}

void Skill_Manager::SlideDescription(bool in) {
    UI_Skill_Pop_Up& view = View();
    KillTweens(*view.Skill_Mid_Under_Content);
    MoveXTo(view.Skill_Mid_Under_Content, in ? -216 : 0, 0.5f);
    SlideAndFade(view.Skill_Des_CanvasGroup, in ? -175 : 596, 0.5f, in ? 1 : 0);
}

// Changing the preset

void Skill_Manager::SetStage(skillStage stage) {
    SkillStage = stage;
    // The mark under the slots follows the stage, so the stage should change through here alone.
    View().Skill_underSlot->SetActive(stage == skillStage::equip);
}

void Skill_Manager::OnClickActionButtonDes() {
    if (currentSelectSkill.empty())
        return;
    PlayUISound(UniversalUI::UI_Select);
    // A skill already in the preset is taken out; any other waits for a click on a slot. The equip
    // stage therefore implies a selected skill that was not in the preset when it began.
    if (const int slot = ShownPreset().SlotOf(currentSelectSkill)) {
        currentSelectSlot = slot;
        LocalPlayer()->RPC->CmdUnEquipSkill(slot, CurrentPreset(), currentSelectSkill);
    } else {
        SetStage(skillStage::equip);
    }
}

void Skill_Manager::OnClickSlot(int slot) {
    PlayUISound(UIEnums::Skill::UI_Select_Skill_Slot);
    currentSelectSlot = slot;
    const Text held = ShownPreset().skillInPreset.Get(slot);
    if (SkillStage != skillStage::equip) {
        // Outside the equip stage a slot acts as a shortcut to its skill's description. A slot
        // whose skill has no entry does nothing more.
        if (Skills_List.contains(held))
            OnClickSkill(held);
        return;
    }
    SetStage(skillStage::none);
    // A filled slot needs the swap, which sends both the skill held and the one replacing it.
    if (held.empty())
        LocalPlayer()->RPC->CmdEquipSkill(slot, CurrentPreset(), currentSelectSkill);
    else
        LocalPlayer()->RPC->ForceSwapSkill(slot, CurrentPreset(), held, currentSelectSkill);
}

void Skill_Manager::DisplaySkillOnSlot(int slot, const std::string& skillId, bool equip) {
    Image& picture = *View().Skill_Skill_IN_Slot_Img.at(slot - 1);
    picture.picture = Skill_Slot;
    // When a skill is taken out, `skillId` still names it, so that its entry can be found below,
    // while the slot is given an empty id and hides its picture.
    ShowSkillPicture(picture, equip ? skillId : "");
    View().Skill_Slot_Img.at(slot - 1)->color = Color::White.WithAlpha(equip ? 0 : 1);
    // Switches the button between "Equip" and "Unequip". It reads the character's preset, which
    // must hold the change by now.
    OnSetUpDescription();

    if (SkillDisplay* entry = Skills_List.Find(skillId)) {
        entry->SortingScore = equip ? 1 : 0;
        entry->Display->canvasGrouop->alpha = equip ? 0.3f : 1;
        entry->Display->Mask_Lock_Icon->SetActive(false);
        entry->Display->EquipedIcon->SetActive(equip);
    }
    // The list keeps its order while a tab is shown, so that the entries do not move between two taps; choosing
    // a tab orders it.
}

// Flourishes that the panel's own controls may ask for

void Skill_Manager::ActivePresetDisplay(bool on) {
    constexpr float Seconds = 0.4f;
    const Vec3 fanned[] = {{-110, 120, 0}, {0, 140, 0}, {110, 120, 0}};
    PlayUISound(on ? UIEnums::Skill::UI_Open_Skill_Slot : UIEnums::Skill::UI_Close_Skill_Slot);
    for (std::size_t i = 0; i < std::size(fanned); ++i) {
        const Ref<CanvasGroup> button = View().Skill_Sub_Skill_Preset_CanGroup.at(i);
        KillTweens(button->GetObject());
        // When opening, the button must be active for its fade to be seen. When closing, one that
        // is already hidden stays hidden, and the others are switched off as their fade completes.
        button->SetActive(on || button->IsActiveSelf());
        MoveTo(button->GetObject(), on ? fanned[i] : Vec3(0), Seconds);
        FadeTo(button, on ? 1 : 0, Seconds).OnComplete(this, [button, on] { button->SetActive(on); });
    }
}

void Skill_Manager::OnPlayPairTabAnimation() {
    UI_Skill_Pop_Up& view = View();
    // The alpha serves as the open state, and exactly 0 counts as closed. A call halfway through a
    // fade, at 0.5 say, therefore closes the tab.
    const bool opens = view.Skill_Tab_PairWeapon_CanGroup->alpha == 0;
    if (opens)
        view.Skill_Tab_PairWeapon_CanGroup->SetActive(true);
    for (const Ref<CanvasGroup>& group : {view.Skill_Tab_PairWeapon_CanGroup, view.Skill_Tab_PairWeapon_BG_CanGroup})
        SlideAndFade(group, opens ? 230 : 0, 0.4f, opens ? 1 : 0);
}

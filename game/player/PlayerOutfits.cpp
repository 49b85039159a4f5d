/*
 * Turns a player's equipment into visible models on the clients that see the player. The server
 * reports each change by an observers call and keeps `equipments` for those who arrive later; both
 * ways end in the same weapon and armour methods. Weapons are pooled models that move between the
 * back and the right hand, mostly when the switch clip's event calls `HandleSwapWeaponOperation`.
 * The held weapon's effect is pooled too, while skill effects travel from the owner through the
 * server to the observers.
 */
#include "game/player/PlayerOutfits.h"

#include "engine/animation/Animator.h"
#include "engine/content/Mesh.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/account/Gender.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Equipable_type.h"
#include "game/items/ItemScriptable.h"
#include "game/player/AttachPoint.h"
#include "game/player/CharacterData.h"
#include "game/player/EquipmentSlots.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerRate.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/client/Armour.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/ui/client/effects/PlayerVFXManager.h"

REGISTER_COMPONENT(PlayerOutfits);

using EquipmentSlots::MainWeapon;
using EquipmentSlots::SubWeapon;

namespace {

constexpr int UpperBodyLayer = 2;

// A player whose appearance has not arrived yet gets the "M" meshes.
auto MeshesOf(const PlayerComponents& player, const Text& modelId) {
    const auto& appearance = player.PlayerSyncVar->playerAppearance.Get();
    const bool female = appearance && appearance->gender == Gender::Female;
    return TavrinsDataBase::Instance()->GetEquipmentsMeshByitemID(modelId, female ? "F" : "M");
}

// Keeping the local pose makes the object take its place from the new parent instead of staying
// where it was in the world. An empty object is passed over, so callers need not check.
void MoveUnder(const Ref<Object>& object, const Ref<Object>& parent) {
    if (object)
        object->SetParent(parent, KeepPose::Local);
}

/// On the server. A skill's effect, and its end, go to everyone nearby, so they are passed on no faster than skills
/// are cast: the four of a preset one after another, then one a second, each with its end.
constexpr CallPace EffectsPassedOn{8, 2,
                                   "[Server] Refused the skill effects of {} that came faster than any skill is cast."};

// A cast and its return both count against the one pace, so four skills use 4 x 2 = 8 calls, the
// first figure of `EffectsPassedOn`.
bool PassesOn(PlayerOutfits& outfits) {
    return PlayerCallRate<EffectsPassedOn>::Allows(outfits.GetObject(), outfits.Player()->CharacterData->characterName);
}

}  // namespace

AttachPoint& PlayerOutfits::Rig() const {
    return *Player()->PlayerAttachpoint;
}

// Reads the combat part's state, not the owner's `TavrinStateMachine`, so on the owner it can lag
// behind a fight that has just begun there.
bool PlayerOutfits::IsInCombat() const {
    const CombatState state = Player()->PlayerCombat()->CombatState;
    return state == CombatState::PREPARE || state == CombatState::BATTLE;
}

// The dictionary

void PlayerOutfits::CopyEquipment() {
    if (!RequireServer("CopyEquipment"))
        return;
    const auto& worn = Player()->CharacterData->Equipments();
    // Slots that already match are not written again. Only model ids are compared, so changing one
    // item for another with the same model leaves the entry alone.
    for (int slot = 0; slot < EquipmentSlots::Count; ++slot) {
        const ItemPtr item = worn.Get(slot);
        if (!item)
            equipments.Remove(slot);
        else if (equipments.Get(slot) != item->itemModelID)
            equipments.Set(slot, item->itemModelID);
    }
}

// The owner never runs the routine, so `dressed` stays false there and `CanShow` goes by the
// loaded record instead.
void PlayerOutfits::OnStartClient() {
    if (!IsOwner())
        DressWhenReady();
}

void PlayerOutfits::OnStopClient() {
    // Takes off the listener that `DressWhenReady` added under `this`; otherwise later changes
    // would still be shown on a stopped object.
    equipments.Changed.RemoveAll(this);
}

/// Other players arrive ahead of this client's own record, and with that of its item tables and pools.
Routine PlayerOutfits::DressWhenReady() {
    co_await NextFrame();
    co_await Until([] { return LocalPlayer() && LocalPlayer()->CharacterData->IsLoaded(); });
    // There is no wait from here to the adding of the listener, so no change can fall between the
    // first dressing and the first report.
    dressed = true;
    for (const auto& [slot, modelId] : equipments)
        BuildEquipment(slot, modelId);
    equipments.Changed.Add(
        this, [this](DictionaryChange, int slot, const Text& modelId, bool) { BuildEquipment(slot, modelId); });
}

/// A change reported before then is part of the first dressing.
bool PlayerOutfits::CanShow() const {
    return IsOwner() ? Player()->CharacterData->IsLoaded() : dressed;
}

void PlayerOutfits::BuildEquipment(int slot, const Text& modelId) {
    if (!EquipmentSlots::Exists(slot) || EquipmentSlots::IsQuickSlot(slot) || modelId.empty())
        return;
    // An empty id was turned away above, so this path never takes anything off; that is left to
    // the observers calls. A weapon already shown under the same id stays where it is, or a
    // repeated report could take it out of the hand.
    if (!EquipmentSlots::IsWeapon(slot))
        ChangeEquipmentMesh(modelId);
    else if (!WeaponIn(slot) || WeaponIn(slot)->Name() != modelId)
        EquipWeapon(slot, modelId, IsInCombat());
}

// The server's reports

OBSERVERS_BODY(PlayerOutfits, ObserverEquipOutfits, const Text& modelId, int slot) {
    if (!CanShow())
        return;
    // Without `forceHolding` a main weapon goes to the back, except on an owner whose own machine
    // is already in PREPARE.
    if (EquipmentSlots::IsWeapon(slot))
        EquipWeapon(slot, modelId, false);
    else
        ChangeEquipmentMesh(modelId);
}

OBSERVERS_BODY(PlayerOutfits, ObserverUnequipOutfits, const Text& modelId, int slot) {
    if (!CanShow())
        return;
    if (EquipmentSlots::IsWeapon(slot))
        UnequipWeapon(slot);
    else
        UnequipEquipmentMesh(modelId);
}

OBSERVERS_BODY(PlayerOutfits, ObserverReplaceOutfits, const Text& modelId, const Text& priorModelId, int slot) {
    if (!CanShow())
        return;
    if (EquipmentSlots::IsWeapon(slot))
        return ReplaceWeapon(slot, modelId);
    // Off before on: if both models share a mesh, the other order would take away what was just
    // put on.
    UnequipEquipmentMesh(priorModelId);
    ChangeEquipmentMesh(modelId);
}

OBSERVERS_BODY(PlayerOutfits, ObserverSwapHangingWeapon, const Text& priorMainId, const Text& priorSubId) {
    if (!CanShow())
        return;
    // Only the references change places here; the models move with the clip. With A as main and B
    // as sub, they are exchanged while main is still A. If the dictionary has already put B there,
    // the names differ and a second exchange, which would undo the swap, is avoided.
    if (currentMainWeaponObject && currentMainWeaponObject->Name() == priorMainId)
        std::swap(currentMainWeaponObject, currentSubWeaponObject);
    FinishSwap(SwapAnimationOperation::Swap, priorSubId);
}

OBSERVERS_BODY(PlayerOutfits, ObserverSwapHangeWeaponWithEmpty, int hangSlot, const Text& modelId) {
    if (!CanShow())
        return;
    // `hangSlot` is where the only weapon ends up. With A as main, no sub and `hangSlot` the sub
    // slot, the exchange leaves main empty and A as sub.
    if (!WeaponIn(hangSlot))
        std::swap(currentMainWeaponObject, currentSubWeaponObject);
    // If the dictionary's report came first, the weapon is already shown in `hangSlot` and its old
    // model still fills the other slot. This gives that model back to the pool.
    HideWeapon(hangSlot == MainWeapon ? SubWeapon : MainWeapon);
    if (hangSlot == MainWeapon)
        FinishSwap(SwapAnimationOperation::Hold, modelId);
    else
        FinishSwap(SwapAnimationOperation::MainToEmpty, "");
}

void PlayerOutfits::FinishSwap(SwapAnimationOperation op, const Text& mainId) {
    EquipNewVFX(mainId);
    if (!IsOwner())
        return;
    // Out of combat no clip plays, so both models stay on the side of the back where they hung,
    // although their references have changed places. `HangWeapon` allows for this.
    if (Player()->TavrinStateMachine->combatState != CombatState::IDLE)
        PlaySwitchWeapon(op);
    Player()->WeaponManager->CheckEquipedWeaponType(mainId);
}

// Weapons

bool PlayerOutfits::IsHoldingWeapon() const {
    // Judged by what is under the hand, not by `currentMainWeaponObject`, which is also set while
    // the weapon hangs on the back.
    return Rig().WeaponHolder_R->ChildCount() > 0;
}

// Any slot but the main one counts as the sub weapon, so check `IsWeapon` first. It returns the
// field itself, so that callers can fill, empty or exchange it.
Ref<Object>& PlayerOutfits::WeaponIn(int slot) {
    return slot == MainWeapon ? currentMainWeaponObject : currentSubWeaponObject;
}

// A holder may have a child named after the weapon's type; a type without one hangs on the holder
// itself.
Ref<Object> PlayerOutfits::Hanger(int slot, const std::string& modelId) const {
    const Ref<Object> holder = slot == MainWeapon ? Rig().Back_WeaponHolder_Main : Rig().Back_WeaponHolder_Sub;
    const Ref<Object> hanger = holder->Find(EnumName(WeaponManager::EquipableTypeOf(modelId)));
    return hanger ? hanger : holder;
}

void PlayerOutfits::ShowWeapon(int slot, const Text& modelId, Ref<Object> holder) {
    // The old model goes back before the new one is fetched, so a slot never keeps two. If the
    // pool gives nothing, the slot is left empty.
    HideWeapon(slot);
    const Ref<Object> model = WeaponIn(slot) = ObjectPoolManager::Instance()->GetModelByItemID(modelId, holder);
    if (model && !IsOwner())
        model->SetLayer(Rig().FriendLayerIndex());
}

void PlayerOutfits::HideWeapon(int slot) {
    // The field is emptied as the model is given back, so no later call can move a model that the
    // pool may have lent to someone else.
    if (const Ref<Object> model = std::exchange(WeaponIn(slot), {}))
        ObjectPoolManager::Instance()->ReturnWeaponToPool(model);
}

void PlayerOutfits::MoveToHanger(int slot) {
    if (const Ref<Object> model = WeaponIn(slot))
        MoveUnder(model, Hanger(slot, model->Name()));
}

void PlayerOutfits::MoveMainToHand() {
    MoveUnder(currentMainWeaponObject, Rig().WeaponHolder_R);
}

// The owner draws by its own combat state, which the server's echo follows: a weapon that arrives after the fight has
// begun there and before the echo has come back is drawn, or it would stay on the back for the whole fight.
void PlayerOutfits::EquipWeapon(int slot, const Text& modelId, bool forceHolding) {
    const Ref<PlayerTavrinStateMachine>& machine = Player()->TavrinStateMachine;
    if (slot == MainWeapon && IsOwner() && machine && machine->combatState == CombatState::PREPARE) {
        // Hung first, because `PlaySwitchWeapon` only starts the clip; the clip's event then
        // brings the weapon to the hand.
        HangWeapon(slot, modelId);
        PlaySwitchWeapon(SwapAnimationOperation::Hold);
    } else if (slot == MainWeapon && forceHolding) {
        ForceHoldWeapon(modelId);
    } else {
        HangWeapon(slot, modelId);
    }
}

// A new sub weapon sends the main one to its hanger only while the hand is empty, or it would be
// taken from the hand in a fight.
void PlayerOutfits::HangWeapon(int slot, const Text& modelId) {
    ShowWeapon(slot, modelId, Hanger(slot, modelId));
    // A swap may have left the other weapon on this side of the back.
    if (slot == MainWeapon)
        MoveToHanger(SubWeapon);
    else if (!IsHoldingWeapon())
        MoveToHanger(MainWeapon);
}

void PlayerOutfits::ForceHoldWeapon(const Text& modelId) {
    // An empty id means the main weapon in `equipments`, and is followed only if a main model is
    // already shown.
    if (modelId.empty() && !currentMainWeaponObject)
        return;
    ShowWeapon(MainWeapon, modelId.empty() ? equipments.Get(MainWeapon) : modelId, Rig().WeaponHolder_R);
}

void PlayerOutfits::ForceHangMainWeapon() {
    if (IsHoldingWeapon())
        MoveToHanger(MainWeapon);
}

void PlayerOutfits::UnequipWeapon(int slot) {
    if (slot == MainWeapon && IsInCombat())
        HandleUnequipWeaponVFX();
    HideWeapon(slot);
}

void PlayerOutfits::ReplaceWeapon(int slot, const Text& modelId) {
    if (slot == MainWeapon)
        EquipNewVFX(modelId);
    // Nothing would draw it again in the middle of a fight.
    if (slot == MainWeapon && IsHoldingWeapon())
        ForceHoldWeapon(modelId);
    else
        HangWeapon(slot, modelId);
}

void PlayerOutfits::PlaySwitchWeapon(SwapAnimationOperation op) {
    // Set before the clip starts, since `ProcessSwapOperation` reads it at the clip's event to
    // choose the move.
    Player()->Animator->SetInteger(PlayerAnimationStateMachine::SwapWeaponOP, static_cast<int>(op));
    Player()->NetworkAnimator->CrossFadeInFixedTime("Switch_weapon", 0.1f, UpperBodyLayer);
}

void PlayerOutfits::HandleSwapWeaponOperation() {
    // The clip can reach another player's object before it has been dressed, when there is nothing
    // to move yet.
    if (IsClient() && CanShow())
        ProcessSwapOperation();
}

void PlayerOutfits::ProcessSwapOperation() {
    const std::string mainId = currentMainWeaponObject ? currentMainWeaponObject->Name() : "";
    switch (SwapAnimationOperation(Player()->Animator->GetInteger(PlayerAnimationStateMachine::SwapWeaponOP))) {
    case SwapAnimationOperation::Hang:
        if (!currentMainWeaponObject)
            break;
        HandleUnequipWeaponVFX();
        MoveToHanger(MainWeapon);
        break;
    case SwapAnimationOperation::Hold:
        if (!currentMainWeaponObject)
            break;
        EquipNewVFX(mainId);
        MoveMainToHand();
        MoveToHanger(SubWeapon);
        break;
    case SwapAnimationOperation::MainToEmpty:
        // The weapon is already the sub one by reference, yet it is hung on the main side of the
        // back. `HangWeapon` moves it to its own side when a new main weapon arrives.
        if (currentSubWeaponObject)
            MoveUnder(currentSubWeaponObject, Hanger(MainWeapon, currentSubWeaponObject->Name()));
        break;
    case SwapAnimationOperation::Swap:
        EquipNewVFX(mainId);
        MoveToHanger(SubWeapon);
        // The fight may be over by the time the hand reaches the back; the new main weapon is then
        // hung instead of held.
        if (Player()->PlayerCombat()->CombatState == CombatState::IDLE)
            MoveToHanger(MainWeapon);
        else
            MoveMainToHand();
        break;
    default:
        LogInfo("Enter none case");
    }
}

void PlayerOutfits::StartWaitHoldWeapon(std::function<void()> onComplete) {
    StartWait(true, std::move(onComplete));
}

void PlayerOutfits::StartWaitHangWeapon(std::function<void()> onComplete) {
    StartWait(false, std::move(onComplete));
}

void PlayerOutfits::StartWait(bool holding, std::function<void()> onComplete) {
    // The older wait is stopped even when the new one is met at once. In that case the callback
    // runs before this method returns.
    std::exchange(weaponWait, {}).Stop();
    if (IsHoldingWeapon() == holding)
        onComplete();
    else
        weaponWait = WaitForWeapon(holding, std::move(onComplete));
}

Routine PlayerOutfits::WaitForWeapon(bool holding, std::function<void()> onComplete) {
    while (IsHoldingWeapon() != holding)
        co_await NextFrame();
    // Cleared before the callback, which may start another wait: clearing afterwards would drop
    // that new one.
    weaponWait = {};
    onComplete();
}

// Armour

void PlayerOutfits::ChangeEquipmentMesh(const Text& modelId) {
    for (const auto& mesh : MeshesOf(*Player(), modelId))
        Armour::PutOn(Rig(), mesh, modelId == Armour::WornOverTheBody);
}

void PlayerOutfits::UnequipEquipmentMesh(const Text& modelId) {
    for (const auto& mesh : MeshesOf(*Player(), modelId))
        Armour::TakeOff(Rig(), *mesh);
}

// Effects

void PlayerOutfits::LocalInitialized() {
    EquipNewVFX("");
}

void PlayerOutfits::EquipNewVFX(const std::string& modelId) {
    UnEquipCurrentVFX();
    const Equipable_type type = WeaponManager::EquipableTypeOf(modelId);
    const Ref<Object> holder = Rig().VfxHolder;
    // Kept because the effect has to go back to the pool under the type it was fetched with.
    currentVFXType = static_cast<int>(type);
    currentHoldVFX = PlayerVFXManager::Instance()->GetVFX(type, holder);
    if (!currentHoldVFX)
        return;
    currentHoldVFX->SetActive(true);
    // Each piece goes to the holder's child named by the piece's tag, or to "Skill_Reserved" if it
    // has no tag or no such child exists.
    for (const Ref<Object>& piece : currentHoldVFX->Children()) {
        const Ref<Object> place = piece->Tag().empty() ? nullptr : holder->Find(piece->Tag());
        MoveUnder(piece, place ? place : holder->Find("Skill_Reserved"));
    }
}

void PlayerOutfits::UnEquipCurrentVFX() {
    const Ref<Object> effect = std::exchange(currentHoldVFX, {});
    if (!effect)
        return;
    // `EquipNewVFX` spread the pieces over the holder, so packing has to come before the return to
    // the pool.
    PlayerVFXManager::Instance()->PackVFX(Rig().VfxHolder, effect);
    PlayerVFXManager::Instance()->ReturnVFXToPool(static_cast<Equipable_type>(currentVFXType), effect);
}

// The name is looked up before the pace is asked, so an unknown one uses up none of it.
SERVER_BODY(PlayerOutfits, CastVFXonServer, const Text& skillName) {
    // The server's copy has the same effects, so a name that shows nothing need not be passed on.
    if (Rig().VfxSkillHolder->Find(skillName) && PassesOn(*this))
        PlayerClientCastVFX(skillName);
}

SERVER_BODY(PlayerOutfits, ReturnVFXonServer) {
    if (PassesOn(*this))
        PlayerClientReturnCastVFX();
}

// Nothing is created for a skill: its effect is moved from the holder to the active place, and the
// return call moves it back.
OBSERVERS_BODY(PlayerOutfits, PlayerClientCastVFX, const Text& skillName) {
    for (const Ref<Object>& effect : Rig().VfxSkillHolder->Children())
        if (effect->Name() == skillName)
            MoveUnder(effect, Rig().VfxSkillActive);
}

OBSERVERS_BODY(PlayerOutfits, PlayerClientReturnCastVFX) {
    // The call carries no name, so the first active effect goes back, one for each call.
    MoveUnder(Rig().VfxSkillActive->Child(0), Rig().VfxSkillHolder);
}

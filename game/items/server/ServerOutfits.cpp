/*
 * Moves bag entries in and out of equipment slots, then brings stats, elements, weapon
 * proficiency, the owner's client and the visible outfit into line. The slots share their records
 * with the bag, so the bag must be loaded before the equipment. A piece in the sub-weapon slot is
 * a spare: equipping or removing it leaves stats and elements alone, and swapping brings it into
 * use. Each operation changes the slots first, because the later steps read them.
 */
#include "game/items/server/ServerOutfits.h"

#include <algorithm>

#include "game/combat/server/ServerElemental.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/SlotTable.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/progression/server/ServerStatus.h"

using EquipmentSlots::MainWeapon;
using EquipmentSlots::SubWeapon;

namespace {

/// An unknown name is the main weapon's.
int SlotNamed(std::string_view name) {
    // A name's position in the table is its slot number, so the third name gives slot 2.
    const auto found = std::ranges::find(StoredSlotNames, name);
    return found == StoredSlotNames.end() ? MainWeapon : int(found - StoredSlotNames.begin());
}

bool Fits(const CharacterData& character, const ItemIdentifier& piece, int slot) {
    const auto* model = MasterData().GetItemData(piece.itemModelID)->Successes<Equipable_ScriptableObject>();
    // The model chooses the slot, given whether a main weapon is held, and the client's slot must
    // agree with it. Items that are not equipment fit nowhere.
    return model && slot == model->TargetSlot(character.Equipments().contains(MainWeapon));
}

// Either piece may be null, which lets equipping, removing and swapping share this.
void ChangeElements(const PlayerComponents& player, const ItemPtr& off, const ItemPtr& on) {
    if (off)
        Server().Elemental->UpdatePlayerElement(*player.Elemental(), StatModifyOperation::Remove, off->itemGUID);
    if (on)
        Server().Elemental->UpdatePlayerElement(*player.Elemental(), StatModifyOperation::Add, on->itemGUID);
}

}  // namespace

void ServerOutfits::ServerLoadPlayerEquipments(const Connection& conn, const List<JSONEquipmentSlot>& slots) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;

    CharacterData& character = *player->CharacterData;
    for (const auto& [name, guid] : slots) {
        const ItemPtr entry = character.ItemInServerbBag.Get(guid);
        // A stored slot whose piece is no longer in the bag stays empty.
        if (!entry)
            continue;
        const int slot = SlotNamed(name);
        character.Equipments()[slot] = entry;
        // Set directly: loading only restores state and does not go through the equip calls that
        // `HandleClientEquipItem` makes.
        if (slot == MainWeapon)
            character._currentCombatProficiency = ServerProficiency::ProficiencyOf(character, guid);
        if (EquipmentSlots::IsQuickSlot(slot))
            LoadConsumable(*player, slot, guid);
    }
    player->PlayerOutfit()->CopyEquipment();
}

void ServerOutfits::LoadConsumable(PlayerComponents& player, int slot, const Text& guid) {
    player.CharacterData->consumableSlot[slot] = guid;
}

void ServerOutfits::HandleClientEquipItem(const Connection& conn, const Text& guid, int slot) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const ItemPtr piece = player ? player->CharacterData->ItemInServerbBag.Get(guid) : nullptr;
    // The last test keeps one piece from filling two slots at once.
    if (!piece || !Fits(*player->CharacterData, *piece, slot) || SlotHolding(player->CharacterData->Equipments(), guid))
        return;

    // Indexing creates a missing slot, so `prior` is null if nothing was worn there. That decides
    // below between replacing and adding.
    const ItemPtr prior = std::exchange(player->CharacterData->Equipments()[slot], piece);
    if (slot != SubWeapon) {
        if (prior)
            Server().Status->ServerReplaceEquipmentStat(conn, prior->itemGUID, guid);
        else
            Server().Status->ServerUpdateEquipItem(conn, guid, StatModifyOperation::Add);
        ChangeElements(*player, prior, piece);
    }

    PlayerOutfits& outfits = *player->PlayerOutfit();
    if (prior) {
        player->RPC->TargetReplaceEquipment(conn, guid, prior->itemGUID, slot);
        outfits.ObserverReplaceOutfits(piece->itemModelID, prior->itemModelID, slot);
    } else {
        player->RPC->TargetEquipEquipment(conn, guid, slot);
        outfits.ObserverEquipOutfits(piece->itemModelID, slot);
    }
    outfits.CopyEquipment();
    // Combat proficiency follows the main weapon alone.
    if (slot == MainWeapon)
        Server().Proficiency->EquipCombatProficiency(conn, guid);
}

void ServerOutfits::HandleClientUnequipItem(const Connection& conn, const Text& guid) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const auto slot = player ? SlotHolding(player->CharacterData->Equipments(), guid) : std::nullopt;
    // Quick slots are not emptied here, so a GUID found in one is left where it is.
    if (!slot || EquipmentSlots::IsQuickSlot(*slot))
        return;

    CharacterData& character = *player->CharacterData;
    // Copied out before the erase, because the steps below still need the piece's ids.
    const ItemPtr piece = character.Equipments().at(*slot);
    character.Equipments().erase(*slot);
    // The counterpart of equipping: a spare weapon added no stats or elements, so there are none
    // to take away.
    if (slot != SubWeapon) {
        Server().Status->ServerUpdateEquipItem(conn, piece->itemGUID, StatModifyOperation::Remove);
        ChangeElements(*player, piece, nullptr);
    }

    player->RPC->TargetUnequipEquipment(conn, piece->itemGUID, *slot);
    player->PlayerOutfit()->ObserverUnequipOutfits(piece->itemModelID, *slot);
    player->PlayerOutfit()->CopyEquipment();
    if (slot == MainWeapon)
        Server().Proficiency->UnEquipProficiency(character);
}

void ServerOutfits::HandleSwapWeapon(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    CharacterData& character = *player->CharacterData;
    // Read before the exchange, so below `main` is the weapon being put away and `sub` the one
    // coming into use. Either may be null.
    const ItemPtr main = character.Equipments().Get(MainWeapon), sub = character.Equipments().Get(SubWeapon);
    if (!main && !sub)
        return;

    SwapWeaponSlots(character.Equipments());
    ChangeElements(*player, main, sub);
    // With both weapons the proficiency changes over. With only a main weapon the hand is now
    // empty, and with only a spare that one is newly equipped.
    if (main && sub)
        Server().Proficiency->SwapProficiency(conn, sub->itemGUID);
    else if (main)
        Server().Proficiency->UnEquipProficiency(character);
    else
        Server().Proficiency->EquipCombatProficiency(conn, sub->itemGUID);
    Server().Status->ServerSwapWeaponStat(conn);

    // Names the slots that were filled before the swap. A lone main weapon gives `Main` and an
    // empty model id, as nothing comes into the hand.
    const auto state = !sub ? SwapWeaponState::Main : main ? SwapWeaponState::Both : SwapWeaponState::Sub;
    player->RPC->TargetSwapWeapon(conn, state, sub ? sub->itemModelID : Text(""));
    SwapWeaponOnClients(*player, state == SwapWeaponState::Both);
}

void ServerOutfits::SwapWeaponOnClients(PlayerComponents& player, bool both) {
    // Reads the slots as they are now, so they must have been exchanged before this is called.
    const CharacterData& character = *player.CharacterData;
    PlayerOutfits& outfits = *player.PlayerOutfit();
    if (both)
        outfits.ObserverSwapHangingWeapon(character.SubWeaponId(), character.MainWeaponId());
    else if (character.IsEquipWeapon())
        outfits.ObserverSwapHangeWeaponWithEmpty(MainWeapon, character.MainWeaponId());
    else
        outfits.ObserverSwapHangeWeaponWithEmpty(SubWeapon, character.SubWeaponId());
    outfits.CopyEquipment();
}

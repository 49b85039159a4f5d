/*
 * Carries out crafting, repairing and refining on the server. Each request is checked in full
 * before anything is taken; then the coins and materials go, the item is made or changed, and the
 * client is told. Repairs and refinements find their piece through `FindPiece`, whose entry is the
 * bag's own record, so a change to it is a change to the bag and has to be stored afterwards.
 * Prices and materials come from the `Smithy` tables, both for the bills that are only shown and
 * for the payments.
 */
#include "game/trade/server/ServerBlacksmith.h"

#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/progression/server/ServerStatus.h"
#include "game/trade/server/Offers.h"

namespace {

constexpr float CraftExp = 5;
constexpr float WholeDurability = 100;

/// A piece of equipment in a player's bag.
struct Piece {
    Ref<PlayerComponents> player;
    ItemPtr entry;
    const Equipable_ScriptableObject* model;
};

// Gives nothing for an unknown player, a GUID that is not in the bag, or an item that is not
// equipment, so a caller that gets a piece can use all three members without further checks.
std::optional<Piece> FindPiece(const Connection& conn, const Text& guid) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const ItemPtr entry = player ? player->CharacterData->ItemInServerbBag.Get(guid) : nullptr;
    if (!entry)
        return std::nullopt;
    const auto* model = MasterData().GetItemData(entry->itemModelID)->Successes<Equipable_ScriptableObject>();
    return model ? std::optional(Piece{player, entry, model}) : std::nullopt;
}

bool CanPay(const CharacterData& character, int coins, const List<ItemStruct>& materials) {
    return character.coin >= coins && ServerInventory::CanRemove(character, materials);
}

/// Whether the lines, which name entries that the character holds, are enough for that many units.
bool CoversRecipe(const CharacterData& character, const List<ItemStruct>& lines, const CraftData& recipe, int units) {
    std::map<std::string, std::int64_t> missing;
    // Counted in 64 bits, since a quantity times the units may not fit an `int`. A recipe of 3 ore
    // for 2 units starts at 6 missing; lines of 4 and 2 bring it to 0, which is enough.
    for (const ItemStruct& material : recipe.requireMaterials)
        missing[material.itemId] += std::int64_t{std::max(material.qty, 0)} * units;
    // The lines name bag entries and the recipe names models, so each line is translated first.
    // Several stacks of one model add up.
    for (const ItemStruct& line : lines)
        missing[ServerInventory::FindItem(character, line.itemId)->itemModelID] -= line.qty;
    return std::ranges::all_of(missing, [](const auto& material) { return material.second <= 0; });
}

void RaiseLevel(const Connection& conn, const Piece& piece) {
    // A copy of the piece at its old level, needed below to take off exactly the bonuses that it
    // gave.
    const ItemIdentifier before = *piece.entry;
    ++piece.entry->itemLevel;
    // Worked out from the model's base stats and the new level, not from the current stats, so
    // that levels do not compound.
    piece.entry->status = Smithy::RewriteEnhanceStat(piece.model->Status, piece.entry->itemLevel, piece.model->rarity);
    Server().Inventory->StorePiece(conn, piece.entry->itemGUID);

    // If it is being worn, its new bonuses go on before the old come off, so that no pool's maximum dips.
    if (piece.entry->itemDurability > 0) {
        // These two serve here as putting bonuses on and taking them off. A broken piece gives
        // none, so it is left out.
        Server().Status->UpdateStatWhenItemRepaired(conn, *piece.entry);
        Server().Status->UpdateStatWhenItemBroke(conn, before);
    }
}

}  // namespace

// Crafting

void ServerBlacksmith::CraftingItem(const Connection& conn, const List<ItemStruct>& materials,
                                    const ItemStruct& craftitem) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const ItemModel model = FindOffer(ItemCollectionName::Craft, craftitem.itemId);
    const CraftData* recipe = Smithy::CraftDataOf(model.get());
    if (!player || !recipe || craftitem.qty < 1)
        return;
    const CharacterData& character = *player->CharacterData;
    if (!Smithy::CanPayCraftFee(character.coin, model->rarity, craftitem.qty))
        return;
    // Below the coins, so it fits.
    const int fee = static_cast<int>(Smithy::CraftFee(model->rarity, craftitem.qty));
    // The order matters: `CoversRecipe` looks up each line and uses the result unchecked, so the
    // lines must first be known to be in the bag.
    if (!CanPay(character, fee, materials) || !CoversRecipe(character, materials, *recipe, craftitem.qty))
        return;

    Server().Inventory->ServerUpdateCoin(conn, -fee);
    Server().Inventory->Removeitems(conn, materials);
    // The extra units are free: the fee and the materials were worked out for the ordered quantity
    // alone.
    const int units = craftitem.qty + RandomChanceOfGettingExtraItems(character);
    Server().Inventory->HandleClientAdditem(conn, DeliveryOf(*model, units));
    // The same amount for each request, however many units were made.
    Server().Proficiency->GainProficiencyExp(conn, Proficiency::Crafting, CraftExp);
    // `character` refers to the live record, so the client gets the balance after the fee.
    player->RPC->TarGetReceiveCraftingItem(conn, character.coin);
}

int ServerBlacksmith::RandomChanceOfGettingExtraItems(const CharacterData& characterData) {
    const auto crafting =
        std::dynamic_pointer_cast<CraftProficiency>(characterData._characterProficiencies.Get(Proficiency::Crafting));
    // A rate of 0 is turned away before the roll, because a roll of exactly 0 would pass the
    // comparison. With a rate of 30, a roll of 45 gives nothing and a roll of 12 goes on to the
    // extra items.
    if (!crafting || crafting->_perfectCraftRate <= 0 || Random().Range(0.0f, 100.0f) > crafting->_perfectCraftRate)
        return 0;
    // The `+ 1` lets the upper bound itself come up: a range of 1 to 3 can give 3.
    return Random().Range(crafting->_itemrange.at(0), crafting->_itemrange.at(1) + 1);
}

// Repairing

void ServerBlacksmith::CalculateRepairMaterial(const Connection& conn, const Text& guid) {
    if (const auto piece = FindPiece(conn, guid))
        piece->player->RPC->TargetReceiveRepairMaterial(conn, Smithy::RepairMaterials(piece->model->rarity),
                                                        Smithy::GetBaseCost(piece->model->rarity));
}

void ServerBlacksmith::ServerProcessRepair(const Connection& conn, const Text& guid) {
    const auto piece = FindPiece(conn, guid);
    // A piece that is already whole is refused, so nobody pays for a repair that does nothing.
    if (!piece || piece->entry->itemDurability >= piece->model->maxDurability)
        return;
    const int cost = Smithy::GetBaseCost(piece->model->rarity);
    const List<ItemStruct> materials = Smithy::RepairMaterials(piece->model->rarity);
    if (!CanPay(*piece->player->CharacterData, cost, materials))
        return;

    // The payment is stored first, so that a crash between the writes cannot leave the repair unpaid.
    Server().Inventory->ServerUpdateCoin(conn, -cost);
    Server().Inventory->Removeitems(conn, materials);
    // `exchange` hands back the old durability. At 0 the piece was broken and its bonuses must
    // return; at 40 they are still on, and adding them again would count them twice.
    const bool wasBroken = std::exchange(piece->entry->itemDurability, WholeDurability) <= 0;
    if (wasBroken)
        Server().Status->UpdateStatWhenItemRepaired(conn, *piece->entry);
    Server().Inventory->StorePiece(conn, guid);
    piece->player->RPC->TargetUpdateRepairItem(conn, piece->entry);
}

// Refining

void ServerBlacksmith::CalculateRefineMaterial(const Connection& conn, const Text& guid) {
    const auto piece = FindPiece(conn, guid);
    if (!piece)
        return;
    const Rarity rarity = piece->model->rarity;
    const int level = piece->entry->itemLevel;
    piece->player->RPC->NoticeTargetReceiveMaterialsRequire(conn, Smithy::GetRefineRequireMaterial(rarity, level),
                                                            Smithy::CalculatedRefinePrice(rarity, level),
                                                            Smithy::SuccessRate(level));
}

void ServerBlacksmith::RefineItem(const Connection& conn, const Text& guid) {
    const auto piece = FindPiece(conn, guid);
    if (!piece || piece->entry->itemLevel >= Smithy::MaxRefineLevel(piece->model->rarity))
        return;
    // Kept from before the attempt, because a success raises the entry's level. The price, the
    // chance and the log line all refer to this one.
    const int level = piece->entry->itemLevel;
    const int price = Smithy::CalculatedRefinePrice(piece->model->rarity, level);
    List<ItemStruct> materials = Smithy::GetRefineRequireMaterial(piece->model->rarity, level);
    // Lines that ask for nothing are dropped, so that the check and the removal see only materials
    // that are really needed.
    std::erase_if(materials, [](const ItemStruct& material) { return material.qty <= 0; });
    if (!CanPay(*piece->player->CharacterData, price, materials))
        return;

    // With a rate of 70, a roll of 69.9 succeeds and a roll of 70 fails. The payment below is
    // taken in both cases.
    const bool succeeded = Random().Range(0.0f, 100.0f) < Smithy::SuccessRate(level);
    Server().Inventory->Removeitems(conn, materials);
    Server().Inventory->ServerUpdateCoin(conn, -price);
    if (succeeded) {
        RaiseLevel(conn, *piece);
        piece->player->RPC->NoticeTargetSuccessRefine(conn, piece->entry);
    } else {
        piece->player->RPC->NoticeTargetFailedRefine(conn, guid);
    }
    LogInfo("[Server] Blacksmith Refinement : {} refine {} : {} +{} {} at {}",
            piece->player->CharacterData->characterName, piece->model->itemName, guid, level,
            succeeded ? "True" : "False", DateTime::Now().ToString());
}

// A character's belongings: one row for each stack and each unique piece, and the equipment slots.

#include <algorithm>
#include <array>

#include "services/backend/Route.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

// The one model whose row may stay at a quantity of 0: CreateStack accepts 0 for it and
// ChangeQuantity does not delete it.
constexpr std::string_view CoinModel = "CC000";
// The spelling counts, since ReplaceEquipment compares a request's slot with these texts exactly
// and stores the same text.
constexpr std::array<std::string_view, 10> EquipmentSlots{"left_weapon", "right_weapon", "helmet",  "cuirass",
                                                          "gauntlet",    "cuisess",      "greaves", "viel",
                                                          "accessory1",  "accessory2"};

// The item and its owner are tested together, so an item of another character is answered like one
// that does not exist.
JsonValue OwnItem(const Call& call, const std::string& character, const std::string& id) {
    auto item = call.database.Row(
        "SELECT id AS _id, model_id, quantity, durability, forging_level, is_locked, is_unique "
        "FROM items WHERE id = ? AND character_id = ?",
        {id, character});
    if (!item)
        throw Refusal(Status::NotFound, "Item not found.");
    return std::move(*item);
}

// Requests name a kind of item by its id in the content, while the rows in items hold its model
// id. This translates the one into the other.
const std::string& ModelInBody(const Call& call) {
    return call.master.items.Get(call.body.Text("item_master_id"))["model_id"].String();
}

// Adds a signed change to a stack or a unique piece. Both limits are tested before anything is
// written, so a refused change leaves the row as it was.
void ChangeQuantity(const Call& call, const std::string& character, const std::string& id, int change) {
    // This also proves that the character owns the item, which is why the statements below can go
    // by the id alone.
    const JsonValue item = OwnItem(call, character, id);
    // The sum is made in 64 bits so that it cannot wrap: 2147483647 plus 1 becomes 2147483648,
    // which the upper limit below then refuses.
    const std::int64_t quantity = item["quantity"].Integer() + change;
    if (quantity < 0)
        throw Refusal(Status::Conflict, "The character does not hold that many.");
    // A unique piece is a single thing and never exceeds 1; a stack may grow to the largest int.
    if (quantity > (item["is_unique"].Bool() ? 1 : std::numeric_limits<int>::max()))
        throw Refusal(Status::Conflict, "The character cannot hold that many.");

    // The game server forgets a stack's row at 0, but goes on using the coins' row.
    if (quantity == 0 && item["model_id"].String() != CoinModel)
        call.database.Run("DELETE FROM items WHERE id = ?", {id});
    else
        call.database.Run("UPDATE items SET quantity = ? WHERE id = ?", {quantity, id});
}

// Two grants of a new kind can cross on their way here; the second joins the stack of the first.
JsonValue CreateStack(const Call& call) {
    const std::string character = call.CharacterInBody();
    const std::string& model = ModelInBody(call);
    // Coins may be created with 0, as their row is wanted even when the character has none. Other
    // kinds need at least 1, because ChangeQuantity would delete a row left at 0 and the OwnItem
    // at the end would find nothing.
    const int quantity = call.body.Integer("quantity", model == CoinModel ? 0 : 1);

    // The row starts at 0 and ChangeQuantity adds the amount, so new and existing stacks take the
    // same path. A grant of 3 gives 3 on a new row and 8 on one that already holds 5.
    call.database.Run(
        "INSERT INTO items (id, character_id, model_id, is_unique, quantity) VALUES (?, ?, ?, 0, 0) ON CONFLICT DO "
        "NOTHING",
        {NewId(), character, model});
    // The id must be read back: if the stack already existed, the insert did nothing and the new
    // id was never stored.
    const std::string id =
        call.database
            .Value("SELECT id FROM items WHERE character_id = ? AND model_id = ? AND NOT is_unique", {character, model})
            .String();
    ChangeQuantity(call, character, id, quantity);
    return WithData(OwnItem(call, character, id));
}

// The type applies to the whole list; a single request cannot add some items and remove others.
JsonValue ChangeQuantities(const Call& call) {
    const std::string character = call.CharacterInPath();
    const std::string type = call.body.Text("type");
    if (type != "add" && type != "remove")
        throw Refusal(Status::BadRequest, R"("type" must be "add" or "remove".)");

    // The type becomes the sign, so removing 3 is a change of -3. The entries are applied in turn,
    // and an item listed twice is changed twice.
    for (const Input& entry : call.body.Objects("items"))
        ChangeQuantity(call, character, entry.Text("item_id"), (type == "add" ? 1 : -1) * entry.Integer("quantity"));
    return Accepted("Inventory updated.");
}

JsonValue LoadInventory(const Call& call) {
    std::vector<JsonValue> items = call.database.Rows(
        "SELECT id AS _id, model_id, quantity, durability, forging_level, is_locked "
        "FROM items WHERE character_id = ? ORDER BY rowid",
        {call.CharacterInPath()});
    // A kind that has left the content is kept, but the game could do nothing with it.
    std::erase_if(items,
                  [&](const JsonValue& item) { return !call.master.items.FindByGameId(item["model_id"].String()); });
    return WithData(JsonValue::Object({{"items", std::move(items)}}));
}

// The route has two stars: the first is the character, the second the item.
JsonValue LoadItem(const Call& call) {
    return WithData(OwnItem(call, call.CharacterInPath(), call.path[1]));
}

// Shared by CreatePiece and UpdatePiece, so both read the same fields. The count of changed rows
// shows whether the piece exists, belongs to the character and is unique; a stack's id is refused
// as not found.
void StorePieceState(const Call& call, const std::string& character, const std::string& id) {
    if (!call.database.Run("UPDATE items SET durability = ?, forging_level = ?, is_locked = ? WHERE id = ? AND "
                           "character_id = ? AND is_unique",
                           {call.body.Number("durability"), call.body.Integer("forging_level"),
                            call.body.Flag("is_locked"), id, character}))
        throw Refusal(Status::NotFound, "Item not found.");
}

// Unlike a stack, a piece always gets a row of its own, even if the character has another of the
// same model.
JsonValue CreatePiece(const Call& call) {
    const std::string character = call.CharacterInBody();
    const std::string id = NewId();
    call.database.Run("INSERT INTO items (id, character_id, model_id, is_unique, quantity) VALUES (?, ?, ?, 1, 1)",
                      {id, character, ModelInBody(call)});
    // The row must exist by now, as this only updates it.
    StorePieceState(call, character, id);
    return WithData(OwnItem(call, character, id));
}

JsonValue UpdatePiece(const Call& call) {
    const std::string character = call.CharacterInBody();
    StorePieceState(call, character, call.body.Text("item_id"));
    return Accepted("Item updated.");
}

// Succeeds for a piece that is gone: the save on leave first removes its quantity, then deletes it.
JsonValue DeletePiece(const Call& call) {
    // ChangeQuantity already deletes a piece when it goes from 1 to 0, so there may be nothing
    // left here and the count is not checked. The test of is_unique keeps a stack's id from
    // deleting the stack.
    call.database.Run("DELETE FROM items WHERE character_id = ? AND id = ? AND is_unique",
                      {call.CharacterInPath(), call.path[1]});
    return Accepted("Item deleted.");
}

// The request describes the whole equipment, not a change to it.
JsonValue ReplaceEquipment(const Call& call) {
    const std::string character = call.CharacterInBody();
    // Clearing first empties the slots that the request leaves out, so an empty list takes
    // everything off.
    call.database.Run("DELETE FROM equipment WHERE character_id = ?", {character});
    for (const Input& entry : call.body.Objects("equipment_preset")) {
        const std::string slot = entry.Text("slot");
        if (std::ranges::find(EquipmentSlots, slot) == EquipmentSlots.end())
            throw Refusal(Status::BadRequest, "There is no such equipment slot.");

        // A slot whose item the character no longer holds stays empty; the others are still saved.
        call.database.Run(
            "REPLACE INTO equipment SELECT character_id, ?, id FROM items WHERE id = ? AND character_id = ?",
            {slot, entry.OptionalText("item_id"), character});
    }
    return Accepted("Equipment updated.");
}

}  // namespace

// A player's token is enough only to look at a single item; the whole inventory and all changes
// are left to the game server.
Routes InventoryRoutes() {
    return {
        {"POST", "inventory/item/create", Access::GameServer, CreateStack},
        {"PUT", "inventory/item/update/*", Access::GameServer, ChangeQuantities},
        {"GET", "inventory/item/*", Access::GameServer, LoadInventory},
        {"GET", "inventory/item/detail/*/*", Access::Token, LoadItem},
        {"POST", "unique-item/create", Access::GameServer, CreatePiece},
        {"PUT", "unique-item/update", Access::GameServer, UpdatePiece},
        {"DELETE", "unique-item/*/*", Access::GameServer, DeletePiece},
        {"PUT", "equipment/update", Access::GameServer, ReplaceEquipment},
    };
}

}  // namespace local_backend

/*
 * Pins down the bytes that item records are written as, and the score and slot that follow from a
 * piece's type.
 */
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/ItemIdentifier.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Hex.h"

namespace {

using ItemModelTest = EngineTest;

TEST_F(ItemModelTest, RecordsHaveTheirAgreedBytes) {
    EXPECT_EQ(Hex(ItemPtr{}), "01");
    EXPECT_EQ(Hex(std::make_shared<ItemIdentifier>(ItemIdentifier{nullptr, nullptr})),
              "00 01 01 00 00 00 00 00 00 01 01 00");
    // The quantity 250 ends as F4 03: doubled to 500, then split into 116 + 3 × 128, low part
    // first.
    EXPECT_EQ(Hex(ItemStruct{CoinItemId, 250}), "00 0A 43 43 30 30 30 F4 03");
}

TEST_F(ItemModelTest, TheTypeOfAPieceGivesItsScoreAndItsSlot) {
    using enum Equipable_type;
    Equipable_ScriptableObject model;
    model.mainType = MainType::Equipable;
    model.rarity = Rarity::Rare;
    // A Book shares slot 1 with the Sword, yet is no weapon.
    for (const auto& [type, score, slot] :
         {std::tuple{Sword, 42220, 1}, {Book, 42100, 1}, {Helm, 42160, 2}, {Cuisses, 42140, 5}, {Veil, 42110, 7}}) {
        model.equipable_type = type;
        EXPECT_EQ(model.DefaultSortingScore(), score);
        EXPECT_EQ(model.TargetSlot(true), slot);
        EXPECT_EQ(model.IsWeapon(), type == Sword);
    }
}

}  // namespace

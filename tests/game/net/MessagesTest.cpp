/*
 * Pins the bytes of network records, so that a change of field order, number format or null
 * marking fails here. The first test only writes, comparing each record's hex text with the agreed
 * one. The second also parses, and checks that absent parts of an account or character come back
 * absent and are not made anew.
 */
#include "game/account/AccountScriptable.h"
#include "game/account/CharacterScriptable.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemStruct.h"
#include "game/net/ManualSpawn.h"
#include "game/net/Messages.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PartyManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Hex.h"

namespace {

using WireRecords = EngineTest;

TEST_F(WireRecords, HaveTheirAgreedBytes) {
    auto nullItem = std::make_shared<ItemIdentifier>(ItemIdentifier{nullptr, nullptr});
    // A length or amount goes out doubled, in groups of seven bits with the lowest first: the five
    // characters of 1.0.2 open with 0A, and an amount of 250 becomes 500, written F4 03. A float
    // takes its four bytes, lowest first, so 1.5 ends in C0 3F.
    const std::pair<std::string, const char*> cases[] = {
        {Hex(SpawnMonsterMessage{}), ""},
        {Hex(ManualSpawn::DestroyAllNetObjects{}), ""},
        {Hex(VersionMessageBroadcast{"1.0.2"}), "0A 31 2E 30 2E 32"},
        {Hex(ServerVerifyAuthenMessage{false, true, false}), "00 01 00"},
        {Hex(UpdateCharacterMessage{DatabaseProcess::Check}), "06 01"},
        {Hex(UpdateAccountDBMessage{}), "01"},
        {Hex(DeleteCharacterMessage{.response = "a"}), "01 00 01 02 61"},
        {Hex(CheckPINMessage{.pin = "CORRECT"}), "00 01 0E 43 4F 52 52 45 43 54"},
        {Hex(JSONEquipmentSlot{}), "00 01 01"},
        {Hex(JSONItem{"", "", 1, 100}), "00 00 00 02 00 00 C8 42 00 00"},
        {Hex(ItemStruct{"CC000", 250}), "00 0A 43 43 30 30 30 F4 03"},
        {Hex(nullItem), "00 01 01 00 00 00 00 00 00 01 01 00"},
        {Hex(StatStruct{Stat::PATK, 1.5f}), "00 12 00 00 C0 3F"},
        {Hex(PartyMemberInfo{}), "00 00 FF FF 00 01"},
    };
    for (const auto& [bytes, agreed] : cases)
        EXPECT_EQ(bytes, agreed);
}

TEST_F(WireRecords, AnAccountOrCharacterKeepsItsNullPartsBothWays) {
    auto account = std::make_shared<AccountScriptable>();
    account->account.reset();
    account->wallet.reset();
    const std::string accountBytes = "00 FF FF 01 01 01 00 01 01 06 01 01 01 00";
    EXPECT_EQ(Hex(UpdateAccountDBMessage{account}), accountBytes);
    const auto readAccount = ParseHex<UpdateAccountDBMessage>(accountBytes);
    ASSERT_TRUE(readAccount && readAccount->account);
    EXPECT_FALSE(readAccount->account->account || readAccount->account->wallet);

    // Written by hand with an id and a wallet present, to show that parts are also read when they
    // are there.
    const auto withWallet =
        ParseHex<UpdateAccountDBMessage>("00 FF FF 01 01 00 02 61 01 01 01 00 01 00 01 00 04 06 01 01 01 00");
    ASSERT_TRUE(withWallet && withWallet->account);
    EXPECT_EQ(withWallet->account->AccountId(), "a");
    EXPECT_EQ(withWallet->account->wallet->gem_coin, 2);

    // Every part but the appearance and the lists is a record that may be null.
    auto character = std::make_shared<CharacterScriptable>();
    character->appearance = AppearanceList();
    character->equipment.reset();
    character->attribute.reset();
    character->statistic.reset();
    character->proficiency.reset();
    character->location.reset();
    character->inventory.reset();
    character->skill.reset();
    // The underscore is there because friend is a C++ keyword.
    character->friend_.reset();
    const std::string characterBytes =
        "00 00 FF FF 01 01 01 01 00 00 00 00 00 00 00 00 01 01 01 01 01 01 00 01 01 01 01 00";
    EXPECT_EQ(Hex(UpdateCharacterMessage{DatabaseProcess::Load, character}), characterBytes);
    const auto read = ParseHex<UpdateCharacterMessage>(characterBytes);
    ASSERT_TRUE(read && read->characterscriptable);
    const CharacterScriptable& parts = *read->characterscriptable;
    // The quest is not reset above; its absence rests on how a new CharacterScriptable starts.
    EXPECT_FALSE(parts.equipment || parts.attribute || parts.statistic || parts.proficiency || parts.location ||
                 parts.inventory || parts.skill || parts.friend_ || parts.quest);
    // Writing the record once more also catches a change in fields that the null checks do not
    // look at.
    EXPECT_EQ(Hex(UpdateCharacterMessage{DatabaseProcess::Load, read->characterscriptable}), characterBytes);
}

}  // namespace

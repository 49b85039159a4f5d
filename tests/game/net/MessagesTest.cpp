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

}  // namespace

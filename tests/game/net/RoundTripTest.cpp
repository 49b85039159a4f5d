// Every record that travels, with all that it contains, comes back as it was sent.

#include "engine/netcode/wire/Wire.h"
#include "game/combat/HitTargets.h"
#include "game/combat/SkillScriptable.h"
#include "game/creatures/companions/NPCScriptable.h"
#include "game/net/ManualSpawn.h"
#include "game/net/Messages.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/player/CharacterData.h"
#include "game/player/CharacterStruct.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/ProficiencyCombatScriptable.h"
#include "game/progression/ProficiencyScriptable.h"
#include "game/progression/StatBase.h"
#include "game/quests/PinnedData.h"
#include "game/quests/Quest.h"
#include "game/social/PartyManager.h"
#include "game/trade/MarketplaceItem.h"
#include "tests/support/EngineTest.h"

namespace {

/// What every text, list and optional record holds.
enum class Filling { Null, Empty, Full };

// A shared_ptr is told by its use_count, an optional by has_value, and a list by emplace_back,
// which std::string lacks.
template <class T>
concept Shared = requires(T value) { value.use_count(); };
template <class T>
concept Optional = requires(T value) { value.has_value(); };
template <class T>
concept Sequence = requires(T value) { value.emplace_back(); };

/// Walks a value by its field lists. With `fill` it first gives every field a value of its own;
/// either way it writes down what it finds.
struct Walker {
    // Left empty, the walk changes nothing and just notes what is there.
    std::optional<Filling> fill;
    std::string found;
    // Runs on through the whole walk, so neighbouring numbers and texts get different values and a
    // swap of two shows.
    int next = 0;

    // Fields calls back here for each field, so nested records are walked as well. The first
    // branch that fits is taken, and a type that fits none leaves just its key, so a new kind of
    // field needs a branch here. Numbers cycle through 1 to 6 and 0, so the eighth value gets 1
    // again, which keeps them within narrow types.
    template <class T>
    void operator()(std::string_view key, T& value) {
        found += fmt::format(" {}=", key);
        if constexpr (HasFields<T>)
            value.Fields(*this);
        else if constexpr (std::is_base_of_v<std::string, T>)
            WalkText(value);
        else if constexpr (Sequence<T>)
            WalkList(value);
        else if constexpr (Shared<T> || Optional<T>)
            WalkRecord(value);
        else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            found += fmt::format("{}", static_cast<double>(fill ? value = static_cast<T>(++next % 7) : value));
        else if constexpr (std::is_same_v<T, Vec3>)
            (*this)("z", value.z);
        else if constexpr (std::is_same_v<T, Color>)
            found += (fill ? value = Color::Red : value).ToHex();
    }

    template <class T>
    void WalkText(T& text) {
        if (fill)
            text = fill == Filling::Null ? T() : T(fill == Filling::Empty ? "" : fmt::format("t{}", ++next));
        // Types that can tell null from empty write the word null, so a null that comes back as
        // empty is caught. A plain string has no such test and is filled alike for both.
        if constexpr (requires { text.IsNull(); })
            found += text.IsNull() ? "null" : "";
        found += text;
    }

    template <class T>
    void WalkList(T& list) {
        // Full makes two default elements, which the loop below then fills one by one.
        if (fill)
            list = fill == Filling::Null ? T() : T(std::vector<typename T::value_type>(fill == Filling::Full ? 2 : 0));
        if constexpr (requires { list.IsNull(); })
            found += list.IsNull() ? "null" : "";
        for (auto& element : list)
            (*this)("element", element);
    }

    // Record has its const stripped, so a pointer to a const record can be filled too: the object
    // is made here as non-const, and the cast further down lets the walk write to it.
    template <class T>
    void WalkRecord(T& record) {
        using Record = std::remove_cvref_t<decltype(*record)>;
        // An empty fill equals no Filling, so a walk that just reads passes both branches. Empty
        // makes the record as Full does; the difference shows in the texts and lists within it.
        if (fill == Filling::Null) {
            record = {};
        } else if (fill) {
            if constexpr (std::is_same_v<Record, StatBase>)
                record = std::make_shared<PrimaryStat>();
            else if constexpr (std::is_same_v<Record, BaseProficiency>)
                record = std::make_shared<CombatProficiency>();
            else if constexpr (Shared<T>)
                record = std::make_shared<Record>();
            else
                record.emplace();
        }
        // The fields of the two tagged families are walked in their own classes; here they must keep their tag.
        if constexpr (std::is_same_v<Record, StatBase> || std::is_same_v<Record, BaseProficiency>)
            found += record ? "tagged" : "null";
        else if (record)
            (*this)("record", const_cast<Record&>(*record));
    }
};

template <class T>
void ExpectRoundTrip() {
    for (const Filling filling : EnumValues<Filling>()) {
        T sent{};
        Walker before{filling};
        // This walk fills the record, so it must come before the write.
        before("", sent);
        WireWriter writer;
        writer.Write(sent);

        WireReader reader(writer.Bytes());
        T received = reader.Read<T>();
        Walker after;
        after("", received);
        EXPECT_TRUE(reader.Finish()) << TypeName(typeid(T));
        // Comparing the noted texts needs no equality operator on the records, and a failure names
        // the fields by key.
        EXPECT_EQ(after.found, before.found) << TypeName(typeid(T)) << ' ' << EnumName(filling);
    }
}

template <class... Records>
void ExpectRoundTrips() {
    (ExpectRoundTrip<Records>(), ...);
}

using RoundTrip = EngineTest;

TEST_F(RoundTrip, OfEveryMessage) {
    ExpectRoundTrips<VersionMessageBroadcast, ServerVerifyAuthenMessage, AnouncementMessage, SendTokenMessage,
                     UpdateAccountDBMessage, DeleteAccountMessage, CheckPINMessage, CreateCharacterMessage,
                     DeleteCharacterMessage, UpdateCharacterMessage, EnterGameMessage, LeaveGameMessage,
                     PlayerSpawnManager::SpawnMessage, SpawnMonsterMessage, ObjectPoolSpawner::ClientReturnObject,
                     ManualSpawn::SpawnNetObject, ManualSpawn::DestroyNetObject, ManualSpawn::DestroyAllNetObjects>();
}

// The stat and proficiency classes stand here by themselves because WalkRecord notes just their
// presence when it meets them through a base pointer.
TEST_F(RoundTrip, OfEveryGameplayRecord) {
    ExpectRoundTrips<CharacterStruct, PlayerAppearanceData, std::shared_ptr<PartyManager::Party>, List<HitTargets>,
                     List<DamagedStruct>, List<MarketplaceItemPack>, PinnedData, List<Vec3>, List<int>, NPCScriptable,
                     PrimaryStat, DerivedStat, CombatProficiency, CraftProficiency, PurchaseProficiency,
                     MineProficiency, CutProficiency, HuntProficiency>();
}

}  // namespace

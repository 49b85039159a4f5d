/*
 * Keeps the level and experience that all proficiencies share, and picks the record class for each
 * name. Gained experience fills the present level, and each level-up works out the next
 * requirement before it grants the reward and starts the write. Creating, writing and reading all
 * choose the class through one switch, so a record is read back as the class it was written as.
 */
#include "game/progression/BaseProficiency.h"

#include "engine/netcode/wire/Wire.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/CharacterData.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/server/ServerProficiency.h"

namespace {

/// Calls `use` with an empty pointer to the class that a proficiency's records have.
template <class Use>
auto WithClassOf(Proficiency name, Use use) {
    switch (name) {
    case Proficiency::Crafting:
        return use(std::shared_ptr<CraftProficiency>());
    case Proficiency::Purchase:
        return use(std::shared_ptr<PurchaseProficiency>());
    case Proficiency::Mining:
        return use(std::shared_ptr<MineProficiency>());
    case Proficiency::Cutting:
        return use(std::shared_ptr<CutProficiency>());
    case Proficiency::Hunting:
        return use(std::shared_ptr<HuntProficiency>());
    // Every name without a case, Hand among them, gets the combat class, so a new trade needs its
    // own case here.
    default:
        return use(std::shared_ptr<CombatProficiency>());
    }
}

}  // namespace

ProficiencyPtr BaseProficiency::Create(Proficiency name, CharacterData& character) {
    return WithClassOf(name, [&]<class Record>(std::shared_ptr<Record> record) -> ProficiencyPtr {
        record = std::make_shared<Record>();
        record->SetUpProficiency(name, character);
        return record;
    });
}

float BaseProficiency::GetExp() const {
    float sum = 0;
    // Level 1 needs 160 * 1 * 0.25 = 40; level 2 adds 161 * 2^(1/14) * 0.25, about 42.3, and
    // rounds to 82. A level below 1 costs as much as level 1.
    for (int i = 0; i < std::max(level, 1); ++i)
        sum += float(i + 160) * float(std::exp2(i / 14.0)) * 0.25f;
    return std::nearbyint(sum);
}

void BaseProficiency::Initialized(const ProficiencyStructData& data) {
    level = data.level;
    requireExp = GetExp();
    currentExp = data.exp;
}

void BaseProficiency::LevelUp() {
    currentExp = 0;
    ++level;
    requireExp = GetExp();
    GainReward();
    UpdateAPI();
}

void BaseProficiency::GainExp(float value) {
    // One gain may cross several levels: 100 at a fresh level 1 spends 40, and the other 60 stay
    // below the 82 needed next. An infinite value would never be used up, so it is dropped.
    while (value > 0 && std::isfinite(value)) {
        const float remaining = requireExp - currentExp;
        if (value < remaining) {
            currentExp += value;
            return;
        }
        value -= remaining;
        LevelUp();
    }
}

void BaseProficiency::StartAtLevelOne(Proficiency name) {
    profName = name;
    // Named with its class so that no override runs, since the derived record has neither its
    // character nor its reward table yet.
    BaseProficiency::Initialized({.level = 1});
}

void BaseProficiency::StoreLevel(const CharacterData& character) const {
    const Text masterId = MasterData().ProficiencyMasterData.Get(profName).proficiency_master_id;
    const Text& characterId = character.Character_ID();
    if (!IsCombatProficiency(profName))
        LogInfo("{} master ID is : {} at {}", EnumName(profName), masterId.c_str(), characterId.c_str());

    // The level-up to 2 sends the unlock along with the update; from level 3 on, the update goes
    // alone.
    const auto unlock = level < 3 ? std::optional(JSONUnlockProficiency{characterId, masterId}) : std::nullopt;
    ServerProficiency::UpdateProficiencyAPI(character.Owner(), unlock, {characterId, masterId, level, currentExp},
                                            profName)
        .Forget();
}

void PlayerDataSerializer::WriteBaseProficiency(WireWriter& writer, const ProficiencyPtr& proficiency) {
    // The reader needs a tag even for a null record, so that goes out as Hand with an empty combat
    // pointer.
    const Proficiency tag = proficiency ? proficiency->profName : Proficiency::Hand;
    writer.Write(tag);
    WithClassOf(tag, [&]<class Record>(const std::shared_ptr<Record>&) {
        writer.Write(std::dynamic_pointer_cast<Record>(proficiency));
    });
}

ProficiencyPtr PlayerDataSerializer::ReadBaseProficiency(WireReader& reader) {
    return WithClassOf(reader.Read<Proficiency>(), [&](auto record) -> ProficiencyPtr {
        reader.Read(record);
        return record;
    });
}

/*
 * Turns the operation names in animation clips into combat sounds by way of one table, so that a
 * blow or skill needs a row and not a method. Perform looks the name up, makes a new instance for
 * the move and starts it. The sound of being hit takes another path: its instance is made once in
 * OnStart and started again for each hit. Both paths leave their instance in currentSound, which
 * is what a stop acts on.
 */
#include "game/ui/sound/PlayerCombatSound.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/SFXSound.h"

REGISTER_COMPONENT(PlayerCombatSound);

namespace {

using Events = SoundEventReference;

// A role is a pointer to a member, so the table can be built before the event asset is loaded.
struct Move {
    Events::Role role;
    /// For a blow of a combo, 0 if it is light and 1 if heavy. A skill has none.
    std::optional<float> weight = {};
};

// Light and heavy blows of a weapon share one event and differ only in weight. The keys are string
// literals, which outlive the views that point to them.
const std::map<std::string_view, Move> Moves{
    {"PlaySwordComboLight", {&Events::soundPathSword_NormalATK, 0}},
    {"PlaySwordComboHeavy", {&Events::soundPathSword_NormalATK, 1}},
    {"PlayFistComboLight", {&Events::soundPathFist_NormalATK, 0}},
    {"PlayFistComboHeavy", {&Events::soundPathFist_NormalATK, 1}},
    {"PlayAxeComboLight", {&Events::soundPathAxe_NormalATK, 0}},
    {"PlayAxeComboHeavy", {&Events::soundPathAxe_NormalATK, 1}},
    {"PlayLanceComboLight", {&Events::soundPathLance_NormalATK, 0}},
    {"PlayLanceComboHeavy", {&Events::soundPathLance_NormalATK, 1}},

    {"PlaySword_ChargeAndSlash", {&Events::soundPathSword_ChargeAndSlash}},
    {"PlaySword_DashAndSlash", {&Events::soundPathSword_DashAndSlash}},
    {"PlaySword_DragonExecution", {&Events::soundPathSword_DragonExecution}},
    {"PlaySword_LeapSlash", {&Events::soundPathSword_LeapSlash}},
    {"PlaySword_SpinningSlash", {&Events::soundPathSword_SpinningSlash}},
    {"PlaySword_FurySlash", {&Events::soundPathSword_FurySlash}},
    {"PlayLance_TwinPierce", {&Events::soundPathLance_TwinPierce}},
    {"PlayLance_MeteorStrike", {&Events::soundPathLance_MeteorStrike}},
    {"PlayLance_CycloneThrust", {&Events::soundPathLance_CycloneThrust}},
    {"PlayLance_MeteorBreak", {&Events::soundPathLance_MeteorBreak}},
    {"PlayLance_FuryCharge", {&Events::soundPathLance_FuryCharge}},
    {"PlayLance_MeteorThrust", {&Events::soundPathLance_MeteorThrust}},
    {"PlayLance_Upperthrust", {&Events::soundPathLance_Upperthrust}},
    {"PlayOneHandAxe_Chop", {&Events::soundPathOneHandAxe_Chop}},
    {"PlayOneHandAxe_RapidCleave", {&Events::soundPathOneHandAxe_RapidCleave}},
    {"PlayOneHandAxe_ChopUppercut", {&Events::soundPathOneHandAxe_ChopUppercut}},
    {"PlayOneHandAxe_RoundSlash", {&Events::soundPathOneHandAxe_RoundSlash}},
    {"PlayOneHandAxe_RoundThrow", {&Events::soundPathOneHandAxe_RoundThrow}},
    {"PlayOneHandAxe_AirStrikeHit", {&Events::soundPathOneHandAxe_AirStrikeHit}},
    {"PlayTwoHandAxe_BackSlash", {&Events::soundPathtwoHandAxe_BackSlash}},
    {"PlayTwoHandAxe_Berserk", {&Events::soundPathtwoHandAxe_Berserk}},
    {"PlayTwoHandAxe_HandleStrike", {&Events::soundPathtwoHandAxe_HandleStrike}},
    {"PlayTwoHandAxe_MegaSpin", {&Events::soundPathtwoHandAxe_MegaSpin}},
    {"PlayTwoHandAxe_RushSlash", {&Events::soundPathtwoHandAxe_RushSlash}},
    {"PlayTwoHandAxe_ThunderStrike", {&Events::soundPathtwoHandAxe_ThunderStrike}},
};

}  // namespace

void PlayerCombatSound::OnStart() {
    playerGotHit = SFXSound::Create(&Events::soundPathPlayerGotHit, *this);
}

void PlayerCombatSound::PlayPlayerGotHit(int hitLevel) {
    // Indexed by level less one: level 1 gives 0, levels 2 and 3 both give 1, and level 5 gives 3.
    constexpr float Severities[] = {0, 1, 1, 2, 3};
    if (hitLevel < 1 || hitLevel > std::ssize(Severities))
        return;
    playerGotHit.SetParameter("GotHitLevel", Severities[hitLevel - 1]);
    playerGotHit.Start();
    currentSound = playerGotHit;
}

void PlayerCombatSound::StopCurrentPlayingSound() {
    currentSound.Stop(StopMode::Immediate);
}

bool PlayerCombatSound::Perform(std::string_view operationName, const OperationArgument* argument) {
    // Answered ahead of the table, which holds only moves that make a sound.
    if (operationName == "StopCurrentPlayingSound")
        return detail::CallOperation(*this, &PlayerCombatSound::StopCurrentPlayingSound, argument);
    const auto found = Moves.find(operationName);
    if (found == Moves.end())
        return false;
    // A null argument still gets the answer that the name is known, but nothing is played or
    // stopped.
    if (!argument)
        return true;

    // Blows overlap; a skill cuts what came before it.
    const Move& move = found->second;
    // Only the sound started last is cut, be it a blow, a skill or a hit. After two overlapping
    // blows, a skill stops the second and the first rings out.
    if (!move.weight)
        StopCurrentPlayingSound();
    // Gives up the last move's handle before it is overwritten. The instance for hits is not
    // released here, because it will be started again.
    combatSound.Release();
    currentSound = combatSound = SFXSound::Create(move.role, *this);
    if (move.weight)
        combatSound.SetParameter("Normal_ATK", *move.weight);
    combatSound.Start();
    return true;
}

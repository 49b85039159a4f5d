// What each kind of creature sounds like, by the names that its clips call.

#include "engine/content/Registry.h"
#include "game/ui/sound/CreatureSound.h"

namespace {

using Events = SoundEventReference;

// Each entry ties the name that a clip calls to a role in `SoundEventReference`, from which
// `InitializeSoundEvents` creates the cue's instance. The name must match the clip's exactly,
// letter case included: for any other, `Perform` returns false and nothing starts. With no third
// value `oneIn` stays 1, so every call with an argument starts a valid instance. A bat has no
// "FootSteps" cue.
struct BatSound : MonsterSoundBase {
    BatSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathBatIdle},
                            {"AtkSound", &Events::soundPathBatAtk},
                            {"HitSound", &Events::soundPathBatHit},
                            {"DeadSound", &Events::soundPathBatDead}}) {}
};
// The unnamed namespace hides the type from other sources, so its registration has to stand here
// beside it.
REGISTER_COMPONENT(BatSound);

// Adds "FootSteps" to the bat's four names. A step that comes before the last one has rung out
// cuts it short, but leaves an attack or a hit playing, since those have instances of their own.
struct CrabSound : MonsterSoundBase {
    CrabSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathCrabIdle},
                            {"AtkSound", &Events::soundPathCrabAtk},
                            {"HitSound", &Events::soundPathCrabHit},
                            {"DeadSound", &Events::soundPathCrabDead},
                            {"FootSteps", &Events::soundPathCrabFootSteps}}) {}
};
REGISTER_COMPONENT(CrabSound);

// The 4 thins out the idle sound: of twenty calls, about five are heard. The other cues start at
// every call. There is no "HitSound" cue, so `HitSound` finds nothing and a blow is silent.
struct ForestWitchSound : MonsterSoundBase {
    ForestWitchSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPatForestWhitchIdle, 4},
                            {"DeadSound", &Events::soundPathForestWhitchDead},
                            {"Skill1Sound", &Events::soundPathForestWhitchSkill_1},
                            {"Skill2Sound", &Events::soundPathForestWhitchSkill_2},
                            {"Skill3Sound", &Events::soundPathForestWhitchSkill_3}}) {}
};
REGISTER_COMPONENT(ForestWitchSound);

// The idle sound is split into body and hand, whose separate instances can overlap. The second
// skill and its impact are split for the same effect: the impact does not cut off the skill's own
// sound, as a second call of "Skill2Sound" would.
struct GiantCrabSound : MonsterSoundBase {
    GiantCrabSound()
        : MonsterSoundBase({{"IdleBodySound", &Events::soundPathGiantCrabIdleBody},
                            {"IdleHandSound", &Events::soundPathGiantCrabIdleHand},
                            {"AtkSound", &Events::soundPathGiantCrabAtk},
                            {"HitSound", &Events::soundPathGiantCrabHit},
                            {"DeadSound", &Events::soundPathGiantCrabDead},
                            {"Skill1Sound", &Events::soundPathGiantCrabSkill_1},
                            {"Skill2Sound", &Events::soundPathGiantCrabSkill_2},
                            {"Skill3Sound", &Events::soundPathGiantCrabSkill_3},
                            {"Skill2ImpactSound", &Events::soundPathGiantCrabSkill_2Impact},
                            {"FootSteps", &Events::soundPathGiantCrabFootSteps}}) {}
};
REGISTER_COMPONENT(GiantCrabSound);

// "IdleLagSound" and "DeadSound" use the roles of the smaller `SpiderSound`, so a change to either
// event is heard from both kinds. The instances are still separate, and one spider never cuts off
// another.
struct GiantSpiderSound : MonsterSoundBase {
    GiantSpiderSound()
        : MonsterSoundBase({{"IdleLagSound", &Events::soundPathSpiderIdleLag},
                            {"IdleNeckSound", &Events::soundPathGiantSpiderIdleNeck},
                            {"AtkSound", &Events::soundPathGiantSpiderAtk},
                            {"HitSound", &Events::soundPathGiantSpiderHit},
                            {"Skill1Sound", &Events::soundPathGiantSpiderSkill_1},
                            {"Skill2Sound", &Events::soundPathGiantSpiderSkill_2},
                            {"DeadSound", &Events::soundPathSpiderDead}}) {}
};
REGISTER_COMPONENT(GiantSpiderSound);

// "HitSound" leads to the bow's hit, which is therefore what the inherited `HitSound` plays. The
// sword's hit is heard only when "SwordHitSound" is called. There is no plain "AtkSound": an
// attack has to call "BowAtkSound".
struct GoblinSwordmanSound : MonsterSoundBase {
    GoblinSwordmanSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathGoblinIdle},
                            {"BowAtkSound", &Events::soundPathGoblinBowAtk},
                            {"HitSound", &Events::soundPathGoblinBowHit},
                            {"SwordHitSound", &Events::soundPathGoblinSwordHit},
                            {"DeadSound", &Events::soundPathGoblinDead},
                            {"FootSteps", &Events::soundPathGoblinFootSteps}}) {}
};
REGISTER_COMPONENT(GoblinSwordmanSound);

// The footsteps are the werewolf's role, so changing that event changes both creatures. The other
// six cues have roles that no other creature here uses.
struct OrcGoblinSound : MonsterSoundBase {
    OrcGoblinSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathOrcGoblinIdle},
                            {"AtkSound", &Events::soundPathOrcGoblinAtk},
                            {"HitSound", &Events::soundPathOrcGoblinHit},
                            {"DeadSound", &Events::soundPathOrcGoblinDead},
                            {"Skill1Sound", &Events::soundPathOrcGoblinSkill_1},
                            {"Skill2Sound", &Events::soundPathOrcGoblinSkill_2},
                            {"FootSteps", &Events::soundPathWerewolfFootSteps}}) {}
};
REGISTER_COMPONENT(OrcGoblinSound);

// Has the giant spider's names without the two skills. Its neck, attack and hit have roles of
// their own, while the other two are shared with the giant.
struct SpiderSound : MonsterSoundBase {
    SpiderSound()
        : MonsterSoundBase({{"IdleLagSound", &Events::soundPathSpiderIdleLag},
                            {"IdleNeckSound", &Events::soundPathSpiderIdleNeck},
                            {"AtkSound", &Events::soundPathSpiderAtk},
                            {"HitSound", &Events::soundPathSpiderHit},
                            {"DeadSound", &Events::soundPathSpiderDead}}) {}
};
REGISTER_COMPONENT(SpiderSound);

// Three skills, each with its own instance, so one that follows closely on another does not cut it
// off. Its footsteps role also serves `OrcGoblinSound`.
struct WerewolfSound : MonsterSoundBase {
    WerewolfSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathWerewolfIdle},
                            {"AtkSound", &Events::soundPathWerewolfAtk},
                            {"HitSound", &Events::soundPathWerewolfHit},
                            {"DeadSound", &Events::soundPathWerewolfDead},
                            {"Skill1Sound", &Events::soundPathWerewolfSkill_1},
                            {"Skill2Sound", &Events::soundPathWerewolfSkill_2},
                            {"Skill3Sound", &Events::soundPathWerewolfSkill_3},
                            {"FootSteps", &Events::soundPathWerewolfFootSteps}}) {}
};
REGISTER_COMPONENT(WerewolfSound);

// Of the two idle cues, "IdleSound" is heard at about one call in five, while "IdleLoopSound"
// starts at every call, since a loop left to chance could be missing for long. `Perform` only
// starts cues, so it is `OnDisable` that stops the loop. Without a "HitSound" cue, a blow is
// silent.
struct WitchQueenSound : MonsterSoundBase {
    WitchQueenSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathWitchQueenIdle, 5},
                            {"IdleLoopSound", &Events::soundPathWitchQueenIdle_Loop},
                            {"AtkSound", &Events::soundPathWitchQueenAtk},
                            {"DeadSound", &Events::soundPathWitchQueenDead},
                            {"Skill1Sound", &Events::soundPathWitchQueenSkill_1},
                            {"Skill2Sound", &Events::soundPathWitchQueenSkill_2},
                            {"Skill3Sound", &Events::soundPathWitchQueenSkill_3},
                            {"FootSteps", &Events::soundPathhWitchQueenFootSteps}}) {}
};
REGISTER_COMPONENT(WitchQueenSound);

// The same four names as the bat's, with roles of its own. Names need to be unique only within one
// list, because `Perform` searches its own creature's cues and takes the first match.
struct WolfSound : MonsterSoundBase {
    WolfSound()
        : MonsterSoundBase({{"IdleSound", &Events::soundPathWolfIdle},
                            {"AtkSound", &Events::soundPathWolfAtk},
                            {"HitSound", &Events::soundPathWolfHit},
                            {"DeadSound", &Events::soundPathWolfDead}}) {}
};
REGISTER_COMPONENT(WolfSound);

// The only animal here with an attack cue. Its footsteps role is shared with the deer and the
// rabbit, so that one event serves all three.
struct BoarSound : AnimalSoundBase {
    BoarSound()
        : AnimalSoundBase({{"IdleSound", &Events::soundPathBoarIdle},
                           {"AtkSound", &Events::soundPathBoarAtk},
                           {"HitSound", &Events::soundPathBoarHit},
                           {"DeadSound", &Events::soundPathBoarDead},
                           {"FootSteps", &Events::soundPathAnimalFootsteps}}) {}
};
REGISTER_COMPONENT(BoarSound);

// A blow plays the deer's hit role, so changing that event changes the chicken too. It has no
// "FootSteps" cue, and a clip that calls one gets false from `Perform`.
struct ChickenSound : AnimalSoundBase {
    ChickenSound()
        : AnimalSoundBase({{"IdleSound", &Events::soundPathChickenIdle},
                           {"HitSound", &Events::soundPathDeerHit},
                           {"DeadSound", &Events::soundPathChickenDead}}) {}
};
REGISTER_COMPONENT(ChickenSound);

// Without an "IdleSound" cue it is silent at rest. Its hit role also serves the chicken and the
// rabbit.
struct DeerSound : AnimalSoundBase {
    DeerSound()
        : AnimalSoundBase({{"HitSound", &Events::soundPathDeerHit},
                           {"DeadSound", &Events::soundPathDeerDead},
                           {"FootSteps", &Events::soundPathAnimalFootsteps}}) {}
};
REGISTER_COMPONENT(DeerSound);

// Only the death sound is its own: the hit is the deer's role, and the footsteps are those of the
// boar and the deer.
struct RabbitSound : AnimalSoundBase {
    RabbitSound()
        : AnimalSoundBase({{"HitSound", &Events::soundPathDeerHit},
                           {"DeadSound", &Events::soundPathRabbitDead},
                           {"FootSteps", &Events::soundPathAnimalFootsteps}}) {}
};
REGISTER_COMPONENT(RabbitSound);

}  // namespace

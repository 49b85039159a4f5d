/*
 * Keeps sound events as plain members of assets, so that code can name an event before any asset
 * is loaded. The name is a Role, a pointer to a member, and SFXSound::Create applies it to the
 * loaded asset to get the event. One macro writes both the members and the function that visits
 * them, so a member cannot be declared and then forgotten in its group's list. SoundEventReference
 * is split into groups that its Fields visits in turn, while VoiceOverSoundRef is a single group.
 */
#pragma once

#include "engine/audio/SoundEvent.h"
#include "game/core/Engine.h"

/// Declares event references together with the function that lists them as fields.
#define EVENT_REFERENCES(ListFields, ...)                \
    EventReference __VA_ARGS__;                          \
    void ListFields(auto&& field) {                      \
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, __VA_ARGS__) \
    }

/// The events of players, monsters and animals, by role.
struct SoundEventReference : Asset {
    using Role = EventReference SoundEventReference::*;

    // The first argument becomes the name of a function, and the others become members. This group
    // yields the references soundPathPlayerWalk, soundPathPlayerRun and so on, followed by a
    // function Movement that goes through the same names. The groups only divide the list: all
    // members belong to one struct, so a name may occur in one group only, and a role does not
    // tell which group it came from. A renamed member must also be renamed wherever its address is
    // taken, as in the table of moves in PlayerCombatSound.cpp.
    EVENT_REFERENCES(Movement, soundPathPlayerWalk, soundPathPlayerRun, soundPathPlayerJump, soundPathPlayerDodge,
                     soundPathPlayerSwim, soundPathPlayerMovementSwim, soundPathPlayerLandingInDeepWater,
                     soundPathPlayerClimb, soundPathPlayerClimbToTop)
    EVENT_REFERENCES(Interaction, soundPathPlayerCutting, soundPathPlayerCutting_complete, soundPathPlayerFarming,
                     soundPathPlayerHarvest, soundPathPlayerMining, soundPathPlayerMining_complete,
                     soundPathPlayerOpenChest, soundPathPlayerPlanting, soundPathPlayerWatering)
    EVENT_REFERENCES(Combat, soundPathPlayerGotHit, soundPathFist_NormalATK, soundPathSword_NormalATK,
                     soundPathAxe_NormalATK, soundPathLance_NormalATK, soundPathSword_ChargeAndSlash,
                     soundPathSword_DashAndSlash, soundPathSword_DragonExecution, soundPathSword_LeapSlash,
                     soundPathSword_SpinningSlash, soundPathSword_FurySlash, soundPathOneHandAxe_Chop,
                     soundPathOneHandAxe_RapidCleave, soundPathOneHandAxe_ChopUppercut, soundPathOneHandAxe_RoundSlash,
                     soundPathOneHandAxe_RoundThrow, soundPathOneHandAxe_AirStrikeHit, soundPathtwoHandAxe_BackSlash,
                     soundPathtwoHandAxe_Berserk, soundPathtwoHandAxe_HandleStrike, soundPathtwoHandAxe_MegaSpin,
                     soundPathtwoHandAxe_RushSlash, soundPathtwoHandAxe_ThunderStrike, soundPathLance_TwinPierce,
                     soundPathLance_MeteorStrike, soundPathLance_CycloneThrust, soundPathLance_MeteorBreak,
                     soundPathLance_FuryCharge, soundPathLance_Upperthrust, soundPathLance_MeteorThrust)
    EVENT_REFERENCES(Monsters, soundPathCrabIdle, soundPathCrabAtk, soundPathCrabHit, soundPathCrabDead,
                     soundPathCrabFootSteps, soundPathSpiderIdleLag, soundPathSpiderIdleNeck, soundPathSpiderAtk,
                     soundPathSpiderHit, soundPathSpiderDead, soundPathBatIdle, soundPathBatAtk, soundPathBatHit,
                     soundPathBatDead, soundPatForestWhitchIdle, soundPathForestWhitchAtk, soundPathForestWhitchSkill_1,
                     soundPathForestWhitchSkill_2, soundPathForestWhitchSkill_3, soundPathForestWhitchDead,
                     soundPathForestWhitchAtkImpact, soundPathGiantSpiderIdleNeck, soundPathGiantSpiderAtk,
                     soundPathGiantSpiderHit, soundPathGiantSpiderSkill_1, soundPathGiantSpiderSkill_2,
                     soundPathGiantSpiderSkill_2_RedLight, soundPathGiantCrabIdleBody, soundPathGiantCrabIdleHand,
                     soundPathGiantCrabAtk, soundPathGiantCrabHit, soundPathGiantCrabDead, soundPathGiantCrabSkill_1,
                     soundPathGiantCrabSkill_2, soundPathGiantCrabSkill_2Impact, soundPathGiantCrabSkill_3,
                     soundPathGiantCrabFootSteps, soundPathWerewolfIdle, soundPathWerewolfAtk, soundPathWerewolfHit,
                     soundPathWerewolfDead, soundPathWerewolfSkill_1, soundPathWerewolfSkill_2,
                     soundPathWerewolfSkill_3, soundPathWerewolfFootSteps, soundPathOrcGoblinIdle,
                     soundPathOrcGoblinAtk, soundPathOrcGoblinHit, soundPathOrcGoblinDead, soundPathOrcGoblinSkill_1,
                     soundPathOrcGoblinSkill_2, soundPathWolfIdle, soundPathWolfAtk, soundPathWolfHit,
                     soundPathWolfDead, soundPathhWolfFootSteps, soundPathGoblinIdle, soundPathGoblinBowAtk,
                     soundPathGoblinBowHit, soundPathGoblinSwordAtk, soundPathGoblinSwordHit, soundPathGoblinDead,
                     soundPathGoblinFootSteps, soundPathWitchQueenIdle, soundPathWitchQueenIdle_Loop,
                     soundPathWitchQueenAtk, soundPathWitchQueenDead, soundPathWitchQueenSkill_1,
                     soundPathWitchQueenSkill_1Impact, soundPathWitchQueenSkill_2, soundPathWitchQueenSkill_3,
                     soundPathhWitchQueenFootSteps)
    EVENT_REFERENCES(Animals, soundPathDeerHit, soundPathDeerDead, soundPathDeerHitDropVol, soundPathRabbitDead,
                     soundPathChickenIdle, soundPathChickenDead, soundPathBoarIdle, soundPathBoarAtk, soundPathBoarHit,
                     soundPathBoarDead, soundPathAnimalFootsteps)

    void Fields(auto&& field) {
        // The visitor is passed on by name and not forwarded, because each of the five groups
        // needs it in turn. A new group must be called here as well: without that its members
        // would compile and could be used as roles, but Fields would pass them by.
        Movement(field);
        Interaction(field);
        Combat(field);
        Monsters(field);
        Animals(field);
    }
};

/// The voices of townspeople.
struct VoiceOverSoundRef : Asset {
    // Naming the group Fields makes the macro write the visiting function itself, so no second one
    // is needed. The old man comes before the old woman here and after her in NPCType, which makes
    // no difference, since NPCSound pairs voices and types by name.
    EVENT_REFERENCES(Fields, girl, boy, teenMan, teenWoman, man, woman, oldMan, oldWoman)
};

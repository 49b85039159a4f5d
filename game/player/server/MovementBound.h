#pragma once

#include "engine/netcode/motion/MotionJudge.h"
#include "engine/scene/Component.h"
#include "game/core/Engine.h"
#include "game/player/server/MovementAllowance.h"
#include "game/progression/StatBase.h"

class PlayerCombatManagers;
class PlayerComponents;

/// Holds a player to the paces of the game on the server. It keeps the last place that it accepted, which is where
/// the server's copy of the player stands and so where every reach is measured from, and takes an owner's sample
/// only within the allowance of the fastest pace that the player may go. A sample beyond it moves nothing, reaches
/// no observer, and puts the player back at that place.
class MovementBound final : public Component, public MotionJudge {
public:
    /// The longest that the owner's samples from before a move of the server's are let pass unheeded: a move that
    /// it is never told of, or a count that it loses, must not leave it unheard.
    static constexpr double ArrivalSeconds = 3;

    /// Starts at the player's present place and judges the owner's samples from now on.
    void Begin();
    /// Takes a move that the server makes, of which the owner is told: the player stands at `destination` from now
    /// on.
    void Accept(Vec3 destination);
    bool Admits(const MotionSample& sample) override;

    Vec3 AcceptedPlace() const { return accepted; }
    /// Hears that the player is hidden from the monsters, or seen again. What hides a player (a talk, a story, a
    /// lesson's page) holds him where he stands while it is open, so one who walks on while hidden is shown again,
    /// the walks of hides that come so soon after one another that no monster has looked round between added up.
    void Hidden(bool isHidden);
    /// The fastest that the player may go at present.
    MovementAllowance::Pace Pace();

private:
    PlayerComponents& Player() const { return *player; }
    void PutBack(Vec3 claimed);
    void ShowWhoWalksOnHidden();
    float WalkedHidden() const;
    /// Finds what the pace hangs on, once the player is set up, and hears of its changes from then on.
    void Follow();
    void Repace();

    // What weighing a sample reads, first, beside the judge's own table of calls: each of the owner's samples is
    // weighed, and every cache line that it reads is a wait of its own.
    Vec3 accepted{0};
    /// Whether the player is hidden from the monsters; where he stood when he hid, or when the server last moved him;
    /// and how far he walked hidden before that, over the hides that came before any monster looked round.
    bool hidden = false;
    Vec3 hidAt{0};
    float walkedHidden = 0;
    /// The moves that the owner has been told of, counted round a byte as its samples count those that it heard of.
    /// Until `arrivalUntil`, a sample with another count is one that the owner sent before it heard of the latest.
    uint8_t movesTold = 0;
    /// Both are found and heard from.
    bool followed = false;
    /// What every sample is weighed by, worked out again whenever the speed or the quick walk changes: reading
    /// them for each sample would take the cache lines of the stat and of the combat part's handle.
    MovementAllowance::Pace pace;
    MovementAllowance allowance;
    double arrivalUntil = 0;
    /// When the player was last seen again after hiding, and whether a walk while hidden has been logged.
    double seenSince = -1e9;
    bool toldWalked = false;

    Ref<PlayerComponents> player;
    /// The owner reads the character's speed once, so the bound keeps the highest that it has seen.
    float fastestStat = 0;
    /// The character's speed, taken from its table once it has loaded, since the table holds the same entries from
    /// then on.
    StatPtr speed;
    /// The player's combat part, found once the player is set up, and whether it has the developers' quick walk.
    Ref<PlayerCombatManagers> combat;
    bool speedter = false;
};

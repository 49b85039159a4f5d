#include "game/player/server/MovementBound.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkTransform.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerPace.h"
#include "game/progression/PlayerStat.h"

REGISTER_COMPONENT(MovementBound);

void MovementBound::Begin() {
    player = GetComponent<PlayerComponents>();
    accepted = Position();
    allowance.Start(Time().now, Pace());
    GetComponent<NetworkTransform>()->SetJudge(Ref<MotionJudge>(this));
}

void MovementBound::Accept(Vec3 destination) {
    // Being put back must not renew what the player may spend, nor where he hid.
    if (destination != accepted) {
        allowance.Start(Time().now, Pace());
        // The server's own move is no walk of the player's.
        if (hidden)
            walkedHidden = WalkedHidden();
        hidAt = destination;
    }
    accepted = destination;
    ++movesTold;
    arrivalUntil = Time().now + ArrivalSeconds;
    GetObject().SetPosition(destination);
}

bool MovementBound::Admits(const MotionSample& sample) {
    if (sample.movesHeard != movesTold) {
        // Sent before the owner heard of the latest move, it shows where the player stood before that move, however
        // near: taken, it would undo the move, and put back, it would undo the owner's arrival.
        if (Time().now < arrivalUntil)
            return false;
        // Whatever the owner missed or claims, what it sends is weighed from here on as any other sample.
        movesTold = sample.movesHeard;
    }
    const Vec3 claimed = sample.pose.Position();
    if (allowance.Take(accepted, claimed, Time().now, Pace())) {
        accepted = claimed;
        arrivalUntil = 0;
        if (hidden)
            ShowWhoWalksOnHidden();
        return true;
    }
    PutBack(claimed);
    return false;
}

namespace {
// What a player still slides or steps as a window takes his feet, and the samples sent before it came up.
constexpr float StrayFromHiding = 1.5f;
// The longest that a monster goes between looks round for a player to fight.
constexpr double ALookRound = 2;
}  // namespace

void MovementBound::Hidden(bool isHidden) {
    if (isHidden == hidden)
        return;
    hidden = isHidden;
    if (!hidden) {
        walkedHidden = WalkedHidden();
        seenSince = Time().now;
        return;
    }
    hidAt = accepted;
    if (Time().now - seenSince > ALookRound)
        walkedHidden = 0;
}

float MovementBound::WalkedHidden() const {
    return walkedHidden + Distance(Flattened(accepted), Flattened(hidAt));
}

void MovementBound::ShowWhoWalksOnHidden() {
    if (WalkedHidden() <= StrayFromHiding)
        return;
    if (!std::exchange(toldWalked, true))
        LogWarning("[Server] Showed {} to the monsters again, who walked on while hidden.",
                   Player().CharacterData->characterName);
    Player().PlayerCombat()->ToggleActiveInvisibleMode(false);
}

MovementAllowance::Pace MovementBound::Pace() {
    if (!followed)
        Follow();
    return pace;
}

void MovementBound::Follow() {
    if (!speed) {
        if (const CharacterData& character = *Player().CharacterData; character.IsLoaded()) {
            speed = character.PlayerStat->_characterStats.at(Stat::MOV_SPD);
            // A derived stat tells of every change; any other is read again for each sample.
            if (const auto told = std::dynamic_pointer_cast<DerivedStat>(speed))
                told->OnValueChange.Add(this, [this] { Repace(); });
        }
    }
    if (!combat) {
        combat = Player().PlayerCombat();
        if (combat) {
            speedter = combat->IsSpeedter();
            combat->SpeedterChanged.Add(this, [this](bool on) {
                speedter = on;
                Repace();
            });
        }
    }
    followed = combat && std::dynamic_pointer_cast<DerivedStat>(speed);
    Repace();
}

void MovementBound::Repace() {
    if (speed)
        fastestStat = std::max(fastestStat, speed->FinalValue());
    pace = {.fastest = PlayerPace::Fastest(fastestStat, combat && speedter),
            .fallAcceleration = PlayerPace::FallAcceleration()};
}

void MovementBound::PutBack(Vec3 claimed) {
    LogWarning(
        "[Movement] Refused a move of connection {} from ({:.1f}, {:.1f}, {:.1f}) to ({:.1f}, {:.1f}, {:.1f}); "
        "it is put back.",
        Player().Owner().Id(), accepted.x, accepted.y, accepted.z, claimed.x, claimed.y, claimed.z);
    Player().PlayerCombat()->MovePlayer(accepted);
}

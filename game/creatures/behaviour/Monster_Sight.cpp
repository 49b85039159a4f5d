/*
 * Gathers the living players around a monster and picks a target among those it can see. A player
 * who enters is listed and starts a repeating Scan, which drops the dead, scores the rest and
 * hands the best to SetTarget. The scan stops once it finds a target or the list is empty, and
 * StartScanning takes it up again. Init_Monster_Sight must run first, as the trigger callbacks use
 * the monster it finds.
 */
#include "game/creatures/behaviour/Monster_Sight.h"

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/CreatureLayers.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(Monster_Sight);

namespace {

constexpr const char* ScanCall = "Scan";

bool IsAlive(const Ref<PlayerComponents>& player) {
    return player && !player->PlayerCombat()->IsDie;
}

}  // namespace

void Monster_Sight::Init_Monster_Sight() {
    monster_base = GetComponentInParents<Monster_Base>();
    scan_distance = monster_base->base_data->scan_distance;
    // The object's scale enlarges the sphere again: a distance of 15 at scale 2 needs a radius of
    // 7.5.
    GetComponent<SphereCollider>()->SetRadius(scan_distance / monster_base->Scale());
    eye_ref_point = monster_base->attack_point;
    monster_base->OnTargetDead.Add(this, &Monster_Sight::OnTargetDead);
    monster_base->OnDead.Add(this, &Monster_Sight::StopScanning);
}

void Monster_Sight::OnTriggerEnter(Collider& other) {
    if (other.Layer() != PlayerLayer || monster_base->IsPassive())
        return;
    const auto player = other.GetComponent<PlayerComponents>();
    if (!IsAlive(player) || std::ranges::count(nearby_targets, player))
        return;
    nearby_targets.push_back(player);
    StartScanning();
}

void Monster_Sight::OnTriggerExit(Collider& other) {
    const auto player = other.GetComponent<PlayerComponents>();
    if (!player)
        return;
    std::erase(nearby_targets, player);
    if (nearby_targets.empty())
        OutOfTarget();
}

void Monster_Sight::StartScanning() {
    // A pending scan is left alone, so a second player does not restart it. The period is drawn
    // once for each start: with a delay of 1 it lies between 0.5 and 1.5, which keeps monsters
    // from scanning in step.
    if (!nearby_targets.empty() && !IsCallPending(ScanCall))
        CallEvery(ScanCall, 0, scan_delay + Random().Range(-0.5f, 0.5f), [this] { Scan(); });
}

void Monster_Sight::StopScanning() {
    CancelCall(ScanCall);
}

void Monster_Sight::OutOfTarget() {
    ClearInvalidMemory();
    StopScanning();
}

void Monster_Sight::OnTargetDead() {
    if (nearby_targets.empty())
        OutOfTarget();
}

void Monster_Sight::ClearInvalidMemory() {
    std::erase_if(nearby_targets, [](const Ref<PlayerComponents>& player) { return !IsAlive(player); });
}

void Monster_Sight::Scan() {
    // The repeating call stays pending here, so an exhausted monster looks again once it has
    // recovered.
    if (monster_base->is_exhausted || monster_base->IsDead)
        return;
    ClearInvalidMemory();
    Ref<Object> bestTarget;
    float bestScore = std::numeric_limits<float>::lowest();
    for (const Ref<PlayerComponents>& player : nearby_targets) {
        const float score = CalculateScore(*player);
        // The line of sight is tested last, so no line is cast for a player who is outscored or
        // invisible. On equal scores the later one in the list wins.
        if (score >= bestScore && !player->PlayerCombat()->Isinvisible() && IsInSight(player->GetObject())) {
            bestScore = score;
            bestTarget = player->GetObject();
        }
    }
    monster_base->SetTarget(bestTarget, false);
    // With players near but none in view, the null target has been passed on and the scan goes on.
    if (bestTarget || nearby_targets.empty())
        StopScanning();
}

bool Monster_Sight::IsInSight(const Object& object) const {
    const Vec3 direction = object.Position() - monster_base->Position();
    // A height of 3 allows 1.5 up or down. The angle is measured on the flat and to either side,
    // so 60 covers an arc of 120 and 180 shuts out nobody.
    if (std::abs(direction.y) > scan_height / 2 ||
        Angle(Flattened(direction), monster_base->GetObject().Forward()) > scan_angle)
        return false;
    return !Physics::Linecast(eye_ref_point->Position(), object.Position(), monster_base->base_data->obstacleLayer,
                              Triggers::Ignore);
}

float Monster_Sight::CalculateScore(const PlayerComponents& player) const {
    const float distance = Distance(monster_base->Position(), player.Position());
    // With a scan distance of 15, a player at 5 scores about 0.67 and one at 12 scores 0.2, before
    // the weight. A scan distance of 0 would divide by zero, so everyone then scores the same.
    return (scan_distance == 0 ? 1 : 1 - distance / scan_distance) * distance_weight;
}

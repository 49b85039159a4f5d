#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/SyncVar.h"
#include "game/core/Engine.h"

namespace engine {
class Animator;
class BehaviourTree;
class Collider;
class DestinationFollower;
class NavAgent;
class NetworkAnimator;
class NetworkObserver;
class NetworkTransform;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace engine

class CreatureSound;
class Monster_Attack_Radius;
class Monster_Base;
class Monster_Sight;
class MonsterHP;

/// The hub of a monster object. It refers to each part, holds the monster's unique name, and on the server
/// adds the parts that think, sense and walk.
class MonsterComponents : public NetworkComponent {
public:
    MonsterComponents();

    /// Published as `uniqueName` when the monster starts. One that has none by then draws its own.
    std::string tempUniqueName;
    /// The round room that its path-follower keeps, before the monster's scale: a body that lies along it is longer
    /// than it is wide, and its path should not change with the way that it faced when it was put.
    float agentRadius = 0.5f;
    FIELDS(tempUniqueName, agentRadius)

    /// The key of the server's monster registry and of a player's nearby enemies.
    SyncVar<std::string> uniqueName;

    Ref<NetworkObject> MonsterNetwork;
    Ref<NetworkAnimator> MonsterNetworkAnimator;
    Ref<NetworkTransform> MonsterNetworkTransform;
    Ref<NetworkObserver> MonsterObserver;
    Ref<RigidBody> MonsterRigidbody;
    Ref<Animator> MonsterAnimator;
    Ref<Collider> MonsterCollider;
    Ref<::MonsterHP> MonsterHP;
    Ref<CreatureSound> MonsterSoundBase;
    Ref<SkinnedMeshRenderer> MonsterSMR;

    // On the server only

    Ref<BehaviourTree> BehaviorTree;
    Ref<NavAgent> Agent;
    Ref<DestinationFollower> DestinationSetter;
    Ref<Monster_Sight> MonsterSight;
    Ref<Monster_Attack_Radius> MonsterAttackRadius;

    /// Known also before the object has ever been active.
    Ref<Monster_Base> MonsterBase() const;
    void SetUniqeID(std::string name) { tempUniqueName = std::move(name); }
    /// Names the object "<data asset>_<unique name>", which is how combat tells monsters apart.
    void RefreshName();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void PublishName();
    void SetServerComponent();
    void SetMonsterName(const std::string&, const std::string&, bool) { RefreshName(); }

    mutable Ref<Monster_Base> monsterBase;
};

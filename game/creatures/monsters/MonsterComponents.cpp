/*
 * Assembles a monster object and keeps its name in step. OnCreate collects the parts that the
 * object already has, then OnStart lets the server publish the unique name, sets up the monster on
 * both sides, and has the server add navigation, behaviour and senses. Each change of the
 * synchronised name runs RefreshName, which renames the object and its weak spots. OnDestroy uses
 * the same name to take the monster out of the server's registry.
 */
#include "game/creatures/monsters/MonsterComponents.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Registry.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/behaviour/MonsterZoneManager.h"
#include "game/creatures/behaviour/Monster_Attack_Radius.h"
#include "game/creatures/behaviour/Monster_Sight.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/creatures/monsters/Monster_WeakSpot.h"
#include "game/ui/sound/CreatureSound.h"

REGISTER_COMPONENT(MonsterComponents);

// The hub is looked up on the first call and then kept. A lookup that finds nothing is not
// remembered, so the next call tries again.
Ref<MonsterComponents> MonsterElements::Monster() const {
    if (!monster)
        monster = GetComponent<MonsterComponents>();
    return monster;
}

// Binding the callback in the constructor means that it is in place before any value of the name
// can arrive.
MonsterComponents::MonsterComponents() : uniqueName(this, {}, &MonsterComponents::SetMonsterName) {}

Ref<Monster_Base> MonsterComponents::MonsterBase() const {
    if (!monsterBase)
        monsterBase = GetComponent<Monster_Base>();
    return monsterBase;
}

void MonsterComponents::RefreshName() {
    // With a data asset called Wolf and the unique name 17, the object becomes "Wolf_17" and each
    // of its weak spots "WeakSpot_17". Weak spots that are switched off are renamed too.
    GetObject().SetName(MonsterBase()->base_data->AssetName() + "_" + uniqueName.Get());
    for (const Ref<Monster_WeakSpot>& spot : GetComponentsInChildren<Monster_WeakSpot>(Inactive::Include))
        spot->GetObject().SetName("WeakSpot_" + uniqueName.Get());
}

// A client's synchronised values arrive before its first frame, and their callbacks need the parts.
void MonsterComponents::OnCreate() {
    MonsterNetwork = GetComponent<NetworkObject>();
    MonsterNetworkAnimator = GetComponent<NetworkAnimator>();
    MonsterNetworkTransform = GetComponent<NetworkTransform>();
    MonsterObserver = GetComponent<NetworkObserver>();
    MonsterRigidbody = GetComponent<RigidBody>();
    MonsterAnimator = GetComponent<Animator>();
    MonsterCollider = GetComponent<Collider>();
    // The leading :: is needed because inside this class the plain name means the field and not
    // the type.
    MonsterHP = GetComponent<::MonsterHP>();
    MonsterSoundBase = GetComponent<CreatureSound>();
    MonsterSMR = GetComponentInChildren<SkinnedMeshRenderer>();
}

void MonsterComponents::OnStart() {
    if (IsServer())
        PublishName();
    // Runs on server and client alike, and before SetServerComponent, so the base setup is done by
    // the time SetMonsterServer is called there.
    MonsterBase()->SetMonsterBase();
    if (IsServer())
        SetServerComponent();
}

void MonsterComponents::OnDestroy() {
    // A server that has stopped is tearing its scenes down, and its registry goes with them.
    const auto registry = ServerSystemManager::Instance();
    if (registry && IsServerRunning())
        registry->DeregisteredMonster(uniqueName);
}

void MonsterComponents::PublishName() {
    // A drawn name is stored as well as published, so calling this again would publish the same
    // one.
    if (tempUniqueName.empty())
        tempUniqueName = MonsterZoneManager::Instance()->GetUniqueRandomID(MonsterBase()->base_data->ID);
    uniqueName = tempUniqueName;
}

void MonsterComponents::SetServerComponent() {
    const MonsterScriptable& data = *MonsterBase()->base_data;
    BehaviorTree = AddComponent<BehaviourTree>();
    BehaviorTree->asset = data.tree;
    Agent = AddComponent<NavAgent>();
    Agent->groundMask = data.walkableLayer;
    Agent->avoidance = true;
    // Only the x scale counts, and a mirrored object has a negative one, hence the absolute value:
    // 0.5 at a scale of -2 gives a radius of 1.
    Agent->radius = agentRadius * std::abs(GetObject().WorldScale().x);
    DestinationSetter = AddComponent<DestinationFollower>();

    MonsterSight = Instantiate<Monster_Sight>("Monster/Sense", {.parent = GetObject()});
    MonsterAttackRadius = Instantiate<Monster_Attack_Radius>("Monster/Attack Range", {.parent = GetObject()});
    // The senses are initialised once both exist. SetMonsterServer comes last because it may then
    // rely on all the parts created above.
    MonsterSight->Init_Monster_Sight();
    MonsterAttackRadius->Init_Monster_Attack_Raduis();
    MonsterBase()->SetMonsterServer();
}

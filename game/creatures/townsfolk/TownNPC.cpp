/*
 * Walks a townsperson on the server, while a client's copy is given over in OnCreate and skips the
 * rest. OnStart finds the waypoints and draws the first index, and each GetNextPoint call sets a
 * target and moves the index on.
 */
#include "game/creatures/townsfolk/TownNPC.h"

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/World.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/ServerDriven.h"

REGISTER_COMPONENT(TownNPC);

void TownNPC::OnCreate() {
    if (IsClient())
        return LeaveToServer(GetObject());
    Agent = GetComponent<NavAgent>();
    DestinationSetter = GetComponent<DestinationFollower>();
    Anim = GetComponent<Animator>();
}

void TownNPC::OnStart() {
    if (IsClient())
        return;
    RootOfPoint = Service<World>().FindObject(RootPointName);
    Agent->stopDistance = 2 * Agent->radius;
    Agent->stopsAtCrowd = false;
    currDest = RootOfPoint ? Random().Range(0, RootOfPoint->ChildCount()) : 0;
}

void TownNPC::Update() {
    if (IsClient())
        return;
    if (tick_delay > 0) {
        tick_delay -= Time().delta;
        return;
    }
    // The animator's flag is refreshed after each countdown of 0.1, not in every frame.
    tick_delay = 0.1f;
    Anim->SetBool(AnimationHash::Moving, Agent->Speed() > 0.1f);
}

void TownNPC::GetNextPoint() {
    if (!RootOfPoint || RootOfPoint->ChildCount() == 0)
        return;
    DestinationSetter->SetTarget(RootOfPoint->Child(currDest));
    // Wraps round to close the loop: with four waypoints, 3 is followed by 0.
    currDest = (currDest + 1) % RootOfPoint->ChildCount();
}

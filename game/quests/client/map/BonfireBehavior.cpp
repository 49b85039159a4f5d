/*
 * Plays the opening sound at each call, but sets the animator's `IsOpen` only if the map already
 * lists this object's landmark as unlocked.
 */
#include "game/quests/client/map/BonfireBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(BonfireBehavior);

void BonfireBehavior::FirstUnlockThis() {
    PlayUISound(UIEnums::GameWorld::openPole);
    if (Map_Manager::Instance()->IsUnlocked(LandMarkIdOf(GetObject().Name())))
        Anim->SetBool("IsOpen", true);
}

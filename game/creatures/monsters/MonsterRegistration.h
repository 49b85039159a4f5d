#pragma once

// What the source file of a monster kind needs to register it: the types of `Monster_Base`'s fields.

#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/creatures/monsters/Monster_Base.h"

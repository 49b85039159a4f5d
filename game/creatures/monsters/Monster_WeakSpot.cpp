/*
 * Passes hits to the monster found among its parents: 10 damage at 1.5 arrives as 15, with poise
 * unscaled and both flags false.
 */
#include "game/creatures/monsters/Monster_WeakSpot.h"

#include "engine/content/Registry.h"
#include "game/creatures/monsters/Monster_Base.h"

REGISTER_COMPONENT(Monster_WeakSpot);

void Monster_WeakSpot::OnCreate() {
    monster_Base = GetComponentInParents<Monster_Base>();
}

void Monster_WeakSpot::TakeDamage(float damageAmount, const Connection& attacker, float poise_damage, bool, bool) {
    monster_Base->TakeDamage(multiplier * damageAmount, attacker, poise_damage, false, false);
}

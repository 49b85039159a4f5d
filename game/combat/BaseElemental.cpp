/*
 * Applies an element's damage, status and area effect to monsters on the server. The methods take
 * monster ids and look each one up again, because a monster may be gone by then. The area effect
 * builds on the plain damage call and then shows particles where the monsters stood.
 */
#include "game/combat/BaseElemental.h"

#include "game/combat/PlayerElemental.h"
#include "game/combat/server/ServerCombat.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"

std::optional<BaseElemental::Colliders> BaseElemental::GetHitEnemies(const Collider&, LayerMask, const Object&) const {
    return std::nullopt;
}

void BaseElemental::DoElementalDamage(Element element, const std::vector<Text>& ids, const Connection& conn,
                                      float addition, float multiplier) const {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    // With a DMG of 20, a multiplier of 1.5 and an addition of 5, each monster is dealt 35.
    const float damage = player->Elemental()->PlayerElementalStruct.at(element).DMG * multiplier + addition;
    // Without this, a negative addition could show and deal zero or negative damage.
    if (damage <= 0)
        return;
    for (const Text& id : ids) {
        if (const Ref<IMonster> monster = Server().FindMonster(id)) {
            const Vec3 above = monster->Enemy()->Position() + Axis::Up * 0.5f;
            player->RPC->TargetShowPopUpDamage(conn, damage, false, above, GetDamageColor());
            ServerCombat::Hurt(*monster, damage, conn);
        }
    }
}

void BaseElemental::ActiveElementalDebuff(const std::vector<Text>& ids, const Connection& conn) const {
    for (const Text& id : ids)
        if (const Ref<IMonster> monster = Server().FindMonster(id))
            monster->Enemy()->ApplyAbnormalStatus(GetStatusEffect(), EffectDuration(), false, false, GetEffectDamage(),
                                                  nullptr, ParticleDuration(), conn);
}

void BaseElemental::ActiveAOEParticle(const Connection& conn, Element element, const List<Text>& ids) const {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    // Taken before the damage, so the particles have their places whatever the damage does to the
    // monsters.
    List<Vec3> positions;
    for (const Text& id : ids)
        if (const Ref<IMonster> monster = Server().FindMonster(id))
            positions.push_back(monster->Enemy()->Position());
    // No addition and a multiplier of 1 deal the element's plain DMG.
    DoElementalDamage(element, ids, conn, 0, 1);
    player->RPC->GetParticleEffect(element, GetEffectDelaytime(), positions);
}

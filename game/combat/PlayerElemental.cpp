/*
 * Sums the elemental stats of equipment by element and shows area effects borrowed from a pool.
 * ShowAreaEffect takes a holder from PlayerVFXManager, shows the effect found among its children
 * and starts a wait, after which the effect goes back. The list of borrowed effects is shared with
 * OnStopClient, which returns early whatever is still out.
 */
#include "game/combat/PlayerElemental.h"

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/TavrinElementalData.h"
#include "game/ui/client/effects/PlayerVFXManager.h"

REGISTER_COMPONENT(PlayerElemental);

void PlayerElementalStruct::UpdateElementStat(const ItemElemental& elemental, StatModifyOperation op) {
    for (const auto& [type, value] : elemental.ElementalStat) {
        // An item with DMG 5 adds 5 under Add and takes the same 5 away under any other operation,
        // so both calls need equal item data or the totals drift.
        const float change = op == StatModifyOperation::Add ? value : -value;
        if (type == ElementStatType::DMG)
            DMG += change;
        else if (type == ElementStatType::RES)
            RES += change;
        else if (type == ElementStatType::CHANCE)
            CHANCE += change;
    }
}

PlayerElemental::PlayerElemental() {
    // The lookup creates the row with elementName NONE, so the element is written in at once.
    for (const Element element : EnumValues<Element>())
        PlayerElementalStruct[element].elementName = element;
}

void PlayerElemental::LoaclInitialized() {
    ElementalData = GetObject().GetOrAddComponent<TavrinElementalData>();
}

void PlayerElemental::ShowAreaEffect(Element element, float delay, const std::vector<Vec3>& positions) {
    const Ref<PlayerVFXManager> pools = PlayerVFXManager::Instance();
    const Ref<Object> holder = pools ? pools->GetCombatParticle(element) : nullptr;
    if (!holder)
        return;
    const std::vector<Ref<Object>> children = holder->Children();
    const auto found =
        std::ranges::find_if(children, [](const auto& child) { return Contains(child->Name(), "Effect"); });
    // A holder without such a child has nothing to show and goes straight back, or the pool would
    // be short of it.
    if (found == children.end()) {
        pools->ReturnParticletoPool(element, holder);
        return;
    }

    const BorrowedEffect shown{element, holder, *found};
    shown.effect->SetActive(true);
    if (element == Element::THUNDER && !positions.empty())
        GetChainLightningEffect(positions, *shown.effect);
    else
        shown.effect->SetParent(GetObject(), KeepPose::Local);
    PlayerElementalStruct[element].actived = false;
    borrowed.push_back(shown);
    ReturnParticleCoroutine(delay, shown).Forget();
}

void PlayerElemental::GetChainLightningEffect(const std::vector<Vec3>& positions, Object& effect) {
    // Needs at least one position, which ShowAreaEffect checks. The effect stays under its holder
    // here and emits once at each position, the first included.
    effect.SetPosition(positions.front());
    if (const Ref<ParticleSystem> particles = effect.GetComponent<ParticleSystem>())
        for (const Vec3& position : positions)
            particles->EmitAt(position);
}

Task<void> PlayerElemental::ReturnParticleCoroutine(float delay, BorrowedEffect shown) {
    co_await Delay(delay);
    // OnStopClient may have emptied the list during the wait. The effect goes back only if its
    // entry was still there, so it isn't returned twice.
    if (std::erase_if(borrowed, [&](const BorrowedEffect& each) { return each.holder == shown.holder; }) > 0)
        ReturnParticleEffect(shown);
}

void PlayerElemental::ReturnParticleEffect(const BorrowedEffect& shown) {
    const Ref<PlayerVFXManager> pools = PlayerVFXManager::Instance();
    if (!pools || !shown.holder || !shown.effect)
        return;
    // The effect must hang under its holder again before the pool gets it, because the next loan
    // searches the holder's children.
    shown.effect->SetParent(shown.holder, KeepPose::Local);
    shown.effect->SetActive(false);
    pools->ReturnParticletoPool(shown.element, shown.holder);
    PlayerElementalStruct[shown.element].actived = false;
}

void PlayerElemental::OnStopClient() {
    // What hangs under this player would otherwise be destroyed with it.
    for (const BorrowedEffect& shown : std::exchange(borrowed, {}))
        ReturnParticleEffect(shown);
}

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "game/creatures/companions/NPC_Base.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"

/// A trigger below a companion. On the server it watches the monsters around, and calls the companion back
/// when its player has left it behind.
class NPC_Sense : public Component, public TriggerListener {
public:
    FIELDS()

private:
    using Companion = Tavrin::NPC::NPC_Base;

    void OnCreate() override { npc = GetComponentInParents<Companion>(); }

    void OnTriggerEnter(Collider& other) override {
        const auto monster = other.GetComponent<Monster_Base>();
        if (!App().IsServer() || !monster)
            return;
        npc->EnterCombat(*monster);
        if (monster->state != Monster_State::Dead && !std::ranges::count(npc->monsters, monster))
            npc->monsters.push_back(monster);
        monster->OnChangeTarget.Add(npc.Get(), &Companion::EnterCombat);
        monster->OnDead.Add(npc.Get(), &Companion::CheckThreat);
    }

    // Not on entering only: a companion that is called back after a fight has never lost sight of its player.
    void OnTriggerStay(Collider& other) override {
        if (IsOwnPlayer(other))
            npc->FollowPlayer = false;
    }

    void OnTriggerExit(Collider& other) override {
        if (const auto monster = other.GetComponent<Monster_Base>()) {
            std::erase(npc->monsters, monster);
            monster->OnChangeTarget.RemoveAll(npc.Get());
            monster->OnDead.RemoveAll(npc.Get());
        }
        if (IsOwnPlayer(other) && npc->HP > 0)
            npc->ResetState();
    }

    bool IsOwnPlayer(const Collider& other) const {
        return npc->Player && &npc->Player->GetObject() == &other.GetObject();
    }

    Ref<Companion> npc;
};

REGISTER_COMPONENT(NPC_Sense);

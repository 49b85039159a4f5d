/*
 * Lets the spider bite and weave webs, and ties its strength to those webs. On the server WebWeave
 * places a SpiderWeb and makes itself the owner. The web then reports through SetWebBuffed when it
 * starts, when the spider crosses its edge and when it is destroyed. That flag scales the damage
 * in DoDamage, and ToggleBuffVFX carries it to the clients as an effect.
 */
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/creatures/bosses/SkillEffects.h"

/// The giant spider: it has a venomous bite, and hits harder while it stands on a web that it wove.
/// It pays no heed to companions.
class BossSpider : public Monster_Base {
public:
    Ref<ParticleSystem> VenomBlast, WebPS, BuffVfx, POisonsonBallIndicator;
    TemplatePtr Web;
    FIELDS_WITH_BASE(Monster_Base, VenomBlast, WebPS, Web, BuffVfx, POisonsonBallIndicator)
    OPERATIONS_WITH_BASE(Monster_Base, VenomBite, WebWeave)

    void SetMonsterBase() override {
        Monster_Base::SetMonsterBase();
        // WebSkill and BiteSkill are places in this list, so the order must match them.
        LoadSkills({MonsterSkillName::SpiderWeb, MonsterSkillName::SpiderVenomBite});
    }

    void ShowSkillIndicator(MonsterSkillName skillName) override {
        ShowWarning(skillName, {{MonsterSkillName::SpiderVenomBite, POisonsonBallIndicator}});
    }

    void DoDamage(Object& target, float damageAmount, int soundID) override {
        // The web skill's own factor is the bonus: at 1.5, a blow of 20 becomes 30 while the flag
        // is set.
        StrikePlayer(target, damageAmount * (WebBuffed ? GetSkill(WebSkill).SkillFactor : 1), soundID, true);
    }

    void VenomBite() {
        ShowEffect(VenomBlast);
        HitSphere(attack_point->Position(), attack_radius, BiteSkill);
    }

    void WebWeave();

    void SetWebBuffed(bool buffed) {
        WebBuffed = buffed;
        // A web may still report when the spider is not spawned. The flag changes then, but no
        // call goes out to clients.
        if (IsSpawned())
            ToggleBuffVFX(buffed);
    }

    OBSERVERS_CALL(12, ToggleBuffVFX, bool toggle);

private:
    static constexpr int WebSkill = 0, BiteSkill = 1;

    bool WebBuffed = false;
};

/// A web on the ground. On the server it knows its spider, and strengthens it for as long as it stays on it.
class SpiderWeb : public Component, public TriggerListener {
public:
    FIELDS()

    Ref<BossSpider> owner;

private:
    static constexpr float Lifetime = 10.5f;

    void OnStart() override {
        GetObject().Destroy(Lifetime);
        // The web is laid at the spider's own position, so the bonus starts at once and does not
        // wait for a trigger event.
        if (owner)
            owner->SetWebBuffed(true);
    }

    void OnDestroy() override {
        // A web that expires under a spider standing still ends the bonus here, without relying on
        // an exit event.
        if (owner)
            owner->SetWebBuffed(false);
    }

    void OnTriggerEnter(Collider& other) override { Cross(other, true); }
    void OnTriggerExit(Collider& other) override { Cross(other, false); }

    void Cross(const Collider& other, bool inside) {
        // Only the owner's own object counts, so players and other spiders may cross without
        // effect.
        if (owner && &other.GetObject() == &owner->GetObject())
            owner->SetWebBuffed(inside);
    }
};

REGISTER_COMPONENT(BossSpider);
REGISTER_COMPONENT(SpiderWeb);

// Defined below SpiderWeb because it needs the complete class to set the owner. Clients only play
// the effect, and the web itself comes from the server.
void BossSpider::WebWeave() {
    if (IsClient())
        return ShowEffect(WebPS);
    const auto web = Instantiate<SpiderWeb>(Web, {.position = Position(), .rotation = Quat()});
    // The web's OnStart reads the owner, so it must be set before that runs.
    web->owner = this;
    Service<NetworkServer>().Spawn(web->GetObject());
}

OBSERVERS_BODY(BossSpider, ToggleBuffVFX, bool toggle) {
    LogInfo("Toggle Web Vfx {0}", toggle);
    ToggleEffect(BuffVfx, toggle);
}

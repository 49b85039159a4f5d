/*
 * Switches a scene's monsters and other objects on and off zone by zone. Initialize prepares the
 * scene: it creates the assistant, spawns the walkers and has SetMonsterID name the monsters.
 * After that, SetZoneStatus and setNPCZoneStatus pass a zone's new state to its data, whose
 * Setstatus applies it to each entry. Those two calls count zones from 1, while zoneNumber and
 * CheckZoneStatus count from 0.
 */
#include "game/creatures/behaviour/MonsterZoneManager.h"

#include "engine/base/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/NetworkServer.h"
#include "game/core/World_Scene_Manager.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/monsters/MonsterRegistration.h"
#include "game/creatures/townsfolk/TownNPC.h"

REGISTER_COMPONENT(MonsterZoneManager);

namespace {

template <class Zone>
void Switch(std::vector<Zone>& zones, int number, bool status) {
    // With three zones, 1 picks zones[0] and 3 picks zones[2], while 0 and 4 do nothing.
    if (number >= 1 && number <= int(zones.size()))
        zones[number - 1].Setstatus(status);
}

}  // namespace

void MonsterZoneData::Setstatus(bool status) {
    // Set before the loop, so CheckZoneStatus already gives the new state while the monsters are
    // being switched.
    zoneActive = status;
    for (const Ref<MonsterComponents>& hub : monsterList) {
        // A dead monster is neither spawned nor switched, whichever way the zone goes.
        if (!hub || hub->MonsterBase()->IsDead)
            continue;
        if (status && !hub->IsSpawned())
            Service<NetworkServer>().Spawn(hub->GetObject());
        Monster_Base& monster = *hub->MonsterBase();
        // It wakes at home, and not in the middle of its last chase. One that has never started is there already.
        if (!status && monster.target_GO)
            monster.Rest();
        if (!status && hub->Agent)
            monster.ResetPosition();
        monster.SetInvisibility(!status);
        hub->SetActive(status);
    }
}

void NPCZoneData::Setstatus(bool status) {
    for (const Ref<Object>& object : NPCList)
        object->SetActive(status);
}

void MonsterZoneManager::Initialize() {
    monsterAssistant = Instantiate("Monster/MonsterAssistant", {.parent = GetObject()});
    World_Scene_Manager::Instance()->animHash = monsterAssistant->GetComponent<AnimationHash>();
    for (const Ref<TownNPC>& walker : TownNPCs) {
        walker->GetComponent<NavAgent>()->avoidance = true;
        Service<NetworkServer>().Spawn(walker->GetObject());
    }
    SetMonsterID();
    for (const Ref<Object>& root : GetObject().GetScene().Roots())
        if (root->IsActive())
            for (const Ref<ParticleSystem>& particles : root->GetComponentsInChildren<ParticleSystem>())
                particles->SetActive(false);
}

void MonsterZoneManager::SetMonsterID() {
    for (int index = 0; index < int(ZoneDatas.size()); ++index) {
        for (const Ref<MonsterComponents>& hub : ZoneDatas[index].monsterList) {
            // A hub that has a name keeps it, and its zoneNumber is not written again either.
            if (!hub->tempUniqueName.empty())
                continue;
            hub->SetUniqeID(GetUniqueRandomID(hub->MonsterBase()->base_data->ID));
            hub->MonsterBase()->zoneNumber = index;
        }
    }
}

std::string MonsterZoneManager::GetUniqueRandomID(const std::string& monsterID) {
    for (int tries = 0; tries < maxTries; ++tries) {
        // The upper bound is exclusive, hence max + 1. An id of "A" and a draw of 42 give
        // "A000042".
        std::string name = fmt::format("{}{:06}", monsterID, Random().Range(min, max + 1));
        // The whole name is compared, so two ids may share a number. A name already taken costs
        // one of the tries.
        if (usedNumbers.insert(name).second)
            return name;
    }
    throw std::runtime_error("สุ่มเลขไม่ได้ ตัวเลขหมดแล้ว!");
}

void MonsterZoneManager::SetZoneStatus(bool status, int ZoneNumber) {
    Switch(ZoneDatas, ZoneNumber, status);
}

void MonsterZoneManager::setNPCZoneStatus(bool status, int ZoneNumber) {
    Switch(NPCZoneDatas, ZoneNumber, status);
}

bool MonsterZoneManager::CheckZoneStatus(int index) const {
    return App().IsServer() && index >= 0 && index < int(ZoneDatas.size()) && ZoneDatas[index].zoneActive;
}

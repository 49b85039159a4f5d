// The remote calls of landmarks and map pins.

#include "engine/netcode/RemoteCallBody.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/server/ServerMap.h"

namespace {

/// The list is in the order of the latest unlock.
void UnlockLandMark(CharacterData& character, const Text& id) {
    // Erasing first keeps each id once and moves a repeated one to the end: unlocking A in A, B, C
    // leaves B, C, A.
    std::erase(character.LandMarkDatasServers, id);
    character.LandMarkDatasServers.push_back(id);
}

// The unlock can arrive before the map has been generated, so the icon waits for it. The id is
// taken by value because the routine outlives the call that started it.
Routine WaitForMapIconDictionary(const PlayerRPCManager&, Text id) {
    co_await Until([] { return Map_Manager::Instance() && Map_Manager::Instance()->IsMapGen; });
    Map_Manager::Instance()->LocalUnlockThisLocation(id);
}

// Server and client bodies both go through this, each changing its own side's copy of the
// character's pins.
OrderedMap<Text, PinnedData>& PinsOf(const PlayerRPCManager& rpc) {
    return rpc.Player()->CharacterData->CurrentCreatedPinServer;
}

// Counts bytes, not characters, so a name in a script of several bytes a letter uses up the room
// sooner. Exactly 256 bytes still fit.
bool FitsOnPin(const Text& text) {
    return text.size() <= PinnedData::MaxTextBytes;
}

}  // namespace

// Landmarks

void PlayerRPCManager::ServerUnlockLandMark(const List<Text>& ids) {
    // The server's record changes first, then the owner is told, one call for each id.
    for (const Text& id : ids) {
        UnlockLandMark(*Player()->CharacterData, id);
        TargetUnlockLandMark(Owner(), id);
    }
}

SERVER_BODY(PlayerRPCManager, CmdSendUnlockThisLandMark, const List<Text>& ids) {
    // The client only proposes ids. What ReachableLandMarks returns is all that is unlocked and
    // passed on to the teleport update.
    const List<Text> accepted = Server().Map->ReachableLandMarks(caller, ids);
    ServerUnlockLandMark(accepted);
    Server().Map->ServerUpdateTeleport(caller, accepted);
}

TARGET_BODY(PlayerRPCManager, TargetUnlockLandMark, const Text& id) {
    // Repeats the server's change on the client's copy, so both lists keep the same order.
    UnlockLandMark(*Player()->CharacterData, id);
    WaitForMapIconDictionary(*this, id);
}

// Pins

SERVER_BODY(PlayerRPCManager, CmdSendAddPinned, const PinnedData& pinData) {
    // Checked before adding, so the hundredth pin is accepted and the next one is dropped without
    // an answer.
    if (PinsOf(*this).size() >= PinnedData::MaxPins)
        return;
    if (pinData.Id.empty() || !FitsOnPin(pinData.Id) || !FitsOnPin(pinData.name) || !FitsOnPin(pinData.type))
        return;
    // An id already in use keeps its old pin, and nothing is sent back. The client therefore adds
    // a pin only once the server has taken it.
    if (PinsOf(*this).TryAdd(pinData.Id, pinData))
        TargetReciveAddPinned(caller, pinData);
}

TARGET_BODY(PlayerRPCManager, TargetReciveAddPinned, const PinnedData& pinData) {
    Map_Manager::Instance()->AddPinnedData(pinData);
    PinsOf(*this)[pinData.Id] = pinData;
}

SERVER_BODY(PlayerRPCManager, CmdSendRemovePinned, const Text& PinnedId) {
    // An unknown id erases nothing and gets no reply.
    if (PinsOf(*this).erase(PinnedId))
        TargetReciveRemovePinned(caller, PinnedId);
}

TARGET_BODY(PlayerRPCManager, TargetReciveRemovePinned, const Text& PinnedId) {
    Map_Manager::Instance()->RemovePinned(PinnedId);
    PinsOf(*this).erase(PinnedId);
}

SERVER_BODY(PlayerRPCManager, CmdSendChangePinnedName, const Text& Id, const Text& name) {
    PinnedData* pin = PinsOf(*this).Find(Id);
    // Find gives null for an unknown id, so a rename can never create a pin. The length is checked
    // again because this text replaces the one checked when the pin was added.
    if (!pin || !FitsOnPin(name))
        return;
    pin->name = name;
    TargetSendChangePinnedName(caller, Id, name);
}

TARGET_BODY(PlayerRPCManager, TargetSendChangePinnedName, const Text& Id, const Text& name) {
    if (PinnedData* pin = PinsOf(*this).Find(Id))
        pin->name = name;
    Map_Manager::Instance()->UpdateNameOnHeader(Id, name);
}

SERVER_BODY(PlayerRPCManager, CmdSendChangeThisIcon, const Text& Id, const Text& type) {
    PinnedData* pin = PinsOf(*this).Find(Id);
    // The same rule as for names: the pin must exist and the text must fit, or the request is
    // dropped.
    if (!pin || !FitsOnPin(type))
        return;
    pin->type = type;
    TargetSendChangeThisIcon(caller, Id, type);
}

TARGET_BODY(PlayerRPCManager, TargetSendChangeThisIcon, const Text& Id, const Text& type) {
    if (PinnedData* pin = PinsOf(*this).Find(Id))
        pin->type = type;
    Map_Manager::Instance()->ChangeTypeIcon(Id, type);
}

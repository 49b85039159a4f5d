/*
 * Turns what reaches a probe into journal lines of the application that is current at that moment,
 * so each side records its own view. Values report through callbacks and remote calls through
 * their bodies, where `caller` is the connection that made a server call.
 */
#include "tests/engine/netcode/Probe.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/RemoteCallBody.h"
#include "tests/engine/netcode/Parcel.h"

namespace probe {

REGISTER_COMPONENT(Probe);
REGISTER_ASSET(NearCondition);

Probe::Probe() {
    worn.Changed.Add([](DictionaryChange change, int slot, const Text& item, bool) {
        Journal::Note(fmt::format("worn {} {} {}", static_cast<int>(change), slot, item.c_str()));
    });
}

void Probe::OnStartClient() {
    Journal::Note(fmt::format("start with {}", health.Get()));
}

// Includes the title to show whether other values had already arrived when this ran.
void Probe::OnHealth(int before, int now, bool asServer) {
    Journal::Note(fmt::format("health {}>{} of {}{}", before, now, title.Get().c_str(), asServer ? " here" : ""));
}

void Probe::OnTitle(const Text&, const Text& now, bool) {
    Journal::Note("title " + now);
}

SERVER_BODY(Probe, Deliver, std::shared_ptr<Parcel> parcel, const std::string& note) {
    Journal::Note(fmt::format("parcel {} {} from {}", parcel->label.c_str(), note.size(), caller.Id()));
}

SERVER_BODY(Probe, Deliver, List<std::shared_ptr<Parcel>> parcels) {
    // Elements are read without a null check, so a list holding null must be refused before the
    // body runs.
    for (const auto& parcel : parcels)
        Journal::Note("listed " + parcel->label);
}

SERVER_BODY(Probe, Poke, Ref<Probe> with, Connection from, Vec3 at) {
    // A null reference is noted as -1.
    Journal::Note(
        fmt::format("poked by {} with {} as {} at {}", caller.Id(), with ? with->ObjectId() : -1, from.Id(), at.x));
}

SERVER_BODY(Probe, Smite) {
    Journal::Note("smitten");
}

SERVER_BODY(Probe, Explode) {
    throw std::runtime_error("boom");
}

SERVER_BODY(Probe, StopServer) {
    Service<NetworkServer>().Stop();
    // The caller's id and address must outlast the stop.
    Journal::Note(fmt::format("stopped by {} from {}", caller.Id(), caller.Address()));
}

TARGET_BODY(Probe, Whisper, Text text) {
    Journal::Note("whisper " + text);
}

OBSERVERS_BODY(Probe, Shout, int times) {
    Journal::Note(fmt::format("shout {}", times));
}

OBSERVERS_BODY(Extra, Ring, Ref<Extra> self) {
    Journal::Note(fmt::format("ring {} {}", count.Get(), self == this));
}

// The limit is 10 for a newcomer and 11 for a present observer, so at 10.5 nothing changes either
// way.
bool NearCondition::ConditionMet(const Connection& connection, bool currentlyAdded) const {
    ++Service<Pen>().timesAsked;
    // Null while the connection owns nothing, in which case only `pal` can pass.
    const Ref<NetworkObject> own = connection.FirstObject();
    return connection == Service<Pen>().pal ||
           (own && glm::distance(own->Position(), GetNetworkObject()->Position()) <= (currentlyAdded ? 11 : 10));
}

}  // namespace probe

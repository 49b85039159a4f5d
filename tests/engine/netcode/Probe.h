#pragma once

#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/SyncDictionary.h"
#include "engine/netcode/SyncVar.h"

namespace probe {

using namespace engine;

struct Parcel;

struct Greeting {
    Text text;
    FIELDS(text)
};

struct Shutdown {
    static constexpr Right requiredRight = Right::Admin;
};

/// What has happened on one side, in order.
struct Journal {
    std::vector<std::string> lines;

    static void Note(std::string line) { Service<Journal>().lines.push_back(std::move(line)); }
};

/// A networked component with one of everything, which notes all that reaches it in the journal.
class Probe : public NetworkComponent {
public:
    Probe();

    SERVER_CALL(0, Owner, Deliver, std::shared_ptr<Parcel> parcel, const std::string& note);
    SERVER_CALL(1, Owner, Deliver, List<std::shared_ptr<Parcel>> parcels);
    SERVER_CALL(2, Anyone, Poke, Ref<Probe> with, Connection from, Vec3 at);
    SERVER_CALL(3, Admin, Smite);
    SERVER_CALL(4, Owner, Explode);
    TARGET_CALL(5, Whisper, Text text);
    OBSERVERS_CALL(6, Shout, int times);
    /// Stops the server, and then notes who called.
    SERVER_CALL(7, Owner, StopServer);

    SyncVar<int> health{this, 10, &Probe::OnHealth};
    SyncVar<Text> title{this, {}, &Probe::OnTitle};
    SyncVar<Ref<Probe>> friendOf{this};
    SyncVar<std::shared_ptr<Parcel>> carried{this};
    SyncDictionary<int, Text> worn{this};

private:
    void OnStartServer() override { Journal::Note("start"); }
    void OnStopServer() override { Journal::Note("stop"); }
    void OnStartClient() override;
    void OnStartOwner() override { Journal::Note("own"); }
    void OnStopClient() override { Journal::Note("stop"); }

    void OnHealth(int before, int now, bool asServer);
    void OnTitle(const Text& before, const Text& now, bool asServer);
};

/// Added at run time.
class Extra : public NetworkComponent {
public:
    OBSERVERS_CALL(0, Ring, Ref<Extra> self);
    SyncVar<int> count{this};
};

/// Met within ten metres, or eleven once observed, and anywhere by the connection `Pen::pal`.
class NearCondition : public ObserverCondition {
public:
    struct Pen {
        Connection pal;
        int timesAsked = 0;
    };

    bool ConditionMet(const Connection& connection, bool currentlyAdded) const override;
    Type GetConditionType() const override { return Type::Timed; }
    std::shared_ptr<ObserverCondition> Clone() const override { return std::make_shared<NearCondition>(); }
    float Reach() const override { return 10; }
    std::vector<Connection> DistantCandidates() const override { return {Service<Pen>().pal}; }
};

}  // namespace probe

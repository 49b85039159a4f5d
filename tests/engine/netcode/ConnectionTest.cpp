/*
 * Follows network connections through joining, stopping, kicking, broadcasts, changes of scene and
 * timeouts, with a server and its clients run side by side on an in-memory network. Handlers on
 * both sides write short notes into a journal for their host, and the tests compare these in exact
 * order after letting some time pass. Reading the notes also empties them, which is why tests read
 * them once after setting up. What a client does itself is mostly wrapped in As, and clients are
 * numbered from 0 in the order they connect.
 */
#include "engine/scene/World.h"
#include "tests/engine/netcode/NetworkTest.h"

namespace probe {
namespace {

using enum ConnectionState;
using testing::ElementsAre;
using testing::IsEmpty;

class Connections : public NetworkTest {
protected:
    // Subscribed as an object with a method, unlike the lambdas, so that adding the same pair
    // twice can be recognised as a repetition while a second Listener counts separately.
    struct Listener : Referent {
        void Hear(Connection, const Greeting& greeting) { Journal::Note("heard " + greeting.text); }
    };

    Connections() {
        server.ConnectionStateChanged.Add([](Connection connection, ConnectionState state) {
            if (state == Stopped)
                Journal::Note(
                    fmt::format("left {} {} {}", connection.Id(), connection.Address(), connection.Objects().size()));
        });
    }

    // All watched clients write into the one list of states, so watching two in a test would mix
    // them. States from before this call are missing: a client that has already joined begins with
    // Stopping.
    void Watch(Host& client) {
        client.Client().StateChanged.Add([this](ConnectionState state) { states.push_back(state); });
        client.Client().On<Greeting>().Add([](const Greeting& greeting) { Journal::Note("told " + greeting.text); });
    }

    Listener listener;
    std::vector<ConnectionState> states;
};

TEST_F(Connections, ClientSendsItsLastWordsButNothingWhileStopping) {
    server.On<Greeting>().Add(&listener, &Listener::Hear);
    Host& client = AddClient();
    Watch(client);
    // Sends from inside the Stopping event. The server must not hear it, although "bye", sent just
    // before the stop, still arrives.
    client.Client().StateChanged.Add([&](ConnectionState state) {
        if (state == Stopping)
            client.Client().Send(Greeting{"too late"});
    });
    Connect(client);

    As(client, [&] {
        client.Client().Send(Greeting{"bye"});
        client.Client().Stop();
        // The repeated stop changes nothing: Stopping and Stopped are each reported once.
        client.Client().Stop();
    });
    RunFor(0.2f);
    EXPECT_THAT(states, ElementsAre(Starting, Started, Stopping, Stopped));
    EXPECT_THAT(host.Notes(), ElementsAre("heard bye", "left 0 127.0.0.1 0"));

    // A kept Connection goes on standing for the ended one; it does not turn into the new one when
    // the same client returns.
    const Connection old = client.connection;
    Connect(client);
    EXPECT_FALSE(old.IsActive());
    EXPECT_NE(client.connection.Id(), old.Id());
}

TEST_F(Connections, FailedConnectPassesThroughStopping) {
    // Nobody is left to answer, so the client never reports Started.
    server.Stop();
    Step();
    Host& client = AddClient();
    Watch(client);
    Connect(client);
    EXPECT_THAT(states, ElementsAre(Starting, Stopping, Stopped));
}

TEST_F(Connections, KickDeliversWhatWasSentAndRaisesStopBeforeDespawning) {
    Host& client = Join();
    Watch(client);
    const Ref<Probe> player = Spawn("Thing", client.connection);
    Step();
    // Drops the notes of the set-up from both journals.
    host.Notes(), client.Notes();

    server.Send(client.connection, Greeting{"go"});
    client.connection.Kick("kicked");
    // The kick draws the line: "go" was sent before it and arrives, this does not. Nor does the
    // client's call in the next line leave a note on the server.
    server.Send(client.connection, Greeting{"never"});
    As(client, [&] { client.CopyOf(player)->Poke({}, {}, {}); });
    RunFor(0.2f);

    EXPECT_THAT(host.Notes(), ElementsAre("left 0 127.0.0.1 1", "stop"));
    EXPECT_THAT(client.Notes(), ElementsAre("told go", "stop"));
    EXPECT_THAT(states, ElementsAre(Stopping, Stopped));
    EXPECT_FALSE(player);
    EXPECT_THAT(server.Connections(), IsEmpty());
}

// Whether a handler disconnects the sender or another, nothing more that either sent in that frame is taken in.
TEST_F(Connections, NothingMoreIsTakenInFromAConnectionOnceAHandlerDisconnectsIt) {
    Host& first = Join();
    Host& second = Join();
    Host& third = Join();
    server.On<Greeting>().Add(&listener, &Listener::Hear);
    server.On<Greeting>().Add([&](Connection sender, const Greeting& greeting) {
        if (greeting.text == "leave")
            sender.Disconnect();
        else if (greeting.text == "away")
            third.connection.Disconnect();
    });
    host.Notes();
    const auto say = [&](Host& client, std::vector<std::string> texts) {
        As(client, [&] {
            for (const std::string& text : texts)
                client.Client().Send(Greeting{text});
        });
    };
    // The first connection ends itself, so its "after" is dropped. The second stays and both its
    // texts are heard, but its "away" ends the third before "late" is taken in.
    say(first, {"leave", "after"});
    say(second, {"away", "stays"});
    say(third, {"late"});
    RunFor(0.2f);
    EXPECT_THAT(host.Notes(),
                ElementsAre("heard leave", "heard away", "heard stays", "left 0 127.0.0.1 0", "left 2 127.0.0.1 0"));
}

TEST_F(Connections, StoppingTheServerTellsClientsAndRaisesOnlyTheStopsItOwes) {
    Host& stays = Join();
    Host& kicked = Join();
    Watch(stays);
    Spawn("Thing", stays.connection);
    host.Notes();

    // Disconnected just before the server stops, this connection still gets its Stopped event,
    // hence "left 1". The one that stays gets none on the server; only its object notes a stop.
    kicked.connection.Disconnect();
    server.Stop();
    RunFor(0.2f);
    EXPECT_THAT(host.Notes(), ElementsAre("left 1 127.0.0.1 0", "stop"));
    EXPECT_THAT(states, ElementsAre(Stopping, Stopped));
}

TEST_F(Connections, HandlersMayStopTheirOwnSide) {
    Host& client = Join();
    Watch(client);
    // Stops within the first greeting, so the second, sent along with it, must not be told.
    client.Client().On<Greeting>().Add([&](const Greeting&) { client.Client().Stop(); });
    server.Send(client.connection, Greeting{"one"});
    server.Send(client.connection, Greeting{"two"});
    RunFor(0.2f);
    EXPECT_THAT(client.Notes(), ElementsAre("told one"));

    Connect(client);
    host.Notes();
    server.On<Greeting>().Add(&listener, &Listener::Hear);
    // The listener was added first and hears "one" before this handler stops the server; "two" is
    // then dropped.
    server.On<Greeting>().Add([&](Connection, const Greeting&) { server.Stop(); });
    As(client, [&] {
        client.Client().Send(Greeting{"one"});
        client.Client().Send(Greeting{"two"});
    });
    RunFor(0.2f);
    EXPECT_THAT(host.Notes(), ElementsAre("heard one"));
    EXPECT_EQ(client.Client().State(), Stopped);
}

TEST_F(Connections, BroadcastsReachEachHandlerOnceAsTheyWereSent) {
    Host& client = Join("");
    Listener second;
    server.On<Greeting>().Add(&listener, &Listener::Hear);
    // A repetition that must not count: the listener hears the greeting once, and the other note
    // comes from the second listener, which the faulty handler between them must not hold back.
    server.On<Greeting>().Add(&listener, &Listener::Hear);
    server.On<Greeting>().Add([](Connection, const Greeting&) { throw std::runtime_error("a faulty handler"); });
    server.On<Greeting>().Add(&second, &Listener::Hear);
    server.On<Shutdown>().Add([](Connection, const Shutdown&) { Journal::Note("shutdown"); });

    As(client, [&] {
        Greeting greeting{"early"};
        client.Client().Send(greeting);
        // Changed after sending, so the server must still hear "early".
        greeting.text = "late";
        client.Client().Send(Shutdown{});
    });
    RunFor(0.1f);
    EXPECT_THAT(host.Notes(), ElementsAre("heard early", "heard early"));
    EXPECT_TRUE(host.log.Has("a faulty handler"));
    EXPECT_TRUE(host.log.Has("Connection 0 is not an administrator: probe::Shutdown"));

    // Until now the Shutdown message was refused and logged without reaching its handler; the same
    // message now gets through.
    server.isAdmin = [](const Connection&) { return true; };
    As(client, [&] { client.Client().Send(Shutdown{}); });
    RunFor(0.1f);
    EXPECT_THAT(host.Notes(), ElementsAre("shutdown"));
}

TEST_F(Connections, ScenesAreLoadedOnceSharedAndLoadedAgainOnReturn) {
    Host& first = Join(Yard);
    Host& client = Join("");
    const Ref<Scene> shared = Service<World>().FindScene(Yard);
    NetworkManager& manager = client.app.Get<NetworkManager>();
    manager.SceneLoadStarted.Add([](const std::string&) { Journal::Note("loading"); });
    manager.SceneLoadEnded.Add([](Scene&) { Journal::Note("loaded"); });

    // The first client stays in the yard, so the server keeps its scene, while this client loads
    // it anew on each visit and makes the same four notes both times.
    for (int visit = 0; visit < 2; ++visit) {
        Enter(client, Yard);
        server.RemoveFromScene(client.connection);
        Step();
        EXPECT_THAT(client.Notes(), ElementsAre("loading", "loaded", "start with 10", "stop"));
    }
    EXPECT_EQ(Service<World>().Scenes().back(), shared);

    // What a connection owns goes along, and so leaves the sight of those who stay.
    const Ref<Probe> player = Spawn("Thing", first.connection);
    Enter(client, Yard);
    const Ref<Probe> own = first.CopyOf(player);
    ASSERT_TRUE(client.CopyOf(player));
    Enter(first, Hall);
    // The owner's copy lives through the change: it is the same object in another scene, not one
    // despawned and spawned again.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetObject().GetScene().Name(), Hall);
    EXPECT_FALSE(client.CopyOf(player));
}

TEST_F(Connections, StoppingDuringASceneLoadAbandonsIt) {
    Host& client = Join("");
    server.LoadScene(Yard, client.connection);
    // One step lets the order to load reach the client; after the stop the scene must not turn up,
    // even given 0.3 s more.
    Step();
    As(client, [&] { client.Client().Stop(); });
    RunFor(0.3f);
    EXPECT_FALSE(client.app.Get<World>().FindScene(Yard));
}

TEST_F(Connections, OneNeverIntroducedIsEndedAndItsAddressLogsWithinABudget) {
    server.introductionSeconds = 5;
    // A greeting counts as the introduction here, so only the greeter below escapes the limit of 5
    // seconds.
    server.On<Greeting>().Add([this](const Connection& connection, const Greeting&) { server.Introduced(connection); });
    server.ConnectionStateChanged.Add([](const Connection&, ConnectionState state) {
        LogInfo("a connection {}", state == Started ? "began" : "ended");
    });
    Host& greeter = AddClient();
    Connect(greeter);
    As(greeter, [&] { greeter.Client().Send(Greeting{"hello"}); });
    // All from one address, as the memory network has.
    std::vector<Connection> silent;
    for (int made = 0; made < 20; ++made) {
        Host& client = AddClient();
        Connect(client);
        silent.push_back(client.connection);
    }
    // Counted from the last client's connecting, this is half a second past the limit, so all
    // twenty are due.
    RunFor(5.5f);

    EXPECT_TRUE(greeter.connection.IsActive());
    EXPECT_EQ(std::ranges::count_if(silent, &Connection::IsActive), 0);
    // 21 began and 20 ended, of which the address's budget lets 10 and a little through.
    const int lines = host.log.Count("a connection ");
    EXPECT_GE(lines, 10);
    EXPECT_LE(lines, 11);
}

// Distances to a connection are measured from its first object, read afresh in each stage of a frame; when that
// one goes, from the next.
TEST_F(Connections, TheViewpointIsWhereTheFirstOwnObjectStandsAndPassesOnWhenItGoes) {
    Host& client = Join();
    const Connection connection = client.connection;
    EXPECT_FALSE(connection.Viewpoint());
    const Ref<Probe> first = Spawn("Walker", connection, Vec3(1, 0, 2));
    // Stands elsewhere than the first, so that the answer shows which object was measured from.
    const Ref<Probe> second = Spawn("Walker", connection, Vec3(5, 0, 6));
    Step();
    EXPECT_EQ(connection.Viewpoint(), Vec3(1, 0, 2));

    first->GetObject().SetPosition(Vec3(3, 0, 4));
    Step();
    EXPECT_EQ(connection.Viewpoint(), Vec3(3, 0, 4)) << "moved";
    first->GetObject().Destroy();
    Step();
    EXPECT_EQ(connection.Viewpoint(), Vec3(5, 0, 6)) << "the first gone";
    second->GetObject().Destroy();
    Step();
    EXPECT_FALSE(connection.Viewpoint()) << "none left";
}

}  // namespace
}  // namespace probe

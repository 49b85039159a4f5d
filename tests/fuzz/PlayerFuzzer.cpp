// Each input is one visit of a hostile client to the real server and backend: it signs in as far as it likes, then
// sends well-framed calls and broadcasts in which real ids are mixed with wild values. Nothing may crash or throw,
// a bystander's bag and coins must stay as they are, and the visitor's account must be free again afterwards.

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/base/Json.h"
#include "engine/base/Settings.h"
#include "engine/base/Strings.h"
#include "engine/content/Mesh.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/protocol/CallTable.h"
#include "engine/netcode/protocol/Outbox.h"
#include "engine/netcode/transport/MemoryNetwork.h"
#include "game/account/AppearanceParts.h"
#include "game/account/server/AccountData.h"
#include "game/account/server/CharacterData.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/Program.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/TavrinsChestDataBase.h"
#include "game/net/AppVersionManager.h"
#include "game/net/ManualSpawn.h"
#include "game/net/Messages.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/quests/InteractObject.h"
#include "game/quests/QuestScriptable.h"
#include "game/social/PartyManager.h"
#include "game/social/PlayerPartyController.h"
#include "tests/support/TestBackend.h"

namespace {

// How far a visit gets before its random messages begin. The order matters: Arrive compares with
// >=, so a stage includes all those before it, and Run casts a number from 0 to 4 to it.
enum class Stage { Connected, SignedIn, Created, Loaded, InWorld };

// Aborts rather than throws, so that no handler on the way can swallow the failure and libFuzzer
// reports the input as a crash.
void Require(bool condition, std::string_view what) {
    if (condition)
        return;
    fmt::print(stderr, "failed: {}\n", what);
    std::abort();
}

/// A client that is nothing but a socket. What it needs to know, it reads from the server's tables.
struct Visitor {
    std::unique_ptr<Transport> link;
    // The peer is the server as the client's link knows it, while conn is the server's own handle
    // for this client, which Arrive looks up in the server's table.
    PeerId peer = 0;
    Outbox outbox;
    Connection conn;
    std::string token;

    template <class Message>
    void Send(const Message& message) {
        // This only queues the message. It leaves with the next Arena::Step, so messages posted
        // between two steps go out together.
        outbox.Post(MessageKind::Broadcast, BroadcastTable::Encode(message));
    }
    // Looked up anew on each use, because a message may spawn or remove the player at any step. It
    // is null until the visitor is in the world.
    Ref<PlayerComponents> Player() const { return Server().FindPlayer(conn); }
    auto Character() const { return Tavrin::Account::CharacterData::GetByConnection(conn.Id()); }
};

/// While it lasts, the backend answers whole chains of requests in a frame. The set-up and the save need not wait
/// for a frame each time, but the visit itself keeps its requests under way while its messages arrive.
class AtOnce {
public:
    explicit AtOnce(MemoryHttpTransport& web) : web(web) { web.answersAtOnce = true; }
    // The flag is set to false, not to its former value, so these must not be nested: the end of
    // an inner one would end the outer one's effect too.
    ~AtOnce() { web.answersAtOnce = false; }

private:
    MemoryHttpTransport& web;
};

/// The server with its backend, a bystander in the world, and the current visitor.
class Arena {
public:
    // Every later step works through Step, which needs the application, so the members declared
    // before web are already built here. The bystander enters first and alone, and the snapshot of
    // its belongings comes last, once its kit has been handed out.
    Arena() : web(backend.Serve(app)) {
        Service<NetworkManager>().makeTransport = [this] { return network.MakeTransport(); };
        StartGame();
        Await("the master data", [] { return TavrinsSystem::Instance()->Network && ServerSystemManager::Instance(); });
        Await("the master data", [] { return !MasterData().questMasterData.empty(); });
        Arrive(bystander, Stage::InWorld);
        belongings = Belongings();
    }

    // Takes a client from a guest login up to the given stage. Each request is awaited before the
    // next is sent, since the later ones read what the earlier ones made: the wait for a
    // character, for example, looks into the account that signing in creates.
    void Arrive(Visitor& who, Stage stage) {
        const AtOnce quick(web);
        const std::string name = fmt::format("Guest{}", ++arrivals);
        // The login goes straight to the backend's handler, without passing through the game
        // server, and yields the token that SendTokenMessage presents later.
        const HttpResponse login = backend.service.Handle(
            {.method = "POST", .url = "/v4/api/login-with-guest", .body = ToJson(JSONGuestlogin{name})});
        // Assigning a whole new Visitor also drops the previous visit's outbox and connection, so
        // nothing left unsent then can leak into this one.
        who = {.link = network.MakeTransport(), .token = FromJson<JSONAccount>(login.body).value().token.token};
        who.link->Connect("", 9998);
        who.peer = who.link->Receive().value().peer;
        // As every client begins; one that does not is let go after a few seconds.
        who.Send(VersionMessageBroadcast{AppVersionManager::GameVersion()});
        Step();
        // The visitor is recognised as the connection that is not the bystander's. That works only
        // with at most one visitor at a time, which is why Depart waits until the old connection
        // is gone.
        for (const Connection& conn : Service<NetworkServer>().Connections())
            if (conn != bystander.conn)
                who.conn = conn;
        if (stage >= Stage::SignedIn)
            Ask(who, SendTokenMessage{who.token}, [&] { return AccountData::Get(who.conn) != nullptr; });
        if (stage >= Stage::Created)
            Ask(who, CreateCharacterMessage{Wish(name)}, [&] { return AccountData::Get(who.conn)->playerSlot[0]; });
        if (stage >= Stage::Loaded)
            Ask(who, UpdateCharacterMessage{DatabaseProcess::Load, Wish(name)}, [&] { return who.Character(); });
        if (stage >= Stage::InWorld)
            Enter(who);
    }

    void Depart() {
        // Sends what the last moves queued and runs a frame on it before the link is cut;
        // otherwise those messages would be lost with the link.
        Step(0.1f);
        const AtOnce quick(web);
        visitor.link.reset();
        // One account left means the bystander's. Frames of 0.05 s give the save up to 100 seconds
        // of game time within Await's 2000 frames, where the default length would give 2.
        Await(
            "the visitor's save",
            [this] { return !visitor.conn.IsActive() && web.IsIdle() && AccountData::GetList().size() == 1; }, 0.05f);
        Require(Tavrin::Account::CharacterData::GetList().size() == 1, "the visitor's character is let go");
        Require(bystander.conn.IsActive() && bystander.Player(), "the bystander stays in the world");
        Require(Belongings() == belongings, "the bystander's bag and coins stay as they are");
        // The arena outlives each input, so the record is emptied after every visit.
        web.sent.clear();
    }

    // Sends both clients' queued messages, then runs one frame of the server on them. The
    // bystander is served as well, so it stays an ordinary connected client during the visit.
    void Step(float seconds = 0.001f) {
        for (Visitor* who : {&bystander, &visitor}) {
            // There is no visitor link while the bystander arrives, nor after Depart has cut it.
            if (!who->link)
                continue;
            who->outbox.SendTo(*who->link, who->peer);
            // What the server sends is thrown away, as neither client reacts to it; draining it
            // keeps it from piling up.
            while (who->link->Receive()) {
            }
        }
        app.RunFrame(seconds);
    }

private:
    static ApplicationOptions Options() {
        Settings settings;
        settings.backend.development = {"http://127.0.0.1:8443", "http://127.0.0.1:8443"};
        settings.backend.key = TestBackend::Key;
        ApplicationOptions options{.side = Side::Server};
        options.settings = std::make_shared<Settings>(settings);
        options.contentRoots = PackagedContentRoots();
        // The seed and the date are fixed so that neither varies from one run of the fuzzer to the
        // next.
        options.seed = 1;
        options.virtualDate = std::chrono::sys_days(std::chrono::year(2030) / 6 / 15) + std::chrono::hours(9);
        // The backend's refusals are errors too, but a client may well provoke those.
        options.logSink = [](LogLevel level, std::string_view line) {
            // An error logged under any other prefix ends the run just as a failed check does,
            // with the log line as its message.
            Require(level != LogLevel::Error || line.starts_with("[Backend]") || line.starts_with("[Database]"), line);
        };
        return options;
    }

    // Builds a character from the server's own tables: for each part, the last mesh that fits the
    // gender, or the skin's id for an entry without a part. Each list of meshes must hold at least
    // one, since back() is called on it unchecked.
    static std::shared_ptr<CharacterScriptable> Wish(const std::string& name) {
        const auto wish = std::make_shared<CharacterScriptable>();
        const auto& meshes = *TavrinsSystem::Instance()->Database->allAppearanceDatabase;
        wish->character_name = name;
        wish->appearance.clear();
        for (const AppearanceEntry& entry : AppearanceEntries) {
            const std::string id = entry.part ? MeshesOf(meshes, wish->gender, *entry.part).back()->name : SkinId;
            wish->appearance.push_back(JSONCharacterAppearance{entry.type_data, id, "C08060"});
        }
        return wish;
    }

    // Expects a loaded character, as the spawn message carries its id. The scene is reported ready
    // ahead of the spawn request.
    void Enter(Visitor& who) {
        WireWriter firstTicket;
        firstTicket.WriteUInt32(1);
        who.outbox.Post(MessageKind::SceneReady, firstTicket);
        Ask(who, PlayerSpawnManager::SpawnMessage{who.conn.Id(), who.Character()->character_id},
            [&] { return who.Player() && who.Player()->CharacterData->IsLoaded(); });
        // The server adds the kit directly instead of being asked by a call. It puts real ids into
        // the bag, from which Words later draws.
        Server().Inventory->HandleClientAdditem(
            who.conn, {{CoinItemId, 50000}, {"WB0101", 1}, {"EB0103", 1}, {"C0001", 5}, {"M0041", 50}, {"M0101", 9}});
        Await("the kit", [&] { return web.IsIdle(); });
    }

    void Ask(Visitor& who, const auto& message, const auto& done) {
        who.Send(message);
        // The effect alone is not enough: requests to the backend may still be under way after it
        // shows, so the wait lasts until those have ended too.
        Await(typeid(message).name(), [&] { return done() && web.IsIdle(); });
    }

    void Await(std::string_view what, const auto& done, float frameLength = 0.001f) {
        // The first step is taken before the condition is even asked, so a message just queued
        // does leave. After 2000 steps without success the run fails instead of hanging.
        for (int frame = 0; frame == 0 || !done(); ++frame) {
            Require(frame < 2000, fmt::format("waited in vain for {}", what));
            Step(frameLength);
        }
    }

    // The bag and the coins as wire bytes, so that a plain string comparison finds a change in any
    // field that is written.
    std::string Belongings() const {
        const CharacterData& data = *bystander.Player()->CharacterData;
        WireWriter all;
        all.Write(data.ItemInServerbBag.Values());
        all.Write(data.coin);
        return {all.Bytes().begin(), all.Bytes().end()};
    }

    TestBackend backend;
    MemoryNetwork network;
    // The order of these members matters. The scope needs the application, web is served through
    // it, and the visitors come last so that their links are destroyed before the network that
    // made them.
    Application app{Options()};
    Application::Scope scope{app};
    MemoryHttpTransport& web;
    int arrivals = 0;
    std::string belongings;

public:
    Visitor bystander, visitor;
};

/// Turns the input's bytes into the visitor's messages.
class Attack {
public:
    Attack(Arena& arena, std::span<const uint8_t> input)
        : arena(arena), me(arena.visitor), bytes(input.data(), input.size()) {}

    void Run() {
        // Numbers from 4 to 15 all become InWorld, so twelve visits in sixteen start there and one
        // in sixteen at each earlier stage. An empty input yields 0 and only connects.
        arena.Arrive(me, static_cast<Stage>(std::min(Below(16), 4)));
        // The visit ends when the bytes run out, or after 200 moves, which bounds the time that a
        // long input can take.
        for (int moves = 0; bytes.remaining_bytes() > 0 && moves < 200; ++moves) {
            // Of 64 values, three run a frame and three send a motion. In the world one more is a
            // broadcast and 57 are calls; without a player 44 are broadcasts and 14 calls, since
            // most calls then find no object of the player's to go to.
            const int move = Below(64);
            if (move < 3)
                arena.Step(0.1f);
            else if (move < 6)
                Move();
            else if (move < (me.Player() ? 7 : 50))
                Broadcast();
            else
                Call();
        }
        arena.Depart();
    }

private:
    // A number from 0 to count - 1. The count must be at least 1, as the provider aborts on an
    // inverted range. Once the bytes are used up it returns 0.
    int Below(std::size_t count) { return bytes.ConsumeIntegralInRange<int>(0, static_cast<int>(count) - 1); }
    template <class T>
    T OneOf(const std::vector<T>& values) {
        return values.empty() ? T() : values[Below(values.size())];
    }

    // Candidate texts from one source, chosen by the input: malformed strings, names and tokens,
    // or the keys of a live table. They are gathered at the moment of use, so they follow what the
    // visit has changed so far.
    std::vector<Text> Words() {
        std::vector<Text> words;
        // Adds to the same list on each call and returns a copy of all of it, so a case that calls
        // it twice offers the keys of both tables.
        const auto keysOf = [&](const auto& table) {
            for (const auto& entry : table)
                words.emplace_back(entry.first);
            return words;
        };
        switch (Below(12)) {
        case 0:
            return {nullptr, "", "{}{0} <b>\n", "\xFF\xC0", std::string(5000, 'x'), "../..", "0", "1", "1234"};
        case 1:
            return {me.token,
                    SceneNames::World,
                    SceneNames::Test,
                    SceneNames::Lobby,
                    SceneNames::MainMenu,
                    me.Character() ? me.Character()->character_id : Text(),
                    arena.bystander.Character()->character_id};
        case 2:
            return keysOf(arena.bystander.Player()->CharacterData->ItemInServerbBag);
        case 3:
            return keysOf(MasterData().ItemDataBase);
        case 4:
            return keysOf(MasterData().SkillDataBase);
        case 5:
            return keysOf(MasterData().questMasterData);
        case 6:
            return keysOf(Server().MonsterDictionaryDictionary);
        case 7:
            keysOf(MasterData().MapDictionary);
            return keysOf(TavrinsSystem::Instance()->Database->chestDataBase->chestDataDic);
        case 8:
            // Guest1 is the bystander's name, as it is the first to arrive.
            return {"IC", "WB0101", "C0001", "M0101", "TF101", "NPCCV1", "NPCCV4", "Guest1", "A"};
        // Three of the twelve values end here, which favours the visitor's own items, both sold
        // and still in the bag.
        default:
            if (!me.Player())
                return {me.token};
            keysOf(me.Player()->CharacterData->_solditemsCollection);
            return keysOf(me.Player()->CharacterData->ItemInServerbBag);
        }
    }

    template <class T>
    T Any() {
        T value{};
        Fill(value);
        return value;
    }
    void Fill(bool& value) { value = Below(2); }
    // Three times in four this is a small number from 0 to 11, with the low ones likelier because
    // the upper bound is drawn too. Otherwise it is an extreme. With no bytes left both draws give
    // 0, and the result is -1.
    void Fill(int& value) { value = Below(4) ? Below(1 + Below(12)) : OneOf<int>({-1, 1000, INT_MAX, INT_MIN}); }
    // Among these, 1e-40 is subnormal, 3e9 is too large for an int, and 3e38 overflows to infinity
    // when doubled.
    void Fill(float& value) { value = OneOf<float>({0, 1, 2, 50, -1, 1e-40f, 3e9f, 3e38f, -3e38f}); }
    void Fill(Text& value) { value = OneOf(Words()); }
    void Fill(Vec3& value) { value = {Any<float>(), Any<float>(), Any<float>()}; }
    void Fill(Connection& value) { value = Below(4) ? me.conn : arena.bystander.conn; }
    void Fill(Ref<PlayerComponents>& value) { value = Below(4) ? me.Player() : arena.bystander.Player(); }
    // Stays null when the chosen player does not exist, so calls are also tried with a missing
    // object.
    void Fill(Ref<Object>& value) {
        if (const auto player = Any<Ref<PlayerComponents>>())
            value = player->GetObject();
    }
    void Fill(std::shared_ptr<CharacterScriptable>& value) {
        if (Below(4))
            (value = std::make_shared<CharacterScriptable>())->character_slot = Any<int>();
    }
    void Fill(ItemPtr& value) { value = std::make_shared<ItemIdentifier>(Any<ItemIdentifier>()); }
    template <class T>
    void Fill(std::optional<T>& value) {
        if (Below(2))
            value = Any<T>();
    }
    template <class T>
    void Fill(List<T>& values) {
        // Half of the lists hold one element, and none holds more than three.
        for (int left = OneOf<int>({0, 1, 1, 1, 2, 3}); left > 0; --left)
            values.push_back(Any<T>());
    }
    // Takes what no overload above matches. An enum may get a number that none of its names has,
    // and a message is filled field by field. A type that is neither must be empty, so a new kind
    // of field fails to compile until it has its own overload.
    template <class T>
    void Fill(T& value) {
        if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(Any<int>());
        else if constexpr (HasFields<T>)
            value.Fields([this](std::string_view, auto& member) { this->Fill(member); });
        else
            static_assert(std::is_empty_v<T>);
    }

    template <class Class>
    Ref<NetworkObject> Addressee() {
        // Fifteen times in sixteen the call goes to the visitor's own object, if that has the
        // component. Otherwise it may go to any spawned object that does, the bystander's
        // included, or to none if there is no such object.
        if (me.Player() && me.Player()->GetComponentInChildren<Class>() && Below(16))
            return me.Player()->GetNetworkObject();
        auto objects = Service<NetworkManager>().SpawnedObjects();
        std::erase_if(objects, [](const Ref<NetworkObject>& object) { return !object->GetComponent<Class>(); });
        return OneOf(objects);
    }

    void MoveTo(Vec3 position) {
        if (!me.Player())
            return;
        // The time is in milliseconds and wraps at 16 bits: 70 s is 70000, which becomes 4464. It
        // passes through 32 bits because converting a floating value beyond the target's range is
        // undefined. The growing count gives samples sent within one frame different times.
        WireWriter body = me.Player()->GetNetworkObject()->BeginMessage();
        body.Write(MotionSample{.time = static_cast<uint16_t>(static_cast<uint32_t>(Time().now * 1000) + ++samples),
                                .pose = PackedPose::Of(position, Quat())});
        me.outbox.Post(MessageKind::Motion, body);
    }

    void Move() {
        const Ref<NetworkObject> monster = Addressee<Monster_Base>();
        MoveTo(monster && Below(4) ? monster->Position() : Any<Vec3>());
    }

    // The parameter types are deduced from the spec function's signature, so each argument is
    // filled with the type that the call declares. The spec is called with null only to obtain the
    // id.
    template <class Class, class... Parameters>
    void Post(CallSpec (*spec)(void (*)(Parameters...))) {
        const Ref<NetworkObject> object = Addressee<Class>();
        if (!object)
            return;
        // The motion is posted ahead of the call and claims the object's own position.
        if (std::is_same_v<Class, InteractObject>)
            MoveTo(object->Position());
        WireWriter body = object->BeginMessage();
        body.WriteUInt32(NameKey(typeid(Class).name()) + spec(nullptr).id);
        (body.Write(Any<std::remove_cvref_t<Parameters>>()), ...);
        // One time in eight the same bytes are sent three times over, as a repeated request would
        // be.
        for (int times = Below(8) ? 1 : 3; times > 0; --times)
            me.outbox.Post(MessageKind::Call, body);
    }

    template <class... Messages>
    void SendOneOf() {
        // The number counts down along the list and only the type that meets 0 is filled and sent:
        // with 2, it is the third. The others draw no bytes from the input.
        int chosen = Below(sizeof...(Messages));
        ((chosen-- == 0 ? me.Send(Any<Messages>()) : void()), ...);
    }

    void Broadcast() {
        // The position in this list is what the input selects, so inserting or reordering types
        // changes what saved inputs do.
        SendOneOf<VersionMessageBroadcast, SendTokenMessage, DeleteAccountMessage, EnterGameMessage, LeaveGameMessage,
                  CheckPINMessage, CreateCharacterMessage, DeleteCharacterMessage, UpdateCharacterMessage,
                  PlayerSpawnManager::SpawnMessage, SpawnMonsterMessage, ManualSpawn::SpawnNetObject,
                  ManualSpawn::DestroyNetObject, ManualSpawn::DestroyAllNetObjects,
                  ObjectPoolSpawner::ClientReturnObject>();
    }

    void Call();

    Arena& arena;
    Visitor& me;
    FuzzedDataProvider bytes;
    uint32_t samples = 0;
};

// The parameters are named only where a call's name is overloaded.
#define CALL(Class, Name, ...) [](Attack& a) { a.Post<Class __VA_OPT__(, ) __VA_ARGS__>(&Class::Name##Spec); }
// The argument list is passed on whole, so parameter types given after the name still reach Post
// and pick the overload.
#define RPC(...) CALL(PlayerRPCManager, __VA_ARGS__)

/// Every call that needs no administrator, and two that do.
void Attack::Call() {
    // The lambdas capture nothing and so fit a constant table of plain function pointers. Being
    // written inside a member, they may use the private Post. As with the broadcasts, an entry's
    // position decides which inputs reach it.
    static constexpr void (*calls[])(Attack&) = {
        RPC(AddItem, const ItemStruct&),
        RPC(AddItem, const List<ItemStruct>&),
        RPC(RemoveItem, const ItemStruct&),
        RPC(RemoveItem, const List<ItemStruct>&),
        CALL(PlayerCombatManagers, DoSkillDamage),
        CALL(PlayerCombatManagers, ServerRevivePlayer),
        CALL(PlayerCombatManagers, ServerTeleportPlayer),
        CALL(Monster_Base, CMDDoDamage),
        RPC(CmdLockedItem),
        RPC(CmdAddCoin),
        RPC(CmdRemoveCoin),
        RPC(ClientEquipEquipments),
        RPC(ClientUnequipEquipments),
        RPC(SwapWeapon),
        RPC(SendBillToServer),
        RPC(ServerUseConsumeable),
        RPC(CmdAddConsumableToSlot),
        RPC(CmdRemoveConsumableInSlot),
        RPC(CmdForceEquipConsumable),
        RPC(SendSellSliptToServer),
        RPC(SendBuybackitemBillToServer),
        RPC(RequestBuybackItems),
        RPC(ServerResetBuybackItem),
        RPC(ClientSendRepairItem),
        RPC(RequestRepairItemData),
        RPC(SendCraftBillToServer),
        RPC(RegisterItemOnMarket),
        RPC(RequestMarketPlaceItem),
        RPC(RequestMarketPlaceSellItemList),
        RPC(CmdPinAndTrackQuest),
        RPC(CmdTriggerZone),
        RPC(CmdLoadQuest),
        RPC(CMDQlockCollectionProgress),
        RPC(CmdLoadQuestBoard),
        RPC(CmdInvestigationProgress),
        RPC(CmdFetchComplete),
        RPC(CmdChoiceInvestigation),
        RPC(CMDGetChoiceQuestBoardServer),
        RPC(CmdUnlockNomalSentence),
        RPC(CMDChestObjectActive),
        RPC(CMDGlobalChestOpen),
        RPC(CMDChestClose),
        RPC(CMDPickupItemChest),
        RPC(ChangeCombatState),
        RPC(DoCombatDamage),
        RPC(DoSkillDamage),
        RPC(Drown),
        RPC(RequestActiveInvisibleMode),
        RPC(RequestInactiveInvisibleMode),
        RPC(OnCmdUseSkill),
        RPC(RequestAttributePoint),
        RPC(UpdateAttribute),
        RPC(CmdRestoreOnBonfire),
        RPC(ClientRequestGeneralProficiencyData),
        RPC(ClientRequestCombatProficiencyData),
        RPC(UpgradeNormalNode),
        RPC(UpgradeSpecialNode),
        RPC(CmdRequestOnlineUsers),
        RPC(CmdSendUnlockThisLandMark),
        RPC(TeleportToPlayer),
        RPC(ServerReceiveMessage),
        RPC(RefineItem),
        RPC(RequestRefineMaterialsRequire),
        RPC(CmdDepositeItem),
        RPC(CmdLevelupStorage),
        RPC(CmdSendAddPinned),
        RPC(CmdSendRemovePinned),
        RPC(CmdSendChangePinnedName),
        RPC(CmdSendChangeThisIcon),
        RPC(CmdEquipSkill),
        RPC(CmdUnEquipSkill),
        RPC(ForceSwapSkill),
        CALL(PlayerComponents, CmdSetCCState),
        CALL(PlayerComponents, CmdSetPlayerBoolAttribute),
        CALL(PlayerComponents, DecreaseEquipmentDurability),
        CALL(PlayerOutfits, CastVFXonServer),
        CALL(PlayerOutfits, ReturnVFXonServer),
        CALL(InteractObject, RequestGatheringTime),
        CALL(InteractObject, GiveItem),
        CALL(PartyManager, SendPartyInvitationServerRpc),
        CALL(PartyManager, KickedMember),
        CALL(PlayerPartyController, CreatePartyServerRpc),
        CALL(PlayerPartyController, JoinPartyServerRpc),
        CALL(PlayerPartyController, LeavePartyServerRpc),
    };
    calls[Below(std::size(calls))](*this);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for all later ones, as starting the server each time would
    // be slow. Accounts and the world therefore carry over, and a failure may depend on earlier
    // inputs.
    static Arena arena;
    Attack(arena, {data, size}).Run();
    return 0;
}

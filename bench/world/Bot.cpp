/*
 * Plays many light clients against a running server and backend, and adds up on a shared
 * Scoreboard what they receive and do. RunBots sets up an app without devices and starts Admit,
 * which creates the bots of its share a few at a time. Each Bot runs one long coroutine, Play: it
 * signs in, enters the world, travels to its zone, buys its outfit, and then roams, fights,
 * revives and shops until the app ends. The server's answers arrive in Update through the handlers
 * that Listen sets. These change a few flags and a map, and the coroutines wait for those changes.
 */
#include "bench/world/Bot.h"

#include "bench/Benchmark.h"
#include "bench/world/BotLink.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/base/Json.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/content/Mesh.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/http/HttpClient.h"
#include "game/account/AppearanceParts.h"
#include "game/backend/APIController.h"
#include "game/backend/BackendCall.h"
#include "game/backend/CharacterRecords.h"
#include "game/backend/server/APIServer.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/AppVersionManager.h"
#include "game/net/Messages.h"
#include "game/net/PlayerRPCManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/quests/Map_Scriptable.h"

namespace bench {
namespace {

using Calls = PlayerRPCManager;

constexpr int FrameRate = 30;
// Counts bots that have been let in but are not playing yet; Admit holds the next one back at this
// number.
constexpr int MostEnteringAtOnce = 40;
constexpr int PocketMoney = 5000;
constexpr float RunSpeed = 5;
constexpr float NoticeDistance = 12;
constexpr float SwordReach = 2;
constexpr float SwingSeconds = 0.6f;
constexpr float SecondsBetweenPotions = 60;
constexpr const char* Potion = "C0001";

struct Piece {
    const char* itemId;
    int slot;
};
/// The sword comes first.
constexpr Piece Outfit[] = {{"WB0101", 0}, {"EB0103", 2}, {"EB0204", 3}, {"EB0304", 4}, {"EB0404", 5}, {"EB0504", 6}};

/// What all bots read.
struct BotContent {
    std::shared_ptr<TerrainData> land = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
    std::shared_ptr<AnimatorGraph> graph = Service<Resources>().Require<AnimatorGraph>("Player/Graph");
    std::shared_ptr<AppearanceScriptable> looks =
        Service<Resources>().Require<AppearanceScriptable>("Appearance/AppearanceData");
    std::vector<std::shared_ptr<Map_Scriptable>> landmarks =
        Service<Resources>().LoadAll<Map_Scriptable>("LandMarkScriptable");
};

/// The bonfire that a player of the zone would travel by.
const Map_Scriptable& BonfireOf(const Zone& zone) {
    const auto& landmarks = Service<BotContent>().landmarks;
    return **std::ranges::min_element(landmarks, {}, [&](const auto& landmark) {
        // Anything but a bonfire counts as infinitely far, so the nearest bonfire wins whenever
        // there is one. The result is dereferenced at once, so the list of landmarks must not be
        // empty.
        return landmark->landMarkType == LandMarkType::Bonfire ? Distance(landmark->Position, zone.centre)
                                                               : std::numeric_limits<float>::infinity();
    });
}

std::shared_ptr<CharacterScriptable> RandomCharacter(const std::string& name) {
    auto character = std::make_shared<CharacterScriptable>();
    character->character_name = name;
    character->gender = Random().Value() < 0.5f ? Gender::Male : Gender::Female;
    for (std::size_t i = 0; i < AppearanceEntries.size(); ++i) {
        JSONCharacterAppearance look{AppearanceEntries[i].type_data, SkinId, "C89B78"};
        if (const auto part = AppearanceEntries[i].part) {
            // The meshes depend on the gender, which therefore has to be chosen before this loop.
            // Entries without a part keep the skin's id.
            const auto& meshes = MeshesOf(*Service<BotContent>().looks, character->gender, *part);
            look.appearance_id = meshes.at(Random().Range(0, static_cast<int>(meshes.size())))->name;
        }
        character->appearance[i] = look;
    }
    return character;
}

AnimatorCommand Setting(AnimatorName parameter, float value) {
    // Amounts travel as whole hundredths: 0.4 becomes 40, and a true becomes 100. The parameter is
    // named by what the graph finds for its hash.
    return {.subject = Service<BotContent>().graph->FindParameter(parameter.hash), .amount = RoundToInt(value * 100)};
}

AnimatorCommand Entered(AnimatorName state) {
    // A state is named by its hash itself, unlike a parameter in Setting.
    return {.kind = AnimatorCommand::Kind::Entered, .subject = state.hash};
}

Vec3 OnGround(Vec3 point) {
    return {point.x, Service<BotContent>().land->HeightAt(point.x, point.z), point.z};
}

/// One light client. Its object stands where its player does.
class Bot : public Component {
public:
    // The bot's whole life, and it has no way out but an exception or the end of its object.
    // `outfit` only views its pieces, so they must outlive the coroutine; Admit passes a part of
    // the constant Outfit.
    Task<void> Play(Scoreboard& scores, Zone home, std::span<const Piece> outfit) {
        // Set before anything is awaited, as Update writes to the board each frame, even during
        // the sign-in.
        board = &scores;
        zone = home;
        // The handlers have to be in place before the link connects, or a call could arrive that
        // nobody notes and a wait would never end.
        Listen();
        co_await Enter(co_await SignIn());
        co_await GoHome();
        co_await Dress(outfit);
        // Makes room for one more bot in Admit.
        ++board->botsPlaying;

        // The first potion falls at a random point within a minute, so that the bots do not all
        // shop in the same frame.
        for (double nextPotion = Time().now + Random().Value() * SecondsBetweenPotions;;) {
            // While the board holds them, the bots stand still but stay connected, and Update goes
            // on counting.
            if (board->holding) {
                SetRunning(false);
                co_await NextFrame();
                continue;
            }
            co_await (dead ? Revive() : Roam());
            if (Time().now > nextPotion && !board->holding) {
                // Adding to the planned time rather than to the present keeps the average rate,
                // even when a fight delayed the purchase.
                nextPotion += SecondsBetweenPotions;
                co_await Buy(Potion);
            }
        }
    }

private:
    // Takes in what the link received since the last frame. The handlers run on the way, and the
    // sums go to the board that all bots share.
    void Update() override {
        BotLink::Tally tally;
        const TransportTraffic traffic = link.Receive(tally);
        board->bytesReceived += static_cast<std::int64_t>(traffic.bytes);
        board->datagramsReceived += static_cast<std::int64_t>(traffic.datagrams);
        for (std::size_t kind = 0; kind < messageKinds; ++kind)
            if (tally.kinds[kind])
                board->bytesOfKind[kind] += static_cast<std::int64_t>(tally.kinds[kind]);
        for (std::size_t range = 0; range < motionRanges; ++range)
            if (tally.motionByRange[range])
                board->motionBytesByRange[range] += static_cast<std::int64_t>(tally.motionByRange[range]);
        for (const auto& [key, heard] : tally.calls)
            board->AddCall(key, static_cast<std::int64_t>(heard.first), static_cast<std::int64_t>(heard.second));
        if (link.lost) {
            LogError("{} lost its connection.", GetObject().Name());
            GetObject().Destroy();
        }
    }

    void LateUpdate() override {
        // Nothing is reported until the server has both let the bot in and said where it stands; a
        // position sent earlier would be one that the server never gave.
        if (inWorld && placed)
            link.Move(Position(), GetObject().Rotation());
        // Flushed whatever the state, since the messages of the way in have to leave as well.
        link.Flush();
    }

    // Turns the server's calls into the fields that the coroutines wait on. The null arguments
    // only tell which call is meant.
    void Listen() {
        link.OnCall<Calls>(Calls::TargetReceiveCharacterDatafromServerDataSpec(nullptr),
                           [this](WireReader&) { inWorld = true; });
        link.OnCall<Calls>(Calls::TargetUpdateItemSpec(nullptr), [this](WireReader& arguments) {
            // Keeps the latest entry's id for each model; Buy waits for it to appear.
            for (const ItemPtr& item : arguments.Read<List<ItemPtr>>())
                delivered[item->itemModelID] = item->itemGUID;
        });
        // The null pointer's type chooses the overload that takes a list, which a bare nullptr
        // could not do.
        constexpr void (*verdicts)(const List<DamagedStruct>&) = nullptr;
        link.OnCall<Calls>(Calls::TargetShowPopUpDamageSpec(verdicts), [this](WireReader& arguments) {
            // An empty list is taken as the foe's death, and it ends the loop in Fight.
            foeIsDead = arguments.Read<List<DamagedStruct>>().empty();
        });
        link.OnCall<Monster_Base>(Monster_Base::TargetActiveParticleSpec(nullptr),
                                  [this](WireReader&) { ++board->kills; });
        link.OnCall<PlayerCombatManagers>(PlayerCombatManagers::NoticetargetDieSpec(nullptr),
                                          [this](WireReader&) { dead = true; });
        link.OnCall<PlayerCombatManagers>(PlayerCombatManagers::TeleportedSpec(nullptr), [this](WireReader& arguments) {
            GetObject().SetPosition(arguments.Read<Vec3>());
            // The link is told that this move came from the server, before `placed` lets
            // LateUpdate send positions again.
            link.HeardMove();
            placed = true;
        });
        link.OnCall<PlayerCombatManagers>(PlayerCombatManagers::NoticeTargetRevivePlayerSpec(nullptr),
                                          [this](WireReader& arguments) {
                                              // Puts the bot where the server revived it. `placed`
                                              // is left alone, as Revive goes on to GoHome, which
                                              // waits for a teleport of its own.
                                              GetObject().SetPosition(arguments.Read<Vec3>());
                                              link.HeardMove();
                                          });
    }

    // The way in

    /// Gives the token.
    Task<Text> SignIn() {
        std::optional<JSONAccount> reply;
        // The account's name comes from the object's, so a bot with the same number returns to the
        // same account in a later run. The callback may hold `reply` by reference because this
        // coroutine waits for the call.
        co_await APIController::SendGuestLogin(*this, {"guest_of_the_bench_" + GetObject().Name()},
                                               [&](std::optional<JSONAccount> answer) { reply = std::move(answer); });
        if (!reply)
            throw std::runtime_error("the backend did not answer a bot's sign-in");
        co_return reply->token.token;
    }

    // The steps follow the server's handshake, each waiting for the answer to the one before:
    // client id, version, token, account, character, scene, spawn.
    Task<void> Enter(Text token) {
        link.Connect(App().GetSettings().listen_address, TavrinsNetworkManager::ServerPort());
        co_await Until([this] { return link.clientId.has_value(); });
        link.Send(VersionMessageBroadcast{AppVersionManager::GameVersion()});
        co_await link.Next<ServerVerifyAuthenMessage>();
        link.Send(SendTokenMessage{token});
        // The first slot holds null when the account has no character yet, and the bot then makes
        // one below.
        std::shared_ptr<CharacterLobbyScriptable> made =
            (co_await link.Next<UpdateAccountDBMessage>()).account->playerSlot.front();

        // A bot that comes back plays the character that it made before.
        const auto character = RandomCharacter(GetObject().Name());
        if (!made) {
            link.Send(CreateCharacterMessage{character});
            made = (co_await link.Next<UpdateAccountDBMessage>()).account->playerSlot.front();
        }
        if (!made)
            throw std::runtime_error("the server made no character for a bot");
        const Text id = made->character_id;
        // Recorded before the server is asked to load the character, as GoHome will ask for a
        // teleport to this bonfire.
        co_await Unlock(token, id);
        link.Send(UpdateCharacterMessage{DatabaseProcess::Load, character});
        co_await Until([this] { return link.hasScene; });
        if (!link.clientId)
            throw std::runtime_error("the server gave a bot no client id");
        link.Send(PlayerSpawnManager::SpawnMessage{*link.clientId, id});
        // Set by the handler for the character's data, so the world counts as entered only when
        // that has come.
        co_await Until([this] { return inWorld; });
    }

    Task<void> Unlock(const Text& token, const Text& characterId) {
        if (!co_await RecordBonfire(std::string(token), std::string(characterId),
                                    std::string(BonfireOf(zone).LandMarkID), App().GetSettings().backend.key))
            throw std::runtime_error("the backend did not record a bot's bonfire");
    }

    Task<void> Dress(std::span<const Piece> outfit) {
        // The money has to be there first: Buy waits for the delivery without a time limit, so an
        // order that the bot could not pay for would hold it forever.
        const HttpResponse granted =
            co_await AskServer("item", ToJson(JSONGiveItem{GetObject().Name(), "add", CoinItemId, PocketMoney}));
        if (!granted.Succeeded())
            throw std::runtime_error("no pocket money: " + granted.FailureText());
        for (const Piece& piece : outfit)
            link.Call<Calls>(Calls::ClientEquipEquipmentsSpec(nullptr), co_await Buy(piece.itemId), piece.slot);
        // Right for the smallest outfit too, since the sword is the first piece and Admit always
        // leaves at least that.
        link.Animate({Setting("WEAPONTYPE", static_cast<float>(WeaponType::Sword)), Setting("IsPrepare", 1)});
    }

    // In the world

    /// Gives the id of the entry in the bag.
    Task<Text> Buy(std::string itemId) {
        // Forgets an earlier purchase of the same model; otherwise the wait below would end at
        // once with the old entry's id.
        delivered.erase(itemId);
        link.Call<Calls>(Calls::SendBillToServerSpec(nullptr), ItemStruct{itemId, 1});
        co_await Until([&] { return delivered.contains(itemId); });
        ++board->purchases;
        co_return delivered.at(itemId);
    }

    Vec3 Somewhere() const {
        const Vec2 offset = Random().InsideUnitCircle() * zone.radius;
        return OnGround(zone.centre + Vec3(offset.x, 0, offset.y));
    }

    /// By the map's teleport to the zone's bonfire, and standing still until the server has moved it: the server
    /// would put back a player who simply turned up somewhere else. It runs on into the zone as it roams.
    Task<void> GoHome() {
        // Cleared before the call, so that LateUpdate stops sending the old position and the wait
        // ends only with the server's answer to this teleport.
        placed = false;
        link.Call<PlayerCombatManagers>(PlayerCombatManagers::ServerTeleportPlayerSpec(nullptr),
                                        BonfireOf(zone).Position);
        co_await Until([this] { return placed; });
    }

    /// Runs to a place in its zone and rests there, or fights what it meets on the way.
    Task<void> Roam() {
        const Vec3 goal = Somewhere();
        // For the first 3 to 8 seconds of a run the bot passes monsters by, so it gets some way
        // into its zone between fights.
        const double restless = Time().now + Random().Range(3.0f, 8.0f);
        // StepTowards both moves the bot and tests for arrival, so each turn of the loop is one
        // frame's step, ending within 1 of the goal.
        while (!dead && !board->holding && StepTowards(goal, 1)) {
            co_await NextFrame();
            if (const std::optional<int> foe = Time().now > restless ? NearbyMonster() : std::nullopt)
                co_return co_await Fight(*foe);
        }
        SetRunning(false);
        if (!board->holding)
            co_await Delay(Random().Range(0.5f, 3.0f));
    }

    std::optional<int> NearbyMonster() const {
        // Gives the first monster in reach in the link's order, not the nearest. The last foe is
        // passed over, so a bot does not stay with one monster. Squares are compared to save the
        // root: 144 for a distance of 12.
        for (const auto& [id, monster] : link.monsters)
            if (id != lastFoe && DistanceSquared(monster.position, Position()) < NoticeDistance * NoticeDistance)
                return id;
        return std::nullopt;
    }

    Task<void> Fight(int foe) {
        constexpr double patience = 8;
        lastFoe = foe;
        foeIsDead = false;
        // Eight seconds is the limit for chase and blows together. The link may drop a monster
        // between frames, so its presence is checked before each at().
        for (const double end = Time().now + patience;
             Time().now < end && !dead && !foeIsDead && !board->holding && link.monsters.contains(foe);) {
            if (const BotLink::Monster& monster = link.monsters.at(foe); StepTowards(monster.position, SwordReach))
                co_await NextFrame();
            else
                co_await Swing(monster.name);
        }
    }

    Task<void> Swing(Text monster) {
        SetRunning(false);
        link.Animate({Setting("IsNormalAttack", 1), Entered("Attack1")});
        co_await Delay(SwingSeconds / 2);
        link.Animate({Setting("IsNormalAttack", 0)});
        // The hit is reported halfway through the swing, 0.3 seconds after it begins, and names
        // the monster that was in reach then.
        link.Call<Calls>(Calls::DoCombatDamageSpec(nullptr),
                         List<HitTargets>{HitTargets{Element::PHYSICAL, {monster}}});
        co_await Delay(SwingSeconds / 2);
    }

    Task<void> Revive() {
        ++board->deaths;
        SetRunning(false);
        co_await Delay(3);
        link.Call<PlayerCombatManagers>(PlayerCombatManagers::ServerRevivePlayerSpec(nullptr));
        // Cleared as soon as the revival is asked for, without waiting for the answer; GoHome's
        // wait for the teleport is what holds the bot back.
        dead = false;
        co_await GoHome();
    }

    /// False when it is near enough already.
    bool StepTowards(Vec3 goal, float nearEnough) {
        const Vec3 way = Flattened(goal - Position());
        // Also keeps Normalized away from a zero vector, as both callers pass a distance above 0.
        if (Length(way) < nearEnough)
            return false;
        SetRunning(true);
        // At 30 frames a second a step is about 0.17, well below either caller's distance, so the
        // bot does not run past its goal. The height comes from the land, not from the goal.
        GetObject().SetPose(OnGround(Position() + Normalized(way) * RunSpeed * Time().delta), LookRotation(way));
        return true;
    }

    void SetRunning(bool value) {
        // exchange gives the old value, so only a real change starts a new ChangePace, and
        // StepTowards may call this each frame.
        if (std::exchange(running, value) != value)
            ChangePace(value).Forget();
    }

    /// A real player's speed is a float that takes a few beats to arrive.
    Task<void> ChangePace(bool faster) {
        link.Animate({Setting("IsMoving", faster)});
        for (const float share : {0.4f, 0.7f, 0.9f, 1.0f}) {
            // Speeding up sends 0.4, 0.7, 0.9 and 1, slowing down 0.6, 0.3, 0.1 and 0, with 0.05
            // seconds after each.
            link.Animate({Setting("moveZ", faster ? share : 1 - share)});
            co_await Delay(0.05f);
            // The pace was turned round meanwhile, and the coroutine started for that now sends
            // the values.
            if (running != faster)
                co_return;
        }
    }

    Scoreboard* board = nullptr;
    Zone zone;
    BotLink link;
    /// The ids of its bag's entries, by their model.
    std::map<std::string, Text> delivered;
    int lastFoe = -1;
    bool inWorld = false;
    /// It knows where the server has it stand.
    bool placed = false;
    bool running = false;
    bool dead = false;
    bool foeIsDead = false;
};

// Lets in every `shares`th bot from `share` on: with 3 shares, share 1 takes the indices 1, 4, 7
// and so on, so the shares never overlap.
Task<void> Admit(Scoreboard& board, BotOptions options, int share, int shares) {
    // Without armour only the first piece, the sword, is left.
    const std::span outfit = std::span(Outfit).first(options.armoured ? std::size(Outfit) : 1);
    for (int index = share; index < options.count; index += shares) {
        // The index runs over all shares and the board counts the playing bots of all of them, so
        // the limit holds for the whole crowd: index 40 waits until one bot plays.
        co_await Until([&] { return index - board.botsPlaying < MostEnteringAtOnce; });
        // A number equal to the zone count means the town square. A crowd goes there entirely;
        // otherwise the square takes its turn after the zones: with 4 zones, index 3 gets the last
        // zone, 4 the square and 5 the first zone.
        const int zone = options.crowd ? board.zoneCount.load() : index % (board.zoneCount + 1);
        // The name is built from the overall index, so it is unique across the shares, as the
        // guest accounts made from it have to be.
        Object::Create(fmt::format("Bot{}", index + 1))
            ->AddComponent<Bot>()
            ->Play(board, zone < board.zoneCount ? board.zones[zone] : TownSquare, outfit)
            .Forget();
    }
}

}  // namespace

// As the operator asks it: with the key of the server's settings, which no client would hold.
Task<HttpResponse> AskServer(std::string route, std::string body) {
    co_return co_await Service<HttpClient>().Send(
        {.method = "POST",
         .url = fmt::format("http://{}:{}/{}", App().GetSettings().listen_address, TavrinsNetworkManager::ServerPort(),
                            route),
         .headers = {{APIServer::API_KEY_HEADER_NAME, App().GetSettings().backend.key}},
         .body = std::move(body)});
}

Task<bool> RecordBonfire(std::string token, std::string characterId, std::string landmarkId, std::string key) {
    // Carries both the player's token and the server's key, and gives false instead of a reply
    // when the request fails.
    co_return co_await BackendCall("PUT", APIController::MMO_URL() + "/api/map/teleport-node/unlock")
        .Token(token)
        .ServerKey(key)
        .Body(JSONCharacterTeleport{characterId, landmarkId})
        .SendForSuccess();
}

void RunBots(Scoreboard& board, const BotOptions& options, int share, int shares) {
    AllowManySockets();
    Application app(ProgramOptions(Side::Client, Devices::None));
    const Application::Scope scope(app);
    app.targetFrameRate = FrameRate;
    // Comes before Admit, whose bots sign in through the addresses chosen here.
    APIController::ChooseBaseUrls(app.GetSettings().build_kind);
    Admit(board, options, share, shares).Forget();
    // A process sends its bots' messages together at the end of its frame, so a late frame leaves the server a
    // frame without them and the next with twice as many.
    auto last = std::chrono::steady_clock::now();
    app.AddSystem(Phase::Input, [&board, &last] {
        const auto now = std::chrono::steady_clock::now();
        ++board.botFrames;
        // A frame is late when it took over a tenth more than its share: at 30 frames a second,
        // more than 36 ms in whole numbers against a regular 33.3. exchange stores this frame's
        // start for the next comparison.
        board.botFramesLate += now - std::exchange(last, now) > std::chrono::milliseconds(1000 * 11 / (10 * FrameRate));
    });
    // Does not return until the app ends, which keeps `last` and the board alive for the system
    // that refers to them.
    RunMainLoop(app);
}

}  // namespace bench

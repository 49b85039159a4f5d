/*
 * Plays the part of a client against an in-process backend: each test posts JSON to a route and
 * judges the reply's status, message and data. The fixture carries the state between requests,
 * namely the current token, character and network address, the mails sent and a clock moved by
 * hand, so a test changes who is asking by assigning them and lets time pass by adding seconds.
 * NewPlayer replaces the current token and character, so tests with several players save the old
 * ones first. The hashing test stands apart, with a backend of its own and a second thread.
 */
#include <thread>

#include "services/backend/Route.h"
#include "tests/services/backend/BackendTest.h"

using namespace local_backend;

namespace {

// The helpers share one mail address, so that a sign-up, a sign-in and a password reset in the
// same test concern the same account.
class Accounts : public BackendTest {
protected:
    // The code comes from the newest mail, not from the reply. The route must therefore have sent
    // one, or an earlier code is returned.
    std::string AskForCode(const std::string& route) {
        Send("POST", "quellmark/" + route, R"({"email":"alda@example.com"})");
        return backend.mails.back().code;
    }

    // A guest's id links the new account to that guest; left out, it is sent as an empty string.
    // The password is the one that SignIn("old") later relies on.
    Reply SignUp(const std::string& code, const std::string& guest = {}) {
        return Send(
            "POST", "quellmark/signup",
            fmt::format(
                R"({{"email":"alda@example.com","guest_id":"{}","verificationCode":"{}","username":"al","password":"old"}})",
                guest, code));
    }

    // The address is capitalised differently from the one signed up with, so each accepted sign-in
    // also shows that case makes no difference.
    Reply SignIn(const std::string& password) {
        return Send("POST", "login/", R"({"email":"Alda@Example.com","password":")" + password + "\"}");
    }

    const std::string signUpCode = "signup/verification/email";
};

TEST_F(Accounts, ARefusedSignInCarriesItsReasonWithStatus200) {
    ASSERT_TRUE(SignUp(AskForCode(signUpCode)).Accepted());
    EXPECT_EQ(SignIn("old")["message"].String(), "login");

    // Null fields and a provider's sign-in without its proof are answered like a wrong password,
    // with 200 and no token. A client has to read the message, since the status tells it nothing.
    for (const Reply& reply : {SignIn("wrong"), Send("POST", "login/", R"({"email":null,"password":null})"),
                               Send("POST", "login-with-provider", R"({"email":"alda@example.com"})")}) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_NE(reply["message"].String(), "login");
        EXPECT_TRUE(reply["token"].IsNull());
    }
}

TEST_F(Accounts, GuessesAtAPasswordOrAPinShutTheAccountForAQuarterOfAnHour) {
    // The PIN belongs to the fixture's account, so the sign-up names its guest to put password and
    // PIN on the same one.
    ASSERT_TRUE(SignUp(AskForCode(signUpCode), "guest_Alda").Accepted());
    ASSERT_TRUE(Send("POST", "players/pin/create", R"({"new_pin":"0123","confirm_pin":"0123"})").Accepted());
    const auto changePin = [&](const std::string& old) {
        return Send("PUT", "players/pin/update",
                    R"({"old_pin":")" + old + R"(","new_pin":"0123","confirm_pin":"0123"})")
            .status;
    };
    for (int miss = 0; miss < 10; ++miss) {
        address = fmt::format("10.0.0.{}", miss);
        EXPECT_FALSE(Send("POST", "login/", R"({"email":"ALDA@example.com","password":"guess"})").Accepted());
        // The guesses run from 0001 to 0010 and never hit 0123. A wrong PIN gives 403, while a
        // shut account gives 429 even for the right one.
        EXPECT_EQ(changePin(fmt::format("{:04}", miss + 1)), 403);
    }
    // Even the right password is now refused. The sign-in says so in its message, the PIN route in
    // its status.
    EXPECT_EQ(SignIn("old")["message"].String(), TooOften);
    EXPECT_EQ(changePin("0123"), 429);

    // Nobody else is held up, and the account opens again in time.
    EXPECT_TRUE(Send("POST", "login-with-guest", R"({"guest_id":"guest_Alda"})").Accepted());
    // The clock counts in seconds, so this is the full 900 of the quarter hour, and both locks
    // open together.
    backend.now += 15 * 60;
    EXPECT_TRUE(SignIn("old").Accepted());
    EXPECT_EQ(changePin("0123"), 200);
}

TEST_F(Accounts, OneAddressSignsInAndMakesGuestsOnlySoOften) {
    address = "192.0.2.1";
    // Ten new guests, guest_0 to guest_9, use up what one address may make; the eleventh is
    // refused, but a guest who already exists still gets in.
    for (int guest = 0; guest < 10; ++guest)
        EXPECT_TRUE(Send("POST", "login-with-guest", fmt::format(R"({{"guest_id":"guest_{}"}})", guest)).Accepted());
    EXPECT_EQ(Send("POST", "login-with-guest", R"({"guest_id":"guest_10"})")["message"].String(), TooOften);
    EXPECT_TRUE(Send("POST", "login-with-guest", R"({"guest_id":"guest_Alda"})").Accepted()) << "not a new one";

    // From a second address the refused guest_10 can be made. The first of the twenty requests
    // creates it and the rest sign it in, so only the limit on sign-ins is reached.
    address = "192.0.2.2";
    for (int signIn = 0; signIn < 20; ++signIn)
        EXPECT_TRUE(Send("POST", "login-with-guest", R"({"guest_id":"guest_10"})").Accepted()) << signIn;
    // The four routes draw on one allowance, for only the first of them was used from this
    // address. The codes and the password here are good for nothing, yet the answer is TooOften,
    // so the limit must speak before they are judged.
    for (const auto& [route, body] : std::vector<std::pair<std::string, std::string>>{
             {"login-with-guest", R"({"guest_id":"guest_10"})"},
             {"login/", R"({"email":"alda@example.com","password":"old"})"},
             {"quellmark/signup",
              R"({"email":"alda@example.com","verificationCode":"1","username":"a","password":"p"})"},
             {"quellmark/reset-password",
              R"({"email":"alda@example.com","verification_code":"1","password":"p","confirm_password":"p"})"}}) {
        const Reply reply = Send("POST", route, body);
        EXPECT_EQ(reply.status, 200) << route;
        EXPECT_EQ(reply["message"].String(), TooOften) << route;
    }
    backend.now += 60;
    EXPECT_TRUE(Send("POST", "login-with-guest", R"({"guest_id":"guest_10"})").Accepted());
}

// A password's hashing is slow on purpose, and must not hold up the requests of others meanwhile.
TEST(Hashing, HoldsUpNoOtherRequest) {
    // Declared before the backend, whose mail callback holds a reference to it, and so destroyed
    // after it.
    std::vector<Mail> mails;
    // 64 * 1024 KiB is 64 MiB for each hash, which keeps a sign-up busy long enough for other
    // requests to be counted beside it.
    Backend backend({.masterData = std::make_shared<MasterData>(std::vector{TestBackend::SampleContent()}),
                     .sharedKey = "key",
                     .pinKey = "key",
                     .sendMail = [&](const Mail& mail) { mails.push_back(mail); },
                     .passwordMemoryKiB = 64 * 1024});
    const auto send = [&](const std::string& path, const std::string& body, const std::string& token = {}) {
        return JsonValue::Parse(backend
                                    .Handle({"POST",
                                             "/api/" + path,
                                             {{"Authorization", "Bearer " + token}, {"Tavs-API-Key", "key"}},
                                             body})
                                    .body)
            .value();
    };
    const std::string token = send("login-with-guest", R"({"guest_id":"guest_a"})")["token"]["token"].String();
    std::vector<std::string> signUps;
    // Both codes are fetched before the thread starts, which leaves it nothing but the two
    // sign-ups and their hashing.
    for (const char* name : {"a", "b"}) {
        send("quellmark/signup/verification/email", fmt::format(R"({{"email":"{}@example.com"}})", name));
        signUps.push_back(
            fmt::format(R"({{"email":"{}@example.com","verificationCode":"{}","username":"a","password":"p"}})", name,
                        mails.back().code));
    }

    // Counted are the answers that come wholly while the second password is hashed.
    std::atomic<int> signedUp = 0;
    // The thread counts up after each reply: 0 means that the first sign-up is not finished and
    // perhaps not begun, 1 that the second is under way, 2 that both are done.
    std::thread hashing([&] {
        for (const std::string& signUp : signUps) {
            EXPECT_EQ(send("quellmark/signup", signUp)["status"].Dump(), "true");
            ++signedUp;
        }
    });
    int answered = 0;
    while (signedUp < 2) {
        // The count is read before the request and again after it. An answer that began during the
        // first sign-up, or came after the second, is left out.
        const bool during = signedUp == 1;
        const bool accepted = send("players/information", "", token)["status"].Dump() == "true";
        answered += during && accepted && signedUp == 1 ? 1 : 0;
    }
    hashing.join();
    // A request kept waiting by the hash would return only when the count had reached 2, and the
    // total would stay near zero.
    EXPECT_GE(answered, 100);
}

TEST_F(Accounts, DeletingAGuestKeepsOnlyALinkedAccount) {
    // Signed up with the guest's id, the character belongs to the mail account too. Deleting the
    // guest leaves it there, and the same guest id then starts afresh with no characters.
    ASSERT_TRUE(SignUp(AskForCode(signUpCode), "guest_Alda").Accepted());
    EXPECT_TRUE(Send("DELETE", "delete-account/guest_Alda").Accepted());
    EXPECT_EQ(Each(SignIn("old")["data"]["character_slot"], "character_name"), R"(["Alda"])");
    EXPECT_EQ(Send("POST", "login-with-guest", R"({"guest_id":"guest_Alda"})")["data"]["character_slot"].Dump(), "[]");

    // Bram has no mail account, so deletion takes everything and his token is refused with 401.
    // Names are unique, so making him again needs the old name to be free.
    NewPlayer("Bram");
    EXPECT_TRUE(Send("DELETE", "delete-account/guest_Bram").Accepted());
    EXPECT_EQ(Send("POST", "players/information").status, 401);
    NewPlayer("Bram");
}

TEST_F(Accounts, ACodeCannotBeGuessedAtOrKept) {
    // Each try asks for a fresh code and spoils it with an extra digit. The misses add up across
    // codes, so after five even a correct one is refused.
    for (int miss = 0; miss < 5; ++miss)
        EXPECT_FALSE(SignUp(AskForCode(signUpCode) + "0").Accepted());
    EXPECT_FALSE(SignUp(AskForCode(signUpCode)).Accepted());

    backend.now += 15 * 60;
    // This code is asked for once the lock has opened, so only its age of fifteen minutes can
    // refuse it. The fresh code after it proves the point.
    const std::string stale = AskForCode(signUpCode);
    backend.now += 15 * 60;
    EXPECT_FALSE(SignUp(stale).Accepted());
    EXPECT_TRUE(SignUp(AskForCode(signUpCode)).Accepted());
}

TEST_F(Accounts, ATokenOutlivesSignInsAndLogoutsButNotAPasswordReset) {
    SignUp(AskForCode(signUpCode), "guest_Alda");
    SignIn("old");
    Send("POST", "logout/");
    // The same body is sent twice: the first use spends the code, and the second must fail.
    const std::string reset = fmt::format(
        R"({{"email":"alda@example.com","verification_code":"{}","password":"new","confirm_password":"new"}})",
        AskForCode("forgot-password"));
    EXPECT_TRUE(Send("POST", "quellmark/reset-password", reset).Accepted());
    EXPECT_FALSE(Send("POST", "quellmark/reset-password", reset).Accepted());
    EXPECT_FALSE(SignIn("old").Accepted());
    EXPECT_TRUE(SignIn("new").Accepted());

    // Straight after the reset the earlier token still opens the character; with the clock ten
    // minutes on it gets 401.
    EXPECT_TRUE(Send("GET", "player-character/$C").Accepted());
    backend.now += 10 * 60;
    EXPECT_EQ(Send("GET", "player-character/$C").status, 401);
}

TEST_F(Accounts, OnlyTheTokenCheckTellsThePin) {
    EXPECT_EQ(Account()["pin"].String(), "");
    EXPECT_EQ(Send("POST", "players/pin/create", R"({"new_pin":"12a4","confirm_pin":"12a4"})").status, 400);
    EXPECT_EQ(Send("POST", "players/pin/create", R"({"new_pin":"0123","confirm_pin":"0123"})").status, 200);
    EXPECT_EQ(Send("POST", "players/pin/create", R"({"new_pin":"1111","confirm_pin":"1111"})").status, 409);
    EXPECT_EQ(Send("PUT", "players/pin/update", R"({"old_pin":"9999","new_pin":"1111","confirm_pin":"1111"})").status,
              403);
    // The refused attempts have changed nothing, and the leading zero is kept because a PIN is
    // text.
    EXPECT_EQ(Account()["pin"].String(), "0123");
    EXPECT_TRUE(Send("POST", "login-with-guest", R"({"guest_id":"guest_Alda"})")["data"]["pin"].IsNull());
}

TEST_F(Accounts, NamesAreUniqueAndStoredAsTheyAre) {
    // Quotes, SQL and Thai letters must come back unchanged, as the second character beside Alda.
    const std::string odd = R"(O'Neil "); DROP TABLE--ไทย)";
    EXPECT_TRUE(CreateCharacter(odd, 2).Accepted());
    EXPECT_EQ(Account()["character_slot"].Elements().at(1)["character_name"].String(), odd);

    // Refused are another's name in other case or with a trailing space, an empty name, a line
    // break, 33 letters, and the slots 0 and 3.
    for (const auto& [name, slot] : std::vector<std::pair<std::string, int>>{
             {"aLDA", 1}, {"Alda ", 1}, {"", 1}, {"a\nb", 1}, {std::string(33, 'a'), 1}, {"Free", 0}, {"Free", 3}})
        EXPECT_FALSE(CreateCharacter(name, slot).Accepted()) << name << " in " << slot;
}

TEST_F(Accounts, MalformedRequestsAreRefusedWithAReason) {
    // The reason names the first field at fault, so an empty body complains of x. A number in
    // quotes is no number, and 1e39 is beyond a float's largest value of about 3.4e38.
    for (const auto& [body, reason] :
         std::vector<std::pair<std::string, std::string>>{{R"({"x":1,)", "JSON"},
                                                          {"[1]", "JSON"},
                                                          {"", "\"x\""},
                                                          {R"({"x":"1","y":2,"z":3})", "\"x\""},
                                                          {R"({"x":1,"y":null,"z":3})", "\"y\""},
                                                          {R"({"x":1,"y":2,"z":1e39})", "\"z\""}}) {
        const Reply reply = Send("PUT", "player-character/update-position/$C", body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_THAT(reply["message"].String(), testing::HasSubstr(reason));
    }
    EXPECT_EQ(Send("GET", "player-character/$C/more").status, 404);
    EXPECT_EQ(Send("POST", "internal/item/list", R"({"data":"guess"})").status, 403);
    EXPECT_EQ(Send("POST", "internal/item/list").status, 403);
}

// Replaying each request as the owner shows that the stranger was refused for being one.
TEST_F(Accounts, AnotherAccountsTokenGetsNowhere) {
    const std::string stranger = token;
    const std::string strangersCharacter = character;
    NewPlayer("Bram");
    const std::string owner = token;

    // The body names the owner's character and, once the item and the preset exist, their ids too,
    // so that one body can serve all the routes below.
    JsonValue body = AnyBody("$C", strangersCharacter);
    const std::string item = Send("POST", "unique-item/create", body.Dump())["data"]["_id"].String();
    Send("POST", "skill/preset/create", body.Dump());
    body.Set("item_id", item);
    body.Set("preset_skill_id", Load("skill/preset").Elements().at(0)["_id"]);

    // Nor does naming one's own character reach another's rows.
    token = stranger;
    // The stranger's token and character match here, which leaves the owner's item and preset as
    // the only grounds for the 404.
    const std::string crossed = engine::ReplaceAll(body.Dump(), "$C", strangersCharacter);
    EXPECT_EQ(Send("GET", "inventory/item/detail/" + strangersCharacter + "/" + item).status, 404);
    EXPECT_EQ(Send("PUT", "unique-item/update", crossed).status, 404);
    EXPECT_EQ(Send("PUT", "skill/preset/update", crossed).status, 404);
    EXPECT_EQ(Send("PUT", "inventory/item/update/" + strangersCharacter,
                   R"({"type":"remove","items":[{"quantity":1,"item_id":")" + item + "\"}]}")
                  .status,
              404);
    // The reply is not checked; the owner's replay below needs the item to be still there.
    Send("DELETE", "unique-item/" + strangersCharacter + "/" + item);

    std::vector<std::string> routes = {"GET inventory/item/detail/$C/" + item, "POST character/friend/list",
                                       "POST character/friend/pending/list",   "POST character/friend/search",
                                       "POST character/friend/request",        "POST character/friend/respond",
                                       "POST character/friend/remove"};
    std::ranges::copy(ServerCharacterRoutes(item), std::back_inserter(routes));
    // Added last, because the owner's turn at it removes the account that the other routes need.
    routes.emplace_back("DELETE delete-account/guest_Bram");
    for (const std::string& route : routes) {
        const std::vector<std::string> words = engine::Split(route, ' ');
        // The owner comes last on each route, since that request succeeds and may change what the
        // refused ones were aimed at.
        for (const auto& [holder, status] : {std::pair(std::string(), 401), {stranger, 404}, {owner, 200}}) {
            token = holder;
            EXPECT_EQ(Send(words[0], words[1], body.Dump()).status, status) << route;
        }
    }
}

TEST_F(Accounts, FriendshipNeedsBothSides) {
    const auto act = [&](const std::string& verb, const std::string& other) {
        return Write("POST", "character/friend/" + verb, R"("status":"accept","request_friend_id":")" + other + "\"");
    };
    std::string otherToken = token;
    std::string other = character;
    NewPlayer("Bram");

    EXPECT_EQ(act("request", character)["status"].String(), "error");
    act("request", other);
    // Bram made the request, so he cannot accept it himself.
    EXPECT_EQ(act("respond", other)["status"].String(), "error");
    EXPECT_EQ(Each(act("list", "")["data"], "name"), "[]");

    // Token and character change hands together, for a request needs both to be of the same
    // player.
    std::swap(token, otherToken);
    std::swap(character, other);
    EXPECT_EQ(Each(act("pending/list", "")["data"], "name"), R"(["Bram"])");
    // Asking someone whose own request is waiting settles the friendship without a separate
    // answer.
    act("request", other);
    EXPECT_EQ(Each(act("list", "")["data"], "name"), R"(["Bram"])");
    EXPECT_EQ(Each(act("pending/list", "")["data"], "name"), "[]");
    act("remove", other);
    EXPECT_EQ(Each(act("list", "")["data"], "name"), "[]");
}

TEST_F(Accounts, NoOneElseMakesOrBreaksAPairsFriendship) {
    struct Player {
        std::string token, character;
    };
    const auto me = [&] { return Player{token, character}; };
    // Takes on the given player's identity before each request and leaves it in place, so the
    // order of calls does not matter.
    const auto act = [&](const Player& as, const std::string& verb, const std::string& other,
                         const std::string& answer = "accept") {
        token = as.token;
        character = as.character;
        return Write("POST", "character/friend/" + verb,
                     R"("status":")" + answer + R"(","request_friend_id":")" + other + "\"");
    };
    const Player alda = me();
    NewPlayer("Bram");
    const Player bram = me();
    NewPlayer("Cato");
    const Player cato = me();
    // Joins four lists: Alda's friends, her pending requests, Bram's friends, his pending
    // requests. An unanswered request from Alda thus reads as three empty lists and then her name.
    const auto pair = [&] {
        return Each(act(alda, "list", "")["data"], "name") + Each(act(alda, "pending/list", "")["data"], "name") +
               Each(act(bram, "list", "")["data"], "name") + Each(act(bram, "pending/list", "")["data"], "name");
    };
    // Cato, with his own token and his own character, answers and removes in the names of the two.
    const auto cato_meddles = [&] {
        for (const std::string& answer : {"accept", "reject"})
            for (const Player& named : {alda, bram})
                EXPECT_EQ(act(cato, "respond", named.character, answer)["status"].String(), "error") << answer;
        for (const Player& named : {alda, bram})
            EXPECT_EQ(act(cato, "remove", named.character)["status"].String(), "error");
    };

    act(alda, "request", bram.character);
    cato_meddles();
    EXPECT_EQ(pair(), R"([][][]["Alda"])") << "the request stands, unanswered";
    act(bram, "respond", alda.character);
    cato_meddles();
    EXPECT_EQ(pair(), R"(["Bram"][]["Alda"][])") << "the friendship stands";
}

}  // namespace

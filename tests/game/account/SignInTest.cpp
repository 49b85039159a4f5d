/*
 * Plays sign-in from the player's side: taps and typed text drive a test client against a backend
 * that runs inside the test, for guests, email accounts, linking, sign-out and damaged login
 * records. Results are read from the client's manager, from the requests it sent, from the files
 * in its data folder and from the logs. A client killed and started again under the same name
 * finds the files it left, which is how the tests show what outlasts a restart. Replies take time,
 * so a wait or an expected text has to come before any check that depends on one.
 */
#include <gmock/gmock.h>

#include "engine/base/Files.h"
#include "game/account/client/LoginRecordFile.h"
#include "game/backend/APIController.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "tests/game/account/AccountTest.h"

namespace {

using namespace std::string_literals;

class SignInTest : public AccountTest {
protected:
    // Starts from the title screen. The closing wait gives the reply time to arrive, since callers
    // go on to AccountId, which needs an account.
    static void SignInAsGuest(TestClient& client) {
        client.Tap("#screenButton");
        client.Tap("Play as Guest");
        client.Wait(0.3f);
    }

    // Needs the email form to be open already. It does not wait for the outcome, so callers follow
    // it with the text they expect, be it a refusal or the start screen.
    static void SignInByEmail(TestClient& client, const std::string& password) {
        Fill(client, "#SignInEmail_Input", "ann@example.org");
        Fill(client, "#SignInPassword_Input", password);
        client.Tap("Sign In");
    }

    // The name is copied before Kill because it is needed afterwards to start the next client on
    // the same data. Callers go on with the returned client, not with the one they passed in.
    TestClient& Restart(TestClient& client) {
        const std::string device = client.name;
        Kill(client);
        return StartClient(device);
    }

    /// Signs the guest up, as the settings panel does.
    void Register(TestClient& client, const std::string& email, const std::string& password = "secret") {
        const Application::Scope scope(client.app);
        APIController::SendVerifyEmail(Manager(client), {email}, [](auto) {});
        // The code must have been mailed by now: the sign-up below reads mails.back(), which is
        // undefined on an empty list and would be an older mail's code if this one were late.
        Wait(0.2f);
        const Text guest = Manager(client).guestData.guest_id;
        APIController::SendSignUp(Manager(client), {email, guest, backend.mails.back().code, "", client.name, password},
                                  [](auto) {});
        Wait(0.2f);
    }

    // Dereferences the account, so it is only for a signed-in client. Tests that expect no account
    // check accountScriptable itself.
    static std::string AccountId(TestClient& client) { return Manager(client).accountScriptable->AccountId(); }
    static std::filesystem::path File(TestClient& client, const char* name) { return client.Run(DataFolder) / name; }
};

TEST_F(SignInTest, AGuestOutlastsRestartsAndOutagesButNotSigningOut) {
    TestClient& first = StartClient("Ann");
    first.Picture("accounts-title");
    SignInAsGuest(first);
    const std::string account = AccountId(first), guest = Manager(first).guestData.guest_id;
    EXPECT_THAT(guest, testing::MatchesRegex("guest_[0-9]{14}_[A-Za-z0-9]{5}"));
    const std::filesystem::path file = File(first, "GuestData.dat");
    using std::filesystem::perms;
    // The record stands for the guest's whole identity, so other users of the machine may not read
    // it, and the id must not appear in it as plain text.
    EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write);
    EXPECT_FALSE(Contains(ReadFile(file).value(), guest));
    Kill(first);

    TestClient& second = StartClient("Ann", [](TestClient& client) { Doom(client, "", HttpFate::Unreachable()); });
    second.Expect("did not answer");
    second.Tap("OK");
    // Lifts the outage. The failed start must have left the guest record alone, or the sign-in
    // below would create a second account.
    second.web.fate = {};
    SignInAsGuest(second);
    EXPECT_EQ(AccountId(second), account);

    // Nothing is tapped after this start: the account comes back from the record alone.
    TestClient& third = Restart(second);
    EXPECT_EQ(AccountId(third), account);
    third.Tap("Sign Out");
    third.Tap("#ConfirmButton");
    // A guest is asked twice. The first confirmation is for signing out, the second warns that an
    // account linked to nothing will be lost, and only after it is the file expected to be gone.
    third.Expect("has not been linked");
    third.Picture("accounts-dialog");
    third.Tap("#ConfirmButton");
    third.Wait(0.3f);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(third.log.Has(guest));
    SignInAsGuest(third);
    EXPECT_NE(AccountId(third), account);
}

TEST_F(SignInTest, ARefusedGuestGetsANewIdAndAProviderWritesNothing) {
    TestClient& client = StartClient("Ann");
    // The refusal arrives with status 200, so the client has to tell it from a success by the
    // body. The refused id must be dropped, or the next attempt would send it again.
    Doom(client, "guest", HttpFate::Answer(200, R"({"message":"Go away"})"));
    SignInAsGuest(client);
    client.Expect("Go away");
    EXPECT_TRUE(Manager(client).guestData.guest_id.IsNull());
    client.Tap("OK");

    client.Tap("Google");
    client.Tap("Facebook");
    client.Expect("Tap to start");
    // The provider buttons lead to the start screen without an account that can enter, so starting
    // fails there and no account record is written.
    client.Tap("#screenButton");
    client.Expect("cannot reach the realm");
    EXPECT_FALSE(std::filesystem::exists(File(client, "AccountData.dat")));
}

TEST_F(SignInTest, TenWrongPasswordsShutTheAccountWithTheUsualRefusal) {
    TestClient& client = StartClient("Ann");
    Register(client, "ann@example.org", "secret");
    client.Tap("#screenButton");
    client.Tap("Tavrin Account");
    for (int miss = 0; miss < 10; ++miss) {
        SignInByEmail(client, "guess");
        client.Expect("password is wrong");
        client.Tap("OK");
    }
    // This password is the right one, so only the ten misses before it can explain the refusal.
    // Each of those ten, the last included, still got the ordinary message.
    SignInByEmail(client, "secret");
    client.Expect("Too many tries");
    client.Picture("accounts-too-many-tries");
    EXPECT_FALSE(Manager(client).accountScriptable);
}

TEST_F(SignInTest, SignsUpResetsThePasswordAndSignsOut) {
    TestClient& client = StartClient("Ann");
    client.Tap("#screenButton");
    client.Picture("accounts-sign-in");
    client.Tap("Tavrin Account");
    client.Picture("accounts-email");
    client.Tap("Create an account");
    Fill(client, "#SignUpEmail_Input", "ann@example");
    client.Tap("GET CODE");
    Fill(client, "#SignUpEmail_Input", "ann@example.org");
    client.Tap("GET CODE");
    client.Expect("29 S");
    client.Tap("#SignUpGetCodeButton");
    // GET CODE was tapped three times: with an address that lacks a full domain, with a good one,
    // and again during the countdown. Only the second may reach the backend.
    EXPECT_EQ(BodiesSent(client, "verification").size(), 1U);

    Fill(client, "#SignUpVerify_Input", backend.mails.at(0).code);
    Fill(client, "#SignUpUsername_Input", "Ann");
    Fill(client, "#SignUpPassword_Input", "first secret");
    client.Tap("Sign Up");
    EXPECT_TRUE(BodiesSent(client, "signup").size() == 1) << "the terms are not accepted yet";
    client.Tap("#SignUpTerm_Toggle");
    client.Picture("accounts-sign-up");
    client.Tap("Sign Up");
    client.Expect("Your account has been created.");

    client.Tap("Forgot password?");
    Fill(client, "#ForgetEmail_Input", "ann@example.org");
    client.Tap("GET CODE");
    client.Expect("30 S");
    // The countdown starts at 30 seconds, so the time allowed has to be slightly longer for the
    // button to get its caption back.
    client.Expect("GET CODE", 30.2f);
    // Mail 0 was the sign-up code, so the reset code is mail 1.
    Fill(client, "#ForgetVerify_Input", backend.mails.at(1).code);
    Fill(client, "#ForgetPassword_Input", "second secret");
    Fill(client, "#ForgetConfirmPassword_Input", "second secre");
    client.Tap("Reset Password");
    // The confirmation is one letter short, and the mismatch must be caught before anything is
    // sent.
    EXPECT_TRUE(BodiesSent(client, "reset-password").empty());
    Fill(client, "#ForgetConfirmPassword_Input", "second secret");
    client.Tap("#ForgetPass_Show");
    EXPECT_TRUE(client.Sees("second secret"));
    client.Picture("accounts-reset");
    client.Tap("Reset Password");
    client.Expect("Forgot password?");

    SignInByEmail(client, "first secret");
    client.Expect("the password is wrong");
    client.Tap("OK");
    SignInByEmail(client, "second secret");
    client.Expect("Tap to start");

    TestClient& again = Restart(client);
    EXPECT_EQ(Manager(again).accountScriptable->username, "Ann");
    // The account is restored although no password is held in the login data after the restart.
    EXPECT_TRUE(Manager(again).loginData.password.empty());
    again.Tap("Sign Out");
    again.Tap("#ConfirmButton");
    again.Expect("Tap to SignIn");
    EXPECT_FALSE(Manager(Restart(again)).accountScriptable);
}

TEST_F(SignInTest, ALinkedGuestKeepsTheAccountInTheMenuAndInTheWorld) {
    TestClient& ann = StartClient("Ann");
    SignInAsGuest(ann);
    const std::string account = AccountId(ann);
    Register(ann, "ann@example.org");
    // Delays this reply by a second, so that linking has to cope with a slow answer. The
    // two-second wait below outlasts it.
    Doom(ann, "delete-account", {.replySeconds = 1});
    ann.Run([] { ClientAccount()->OnConnectGuestAccountMainMenu("ann@example.org", "secret"); });
    Wait(2);
    EXPECT_EQ(AccountId(ann), account);
    EXPECT_EQ(AccountId(Restart(ann)), account);

    TestClient& bob = Join("Bob");
    Register(bob, "bob@example.org");
    bob.Run([] { ClientAccount()->OnConnectGuestAccountInGame("bob@example.org", "secret"); });
    Wait(1);
    EXPECT_EQ(bob.SceneName(), "MMO_Tavrel");
    // Ann has stayed in the menu and never joined the server, so the first entry in its list is
    // Bob's. Linking in the world must update that entry without moving him to another scene.
    EXPECT_EQ(AccountData::GetList().at(0)->username, "Bob");
    EXPECT_FALSE(std::filesystem::exists(File(bob, "GuestData.dat")));
    Send(bob, LeaveGameMessage{"LobbyScene"});
    bob.Expect("Your Heroes");
}

TEST_F(SignInTest, NoLogHoldsAPasswordACodeATokenAPinOrAKey) {
    const std::string password = "Correct-Horse-7731", pin = "7395";
    TestClient& client = StartClient("Ann");
    SignInAsGuest(client);
    const std::string guestId = Manager(client).guestData.guest_id;
    Register(client, "ann@example.org", password);
    const std::string code = backend.mails.at(0).code;

    // The client still takes itself for a guest, and warns once more.
    client.Tap("Sign Out");
    client.Tap("#ConfirmButton");
    client.Expect("has not been linked");
    client.Tap("#ConfirmButton");
    client.Expect("Tap to SignIn");
    TapWhenReady(client, "#screenButton");
    TapWhenReady(client, "Tavrin Account");
    SignInByEmail(client, password);
    client.Run([&] {
        EnterLobby(client);
        TapWhenReady(client, "New Character");
        TypePin(client, "Create Pin", pin);
        TypePin(client, "Confirm Pin", pin);
        client.Expect("Your PIN is forged");
        ChooseCharacter(client, "Ann");
        TapWhenReady(client, "#startButton");
        TypePin(client, "Enter Game", pin);
        ASSERT_TRUE(client.WaitUntil([] { return LocalPlayer() != nullptr; }));
    });
    const std::string token = Manager(client).accountScriptable->token;
    // These three checks give the search below its meaning: an empty token, a PIN that was never
    // set or a log that keeps nothing would let it pass without proving anything.
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(AccountData::GetList().at(0)->pin, pin);
    ASSERT_TRUE(server.log.Has("Ann")) << "the lines are kept";

    // The backend runs inside the test, so its lines are among those of the program that asked it.
    // The PIN and the mailed code are a few digits, which a longer number, an id or a digest may hold by chance.
    for (TestProgram* side : std::initializer_list<TestProgram*>{&server, &client}) {
        for (const std::string& secret : {password, guestId, token, std::string(TestBackend::Key)})
            EXPECT_FALSE(side->log.Has(secret)) << secret;
        for (const std::string& secret : {pin, code})
            EXPECT_FALSE(side->log.HasNumber(secret)) << secret;
    }
}

TEST_F(SignInTest, TheRecordFileHasItsStreamFormatAndDamageIsTold) {
    TestClient& client = StartClient("Ann");
    const Application::Scope scope(client.app);
    const LoginRecordFile record{"Record.dat"};
    const std::string text(200, 'x');
    ASSERT_TRUE(record.Write(text));
    EXPECT_EQ(record.Read(), text);

    // 200 bytes are padded to 208, which are 280 in Base64.
    const std::string bytes = ReadFile(DataFolder() / record.name).value();
    // The s suffix covers the joined literals and keeps their zero bytes. Without it the string
    // would end at the first one, which is its very first byte.
    const std::string head =
        "\0\1\0\0\0\xFF\xFF\xFF\xFF\1\0\0\0\0\0\0\0\x0C\2\0\0\0\6Tavrin"
        "\5\1\0\0\0\x0EJSONEncryption\1\0\0\0\4data\1\2\0\0\0\6\3\0\0\0\x98\2"s;
    EXPECT_TRUE(bytes.starts_with(head));
    // Taking the rest of the file proves that exactly one byte follows the Base64 text: 208 bytes
    // make 70 groups of three, the last one incomplete, and so 70 × 4 = 280 characters.
    EXPECT_EQ(bytes.substr(head.size() + 280), "\x0B");

    // Tries every seventh length from the empty file upwards. The condition leaves out the length
    // that lacks just the last byte, because that one is still readable, as checked below.
    for (std::size_t length = 0; length + 1 < bytes.size(); length += 7) {
        WriteFileAtomically(DataFolder() / record.name, bytes.substr(0, length));
        EXPECT_ANY_THROW(record.Read()) << length;
    }
    WriteFileAtomically(DataFolder() / record.name, bytes.substr(0, bytes.size() - 1));
    EXPECT_EQ(record.Read(), text) << "the end marker adds nothing";
    record.Delete();
    // A missing record is an ordinary empty result, whereas a damaged one throws.
    EXPECT_EQ(record.Read(), std::nullopt);
}

TEST_F(SignInTest, ADamagedRecordIsKeptAsideAndANewGuestIsToldOfIt) {
    TestClient& first = StartClient("Ann");
    SignInAsGuest(first);
    const std::string account = AccountId(first);
    const std::filesystem::path file = File(first, "GuestData.dat");
    const std::string bytes = ReadFile(file).value();
    Kill(first);

    WriteFileAtomically(file, bytes.substr(0, bytes.size() - 1));
    TestClient& second = StartClient("Ann");
    EXPECT_EQ(AccountId(second), account);
    Kill(second);

    std::string flipped = bytes;
    // Flips a single bit and keeps the length, so the damage can only be found from the content.
    flipped[flipped.size() - 20] ^= 4;
    WriteFileAtomically(file, flipped);
    TestClient& third = StartClient("Ann");
    EXPECT_TRUE(third.log.Has("kept as GuestData.damaged.dat"));
    EXPECT_EQ(ReadFile(File(third, "GuestData.damaged.dat")), flipped);
    EXPECT_FALSE(Manager(third).accountScriptable);
    third.Tap("#screenButton");
    third.Tap("Play as Guest");
    third.Expect("could not be read");
    third.Picture("accounts-unread-record");
    third.Tap("#CancelButton");
    third.Tap("Play as Guest");
    third.Expect("could not be read");
    // Cancelling sent no request and the warning came back at the next tap. A new guest is created
    // only once the player confirms.
    EXPECT_TRUE(BodiesSent(third, "guest").empty());
    third.Tap("#ConfirmButton");
    third.Wait(0.3f);
    EXPECT_NE(AccountId(third), account);
}

TEST_F(SignInTest, TheChosenServerIsTheOneConnectedTo) {
    // Set before the client starts. The first entry is the one used by default, and its port 1 has
    // nobody listening, so the first attempt must fail until the other server is picked.
    settings.server_list = {{{"Elsewhere", "127.0.0.1", 1}, {"Local", "127.0.0.1", 9998}}};
    TestClient& client = StartClient("Ann");
    SignInAsGuest(client);
    client.Tap("#screenButton");
    client.Expect("Server closed");
    client.Tap("#ConfirmButton");
    client.Tap("Elsewhere");
    client.Picture("accounts-servers");
    client.Tap("#Local Server");
    client.Tap("#screenButton");
    client.Expect("Your Heroes");

    TapWhenReady(client, "Sign Out");
    client.Tap("#ConfirmButton");
    client.Expect("Tap to start");
    EXPECT_FALSE(client.Sees("Lost connection"));
    // The server notices the departure a little later than the client, hence the wait rather than
    // a direct check.
    EXPECT_TRUE(WaitUntil([] { return AccountData::GetList().empty(); }));
}

}  // namespace

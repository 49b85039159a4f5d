#include "game/account/client/ClientAccountManager.h"

#include "engine/base/Crypto.h"
#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/account/client/ReplyText.h"
#include "game/account/client/lobby/UILobby.h"
#include "game/account/client/menu/UIMenu.h"
#include "game/account/client/menu/UISignIn.h"
#include "game/backend/APIController.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/Lobby_Scene_Manager.h"
#include "game/core/client/MainMenu_Scene_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/sound/UISound.h"

namespace {

/// Gives the account that the server reads again after a creation the time to arrive first.
constexpr float CreateReplyDelay = 5;

std::string GenerateRandomString(std::size_t length) {
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
    std::string text;
    while (text.size() < length)
        if (const std::size_t index = SecureRandomBytes(1).front() & 0x3F; index < Alphabet.size())
            text += Alphabet[index];
    return text;
}

std::string GenerateGuestID() {
    const DateTime now = DateTime::Utc(App().WallTime());
    return fmt::format("guest_{:04}{:02}{:02}{:02}{:02}{:02}_{}", now.year, now.month, now.day, now.hour, now.minute,
                       now.second, GenerateRandomString(5));
}

std::string GetRandomMatchID() {
    std::string id(10, ' ');
    for (char& letter : id)
        letter = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[Random().Range(0, 36)];
    return id;
}

bool IsLogin(const std::optional<JSONAccount>& reply) {
    return reply && reply->message == "login" && reply->data;
}

void ShowRefusal(const std::optional<JSONAccount>& reply) {
    SystemWarning()->OnSingleInteractWarning("ERROR", MessageOf(reply), {}, "OK");
}

/// Empty outside the main menu.
Ref<UISignIn> SignInScreen() {
    const auto menu = MainMenu_Scene_Manager::Instance();
    return menu ? menu->UISignIn : nullptr;
}

template <class Message>
void Send(const Message& message) {
    if (IsClientConnected())
        Service<NetworkClient>().Send(message);
}

}  // namespace

Ref<ClientAccountManager> ClientAccount() {
    const Ref<TavrinsSystem> system = TavrinsSystem::Instance();
    return system && system->Account ? system->Account->ClientAccountManager : nullptr;
}

Task<void> ClientAccountManager::Initialize() {
    loginData = {};
    guestData = {};
    CheckSignInAccount();
    if (Account()->LoadLocalData())
        guestData.guest_id.empty() ? SignInTavrin() : SignInGuest();
    co_await NextFrame();
}

void ClientAccountManager::CheckSignInAccount() {
    if (const auto menu = MainMenu_Scene_Manager::Instance(); menu && menu->UIMenu)
        menu->UIMenu->ShowSignedIn(accountScriptable != nullptr);
}

// Signing in

void ClientAccountManager::SignInGuest() {
    if (guestData.guest_id.empty() && !unreadRecord.empty())
        return WarnOfUnreadRecord();
    SystemLoading()->OnOpenLoading();
    if (guestData.guest_id.empty())
        guestData.guest_id = GenerateGuestID();
    SendLoginByGuest();
}

// The account of that record may be a guest's, whose only key it was: a new guest must not pass it by unawares.
void ClientAccountManager::WarnOfUnreadRecord() {
    SystemWarning()->OnDoubleInteractWarning(
        "Guest Account",
        fmt::format("The sign-in saved on this device could not be read, and has been kept as {}.\n"
                    "Playing as a guest now makes a new account.\nDo you want to continue?",
                    unreadRecord),
        [this] {
            unreadRecord.clear();
            SystemWarning()->CancelWarning();
            SignInGuest();
        });
}

void ClientAccountManager::SendLoginByGuest() {
    APIController::SendGuestLogin(*this, guestData, [this](std::optional<JSONAccount> reply) {
        SystemLoading()->OnCloseLoading();
        if (!IsLogin(reply)) {
            // An outage is no refusal: the id is the only way into the account.
            if (reply)
                guestData = {};
            return ShowRefusal(reply);
        }
        LogInfo("[Backend] Player : {} is login with guest", reply->data->username);
        OnSignInAccount(*reply->data, reply->token);
        LinkingAccount(AccountLink::Guest);
        SignInSuccess();
    });
}

void ClientAccountManager::SignInTavrin() {
    if (const Ref<UISignIn> screen = SignInScreen()) {
        const std::string& email = screen->SignInEmail_Input->GetText();
        const std::string& password = screen->SignInPassword_Input->GetText();
        if (!IsBlank(email) && !IsBlank(password))
            loginData = {email, password};
    }
    SendLoginByEmail();
}

void ClientAccountManager::SendLoginByEmail() {
    APIController::SendEmailLogin(*this, loginData, [this, login = loginData](std::optional<JSONAccount> reply) {
        if (IsLogin(reply)) {
            accountScriptable = nullptr;
            AdoptEmailAccount(*reply->data, reply->token, login);
            SignInSuccess();
        } else {
            ShowRefusal(reply);
        }
        loginData = {};
    });
}

void ClientAccountManager::AdoptEmailAccount(const JSONAccountData& account, const JSONToken& token,
                                             const JSONEmailLogin& login) {
    LogInfo("[Backend] Player : {} is login", account.username);
    OnSignInAccount(account, token);
    guestData = {};
    // Another attempt's reply may have emptied it since this one was sent.
    loginData = login;
    LinkingAccount(AccountLink::Tavrin);
}

void ClientAccountManager::OnSignInAccount(const JSONAccountData& account, const JSONToken& token) {
    if (!accountScriptable)
        accountScriptable = std::make_shared<AccountScriptable>();
    accountScriptable->account = account.account;
    accountScriptable->username = account.username;
    accountScriptable->token = token.token;
}

void ClientAccountManager::MarkProvider(AccountLink provider) {
    if (!accountScriptable)
        accountScriptable = std::make_shared<AccountScriptable>();
    const bool isApple = provider == AccountLink::Apple;
    JSONProviderAccount& linked =
        accountScriptable->account ? *accountScriptable->account : accountScriptable->account.emplace();
    Text& id = isApple ? linked.apple_id : linked.facebook_id;
    if (id.empty()) {
        if (accountScriptable->username.empty())
            accountScriptable->username = GetRandomMatchID();
        id = (isApple ? "ap_" : "fb_") + GetRandomMatchID();
    }
    LinkingAccount(provider);
    SignInSuccess();
}

void ClientAccountManager::LinkingAccount(AccountLink link) {
    // A provider's mark has no credentials, and a record without any would hide a good one.
    if (link == AccountLink::Guest || link == AccountLink::Tavrin)
        Account()->SaveLocalData(link == AccountLink::Guest);
    if (const Ref<UISignIn> screen = SignInScreen())
        screen->SetLinked(link);
}

void ClientAccountManager::SignInSuccess() {
    if (const Ref<UISignIn> screen = SignInScreen())
        screen->OnCloseSignIn();
    CheckSignInAccount();
}

// Signing out, and linking a guest

void ClientAccountManager::OnCheckGuest() {
    const auto signOut = [this] {
        OnSignOutAccount();
        SystemWarning()->CancelWarning();
    };
    if (guestData.guest_id.IsNull())
        return signOut();
    SystemWarning()->OnDoubleInteractWarning(
        "Guest Account",
        "Your ID is a Guest and has not been linked.\nLogging out will "
        "permanently prevent you from logging back in.\nDo you want to confirm logout?",
        signOut);
}

void ClientAccountManager::OnSignOutAccount() {
    ClientClearAccountDB().Forget();
}

// The device is signed out at once, whatever the backend then says.
Task<void> ClientAccountManager::ClientClearAccountDB() {
    const std::shared_ptr<AccountScriptable> account = std::exchange(accountScriptable, nullptr);
    // Without a token no sign-in took place, so a stored record is not this account's to delete.
    const bool isKnownToBackend = account && !account->token.empty();
    if (const Ref<UISignIn> screen = SignInScreen())
        screen->ResetAccountButton();
    CheckSignInAccount();
    PlayUISound(UIEnums::UniversalUI::UI_Confirm);
    if (!isKnownToBackend)
        co_return;

    const JSONGuestlogin guest = std::exchange(guestData, {});
    loginData = {};
    Account()->ResetLocalData();
    Send(DeleteAccountMessage{account->AccountId()});

    SystemLoading()->OnOpenLoading();
    if (!guest.guest_id.empty()) {
        co_await APIController::SendDeleteGuest(*this, account->token, guest, [&](std::optional<JSONResponse> reply) {
            // Not by its guest id, which is a credential.
            if (reply && reply->status)
                LogInfo("[Backend] Guest : {} is deleted", account->username);
        });
    } else if (co_await APIController::SendLogout(account->token, account->AccountId())) {
        LogInfo("[Backend] Account : {}[{}] is logout", account->username, account->AccountId());
    }
    SystemLoading()->OnCloseLoading();
}

void ClientAccountManager::OnConnectGuestAccountMainMenu(const std::string& email, const std::string& password) {
    SwitchToEmail({email, password});
}

Routine ClientAccountManager::SwitchToEmail(JSONEmailLogin login) {
    co_await ClientClearAccountDB();
    loginData = std::move(login);
    SendLoginByEmail();
}

void ClientAccountManager::OnConnectGuestAccountInGame(const std::string& email, const std::string& password) {
    Account()->ResetLocalData();
    loginData = {email, password};
    SendLoginForConnectAccount();
}

void ClientAccountManager::SendLoginForConnectAccount() {
    APIController::SendEmailLogin(*this, loginData, [this, login = loginData](std::optional<JSONAccount> reply) {
        if (IsLogin(reply)) {
            AdoptEmailAccount(*reply->data, reply->token, login);
            isConnectedGuest = IsClientConnected();
            Send(SendTokenMessage{accountScriptable->token, OriginData::Reloading});
        } else {
            ShowRefusal(reply);
        }
        loginData = {};
    });
}

// Characters

Task<void> ClientAccountManager::SetCharacterSlot() {
    return Lobby_Scene_Manager::Instance()->UILobby->OnSetMultiPlayerSlot(accountScriptable);
}

std::shared_ptr<CharacterLobbyScriptable> ClientAccountManager::GetLocalCharacterLobbyData() const {
    return accountScriptable ? accountScriptable->playerSlot.at(current_player_slot) : nullptr;
}

void ClientAccountManager::ClientCreateCharacterDB(const Connection& connection) {
    characterScriptable = std::make_shared<CharacterScriptable>();
    characterScriptable->connection = connection;
    characterScriptable->character_slot = current_player_slot;
    characterScriptable->account_id = accountScriptable->AccountId();
    Send(UpdateCharacterMessage{DatabaseProcess::Load, characterScriptable});
}

void ClientAccountManager::ClientRemoveCharacterDB() {
    Send(UpdateCharacterMessage{DatabaseProcess::Remove, std::exchange(characterScriptable, nullptr)});
    isConnectedGuest = false;
    pendingCallbacks = nullptr;
}

void ClientAccountManager::RequestCreateCharacterFromServer(std::shared_ptr<CharacterScriptable> character,
                                                            ReplyCallback callback) {
    pendingCallbacks = std::move(callback);
    Send(CreateCharacterMessage{std::move(character)});
}

void ClientAccountManager::RequestDeleteCharacterFromServer(const Text& account_id, int index, const Text& token,
                                                            ReplyCallback callback) {
    pendingCallbacks = std::move(callback);
    Send(DeleteCharacterMessage{account_id, index, token});
}

void ClientAccountManager::ClientUpdateCharacterDB(const UpdateCharacterMessage& message) {
    if (message.Process == DatabaseProcess::Check) {
        SystemLoading()->OnCloseLoading();
        SystemWarning()->OnSingleInteractWarning("WARNING",
                                                 "Player is already in server. Please try start game later.");
        return;
    }
    characterScriptable = message.characterscriptable;
    if (!characterScriptable) {
        SystemLoading()->OnCloseLoading();
        SystemWarning()->OnOpenNotice("Your character could not be loaded. Please try again.");
    }
}

Routine ClientAccountManager::ClientUpdateAccountDB(UpdateAccountDBMessage message) {
    if (!message.account)
        co_return;
    accountScriptable = message.account;
    accountScriptable->playerSlot.resize(AccountScriptable::SlotCount);
    if (!std::exchange(isConnectedGuest, false))
        co_await TavrinsSystem::Instance()->Scene->LoadAsyncSceneSingle(SceneNames::Lobby);
}

void ClientAccountManager::OnClientReceiveResponseCreateCharacter(const CreateCharacterMessage& message) {
    RunThisCallback(message.response, CreateReplyDelay);
}

void ClientAccountManager::OnClientReceiveResponseDeleteCharacter(const DeleteCharacterMessage& message) {
    AnswerPending(message.response);
}

Routine ClientAccountManager::RunThisCallback(std::string response, float seconds) {
    co_await Delay(seconds);
    AnswerPending(response);
}

void ClientAccountManager::AnswerPending(const std::string& response) {
    if (const ReplyCallback callback = std::exchange(pendingCallbacks, nullptr))
        callback(MessageOr(response));
}

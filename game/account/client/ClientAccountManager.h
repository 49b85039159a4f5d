#pragma once

#include "game/account/AccountScriptable.h"
#include "game/account/CharacterScriptable.h"
#include "game/core/SystemElement.h"
#include "game/net/Messages.h"

enum class AccountLink { Guest, Tavrin, Google, Facebook, Apple };

/// The client's sign-in state. It signs in and out at the backend, keeps the login record in step, and
/// carries the lobby's requests to the game server and the answers back.
class ClientAccountManager : public AccountElements {
public:
    using ReplyCallback = std::function<void(const std::string&)>;

    /// The selected lobby slot.
    int current_player_slot = 0;
    /// Null while signed out.
    std::shared_ptr<AccountScriptable> accountScriptable;
    /// The character being entered or played.
    std::shared_ptr<CharacterScriptable> characterScriptable;
    JSONEmailLogin loginData;
    /// Its id is null unless the player is a guest.
    JSONGuestlogin guestData;
    /// The name of a stored login record that could not be read, until a new guest has been told of it.
    std::string unreadRecord;

    /// Signs in again by the login record, if there is one.
    Task<void> Initialize();
    /// Makes a freshly built main menu show whether an account is signed in.
    void CheckSignInAccount();

    // Signing in and out

    void SignInGuest();
    /// By the sign-in screen's fields if both are filled, or else by `loginData`.
    void SignInTavrin();
    /// No provider can be asked: Google does nothing, and the other two only mark the account locally.
    void SignInGoogle() {}
    void SignInFacebook() { MarkProvider(AccountLink::Facebook); }
    void SignInApple() { MarkProvider(AccountLink::Apple); }

    /// Signs out, after a second warning for a guest, whose account is deleted by it.
    void OnCheckGuest();
    void OnSignOutAccount();

    /// These two follow a guest's successful sign-up, and switch to the new credentials.
    void OnConnectGuestAccountMainMenu(const std::string& email, const std::string& password);
    void OnConnectGuestAccountInGame(const std::string& email, const std::string& password);

    // Characters

    Task<void> SetCharacterSlot();
    /// The selected slot's character, or null.
    std::shared_ptr<CharacterLobbyScriptable> GetLocalCharacterLobbyData() const;
    /// Asks to enter the world with the selected slot.
    void ClientCreateCharacterDB(const Connection& connection);
    void ClientRemoveCharacterDB();
    /// These two share one callback: a later request replaces an earlier one's.
    void RequestCreateCharacterFromServer(std::shared_ptr<CharacterScriptable> character, ReplyCallback callback);
    void RequestDeleteCharacterFromServer(const Text& account_id, int index, const Text& token, ReplyCallback callback);

    // Messages from the server

    void ClientUpdateCharacterDB(const UpdateCharacterMessage& message);
    Routine ClientUpdateAccountDB(UpdateAccountDBMessage message);
    void OnClientReceiveResponseCreateCharacter(const CreateCharacterMessage& message);
    void OnClientReceiveResponseDeleteCharacter(const DeleteCharacterMessage& message);

private:
    void WarnOfUnreadRecord();
    void SendLoginByGuest();
    void SendLoginByEmail();
    void SendLoginForConnectAccount();
    // The account of a reply that signed in.
    void AdoptEmailAccount(const JSONAccountData& account, const JSONToken& token, const JSONEmailLogin& login);
    void OnSignInAccount(const JSONAccountData& account, const JSONToken& token);
    void MarkProvider(AccountLink provider);
    void LinkingAccount(AccountLink link);
    void SignInSuccess();
    Task<void> ClientClearAccountDB();
    Routine SwitchToEmail(JSONEmailLogin login);
    Routine RunThisCallback(std::string response, float seconds);
    void AnswerPending(const std::string& response);

    /// From a link made in the world until the next account message, which must not bring the lobby back.
    bool isConnectedGuest = false;
    ReplyCallback pendingCallbacks;
};

/// The running client's account manager; empty on a server.
Ref<ClientAccountManager> ClientAccount();

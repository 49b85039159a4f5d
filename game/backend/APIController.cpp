/*
 * Builds the HTTP requests that carry accounts, characters, quests, friends, items, skills and
 * proficiencies to two back-end services, and turns the replies into records. A request starts
 * from Game, Account or MasterList, gathers token, body and log texts through a BackendCall chain,
 * and is then sent and awaited. Results reach the caller through a callback or as the value of a
 * Task. The base URLs and the key sit in one shared BackendAccess, so ChooseBaseUrls has to run
 * before the first request is built. Larger saves of inventory, skills and proficiencies string
 * several single requests together, awaiting one before starting the next.
 */
#include "game/backend/APIController.h"

#include "engine/base/Settings.h"
#include "game/account/CharacterScriptable.h"
#include "game/backend/BackendCall.h"

namespace {

// State behind MMO_URL, VORSTAG_URL and API_Key, which hand out references into it. Both URLs
// start empty, while the key is read from the settings once, when the object is constructed; a
// later change to the settings does not reach it by itself.
struct BackendAccess {
    std::string gameUrl;
    std::string accountUrl;
    /// A client never holds the key, whatever its settings say.
    std::string key = App().IsServer() ? App().GetSettings().backend.key : std::string();
};

/// A call to the game-data service; each of `ids` follows the path as one segment. A game server's
/// call carries the key, beside the token of the player that it acts for.
template <class... Ids>
BackendCall Game(std::string method, std::string_view path, const Ids&... ids) {
    // The base URL is read and joined here, so a call that is already built keeps its host if
    // ChooseBaseUrls runs again. The path is appended as it stands and must bring its own leading
    // slash: after a version such as /v4 nothing else separates the two.
    BackendCall call(std::move(method), APIController::MMO_URL() + std::string(path), {std::string(ids)...});
    call.ServerKey(APIController::API_Key());
    return call;
}

/// The account service knows no game server, and so is not shown the key.
BackendCall Account(std::string method, std::string_view path) {
    // No ids are passed on, so a route of this service has to be complete in `path`. The callers
    // below add no player token either; what the service needs to know travels in the body.
    return {std::move(method), APIController::VORSTAG_URL() + std::string(path)};
}

// Starts a master data request, which belongs to no player and so gets no token. The key goes out
// twice, in the JSON body and through ServerKey, because the call is built on Game. The callers
// add their log texts and send it.
BackendCall MasterList(std::string_view path) {
    return Game("POST", path).Body(JSONAPIKey{APIController::API_Key()});
}

// Shared by UpdateObjectiveProgress and its disconnect variant, so that both write and log alike.
// This is no coroutine: it takes references and returns the task of the send, so its callers hold
// `token` and `progress` in their own frames while they await it. The text for LogBeforeFailure is
// formatted on every call, whatever the outcome.
Task<bool> WriteObjective(const std::string& token, const JSONUpdateObjectiveProgress& progress) {
    return Game("PUT", "/api/quest/progress/update")
        .Token(token)
        .Body(progress)
        .LogSuccess(progress.character_id, "update objective progress")
        .LogFailure("UpdateObjectiveProgress", " at update objective progress.")
        .LogBeforeFailure(fmt::format("Error : MasterID{} ObjectiveID {} Progress number {}", progress.quest_master_id,
                                      progress.objective_id, progress.objective_progress))
        .SendForSuccess();
}

/// Gives a created row's id to the first cached row of its kind that has none. False if nothing was created.
bool TakeNewRowId(CharacterScriptable& character, const std::optional<JSONLoadItemDetail>& reply) {
    // A reply may be absent, report a false status or lack its data part. Each case counts as
    // nothing created, and the check has to come first because model_id and guid are read through
    // `data` below.
    if (!reply || !reply->status || !reply->data)
        return false;

    // Bound by reference so that the id lands in the cached character and not in a copy. The
    // character's inventory must be loaded by the time this runs.
    List<JSONItem>& rows = character.inventory->item_list;
    // Matching by model and empty id lets several new rows of one model be filled in list order.
    // With rows A:"x", A:"", A:"" and a reply for model A with guid "g1", the second row becomes
    // "g1"; the next reply for A then fills the third. Rows that already have an id are left
    // alone.
    const auto row = std::ranges::find_if(
        rows, [&](const JSONItem& item) { return item.model_id == reply->data->model_id && item.item_id.empty(); });
    // The end iterator must not be dereferenced, so a reply without a matching cached row stores
    // nothing here.
    if (row != rows.end())
        row->item_id = reply->data->guid;
    // Still true when no cached row matched: the result tells whether the service created the row,
    // not whether the cache took its id.
    return true;
}

}  // namespace

// Returns the stored string itself, which lets ChooseBaseUrls assign through the call and lets
// Game see the new value on its next request.
std::string& APIController::MMO_URL() {
    return Service<BackendAccess>().gameUrl;
}

// Counterpart of MMO_URL for Account. It holds the bare host, without the version suffix that the
// game URL may have.
std::string& APIController::VORSTAG_URL() {
    return Service<BackendAccess>().accountUrl;
}

// Read afresh by Game for each request it builds, and by MasterList for the body.
std::string& APIController::API_Key() {
    return Service<BackendAccess>().key;
}

// Picks hosts and version together from `buildKind`. Values 1 and 2 select the production hosts;
// any other value, an unknown one included, falls back to the development hosts. Calling it again
// redirects the requests that are built afterwards.
void APIController::ChooseBaseUrls(int buildKind) {
    const Settings::Backend& backend = App().GetSettings().backend;
    const Settings::Hosts& hosts = buildKind == 1 || buildKind == 2 ? backend.production : backend.development;
    // Value 1 gives /v3, 0 and 2 give /v4, and anything else gives no version. So with 2 a path
    // follows the production game host and /v4, while with 7 it follows the development game host
    // directly.
    const char* version = buildKind == 1 ? "/v3" : buildKind == 0 || buildKind == 2 ? "/v4" : "";
    MMO_URL() = hosts.game_host + version;
    // The version is left out on purpose of the route layout: the account paths are joined
    // straight to the host.
    VORSTAG_URL() = hosts.account_host;
}

// Accounts and signing in

Routine APIController::SendEmailLogin(const Component&, JSONEmailLogin login, Callback<JSONAccount> callback) {
    // `login` is a by-value parameter, so the coroutine frame owns it while this waits; a
    // reference could dangle once the caller has moved on. The same holds for the strings and
    // records of the other coroutines here. The Component is taken by reference, but the body does
    // not read it.
    const BackendReply reply =
        co_await Game("POST", "/api/login/").Body(login).LogFailure("SendEmailLogin", " at sending login.").Send();
    // Runs whether or not the call succeeded, so the callback is also the caller's sign that the
    // attempt is over.
    callback(reply.Record<JSONAccount>());
}

Routine APIController::SendGuestLogin(const Component&, JSONGuestlogin login, Callback<JSONAccount> callback) {
    // Kept in a variable, unlike the other requests, because the URL is logged before anything is
    // sent. The log line therefore appears even when the request then fails.
    BackendCall call = Game("POST", "/api/login-with-guest").Body(login);
    LogInfo("[Backend] Sending to url:{}", call.Url());
    const BackendReply reply = co_await call.LogFailure("SendGuestLogin", " at sending guest login.").Send();
    callback(reply.Record<JSONAccount>());
}

Routine APIController::SendProviderLogin(const Component&, JSONProviderLogin login, Callback<JSONAccount> callback) {
    const BackendReply reply = co_await Game("POST", "/api/login-with-provider")
                                   .Body(login)
                                   .LogFailure("SendProviderLogin", " at sending login provider.")
                                   .Send();
    callback(reply.Record<JSONAccount>());
}

Routine APIController::SendSignUp(const Component&, JSONSignUp signUp, Callback<JSONResponse> callback) {
    // The text for the success log is formatted before the request goes out, from the request's
    // own email and not from the reply.
    const BackendReply reply = co_await Account("POST", "/api/quellmark/signup")
                                   .Body(signUp)
                                   .LogSuccess(fmt::format("Email : {} signed up", signUp.email))
                                   .LogFailure("SendSignUp", " at sending signUp.")
                                   .Send();
    callback(reply.AnyRecord<JSONResponse>());
}

Routine APIController::SendVerifyEmail(const Component&, JSONEmailVerify address, Callback<JSONResponse> callback) {
    const BackendReply reply = co_await Account("POST", "/api/quellmark/signup/verification/email")
                                   .Body(address)
                                   .LogFailure("SendVerifyEmail", " at sending verify email.")
                                   .Send();
    callback(reply.AnyRecord<JSONResponse>());
}

Routine APIController::SendVerifyResetPassword(const Component&, JSONEmailVerify address,
                                               Callback<JSONResponse> callback) {
    // JSONEmailVerify serves both this request and SendVerifyEmail, so a change to its fields
    // alters both. The route is what tells the service which of the two is meant.
    const BackendReply reply =
        co_await Account("POST", "/api/quellmark/forgot-password")
            .Body(address)
            .LogFailure("SendVerifyResetPassword", " at sending verify email for reset password.")
            .Send();
    callback(reply.AnyRecord<JSONResponse>());
}

Routine APIController::SendResetPassword(const Component&, JSONResetPassword reset, Callback<JSONResponse> callback) {
    const BackendReply reply = co_await Account("POST", "/api/quellmark/reset-password")
                                   .Body(reset)
                                   .LogFailure("SendResetPassword", " at sending reset password.")
                                   .Send();
    callback(reply.AnyRecord<JSONResponse>());
}

Routine APIController::SendDeleteGuest(const Component&, std::string token, JSONGuestlogin guest,
                                       Callback<JSONResponse> callback) {
    // The guest id travels in the path, and the whole guest record goes along as the body of the
    // DELETE. For guest_id "g7" the path ends in delete-account/g7.
    const BackendReply reply = co_await Game("DELETE", "/api/delete-account/", guest.guest_id)
                                   .Token(token)
                                   .UntypedBody(guest)
                                   .LogFailure("SendDeleteGuest", " at sending delete guest.")
                                   .LogMessageOnly()
                                   .Send();
    callback(reply.AnyRecord<JSONResponse>());
}

// Sends neither a body nor an id in the path, so the token is what tells the service who is
// leaving. The caller awaits the returned task to learn whether it succeeded.
Task<bool> APIController::SendLogout(std::string token, std::string) {
    return Game("POST", "/api/logout/")
        .Token(token)
        .LogFailure("SendLogout", " at sending logout.")
        .LogMessageOnly()
        .SendForSuccess();
}

// The request names no player beyond the token. Because this is a Task, a caller can await it, and
// by the time the await ends the callback has run; code after the await may use what the callback
// stored.
Task<void> APIController::ServerLoadPlayerData(std::string token, Callback<JSONAccount> callback) {
    const BackendReply reply = co_await Game("POST", "/api/players/information")
                                   .Token(token)
                                   .LogFailure("ServerLoadPlayerData", " at server get character data.")
                                   .Send();
    callback(reply.Record<JSONAccount>());
}

Routine APIController::CreatePin(const Component&, std::string token, JSONCreatePIN pin,
                                 std::function<void(bool)> callback) {
    // The await sits inside the argument, so the callback is invoked once the answer is known,
    // with false for a failed call. It is a std::function and must not be empty, since calling an
    // empty one throws.
    callback(co_await Game("POST", "/api/players/pin/create")
                 .Token(token)
                 .Body(pin)
                 .LogSuccess("Create PIN success.")
                 .LogFailure("CreatePin", " at create PIN.")
                 .SendForSuccess());
}

Routine APIController::UpdatePin(const Component&, std::string token, JSONUpdatePIN pin,
                                 std::function<void(bool)> callback) {
    callback(co_await Game("PUT", "/api/players/pin/update")
                 .Token(token)
                 .Body(pin)
                 .LogSuccess("Update PIN success.")
                 .LogFailure("UpdatePin", " at update PIN.")
                 .SendForSuccess());
}

// Characters

Routine APIController::ServerCreateCharacterData(const Component&, std::string token, JSONCreateCharacter character,
                                                 std::function<void(bool, std::string)> callback) {
    // The reply is kept whole instead of being reduced to a bool, because the caller needs the
    // service's message as well as the outcome.
    const BackendReply reply = co_await Game("POST", "/api/player-character/create")
                                   .Token(token)
                                   .Body(character)
                                   .LogFailure("ServerCreateCharacterData", " at server create character.")
                                   .LogMessageOnly()
                                   .Send();
    const std::string message = reply.Message();
    // Depends on the call alone, so this line can appear for a reply that the stricter test below
    // reports as false.
    if (reply.succeeded)
        LogInfo("[Backend] Character : {} create success. | Message : {}", character.character_name, message);
    // Success takes both a successful call and this exact text, full stop included. A successful
    // reply with the message "Name taken" gives the callback false and "Name taken". If the
    // service rewords its confirmation, this literal has to change with it, or created characters
    // are reported as failures.
    callback(reply.succeeded && message == "Character created successfully.", message);
}

Routine APIController::ServerDeleteCharacterData(const Component&, std::string token, std::string character_id,
                                                 std::function<void(bool, std::string)> callback) {
    const BackendReply reply = co_await Game("DELETE", "/api/player-character/", character_id)
                                   .Token(token)
                                   .LogFailure("ServerDeleteCharacterData", " at server delete character.")
                                   .Send();
    const std::string message = reply.Message();
    if (reply.succeeded)
        LogInfo("[Backend] Server delete character : {} success. | Message : {}", character_id, message);
    // Same double test as for creation, with the text for deletion. The message is passed on in
    // either case, so the caller can show why a deletion was refused.
    callback(reply.succeeded && message == "Character deleted successfully.", message);
}

Task<void> APIController::ServerLoadCharacterData(std::string token, std::string character_id,
                                                  Callback<JSONLoadCharacter> callback) {
    // The character id becomes the last path segment, so "c1" asks for player-character/c1; the
    // token tells on whose behalf it is read.
    const BackendReply reply = co_await Game("GET", "/api/player-character/", character_id)
                                   .Token(token)
                                   .LogSuccess(fmt::format("Server got character : {} data.", character_id))
                                   .LogFailure("ServerLoadCharacterData", " at server get character data.")
                                   .Send();
    callback(reply.Record<JSONLoadCharacter>());
}

Routine APIController::CheckAvailableName(const Component&, std::string token, JSONCheckName name,
                                          std::function<void(bool)> callback) {
    const BackendReply reply = co_await Game("POST", "/api/player-character/name-availability")
                                   .Token(token)
                                   .Body(name)
                                   .LogSuccess(fmt::format("Character Name : {} is avialable.", name.character_name))
                                   .LogFailure("CheckAvailableName", "at check avilable name.")
                                   .Send();
    // The answer is the status inside the record, not the success of the call. When the reply
    // yields no record, a default JSONResponse stands in and its status is used, so the callback
    // runs in that case too.
    callback(reply.AnyRecord<JSONResponse>().value_or(JSONResponse()).status);
}

// Hands back the task of the send without awaiting it, as the other one-request methods that
// return Task<bool> here mostly do. The character is named inside the record, and its id is taken
// from there for the log.
Task<bool> APIController::UpdateAttribute(std::string token, const JSONUpdateAttribute& attribute) {
    return Game("PUT", "/api/player-character/value/update")
        .Token(token)
        .Body(attribute)
        .LogSuccess(attribute.character_id, "update attribute")
        .LogFailure("UpdateAttribute", " at update attribute.")
        .SendForSuccess();
}

// The id is a parameter of its own because it goes into the path, while the location record forms
// the body. A failure is logged with an explicit level instead of the default.
Task<bool> APIController::UpdateLocation(std::string token, std::string character_id,
                                         const JSONCharacterLocation& location) {
    return Game("PUT", "/api/player-character/update-position/", character_id)
        .Token(token)
        .Body(location)
        .LogSuccess(character_id, "Update location")
        .LogFailure("UpdateLocation", " at update location.", LogLevel::Error)
        .SendForSuccess();
}

Task<void> APIController::LoadStatistic(std::string token, std::string character_id,
                                        Callback<JSONLoadStatistic> callback) {
    const BackendReply reply = co_await Game("GET", "/api/statistics/", character_id)
                                   .Token(token)
                                   .LogSuccess(character_id, "load statistic")
                                   .LogFailure("LoadStatistic", " at load statistic.")
                                   .Send();
    callback(reply.Record<JSONLoadStatistic>());
}

Routine APIController::UpdateStatistic(const Component&, std::string token, JSONUpdateStatistic statistic,
                                       std::function<void(bool)> callback) {
    // No success text is set, so the bool given to the callback is how a caller learns that the
    // statistic was stored.
    callback(co_await Game("PUT", "/api/statistics/update")
                 .Token(token)
                 .Body(statistic)
                 .LogFailure("UpdateStatistic", " at update statistic.")
                 .SendForSuccess());
}

Routine APIController::UpdateTeleport(const Component&, std::string token, JSONCharacterTeleport teleport,
                                      std::function<void(bool)> callback) {
    callback(co_await Game("PUT", "/api/map/teleport-node/unlock")
                 .Token(token)
                 .Body(teleport)
                 .LogFailure("UpdateTeleport", " at update teleport.")
                 .SendForSuccess());
}

// Quests

Routine APIController::ServerLoadCharacterQuest(const Component&, std::string token, std::string character_id,
                                                Callback<JSONLoadPlayerQuest> callback) {
    // ServerGetCharacterQuest asks the same route but reads the reply into another record, so a
    // change in that route's answer touches both methods.
    const BackendReply reply = co_await Game("GET", "/api/quest/player/", character_id)
                                   .Token(token)
                                   .LogSuccess(character_id, "load character quest")
                                   .LogFailure("ServerLoadCharacterQuest", " at load character quest.")
                                   .Send();
    callback(reply.Record<JSONLoadPlayerQuest>());
}

Routine APIController::ServerGetCharacterQuest(const Component&, std::string token, std::string character_id,
                                               Callback<JSONGetCurrentQuestID> callback) {
    // Not const, unlike the other replies, because the body is reshaped before it is read. A body
    // {"data": {"id": 1}} becomes {"data": [{"id": 1}]}; data that is missing or already a list is
    // left as it is.
    BackendReply reply = co_await Game("GET", "/api/quest/player/", character_id)
                             .Token(token)
                             .LogSuccess(character_id, "get character quest")
                             .LogFailure("ServerGetCharacterQuest", " at get character quest.")
                             .Send();
    // The route answers with one book, where this record has a list of them.
    if (reply.body["data"].IsObject())
        reply.body.Set("data", std::vector<JsonValue>(1, reply.body["data"]));
    // Has to come after the reshaping, since the record is read from the altered body.
    callback(reply.Record<JSONGetCurrentQuestID>());
}

Routine APIController::UpdateCurrentQuest(const Component&, std::string token, JSONUpdateCurrentQuest quest,
                                          std::function<void(bool)> callback) {
    callback(co_await Game("PUT", "/api/quest/current/update")
                 .Token(token)
                 .Body(quest)
                 .LogSuccess(quest.character_id, "update current quest")
                 .LogFailure("UpdateCurrentQuest", " at update current quest.")
                 .SendForSuccess());
}

Task<bool> APIController::UpdateObjectiveProgress(std::string token, JSONUpdateObjectiveProgress progress) {
    // Awaited here instead of returning the inner task: WriteObjective works with references, and
    // as a coroutine this method keeps `token` and `progress` in its frame until the write has
    // ended.
    co_return co_await WriteObjective(token, progress);
}

Task<bool> APIController::UpdateObjectiveProgressWhenDisconnect(std::string token,
                                                                std::vector<JSONUpdateObjectiveProgress> entries) {
    // Starts true, so an empty list counts as stored.
    bool allStored = true;
    // Entries are written one after another, and a failure does not end the loop. With results
    // true, false, true the third entry is still sent and the method returns false. Writing
    // `allStored && co_await ...` instead would skip everything after the first failure.
    for (const JSONUpdateObjectiveProgress& entry : entries)
        allStored &= co_await WriteObjective(token, entry);
    co_return allStored;
}

// Friends, which log nothing, and the chat filter

Routine APIController::GetFriendList(const Component&, std::string token, JSONFriendList request,
                                     Callback<JSONFriendListData> callback) {
    // With no log texts in the chain, the callback is where the outcome shows up. GetPendingList
    // returns the same record type for requests that await an answer, so one reader can handle
    // both lists.
    const BackendReply reply = co_await Game("POST", "/api/character/friend/list").Token(token).Body(request).Send();
    callback(reply.Record<JSONFriendListData>());
}

Routine APIController::GetPendingList(const Component&, std::string token, JSONFriendPending request,
                                      Callback<JSONFriendListData> callback) {
    const BackendReply reply =
        co_await Game("POST", "/api/character/friend/pending/list").Token(token).Body(request).Send();
    callback(reply.Record<JSONFriendListData>());
}

Routine APIController::SearchFriend(const Component&, std::string token, JSONFriendSearch request,
                                    Callback<JSONFriendSearchData> callback) {
    const BackendReply reply = co_await Game("POST", "/api/character/friend/search").Token(token).Body(request).Send();
    callback(reply.Record<JSONFriendSearchData>());
}

Routine APIController::SendFriendRemove(const Component&, std::string token, JSONFriendRemove request,
                                        Callback<JSONStatusMessage> callback) {
    // Removing, requesting and responding all give back a JSONStatusMessage, so the callback can
    // pass on what the service said and not just whether the call worked.
    const BackendReply reply = co_await Game("POST", "/api/character/friend/remove").Token(token).Body(request).Send();
    callback(reply.Record<JSONStatusMessage>());
}

Routine APIController::SendFriendRequest(const Component&, std::string token, JSONFriendRequest request,
                                         Callback<JSONStatusMessage> callback) {
    const BackendReply reply = co_await Game("POST", "/api/character/friend/request").Token(token).Body(request).Send();
    callback(reply.Record<JSONStatusMessage>());
}

Routine APIController::SendFriendResponded(const Component&, std::string token, JSONFriendRespond request,
                                           Callback<JSONStatusMessage> callback) {
    const BackendReply reply = co_await Game("POST", "/api/character/friend/respond").Token(token).Body(request).Send();
    callback(reply.Record<JSONStatusMessage>());
}

// Returns an optional and takes no callback, so the caller can await the verdict before it goes on
// with the text. An empty optional means that no record came back, which is different from a
// verdict and has to be handled separately.
Task<std::optional<JSONResponse>> APIController::BadWordEilter(JSONCheckBadWord text) {
    const BackendReply reply = co_await Account("POST", "/api/quellmark/message/filter")
                                   .Body(text)
                                   .LogFailure("BadWordEilter", " at check bad word.")
                                   .Send();
    co_return reply.AnyRecord<JSONResponse>();
}

// Master data

Routine APIController::ServerLoadItemMasterData(const Component&, Callback<JSONLoadItemMasterData> callback) {
    // Needs no player token, so master data can be loaded before any player has signed in.
    const BackendReply reply = co_await MasterList("/api/internal/item/list")
                                   .LogSuccess("Server load item master data success.")
                                   .LogFailure("ServerLoadItemMasterData", " at server load item master data.")
                                   .Send();
    callback(reply.Record<JSONLoadItemMasterData>());
}

Routine APIController::ServerLoadSkillMasterData(const Component&, Callback<JSONLoadSkillMasterData> callback) {
    const BackendReply reply = co_await MasterList("/api/internal/skill/list")
                                   .LogSuccess("Server load skill master data success.")
                                   .LogFailure("ServerLoadSkillMasterData", " at server load skill master data.")
                                   .Send();
    callback(reply.Record<JSONLoadSkillMasterData>());
}

Routine APIController::ServerLoadStatisticMasterData(const Component&, Callback<JSONCharacterStatistic> callback) {
    const BackendReply reply =
        co_await MasterList("/api/internal/statistics/list")
            .LogSuccess("Server load statistic master data success.")
            .LogFailure("ServerLoadStatisticMasterData", " at server load statistic master data.")
            .Send();
    callback(reply.Record<JSONCharacterStatistic>());
}

Routine APIController::ServerLoadProficiencyMasterData(const Component&,
                                                       Callback<JSONLoadProficiencyMasterData> callback) {
    const BackendReply reply =
        co_await MasterList("/api/internal/proficiencies/list")
            .LogSuccess("Server load proficiency master data success.")
            .LogFailure("ServerLoadProficiencyMasterData", " at server load proficiency master data.")
            .Send();
    callback(reply.Record<JSONLoadProficiencyMasterData>());
}

Routine APIController::ServerLoadQuestMaster(const Component&, Callback<JSONLoadQuestMasterData> callback) {
    // Sets a failure text but no success text, unlike the other master lists.
    const BackendReply reply = co_await MasterList("/api/internal/quest/list")
                                   .LogFailure("ServerLoadQuestMaster", " at load quest masterdata.")
                                   .Send();
    callback(reply.Record<JSONLoadQuestMasterData>());
}

// Inventory and equipment

Task<std::optional<JSONLoadItemDetail>> APIController::CreateItemInventory(std::string token, JSONCreateItem items) {
    // The created row is returned, not a bool, because its guid exists only once the service has
    // made it. TakeNewRowId then copies that guid into the cached inventory and checks the
    // record's status itself.
    const BackendReply reply = co_await Game("POST", "/api/inventory/item/create")
                                   .Token(token)
                                   .Body(items)
                                   .LogFailure("CreateItemInventory", " at create item inventory.")
                                   .Send();
    co_return reply.AnyRecord<JSONLoadItemDetail>();
}

Task<std::optional<JSONLoadItemDetail>> APIController::CreateUniqueItemData(std::string token,
                                                                            JSONCreateUniqueItem unique) {
    // Gives the same record type as CreateItemInventory, which lets TakeNewRowId handle stackable
    // and unique items alike.
    const BackendReply reply = co_await Game("POST", "/api/unique-item/create")
                                   .Token(token)
                                   .Body(unique)
                                   .LogFailure("CreateUniqueItemData", " at create unique item.")
                                   .Send();
    co_return reply.AnyRecord<JSONLoadItemDetail>();
}

// Serves additions and removals alike: UpdatePlayerInventory passes either list through this one
// route, so the direction has to be expressed by the contents of `items`.
Task<bool> APIController::UpdateItemInventory(std::string token, std::string character_id,
                                              const JSONUpdateInventory& items) {
    return Game("PUT", "/api/inventory/item/update/", character_id)
        .Token(token)
        .Body(items)
        .LogFailure("UpdateItemInventory", " at update inventory.")
        .SendForSuccess();
}

Task<void> APIController::LoadItemInventory(std::string token, std::string character_id,
                                            Callback<JSONLoadInventory> callback) {
    const BackendReply reply = co_await Game("GET", "/api/inventory/item/", character_id)
                                   .Token(token)
                                   .LogSuccess(character_id, "load inventory")
                                   .LogFailure("LoadItemInventory", " at load inventory.")
                                   .Send();
    callback(reply.Record<JSONLoadInventory>());
}

Task<void> APIController::GetItemDetail(std::string token, std::string character_id, std::string item_id,
                                        Callback<JSONLoadItemDetail> callback) {
    // The order of the ids matters, as they become path segments: the character comes first, then
    // the item, giving detail/c1/i9.
    const BackendReply reply = co_await Game("GET", "/api/inventory/item/detail/", character_id, item_id)
                                   .Token(token)
                                   .LogFailure("GetItemDetail", " at get item detail.")
                                   .Send();
    // Read before the log line because that line names the item's model. The detail or its data
    // may be absent even after a successful call, and an empty Text then fills the gap. The
    // callback gets `detail` either way.
    const auto detail = reply.Record<JSONLoadItemDetail>();
    if (reply.succeeded)
        LogInfo("[Backend] Character : {} get item : {} detail success.", character_id,
                detail && detail->data ? detail->data->model_id : Text());
    callback(detail);
}

Task<bool> APIController::UpdateUniqueItemData(std::string token, const JSONUpdateUniqueItem& unique) {
    return Game("PUT", "/api/unique-item/update")
        .Token(token)
        .Body(unique)
        .LogFailure("UpdateUniqueItemData", " at update unique item.")
        .SendForSuccess();
}

Task<bool> APIController::DeleteUniqueItemData(std::string token, std::string character_id, std::string item_id) {
    // Two segments, character then item, identify the row; there is no body.
    return Game("DELETE", "/api/unique-item/", character_id, item_id)
        .Token(token)
        .LogFailure("DeleteUniqueItemData", " at delete unique item.")
        .SendForSuccess();
}

Task<bool> APIController::UpdateEquipment(std::string token, const JSONUpdateEquipment& equipment) {
    return Game("PUT", "/api/equipment/update")
        .Token(token)
        .Body(equipment)
        .LogSuccess(equipment.character_id, "update equipment")
        .LogFailure("UpdateEquipment", " at update equipment.")
        .SendForSuccess();
}

// Stores a whole batch of inventory changes and writes the new ids back into the cached character.
// A failed entry does not stop the rest, and nothing is rolled back, so false means that at least
// one change was not stored, not that none was. The shared_ptr is held by value, which keeps the
// character alive across the awaits; it must not be null.
Task<bool> APIController::UpdatePlayerInventory(std::string token,
                                                std::shared_ptr<CharacterScriptable> characterScriptable,
                                                MultiplyItem multiple, SingleItem single) {
    const std::string character = characterScriptable->character_id;
    bool allStored = true;
    // Logs the failed entry and marks the batch as failed in one step. An item "m5" of character
    // "c1" gives "Fail to CREATE item : m5 of character : c1". The captured references stay valid
    // across the awaits because these locals live in the coroutine frame.
    const auto fail = [&](std::string_view deed, const Text& item, std::string_view of) {
        LogInfo("[Backend] Fail to {} : {} of {} : {}", deed, item, of, character);
        allStored = false;
    };

    // Additions go out before removals, and an empty list costs no request. The pointers avoid
    // copying the two lists. Because of `&=` the removals are sent even when the additions failed.
    for (const JSONUpdateInventory* change : {&multiple.itemAdd, &multiple.itemRemove})
        if (!change->items.empty())
            allStored &= co_await UpdateItemInventory(token, character, *change);
    // One request per entry, since each reply yields the id of one row. Awaiting them in turn
    // gives new rows of the same model their ids in a fixed order. The cache must already hold
    // these rows without ids, or the new ids find no place.
    for (const JSONCreateItem& entry : multiple.itemCreate)
        if (!TakeNewRowId(*characterScriptable, co_await CreateItemInventory(token, entry)))
            fail("CREATE item", entry.item_master_id, "character");
    for (const JSONCreateUniqueItem& entry : single.uniqueCreate)
        if (!TakeNewRowId(*characterScriptable, co_await CreateUniqueItemData(token, entry)))
            fail("CREATE Unique item", entry.item_master_id, "character");
    // Updates and deletions refer to rows by an id that already exists, so the bool is enough and
    // the cache is not touched.
    for (const JSONUpdateUniqueItem& entry : single.uniqueUpdate)
        if (!co_await UpdateUniqueItemData(token, entry))
            fail("UPDATE Unique item", entry.item_id, "player");
    for (const Text& id : single.uniqueDelete)
        if (!co_await DeleteUniqueItemData(token, character, id))
            fail("DELETE Unique item", id, "player");

    // Also reached with true when the whole batch was empty, in which case the line is logged
    // without any request having been sent.
    if (allStored)
        LogInfo("[Backend] Character : {} update inventory success.", character);
    co_return allStored;
}

// Skills

Task<bool> APIController::UnlockSkill(std::string token, const JSONUnlockSkill& skill) {
    return Game("PUT", "/api/skill/unlocked")
        .Token(token)
        .Body(skill)
        .LogFailure("UnlockSkill", " at unlock skill.")
        .SendForSuccess();
}

// Takes the preset by reference; UpdatePlayerSkill passes entries of a batch that it owns by
// value, so they outlive the await.
Task<bool> APIController::CreatePresetSkill(std::string token, const JSONCreatePresetSkill& preset) {
    return Game("POST", "/api/skill/preset/create")
        .Token(token)
        .Body(preset)
        .LogFailure("CreatePresetSkill", " at create preset skill.")
        .SendForSuccess();
}

Task<bool> APIController::UpdatePresetSkill(std::string token, const JSONUpdatePresetSkill& preset) {
    return Game("PUT", "/api/skill/preset/update")
        .Token(token)
        .Body(preset)
        .LogFailure("UpdatePresetSkill", " at update preset skill.")
        .SendForSuccess();
}

Task<void> APIController::LoadSkill(std::string token, std::string character_id, Callback<JSONLoadSkill> callback) {
    const BackendReply reply = co_await Game("GET", "/api/skill/unlocked/", character_id)
                                   .Token(token)
                                   .LogSuccess(character_id, "load skill")
                                   .LogFailure("LoadSkill", " at load skill.")
                                   .Send();
    callback(reply.Record<JSONLoadSkill>());
}

Task<void> APIController::LoadPresetSkill(std::string token, std::string character_id,
                                          Callback<JSONLoadPresetSkill> callback) {
    // Presets and unlocked skills come from separate routes, so a caller that needs both has to
    // make this request and the one in LoadSkill.
    const BackendReply reply = co_await Game("GET", "/api/skill/preset/", character_id)
                                   .Token(token)
                                   .LogSuccess(character_id, "load preset skill")
                                   .LogFailure("LoadPresetSkill", " at load preset skill.")
                                   .Send();
    callback(reply.Record<JSONLoadPresetSkill>());
}

// Creates new presets first, then updates existing ones, and stops at the first failure, unlike
// UpdatePlayerInventory. If the second of three creations fails, the first stays stored while the
// third and every update are not sent. An empty batch returns true.
Task<bool> APIController::UpdatePlayerSkill(std::string token, std::string character_id, SkillUpdateData preset) {
    for (const JSONCreatePresetSkill& entry : preset.createPreset)
        if (!co_await CreatePresetSkill(token, entry))
            co_return false;
    for (const JSONUpdatePresetSkill& entry : preset.updatePreset)
        if (!co_await UpdatePresetSkill(token, entry))
            co_return false;

    // Reached only when no entry failed. The id is used for this line alone; the requests take
    // theirs from the entries.
    LogInfo("[Backend] Character : {} update preset skill success.", character_id);
    co_return true;
}

// Proficiencies

Task<bool> APIController::UnlockProficiency(std::string token, const JSONUnlockProficiency& proficiency) {
    // A POST, where UnlockSkill uses PUT, and with an explicit level for the failure log.
    return Game("POST", "/api/proficiencies/unlock")
        .Token(token)
        .Body(proficiency)
        .LogFailure("UnlockProficiency", " at unlock proficiency.", LogLevel::Error)
        .SendForSuccess();
}

Task<bool> APIController::UpdateProficiency(std::string token, const JSONUpdateProficiency& proficiency) {
    return Game("PUT", "/api/proficiencies/update")
        .Token(token)
        .Body(proficiency)
        .LogFailure("UpdateProficiency", " at update proficiency.")
        .SendForSuccess();
}

Task<void> APIController::LoadProficiency(std::string token, std::string character_id,
                                          Callback<JSONLoadAllProficiency> callback) {
    const BackendReply reply = co_await Game("GET", "/api/proficiencies/unlocked/", character_id)
                                   .Token(token)
                                   .LogSuccess(character_id, "load proficiency")
                                   .LogFailure("LoadProficiency", " at load proficiency.")
                                   .Send();
    callback(reply.Record<JSONLoadAllProficiency>());
}

// Passes the proficiency from the reply to the callback instead of a bool, so the caller can take
// over the state after the upgrade without loading it again.
Task<void> APIController::UpdateProficiencyNode(std::string token, JSONUpdateProficiencyNode proficiency_node,
                                                Callback<JSONLoadSingleProficiency> callback) {
    const BackendReply reply = co_await Game("PUT", "/api/proficiencies/node/upgrade")
                                   .Token(token)
                                   .Body(proficiency_node)
                                   .LogFailure("UpdateProficiencyNode", " at update proficiency node.")
                                   .Send();
    callback(reply.Record<JSONLoadSingleProficiency>());
}

// Follows the same stop-at-first-failure rule as UpdatePlayerSkill: entries stored before the
// failure stay stored, and false does not say how far the batch got.
Task<bool> APIController::UpdatePlayerProficiency(std::string token, ProficiencyData proficiency,
                                                  std::string character_id) {
    for (const JSONUnlockProficiency& entry : proficiency.unlockProficiency)
        if (!co_await UnlockProficiency(token, entry))
            co_return false;
    // Runs after the unlocks, so no update goes out while an unlock of the same batch is unsent or
    // has failed.
    for (const JSONUpdateProficiency& entry : proficiency.updateProficiency)
        if (!co_await UpdateProficiency(token, entry))
            co_return false;

    LogInfo("[Backend] Character : {} update proficiency success.", character_id);
    co_return true;
}

/*
 * Turns a typed line into a call on the local player's RPC component. Submitting the text field
 * passes the line to ReadCommand, which splits it at underscores and looks the second piece up in
 * two tables, one for verbs without arguments and one for verbs that parse their own. The flag
 * isShowCMD decides in each Update whether the field is shown and focused, so clearing it is what
 * closes the console.
 */
#include "game/devtools/client/DeveloperContoller.h"

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(DeveloperContoller);

namespace {

using Arguments = std::span<const std::string>;

// Verbs are compared without regard to case, and further pieces after one of these are ignored.
const std::pair<const char*, void (PlayerRPCManager::*)()> PlainVerbs[] = {
    {"die", &PlayerRPCManager::CmdDie},
    {"imortal", &PlayerRPCManager::CmdImmortal},
    {"speed", &PlayerRPCManager::CmdSpeedter},
    {"god", &PlayerRPCManager::CmdGod},
    {"spawndummy", &PlayerRPCManager::SpawnDummy},
    {"spawnBS", &PlayerRPCManager::SpawnBlackSmith},
    {"chippeditem", &PlayerRPCManager::ChippedHoldItem},
    {"breakweapon", &PlayerRPCManager::BrokeWeapon},
    {"gold", &PlayerRPCManager::AddCoin},
    {"testmode", &PlayerRPCManager::TestMode},
    {"alltower", &PlayerRPCManager::OpenAllTower},
};

// Drops one leading plus, so "+5" reads as 5. "+-5" is passed on whole; otherwise it would reach
// the parser as "-5".
std::optional<int> Number(std::string_view text) {
    return ParseNumber<int>(text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text);
}

// Each of these returns false, having sent nothing, if its arguments will not do.

bool Level(PlayerRPCManager& rpc, Arguments arguments) {
    // With no argument the player gains a level; with a number, that much experience.
    // "cmd_level_50" therefore adds 50 experience, not 50 levels.
    const auto amount = arguments.empty() ? std::nullopt : Number(arguments[0]);
    if (amount)
        rpc.AddExp(*amount);
    else if (arguments.empty())
        rpc.LevelUp();
    return amount || arguments.empty();
}

bool Prof(PlayerRPCManager& rpc, Arguments arguments) {
    // A missing or malformed number leaves this empty, so no kind matches and the function returns
    // false, as it does for an unknown kind.
    const auto levels = arguments.size() < 2 ? std::nullopt : Number(arguments[1]);
    for (const Proficiency kind : EnumValues<Proficiency>()) {
        if (levels && EqualsIgnoringCase(EnumName(kind), arguments[0])) {
            rpc.LevelUpProficiency(kind, *levels);
            return true;
        }
    }
    return false;
}

bool Item(PlayerRPCManager& rpc, Arguments arguments) {
    // The quantity defaults to 1 when left out, but one that is present and unreadable rejects the
    // command.
    const auto quantity = arguments.size() < 2 ? 1 : Number(arguments[1]);
    if (arguments.empty() || !quantity)
        return false;
    rpc.AddItem(ToUpper(arguments[0]), *quantity);
    return true;
}

bool Teleport(PlayerRPCManager& rpc, Arguments arguments) {
    if (!arguments.empty())
        rpc.TeleportToPlayer(ToUpper(arguments[0]));
    return !arguments.empty();
}

bool UnlockSkill(PlayerRPCManager& rpc, Arguments arguments) {
    if (arguments.empty())
        rpc.UnlockSkill();
    else
        rpc.UnlockSkill(arguments[0]);
    return true;
}

const std::pair<const char*, bool (*)(PlayerRPCManager&, Arguments)> VerbsWithArguments[] = {
    {"level", Level}, {"prof", Prof}, {"item", Item}, {"tp", Teleport}, {"unlockskill", UnlockSkill},
};

}  // namespace

void DeveloperContoller::OnStart() {
    TextInputField->Submitted.Add(this, [this](const std::string& text) {
        ReadCommand(text);
        TextInputField->SetText("");
    });
    // The key that opens the console also types.
    TextInputField->Changed.Add(
        this, [this](const std::string& text) { TextInputField->SetTextSilently(ReplaceAll(text, "`", "")); });
}

void DeveloperContoller::Update() {
    TextInputField->SetActive(isShowCMD);
    if (isShowCMD && !TextInputField->HasFocus())
        TextInputField->Focus();
}

void DeveloperContoller::ReadCommand(std::string_view text) {
    // "cmd_item_C0001_5" gives four pieces, with the verb at index 1 and the arguments from index
    // 2. Text that fails the next test leaves the console open.
    const std::vector<std::string> pieces = Split(text, '_');
    if (!Contains(text, "cmd") || pieces.size() < 2)
        return;
    PlayerRPCManager& rpc = *LocalPlayer()->RPC;
    for (const auto& [verb, call] : PlainVerbs)
        if (EqualsIgnoringCase(verb, pieces[1]))
            (rpc.*call)();
    // At least two pieces are certain here, so subspan(2) is valid, though it may be empty. A verb
    // in neither table falls through and closes the console too.
    for (const auto& [verb, run] : VerbsWithArguments)
        if (EqualsIgnoringCase(verb, pieces[1]) && !run(rpc, Arguments(pieces).subspan(2)))
            return;
    isShowCMD = false;
}

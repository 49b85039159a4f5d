/*
 * Builds the character that enters the world from the backend's replies and the lobby slot.
 * ReadCharacter issues six reads, waits for all of them, and only then decides whether the result
 * can be used. The helpers turn the replies into the game's own types, and Succeeded reduces a
 * missing and a refused reply to the same empty value.
 */
#include "game/account/server/CharacterLoad.h"

#include "game/account/Fetch.h"
#include "game/backend/APIController.h"
#include "game/progression/server/ServerLevel.h"

namespace {

/// The looks and the equipment come from the lobby slot.
std::shared_ptr<CharacterScriptable> ConvertCharacterData(const JSONCharacterData& data,
                                                          const CharacterLobbyScriptable& lobby) {
    auto character = std::make_shared<CharacterScriptable>();
    character->account_id = data.account_id;
    character->character_id = data.character_id;
    character->character_name = data.character_name;
    character->character_slot = data.character_slot;
    character->farming_point = data.current_fp;
    // Keeps the level within what the server knows: a stored 0 becomes 1, and anything above
    // maxLevel becomes maxLevel.
    character->level = std::clamp(data.level, 1, ServerLevel::maxLevel);
    character->exp = data.exp;
    character->gender = GenderFromBackend(data.gender);
    character->appearance = lobby.appearance;
    character->equipment->item = lobby.equipment->item;
    character->attribute =
        CharacterAttribute{.HP = data.current_HP, .MAX_HP = data.max_HP, .MP = data.current_MP, .MAX_MP = data.max_MP};
    character->location = data.location;
    character->teleport_list.assign(data.teleport.begin(), data.teleport.end());
    return character;
}

// The backend sends the statistics as a list of names and values, so each one is searched for by
// name. One that is not listed counts as 0: a list with only STR 5 gives STR 5 and 0 for the other
// five.
CharacterStatistic ConvertStatistic(const JSONLoadStatistic::StatisticData& data) {
    const auto value = [&](std::string_view name) {
        const auto found = std::ranges::find_if(
            data.statistic_list, [&](const JSONStatistic& statistic) { return statistic.statistic_name == name; });
        return found == data.statistic_list.end() ? 0 : found->value;
    };
    return {.point = data.statistic_point,
            .STR = value("STR"),
            .AGI = value("AGI"),
            .VIT = value("VIT"),
            .INT = value("INT"),
            .DEX = value("DEX"),
            .LUK = value("LUK")};
}

/// The reply if the backend answered and succeeded.
template <class Reply>
std::optional<Reply> Succeeded(std::optional<Reply> reply) {
    if (reply && !reply->status)
        reply.reset();
    return reply;
}

}  // namespace

// The parameters are taken by value because the coroutine still uses them after it has been
// suspended, when the caller's own may be gone.
Task<std::shared_ptr<CharacterScriptable>> ReadCharacter(std::string token, CharacterLobbyScriptable lobby) {
    const std::string id = lobby.character_id;
    const auto characterRead = Fetch<JSONLoadCharacter>(APIController::ServerLoadCharacterData, token, id);
    const auto statisticRead = Fetch<JSONLoadStatistic>(APIController::LoadStatistic, token, id);
    const auto proficiencyRead = Fetch<JSONLoadAllProficiency>(APIController::LoadProficiency, token, id);
    const auto skillRead = Fetch<JSONLoadSkill>(APIController::LoadSkill, token, id);
    const auto presetRead = Fetch<JSONLoadPresetSkill>(APIController::LoadPresetSkill, token, id);
    const auto inventoryRead = Fetch<JSONLoadInventory>(APIController::LoadItemInventory, token, id);

    // Every read is awaited before the first check, so an early return leaves none of them
    // unfinished.
    const auto stored = co_await characterRead;
    const auto statistic = Succeeded(co_await statisticRead);
    const auto proficiency = Succeeded(co_await proficiencyRead);
    const auto skills = Succeeded(co_await skillRead);
    const auto presets = Succeeded(co_await presetRead);
    const auto inventory = Succeeded(co_await inventoryRead);

    // This reply is judged by its data alone, without Succeeded, and has a warning of its own.
    if (!stored || !stored->data) {
        LogWarning("[Database] Client : {} doesn't exist for character data.", id);
        co_return nullptr;
    }
    // The data of the statistics and of the inventory is dereferenced below, so it is tested as
    // well as the replies; the other three hand over their lists directly.
    if (!statistic || !proficiency || !skills || !presets || !inventory || !statistic->data || !inventory->data)
        co_return nullptr;

    const auto character = ConvertCharacterData(*stored->data, lobby);
    // The record carries the token it was read with.
    character->token = token;
    character->statistic = ConvertStatistic(*statistic->data);
    character->proficiency = CharacterProficiency{proficiency->data};
    character->skill = CharacterSkill{skills->skill_list, presets->preset_list};
    character->inventory = CharacterInventory{inventory->data->item_list};
    co_return character;
}

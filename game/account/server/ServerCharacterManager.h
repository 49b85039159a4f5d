#pragma once

#include "game/account/server/CharacterData.h"
#include "game/account/server/JobQueue.h"
#include "game/net/Messages.h"

/// Serves the lobby: loads the character that a player picks into the cache and the world, and creates and
/// deletes characters. Every request acts on the account of the connection that sent it.
class ServerCharacterManager : public JobQueue {
public:
    Task<void> Initialize();

    void UpdateCharacterDB(const Connection& conn, const UpdateCharacterMessage& msg);
    void CreateCharacterData(const Connection& conn, const CreateCharacterMessage& msg);
    void DeleteCharacterData(const Connection& conn, const DeleteCharacterMessage& msg);

    static std::shared_ptr<CharacterScriptable> ServerLoadCharacterDBByCharacterID(const std::string& character_id);
    static std::shared_ptr<CharacterScriptable> ServerLoadCharacterDBByConnection(const Connection& conn);

private:
    Task<void> UpdateCharacterAsync(Connection conn, DatabaseProcess process,
                                    std::shared_ptr<CharacterScriptable> character);
    Task<void> LoadCharacter(Connection conn, int slot);
};

#pragma once

#include <unordered_map>

#include "engine/netcode/Connection.h"
#include "game/combat/SkillScriptable.h"

class CharacterData;
struct CharacterSkill;

/// The server's rules for skills: which a character has, when one may be cast, and which hits a cast allows.
class ServerSkill : public Component {
public:
    void ServerLoadPlayerSkill(const Connection& conn, const CharacterSkill& skill);

    /// Teaches a skill, tells the owner and stores it.
    void UnlockSkill(const Connection& conn, const Text& skillId);
    void ServerAddSkillToPlayer(CharacterData& characterData, const Text& skillId);

    // These only write to the backend.
    void UnlockSkillAPI(const Connection& conn, const Text& characterId, const Text& skillId);
    void UnlockSkill(const Connection& conn, const Text& characterId, const Text& skillId);
    void UnlockAllSkill(const Connection& conn, const Text& characterId, const std::vector<Text>& skillIds);

    /// Spends the mana and starts the cooldown, or refuses without an answer.
    void UseSkill(const Connection& conn, const Text& skillId);
    static void StopSkillCoolDown(CharacterData& characterData, const Text& skillId);
    /// Uses up a hit of the player's latest cast; false if that cast is over, or this is not its next hit.
    bool ClaimHit(const Connection& conn, const SkillDamageModifier& modifier);

private:
    struct Cast {
        SkillPtr skill;
        double endTime = 0;
        std::size_t hitsDealt = 0;
    };

    static void RegisteredCoolDownCoroutine(CharacterData& characterData, const Text& skillId, float restTime);
    static Routine ICoolDownSkill(CharacterData& characterData, Text skillId, float restTime);
    void BeginCast(const Connection& conn, const SkillPtr& skill);

    std::unordered_map<Connection, Cast> casts;
};

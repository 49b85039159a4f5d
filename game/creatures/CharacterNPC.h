#pragma once

#include <array>
#include <unordered_map>

#include "game/player/PlayerElements.h"

/// How well a player knows one town character.
struct NPCData {
    std::string npcID;
    /// Which of its general topics have been heard.
    std::array<bool, 3> unlockNomalSentence{};
    int relationship = 1;
};

/// A player's standing with the town's characters. The server and the owner each keep a copy, for one visit only.
class CharacterNPC : public PlayerElements {
public:
    CharacterNPC();
    FIELDS()

    /// On the owner: readies the scene's characters.
    void Init();

    /// Null for a character that keeps no relationship.
    NPCData* GetNPCData(const std::string& id);
    const NPCData* GetNPCData(const std::string& id) const;
    void IncreasedRelationship(const std::string& id);
    bool GetNPCRelationship(const std::string& id, int relationship) const;

    /// Whether all three topics have been heard.
    bool GetUnlockNomalSentence(const std::string& id) const;
    /// Such as "1 / 3".
    std::string GetTextUnlockNomalSentence(const std::string& id) const;
    /// False if there is no such topic, or it was heard before.
    bool UnlockSentence(const std::string& id, int number);
    void UnlockNomalSentenceTarget(const std::string& id, int number);

    /// On the owner: whether a quest is on offer. With `unlock`, its holder's topics must all have been heard.
    bool GetQuestUnlock(const std::string& questID, bool unlock) const;

private:
    std::unordered_map<std::string, NPCData> npcData;
};

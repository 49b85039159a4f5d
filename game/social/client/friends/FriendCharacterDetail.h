#pragma once

#include <map>

#include "game/core/Engine.h"
#include "game/progression/Stat.h"

class FriendSlotUIDisplay;

/// The first two are tabs; `Sent` marks someone who has been sent a request.
enum class EFriendState { Friend, Request, Sent };

/// A character as the friends window and the profile card show it.
struct FriendCharacterDetail {
    /// The backend's character id.
    std::string UID;
    std::string name;
    std::string level;
    std::string BorderID, TitleID, BannerID;
    std::string description;
    bool isOnline = true;
    std::string resentTime;
    /// "Search" for a search result, "Sent" once it has been sent a request.
    std::string state;
    std::string Guild;
    Ref<FriendSlotUIDisplay> displayUI;
    std::vector<std::string> EquippedItem;
    std::map<Stat, float> StatValues;

    FIELDS(BorderID, TitleID, BannerID, Guild)
};

using FriendPtr = std::shared_ptr<FriendCharacterDetail>;

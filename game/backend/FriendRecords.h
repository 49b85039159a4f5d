/*
 * Describes the requests and replies of the friend endpoints and the chat filter's request. The
 * requests carry the acting character's id, and those aimed at one friend add `request_friend_id`.
 * The replies give `status` as text, unlike the bool in JSONResponse.
 */
#pragma once

#include "game/backend/JSONResponse.h"

struct JSONFriendList {
    Text character_id;

    FIELDS(character_id)
};

// Has the same layout as JSONFriendList, but a separate type stops the two requests from being
// swapped by mistake.
struct JSONFriendPending {
    Text character_id;

    FIELDS(character_id)
};

struct JSONFriendSearch {
    Text character_id;
    Text search;

    FIELDS(character_id, search)
};

struct JSONFriendRemove {
    Text character_id;
    Text request_friend_id;

    FIELDS(character_id, request_friend_id)
};

struct JSONFriendRequest {
    Text character_id;
    Text request_friend_id;

    FIELDS(character_id, request_friend_id)
};

struct JSONFriendRespond {
    Text character_id;
    Text request_friend_id;
    Text status;  ///< "accept" or "reject".

    FIELDS(character_id, request_friend_id, status)
};

struct JSONFriendData {
    Text status;
    Text message;
    Text _id;  ///< The character's id.
    Text name;
    int current_level = 0;
    int gender = 0;
    Text accept_date;

    FIELDS(status, message, _id, name, current_level, gender, accept_date)
};

struct JSONFriendListData {
    Text status;
    List<JSONFriendData> data;

    FIELDS(status, data)
};

struct JSONFriendSearchData {
    Text status;
    // A search yields at most one character, hence a single optional record and not a list.
    std::optional<JSONFriendData> data;
    Text message;

    FIELDS(status, data, message)
};

struct JSONStatusMessage {
    Text status;
    Text message;

    FIELDS(status, message)
};

/// A chat text for the word filter.
struct JSONCheckBadWord {
    Text message;

    FIELDS(message)
};

#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

/// Tells a player what their quest board has on offer.
class ServerQuestBoard : public Component {
public:
    void GetChoiceQuestBoardServer(const Connection& conn);
};

#pragma once

#include "game/items/ItemStruct.h"

/// The contents of one chest. A taken slot stays, with quantity 0, so that slot numbers hold.
struct ChestData {
    Ref<Object> gameObject;
    List<ItemStruct> itemChest = List<ItemStruct>::Empty();
};

// The tutorial's chest, which only the client knows of.
inline constexpr const char* TutorialQuestId = "MQT";
inline constexpr const char* TutorialChestId = "ChestMQT";
inline constexpr const char* TutorialSwordId = "WB0101";

#pragma once

#include "game/core/Singleton.h"

/// The developer console. It exists only in scenes that place it.
class DeveloperContoller : public Singleton<DeveloperContoller> {
public:
    bool isShowCMD = false;
};

#pragma once

#include "game/core/Engine.h"

class SafeAreaManager;

/// A canvas's safe area, under which a scene puts its screens.
class UIMain : public Component {
public:
    Ref<SafeAreaManager> safeArea;
    Ref<Object> safeRec;

    FIELDS(safeArea, safeRec)

    /// Puts a screen under `safeRec`, filling it.
    void Adopt(Object& screen);
};

#pragma once

#include "game/player/PlayerElements.h"

class BillboardUIWorldSpace;

/// Fills the name plate over another player, and removes it where nobody is to see it.
class PlayerUIDisplay : public PlayerElements {
public:
    Ref<BillboardUIWorldSpace> Profile_Canvas;
    FIELDS(Profile_Canvas)

    /// On the server and on the owner this destroys the plate and this part.
    void Initialize();
};

#pragma once

#include <limits>
#include <memory>

#include "game/core/Engine.h"

namespace engine {
class InputAction;
}

/// Tells a click on the talk's window from the presses of play that went on as it opened. Lines that open by
/// themselves, as those after a kill do, come up under a mouse or a thumb that is still striking: those presses, given
/// before the player could see the window, and the rest of that run at the fight's pace, are the fight's. The first
/// press after a pause is the player's own, and so is any press once the window has been up a while.
class PressesOfPlay : public Referent {
public:
    /// Presses that follow each other within this are one run. A slow hand strikes about every half a second, and a gap
    /// is measured between the frames in which its presses are seen, a tenth of a second more at a low frame rate.
    static constexpr double Pace = 0.75;
    /// No press is the fight's once the window has been up this long.
    static constexpr double Longest = 3.0;

    ~PressesOfPlay() override;

    /// Begins to follow the mouse's button and the pointers.
    void Listen();
    /// As the window comes up over whatever was being pressed.
    void WindowOpened();
    /// Whether the press that now makes a click began in a run that came over from play.
    bool LastWasCarriedOver() const { return carriedOver; }

private:
    void Pressed(bool forPlay);

    std::shared_ptr<InputAction> mouseButton;
    double lastPress = -std::numeric_limits<double>::infinity();
    double openedAt = 0;
    /// The press before was one of play: with the cursor held, or on the world or the fight's buttons.
    bool lastForPlay = false;
    /// A run of presses of play goes on into the open window.
    bool run = false;
    bool carriedOver = false;
};

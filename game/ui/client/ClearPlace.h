#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/core/Engine.h"

/// Room on the screen for a card that the display shows for a moment, such as a quest handed in or a new level: clear
/// of what a player reads or presses there, in pixels from the lower left.
namespace ClearPlace {

struct Box {
    Vec2 min, max;
};

/// What every button and panel of the display that shows takes, but nothing of `card` itself, which may carry panels
/// of its own.
std::vector<Box> TakenByTheDisplay(Object& card);
/// What the display takes, the names shown in the world and the player's figure, but nothing of `card` itself.
std::vector<Box> TakenOnTheScreen(Object& card);
/// What the names shown in the world and the player's figure take.
std::vector<Box> TakenInTheWorld();
/// What those who wear the names shown in the world take under them, from the feet up to the name.
std::vector<Box> WearersOfTheNames();
/// The player's figure as the main camera draws it, from the feet to over the head and a shoulder's width to each
/// side; none without a player or a camera, or while he is out of the picture.
std::optional<Box> PlayersFigure();
/// Someone's figure as the main camera draws it, from the feet to `top` and a shoulder's width to each side, so far as
/// it stands before the eye; none without a camera, or where none of it is in the picture.
std::optional<Box> Figure(Vec3 feet, Vec3 top);
/// Where a canvas in the world, as the mark over someone's head, shows on the screen; none without a camera, or while
/// it is off or before the eye's near plane.
std::optional<Box> InTheWorld(Object& canvas);
/// The box that holds both.
Box Around(const Box& a, const Box& b);
/// What the windows open over the picture take, which a card shows beside rather than on: the tutorial's card, the
/// notice of a quest, the dialogue's box and its choices.
std::vector<Box> OpenWindows();
/// Whether a box covers the whole screen, as a backdrop does.
bool FillsTheScreen(const Box& box);
/// Whether a box lies whole within the screen's safe area.
bool WithinTheSafeArea(const Box& box);
/// Whether a box meets any of those taken, or comes within `gap` of one.
bool Meets(const Box& box, const std::vector<Box>& taken, float gap);

/// Where the lower left corner of a box of `size` goes, nearest to `wanted`, whole inside the safe area and at least
/// `gap` from each box taken, and only where `allowed` takes it; none where nothing is clear.
std::optional<Vec2> Nearest(Vec2 size, Vec2 wanted, const std::vector<Box>& taken, float gap,
                            const std::function<bool(const Box&)>& allowed = {});

/// The pixels that a widget takes, lower left and upper right.
Box PixelsOf(Object& widget);

/// Moves a widget from where its layout puts it to the nearest place at least `gap` from each box taken, as
/// `Nearest` finds it, first among the places that `preferred` takes and then among all; where none is clear, it stays
/// there. With `fromWhereItStands`, the place is the nearest to where it stands now, so that one pushed on as what it
/// keeps clear of moves across the screen goes along with it a little at a time, rather than leap between two places
/// that lie about as far from where its layout puts it. Whether it found a clear place.
bool MoveNearest(Object& widget, const std::vector<Box>& taken, float gap,
                 const std::function<bool(const Box&)>& preferred = {}, bool fromWhereItStands = false);

}  // namespace ClearPlace

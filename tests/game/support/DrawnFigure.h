#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/physics/geometry/Solid.h"
#include "game/core/Engine.h"

class Monster_Base;

/// The corners on the screen of a canvas in the world, as the main camera sees it. Run it inside the client.
std::pair<Vec2, Vec2> InWorldOnScreen(Object& caption);

/// The points of a townsperson's head as drawn, hat and all, on the main camera's screen: those of the figure's bent
/// body over its chin, and within a hat's brim of the body's upright; hands raised over the head, as in a wave, are not
/// its points. Run it inside the client.
std::vector<Vec2> HeadDrawnOnScreen(const Object& character);

/// Whether something drawn from `low` to `high` on the main camera's screen stands over the chin of the player's head
/// as drawn, hair and all, on it or within half its own width of it, where it reads as a mark on him. Run it inside the
/// client.
bool OverThePlayersHead(const Object& player, Vec2 low, Vec2 high);

/// Hands each vertex of the body that a figure draws to `visit`, bent into the pose that its animator holds at this
/// moment and placed in the world. Run it inside the client that draws it.
void VisitDrawnVertices(const Object& figure, const std::function<void(Vec3 drawn)>& visit);

/// The front-most point, along the way that a figure faces, of what it draws on one `bone` (a beast's snout on its
/// head), in the pose that its animator holds at this moment; not a number where it draws nothing there. Run it inside
/// the client that draws it.
Vec3 FrontOfBone(const Object& figure, std::string_view bone);

/// The triangles of the body that a figure draws, bent into the pose that its animator holds at the moment taken and
/// placed in the world: what the eye cannot see through. Take it inside the client that draws it.
class DrawnTriangles {
public:
    explicit DrawnTriangles(const Object& figure);
    /// Whether the line from `from` to `to` passes through the figure short of `to`.
    bool Cross(Vec3 from, Vec3 to) const;

private:
    /// A box round a run of `triangles`: a leaf holds `count` of them from `first`, an inner box (count 0) its two
    /// halves next to it and at `second`.
    struct Box {
        Vec3 low, high;
        int first = 0, count = 0, second = 0;
    };
    int Split(int first, int count);

    std::vector<std::array<Vec3, 3>> triangles;
    std::vector<Box> boxes;
};

/// How far the body that a figure draws reaches from `centre` along a flat `direction`, in the pose that its animator
/// holds at this moment: the furthest of its bent vertices above its soles. Run it inside the client that draws it.
float DrawnReach(const Object& figure, Vec3 centre, Vec3 direction);

/// The deepest that any point of a figure, as it is drawn, lies inside `body`: below 0 where one does, else how near
/// the nearest comes (at most 1). What stands in the grass by the figure's soles at `feet` is left out, as the ground's
/// bumps hide it. Run it inside the client that draws it.
float DeepestInto(const engine::geometry::Solid& body, const Object& figure, Vec3 feet);

/// What one piece of a prop draws (its `MeshRenderer`'s mesh), as its triangles stand in the world.
engine::geometry::Solid DrawnSolidOf(const Object& piece);

/// A figure's outline on the ground as it is drawn, along 24 headings round: the nearest and the furthest of its bent
/// vertices above its soles along each. Take it inside the client that draws it.
using DrawnOutline = std::array<std::pair<float, float>, 24>;
DrawnOutline OutlineOf(const Object& figure);

/// How far apart two figures stand as they are drawn, seen from above: the widest gap between their outlines across
/// the headings, below 0 by as much as they reach into one another where none parts them.
float DrawnApart(const DrawnOutline& one, const DrawnOutline& other);

/// The deepest that any two of these monsters, as the client draws them, lie inside one another, below 0 where they
/// do, else how near the nearest two come (at most 1). Those hidden are left out. Run it inside the client that draws
/// them; the monsters may be the server's, whose copies go by the same names.
float NearestOfTheDrawn(const std::vector<Ref<Monster_Base>>& monsters);

#pragma once

#include <cmath>
#include <functional>

#include "engine/content/Layers.h"
#include "engine/input/Control.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/FreeLookCamera.h"
#include "game/player/client/PlayerCamera.h"
#include "tests/game/support/GameTest.h"

/// What a test needs to walk a player up to something by the keyboard, as seen by that player's client.
namespace OnFoot {

inline void SetKey(TestClient& client, const std::string& key, bool down) {
    client.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/" + key), down); });
}

inline float GroundAt(TestClient& client, Vec3 place) {
    return client.Run([&] {
        return Physics::Raycast(Flattened(place) + Axis::Up * 100.0f, -Axis::Up, 200, LayerMask::Of(6))->point.y;
    });
}

/// Where a body can stand on the ground there, clear of everything solid, and of what holds only players off, such
/// as the room round the cook's fire: set down inside that, a player would be pushed out and slide off round it.
inline bool Free(TestClient& client, Vec3 place) {
    return !client.Run([&] {
        return Physics::CheckSphere(place + Axis::Up * (GroundAt(client, place) + 0.9f), 0.4f,
                                    Layers::Mask({"Default", "PlayerBarrier"}), Triggers::Ignore);
    });
}

/// The way that a heading in degrees looks along the ground.
inline Vec3 Heading(float yaw) {
    return {std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians)};
}

/// Puts the player on the ground at `place`, facing `yaw` with the view behind them.
inline void Stand(GameTest& test, TestClient& client, Vec3 place, float yaw) {
    client.Run([&] { client.Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
    test.Place(client, place + Axis::Up * (GroundAt(client, place) + 0.1f), yaw);
}

/// Holds W until the player comes no nearer to `goal`, in steps longer than a frame, for a quick machine's frames may
/// pass between two steps of the physics; the key stays held.
inline void WalkTillStopped(GameTest& test, TestClient& client, Vec3 goal) {
    const auto distance = [&] { return Distance(Flattened(client.Position()), Flattened(goal)); };
    SetKey(client, "w", true);
    test.Wait(0.2f);
    for (float was = Physics::Unlimited; distance() < was - 0.01f;) {
        was = distance();
        test.Wait(0.05f);
    }
    test.Wait(0.1f);
}

/// Stands the player at `start` facing `yaw` and holds W, frame by frame, until `there` holds of where they stand or
/// for six seconds at most; the key is let go. Tells whether they stopped within 0.4 m of `spot`: held off on the way,
/// by a fire, a fence or a tent, they stop somewhere else.
inline bool WalkedUpTo(GameTest& test, TestClient& client, Vec3 start, float yaw, Vec3 spot, float rate,
                       const std::function<bool(Vec3)>& there) {
    Stand(test, client, start, yaw);
    test.Wait(0.3f);
    SetKey(client, "w", true);
    for (int frame = 0; frame < 6 * int(rate) && !there(Flattened(client.Position())); ++frame)
        test.Step();
    SetKey(client, "w", false);
    return Distance(Flattened(client.Position()), spot) <= 0.4f;
}

}  // namespace OnFoot

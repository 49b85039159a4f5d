#pragma once

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/PlayerStamina.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "tests/game/support/GameTest.h"

/// The world, with ways to hold a client's keys down and to read its player.
class PlayerTest : public GameTest {
protected:
    /// Level, and out of every monster's sight.
    static inline const Vec3 OpenGround{640, 29.6f, 730};

    /// Also puts the camera behind the player.
    void Stand(TestClient& client, Vec3 position, float yaw) {
        client.Player()->PlayerCamera->currentCamera->xAxis.value = yaw;
        Place(client, position, yaw);
    }

    static void SetKey(TestClient& client, const std::string& key, bool down) {
        client.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/" + key), down); });
    }

    /// Puts a finger down, moves it or lifts it, in pixels from the bottom left, and lets a frame pass.
    void Touch(TestClient& client, int finger, Vec2 pixel, bool down) {
        client.Run([&] { Service<Input>().SetTouch(finger, pixel, down); });
        Step();
    }

    /// The middle of the on-screen stick, in pixels from the bottom left.
    static Vec2 Stick(TestClient& client) {
        return client.Run([] {
            for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                if (widget.object->Name() == "Stick")
                    return (widget.min + widget.max) / 2.0f;
            throw DriverError("the stick is not on the screen");
        });
    }

    static PlayerMovementStateMachine& Movement(TestClient& client) { return *client.Player()->MovementStateMachine; }
    static float Stamina(TestClient& client) { return client.Player()->PlayerStamina->Stamina(); }

    static void SetStamina(TestClient& client, float value) {
        client.Run([&] { client.Player()->PlayerStamina->DecreaseStamina(Stamina(client) - value); });
    }

    [[nodiscard]] bool Reaches(TestClient& client, PlayerMovementState state, float seconds = 5) {
        return WaitUntil([&] { return Movement(client).movementStateIndex == state; }, seconds);
    }

    static bool Plays(const Ref<PlayerComponents>& player, AnimatorName state) {
        return player->Animator->TargetState().IsName(state);
    }

    /// Metres a second over the ground, during the next `seconds`.
    float Pace(TestClient& client, float seconds = 1) {
        const Vec3 start = client.Position();
        Wait(seconds);
        return Length(Flattened(client.Position() - start)) / seconds;
    }

    /// How fast the player runs on open ground.
    float OpenGroundPace(TestClient& client) {
        Stand(client, OpenGround, 0);
        SetKey(client, "w", true);
        Wait(0.5f);
        const float pace = Pace(client);
        SetKey(client, "w", false);
        return pace;
    }
};

#pragma once

#include <optional>

#include "engine/input/InputAction.h"
#include "game/player/PlayerElements.h"

namespace engine {
class Camera;
class FreeLookCamera;
}  // namespace engine

/// Chooses between the owner's two camera rigs, turns them by touch, and turns the character by the view.
/// While it runs the cursor is locked away, but for when a window is open or the cursor key has freed it.
class PlayerCamera : public PlayerElements {
public:
    enum class CameraStyle { Basic, Combat, Lock };

    /// The main camera, after `Init`.
    Ref<engine::Camera> Camera;
    Ref<FreeLookCamera> currentCamera;
    CameraStyle currentStyle = CameraStyle::Basic;
    float xSensitivity = 1.2f;
    float ySensitivity = 1.2f;
    Event<const InputContext&> OnMobileCameraLook;

    void Init();
    /// Has the view stand behind the player, looking the way that they face, from the next frame, as on signing in:
    /// for when the server has moved them elsewhere, as by a teleport or a revival. With their back to something that
    /// would crowd the view there, they turn first to the nearest way that leaves it room.
    void StandBehindAfterAMove();
    /// The next move by the server sets the player down facing `heading` (degrees), whichever way they faced before:
    /// for a place that the game sends them to with somewhere to go on from it.
    void FaceAfterTheNextMove(float heading) { headingAfterTheNextMove = heading; }
    /// Call it after the combat machine's `isAiming` has changed.
    void OnAimingSwitchCamera();
    /// Swings the view round, as little as it must, so that it looks past the player at `speaker`, whom a dialogue is
    /// about to show, with the player standing neither right between them nor with their back to the speaker; and to
    /// the other side, or further, where a wall would crowd the view or something, or someone, would stand before the
    /// speaker. Once the dialogue has closed, the view turns back to the heading that it had before.
    void ShowBeside(const Object& speaker);
    /// The same for a thing that the player examines, standing on the ground where `thing` does, such as a stone
    /// that they lay a hand on, whose lines the dialogue is about to show.
    void ShowExamined(const Object& thing);
    void GetIncreaseSensitivity() { ChangeSensitivity(0.1f); }
    void GetDecreaseSensitivity() { ChangeSensitivity(-0.1f); }

private:
    static constexpr float rotationSpeed = 10;
    /// The least factor that the sensitivity keys leave, one of their steps.
    static constexpr float slowestSensitivity = 0.1f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void PhysicsUpdate() override;

    /// Swings the view as `ShowBeside` tells, to see `seen` past the player: a face, or a point within what is
    /// examined, which the view may see only as far as its side, `seenWithin` metres short of it.
    void ShowPast(const Object& shown, Vec3 seen, float seenWithin);
    /// Turns the view back to the heading that it had before a dialogue turned it, once no dialogue is open.
    void ReturnAfterTheTalk();
    void FreeCursorForWindows();
    /// The mouse turns the view only while the cursor is hidden.
    void LookWhileCursorHidden();
    void ChangeSensitivity(float step);
    void SetNewCamera(Ref<FreeLookCamera> newCamera, Ref<FreeLookCamera> oldCamera);
    void SwitchToNewCamera(CameraStyle style);
    void OnMobileLook(const InputContext& context);
    void RotateByTouch();
    void FaceTravel();
    void FaceView(Object& turned);

    std::optional<float> headingAfterTheNextMove;
    /// The heading that the view kept before a dialogue turned it, while that dialogue is open, and whether the mouse
    /// had chosen it.
    std::optional<float> headingBeforeTheTalk;
    bool mouseChoseTheHeading = false;
    Ref<Object> orientation;
    Ref<Object> cameraRotateObj;
    Ref<FreeLookCamera> thirdPersonCam;
    Ref<FreeLookCamera> combatCam;
    float defaultXSensitivity = 0;
    float defaultYSensitivity = 0;
    /// The state of the smoothing in `FaceView`.
    float turnVelocity = 0;
    bool isRotate = false;
    Vec2 previousLookDelta{0};
};

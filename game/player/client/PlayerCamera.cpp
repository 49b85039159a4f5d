#include "game/player/client/PlayerCamera.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/client/UILoading.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/input/Platform.h"
#include "game/player/client/input/TouchLookArea.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/ui/client/CursorManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"

namespace {

constexpr float FaceViewSeconds = 0.12f;
/// Metres between the view and the player's head that show the player whole beside a speaker.
constexpr float FullViewRoom = 3;
/// Metres from the view within which a roof or a wall fills part of the picture, and the share of it that may.
constexpr float CrowdedWithin = 4, CrowdedShare = 0.02f;
constexpr float LowestOrbitAboveWater = 0.27f;
/// Canvases below this order belong to the heads-up display; the display's menu stands at it.
constexpr int LowestWindowOrder = 20;

float YawOf(const Object& object) {
    return Yaw(object.Forward());
}

/// How much wider than most a speaker's body is, as one whose skirts and shawl spread further than a plain figure's.
float WiderThanMost(const Object& speaker) {
    constexpr float mostBodies = 0.35f;
    const Ref<Object> body = speaker.Find("Body");
    const Ref<CapsuleCollider> capsule = body ? body->GetComponent<CapsuleCollider>() : nullptr;
    return capsule ? std::max(capsule->Radius() - mostBodies, 0.0f) : 0;
}

}  // namespace

void PlayerCamera::Init() {
    const AttachPoint& rig = *Player()->PlayerAttachpoint;
    thirdPersonCam = rig.ThirdPersonCam->GetComponent<FreeLookCamera>();
    combatCam = rig.CombatCam->GetComponent<FreeLookCamera>();
    Camera = engine::Camera::Main();
    orientation = rig.LookAtPosition;
    cameraRotateObj = UI_Manager::Instance()->HUD_Popup->cameraRotate;

    for (const Ref<FreeLookCamera>& camera : {thirdPersonCam, combatCam}) {
        camera->HoldHeading(YawOf(GetObject()));
        for (FreeLookCamera::Orbit& orbit : camera->orbits)
            orbit.damping = Vec3(0);
    }
    currentCamera = currentStyle == CameraStyle::Combat ? combatCam : thirdPersonCam;
    defaultXSensitivity = currentCamera->xAxis.maxSpeed;
    defaultYSensitivity = currentCamera->yAxis.maxSpeed;
    ChangeSensitivity(0);
    OnMobileCameraLook.Add(this, &PlayerCamera::OnMobileLook);
}

void PlayerCamera::OnEnable() {
    if (const auto cursor = CursorManager::Instance(); cursor && !IsMobilePlatform)
        cursor->TurnOffUI();
}

void PlayerCamera::OnDisable() {
    if (const auto cursor = CursorManager::Instance())
        cursor->uiStates["lobby"] = true;
}

void PlayerCamera::ChangeSensitivity(float step) {
    // At nothing the view would no longer turn, and below it would turn against the mouse: the keys stop a step above.
    xSensitivity = std::max(xSensitivity + step, slowestSensitivity);
    ySensitivity = std::max(ySensitivity + step, slowestSensitivity);
    currentCamera->xAxis.maxSpeed = defaultXSensitivity * xSensitivity;
    currentCamera->yAxis.maxSpeed = defaultYSensitivity * ySensitivity;
}

void PlayerCamera::ShowBeside(const Object& speaker) {
    if (currentCamera)
        ShowPast(speaker, speaker.Position() + Axis::Up * currentCamera->aimOffset.y, 0);
}

void PlayerCamera::ShowExamined(const Object& thing) {
    // What is examined stands on the ground, no higher than the player, and may be solid through, as a stone is: the
    // view looks at a point a metre up, within it or over it, and sees it where nothing is in the way short of its
    // side.
    constexpr float within = 1, side = 0.9f;
    ShowPast(thing, thing.Position() + Axis::Up * within, side);
}

void PlayerCamera::ShowPast(const Object& shown, Vec3 seen, float seenWithin) {
    // Off to the side by at least this much, the speaker stands clear of the player even close to them; by at most
    // this much, the view looks past the player's shoulder at the speaker's face rather than at the player's.
    constexpr float clearAngle = 35, widestAngle = 60, besideAngle = 85;
    // Someone who comes this near a line from the view to the speaker's face or middle would cover them, hat and
    // shoulders; within the last stretch of it, beside the speaker, they stand beside or behind them instead.
    constexpr float coversWithin = 0.5f, besideSpeaker = 0.9f, middle = 1;
    // Nearer than this, between their middles, the speaker stands against the player.
    constexpr float againstThePlayer = 1;
    const Vec3 towards = Flattened(shown.Position() - Player()->GetObject().Position());
    if (!currentCamera || Length(towards) < 0.01f)
        return;
    // A dialogue opened in the frame that another closes keeps the heading from before the first.
    if (!headingBeforeTheTalk) {
        headingBeforeTheTalk = currentCamera->xAxis.value;
        mouseChoseTheHeading = currentCamera->TurnedByMouse();
    }
    const float off = DeltaAngle(Yaw(towards), currentCamera->xAxis.value);
    const float kept = std::clamp(std::abs(off), clearAngle, widestAngle);
    const float side = off < 0 ? -1 : 1;
    // The least swing first; then the other side, then the widest on each, for when a wall, a stall or a neighbour is
    // in the way; and, with a neighbour close behind the player, from the side of the two.
    const std::array offsets{side * kept,         -side * kept,       side * widestAngle,
                             -side * widestAngle, side * besideAngle, -side * besideAngle};
    const Vec3 head = Player()->GetObject().Position() + Axis::Up * currentCamera->aimOffset.y;
    // A neighbour between the view and the player would also move the view, to look over them or in before them.
    // The last stretch runs out from the side of the speaker's body, so that one whose skirts make it wider than most
    // is not taken for someone standing before herself.
    const float beside = besideSpeaker + WiderThanMost(shown);
    const std::array lines{std::pair{seen, beside}, std::pair{shown.Position() + Axis::Up * middle, beside},
                           std::pair{head, besideSpeaker}};
    const auto covered = [&](Vec3 place) {
        // The lines end at the speaker, and one that comes down steeply to them passes over their shoulder within the
        // last stretch: their own body stands before nobody.
        const Physics::PassingOver speakersOwn(shown.Find("Body"));
        return std::ranges::any_of(lines, [&](const std::pair<Vec3, float>& line) {
            const auto [to, stretch] = line;
            const float reach = Distance(place, to) - stretch;
            return reach > 0 && Physics::SphereCast(place, coversWithin, to - place, reach, currentCamera->overlooks,
                                                    Triggers::Ignore);
        });
    };
    // A roof or a wall that the view passes close by would stand across the picture, as a slab of one colour.
    const float aspect = Service<Screen>().Size().x / std::max(Service<Screen>().Size().y, 1.0f);
    const auto crowded = [&](Vec3 place) {
        return currentCamera->CrowdedShare(place, CrowdedWithin, aspect) > CrowdedShare;
    };
    // A speaker who stands against the player fills the middle of the picture beside them; on the right they would
    // take the place where the talk's choices rest and leave them no room level with their name, so every place that
    // shows them on the left is tried before any on the right.
    std::vector<std::vector<float>> sides{{offsets.begin(), offsets.end()}};
    if (Length(towards) < againstThePlayer) {
        sides.assign(2, {});
        for (const float offset : offsets)
            sides[offset > 0 ? 0 : 1].push_back(offset);
    }
    float best = offsets[0], bestRoom = -1;
    // First where nothing stands close across the picture, and then, if nowhere, anywhere else that shows the two.
    for (const std::vector<float>& tried : sides)
        for (const bool keepsClear : {true, false})
            for (const float offset : tried) {
                const Vec3 place = currentCamera->PlaceAt(Yaw(towards) + offset);
                const float room = Distance(place, head);
                if (room >= FullViewRoom &&
                    !Physics::IsLineBlocked(place, MoveTowards(seen, place, seenWithin), currentCamera->obstacles,
                                            Triggers::Ignore) &&
                    !covered(place) && (!keepsClear || !crowded(place))) {
                    currentCamera->xAxis.value = DeltaAngle(0, Yaw(towards) + offset);
                    return;
                }
                if (room > bestRoom + 0.01f)
                    std::tie(best, bestRoom) = std::pair{offset, room};
            }
    currentCamera->xAxis.value = DeltaAngle(0, Yaw(towards) + best);
}

void PlayerCamera::ReturnAfterTheTalk() {
    // However it closes: by its button, at the end of its lines, by walking away, or put away for a lesson's pop-up.
    if (const auto dialogue = DialogueManager::Instance(); !headingBeforeTheTalk || (dialogue && dialogue->IsOpen()))
        return;
    // The heading that the player had chosen, rather than the one that showed the speaker beside them, from which the
    // mouse would have to turn the view back before the keys took them where they meant to go.
    if (currentCamera)
        currentCamera->ReturnTo(*headingBeforeTheTalk, mouseChoseTheHeading);
    headingBeforeTheTalk.reset();
}

void PlayerCamera::StandBehindAfterAMove() {
    // Moved elsewhere, the player has the view stand afresh behind them, whatever it kept before a talk.
    headingBeforeTheTalk.reset();
    if (!currentCamera)
        return;
    // Put down with their back to something, such as the bonfire by the place that a teleport lands on, the player
    // turns to the nearest way that leaves the view its room behind them, so that it stands there as on signing in,
    // looking along the ground, rather than climb over what is at their back and hold there whatever the mouse does.
    const float heading = currentCamera->HeadingWithRoom(headingAfterTheNextMove.value_or(YawOf(GetObject())));
    headingAfterTheNextMove.reset();
    GetObject().SetRotation(AngleAxis(heading, Axis::Up));
    for (const Ref<FreeLookCamera>& camera : {thirdPersonCam, combatCam})
        if (camera)
            camera->StandAfresh(heading);
}

void PlayerCamera::OnAimingSwitchCamera() {
    const bool aiming = Player()->TavrinStateMachine->isAiming;
    if (aiming && currentStyle != CameraStyle::Combat)
        SetNewCamera(combatCam, thirdPersonCam);
    else if (!aiming && currentStyle != CameraStyle::Basic)
        SetNewCamera(thirdPersonCam, combatCam);
}

void PlayerCamera::SetNewCamera(Ref<FreeLookCamera> newCamera, Ref<FreeLookCamera> oldCamera) {
    currentCamera = newCamera;
    newCamera->xAxis.value = oldCamera->xAxis.value;
    newCamera->yAxis.value = oldCamera->yAxis.value;
    SwitchToNewCamera(newCamera == combatCam ? CameraStyle::Combat : CameraStyle::Basic);
}

void PlayerCamera::SwitchToNewCamera(CameraStyle style) {
    thirdPersonCam->priority = style == CameraStyle::Basic;
    combatCam->priority = style == CameraStyle::Combat;
    currentStyle = style;
}

void PlayerCamera::OnMobileLook(const InputContext& context) {
    isRotate = !context.IsCancelled() && context.value != previousLookDelta;
    previousLookDelta = context.value;
}

void PlayerCamera::Update() {
    if (isRotate)
        RotateByTouch();
}

void PlayerCamera::LateUpdate() {
    if (currentCamera && Player()->MovementStateMachine->movementStateIndex == PlayerMovementState::SWIM)
        currentCamera->yAxis.value = std::max(currentCamera->yAxis.value, LowestOrbitAboveWater);
    for (const Ref<FreeLookCamera>& camera : {thirdPersonCam, combatCam})
        if (camera)
            camera->steered = Player()->MovementStateMachine->isMoving;
    ReturnAfterTheTalk();
    // Every frame, and before the look is let through, so that the move in the frame after a window closes turns the
    // view as the one after it does.
    FreeCursorForWindows();
    // The cursor is taken or freed during a frame, and the next frame's input comes before any physics step: a look
    // that waited for one would miss the first move after a window closes, and at a high frame rate the next few too.
    LookWhileCursorHidden();
}

void PlayerCamera::FreeCursorForWindows() {
    if (const auto cursor = CursorManager::Instance())
        cursor->SetWindowShown(Service<Interface>().ShowsControls(LowestWindowOrder));
}

/// The area lies behind the whole display, so a thumb on the stick or a button is over it too, but does not turn.
void PlayerCamera::RotateByTouch() {
    for (const Touch& touch : Service<Input>().Touches()) {
        const std::vector<Ref<Object>> under = Service<Interface>().ObjectsAt(touch.position);
        if (std::ranges::find(under, cameraRotateObj) == under.end())
            return;
        if (touch.phase == TouchPhase::Moved && cameraRotateObj->GetComponent<TouchLookArea>()->IsHeldBy(touch.id))
            currentCamera->AddLook(touch.delta);
    }
}

void PlayerCamera::PhysicsUpdate() {
    if (!Camera)
        return;
    orientation->SetRotation(LookRotation(Normalized(Flattened(Position() - Camera->Position()))));

    const PlayerMovementStateMachine& movement = *Player()->MovementStateMachine;
    if (currentStyle == CameraStyle::Combat)
        FaceView(GetObject());
    else if (currentStyle == CameraStyle::Basic && !movement.isClimb)
        movement.isRiding ? FaceView(*movement.mountingGO) : FaceTravel();

    LookWhileCursorHidden();
}

void PlayerCamera::LookWhileCursorHidden() {
    if (!currentCamera)
        return;
    // Play begins under the loading screen, with the cursor held: a hand that moves the mouse while the screen stands
    // over the world, fading out too, sees no view to turn, and would find the one that play begins with turned away,
    // often to the sky. So too while a story's cover fades from the world after its Skip or its end, or after the
    // tutorial's walk through the arch.
    const Ref<UILoading> loading = SystemLoading();
    const Ref<Cutscene_Manager> story = Cutscene_Manager::Instance();
    const bool unseen = (loading && loading->StandsOverTheWorld()) || (story && story->IsShowing());
    if (const auto& look = currentCamera->GetComponent<FreeLookInput>()->lookAction)
        look->SetEnabled(!Service<Screen>().cursorVisible && !unseen);
}

void PlayerCamera::FaceTravel() {
    // A swing holds the feet, so there is no travel to face: turning to the keys would take the blow off the monster
    // that the click turned to.
    if (Player()->TavrinStateMachine->onAttackState)
        return;
    const Vec3 direction = Player()->MovementStateMachine->MoveDirection();
    if (direction != Vec3(0))
        GetObject().SetRotation(
            Slerp(GetObject().Rotation(), LookRotation(direction), Clock::PhysicsStep * rotationSpeed));
}

void PlayerCamera::FaceView(Object& turned) {
    if (Player()->MovementStateMachine->movementInput == Vec2(0)) {
        turnVelocity = 0;
        return;
    }
    const float yaw =
        SmoothDampAngle(YawOf(turned), YawOf(Camera->GetObject()), turnVelocity, FaceViewSeconds, Clock::PhysicsStep);
    const Quat facing = AngleAxis(yaw, Axis::Up);
    // A mount turns on its legs with its long body over them, which a wall beside it stops as it does a move: what
    // stopped the turn takes its speed away.
    if (const Ref<RigidBody> body = turned.GetComponent<RigidBody>(); body && !body->IsKinematic()) {
        if (!body->MoveRotation(facing))
            turnVelocity = 0;
        return;
    }
    turned.SetRotation(facing);
}

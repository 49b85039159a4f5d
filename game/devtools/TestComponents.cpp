/*
 * Holds small trial components that act on their own object and log or show the result.
 * EquipmentTester steps through a list by check box, Fps runs an endless measuring routine, and
 * Player moves a character controller from the keys each frame.
 */
#include "game/devtools/TestComponents.h"

#include "engine/animation/Animator.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/items/ItemScriptable.h"

REGISTER_COMPONENT(EquipmentTester);
REGISTER_COMPONENT(Fps);
REGISTER_COMPONENT(TestAddCam);
REGISTER_COMPONENT(teststring);
REGISTER_COMPONENT(Player);
REGISTER_COMPONENT(TestOpenShop);

void EquipmentTester::Update() {
    // The box is cleared even when the list is used up, since the exchange is evaluated before the
    // bound.
    if (std::exchange(Test, false) && Count < std::ssize(itemToTest)) {
        Equipped.push_back(itemToTest[Count++]);
        ChangeEquipmentMesh(GetEquipmentsMeshByitemID(Equipped.back()->itemId, "M"));
    }
    if (std::exchange(Setup, false))
        for (int models = GenerateEquipmentsMeshDictionary(); models > 0; --models)
            LogInfo("Gen");
    if (std::exchange(Reset, false)) {
        for (const auto& item : std::exchange(Equipped, {}))
            UnequipEquipmentMesh(GetEquipmentsMeshByitemID(item->itemId, "M"));
        Count = 0;
    }
}

Routine Fps::Measure() {
    for (;;) {
        const std::uint64_t frameThen = Time().frame;
        const auto then = App().WallTime();
        co_await Delay(frequency);
        const std::chrono::duration<float> elapsed = App().WallTime() - then;
        // Divides by the time that really passed, as the delay may overrun: 60 frames in 1.02
        // seconds give 58.8, shown as 59.
        fps = static_cast<float>(RoundToInt((Time().frame - frameThen) / elapsed.count()));
    }
}

void teststring::OnStart() {
    const auto number = [](std::string_view text) { return ParseNumber<int>(text).value_or(0); };
    // The cut is capped at the length, because substr throws when it starts past the end. "12345"
    // logs 12345, 12 and 345.
    const std::size_t cut = std::min<std::size_t>(2, test.size());
    LogInfo("{0} {1} {2}", number(test), number(test.substr(0, cut)), number(test.substr(cut)));
}

void Player::OnStart() {
    controller = GetComponent<CharacterController>();
    anim = GetComponentInChildren<Animator>();
}

void Player::Update() {
    using enum Control;
    const Input& input = Service<Input>();
    const auto held = [&](Control key, Control arrow) {
        return input.IsHeld(key) || input.IsHeld(arrow) ? 1.0f : 0.0f;
    };
    const float vertical = held(W, UpArrow) - held(S, DownArrow);
    const float horizontal = held(D, RightArrow) - held(A, LeftArrow);

    anim->SetInteger("AnimationPar", input.IsHeld(W) ? 1 : 0);
    Object& body = GetObject();
    // The keys set the direction on the ground alone; in the air the body still turns but keeps
    // its course.
    if (controller->IsGrounded())
        moveDirection = body.Forward() * vertical * speed;
    body.SetRotation(body.Rotation() * FromEuler(0, horizontal * turnSpeed * Time().delta, 0));
    controller->Move(moveDirection * Time().delta);
    // The fall speed builds up from frame to frame until the next grounded frame overwrites the
    // whole vector.
    moveDirection.y -= gravity * Time().delta;
}

void TestOpenShop::OnStart() {
    if (IsClientConnected())
        Instantiate(UI_Manger, {.parent = Manager});
}

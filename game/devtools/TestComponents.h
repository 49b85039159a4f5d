#pragma once

// Small components that a developer puts on an object to try something out. The game uses none of them.

#include "engine/netcode/NetworkComponent.h"
#include "game/core/EquipmentMeshes.h"
#include "game/core/Singleton.h"

namespace engine {
class Animator;
class Camera;
class CharacterController;
}  // namespace engine

class ItemScriptable;

/// Walks through a list of items, looking up each one's meshes. Its three check boxes clear themselves.
class EquipmentTester : public Component, public EquipmentMeshes {
public:
    std::vector<std::shared_ptr<ItemScriptable>> itemToTest;
    bool Test = false;
    bool Setup = false;
    bool Reset = false;
    FIELDS(itemToTest, Test, Setup, Reset)

    std::vector<std::shared_ptr<ItemScriptable>> Equipped;
    /// The next index into `itemToTest`.
    int Count = 0;

private:
    void Update() override;
    void ChangeEquipmentMesh(const MeshSet&) {}
    void UnequipEquipmentMesh(const MeshSet&) {}
};

/// Measures frames a real second, every `frequency` seconds.
class Fps : public Component {
public:
    float frequency = 1;
    FIELDS(frequency)

    float fps = 0;

private:
    void OnStart() override { Measure(); }
    Routine Measure();
};

class TestAddCam : public Singleton<TestAddCam> {
public:
    Ref<Camera> cam;
    FIELDS(cam)
};

/// Logs a text read as a number: whole, its first two characters, and the rest.
class teststring : public Component {
public:
    std::string test;
    FIELDS(test)

private:
    void OnStart() override;
};

/// A demonstration walker on a character controller, steered by the keys.
class Player : public Component {
public:
    float speed = 600;
    float turnSpeed = 400;
    float gravity = 20;
    FIELDS(speed, turnSpeed, gravity)

private:
    void OnStart() override;
    void Update() override;

    Ref<Animator> anim;
    Ref<CharacterController> controller;
    Vec3 moveDirection;
};

/// On a connected client, makes a copy of an interface template.
class TestOpenShop : public NetworkComponent {
public:
    TemplatePtr UI_Manger;
    Ref<Object> Manager;
    FIELDS(UI_Manger, Manager)

private:
    void OnStart() override;
};

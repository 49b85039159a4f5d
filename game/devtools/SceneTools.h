#pragma once

// Components for building scenes. A check box set in content runs its step once and is then cleared.

#include <array>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/Engine.h"

namespace engine {
class Camera;
}

/// Cuts the level-of-detail groups under a map down to two levels, and strips collider objects to their colliders.
class RemoveLOD : public Component {
public:
    bool Find = false;
    bool remove = false;
    bool FindLodWithCollider = false;
    bool DestroyComponents = false;
    Ref<Object> MAP;
    FIELDS(Find, remove, FindLodWithCollider, DestroyComponents, MAP)

    std::vector<Ref<Object>> removeObjects;
    std::vector<Ref<Object>> colliderswithLOD;

private:
    void Update() override;
    void ListColliders();
};

/// Gives every text under its object one of the theme's styles.
class ChangeTxtFonts : public Component {
public:
    std::string fontAsset = "Body";
    bool start = false;
    FIELDS(fontAsset, start)

private:
    void Update() override;
};

/// When it is loaded, puts each child but the first at the placement that its name's fourth character numbers.
class TestUtilityPlaceObject : public Component {
public:
    std::array<Vec3, 6> vector3s{{{-0.662f, -1.216f, -2.018f},
                                  {0.123f, 0.314f, -1.355f},
                                  {-1.187f, -1.072f, -1.36f},
                                  {-0.155f, 0.378f, -0.826f},
                                  {-0.346f, -0.708f, -1.018f},
                                  {-0.025f, -0.11f, 0}}};
    /// As x, y, z, w.
    std::array<Vec4, 6> quaternions{{{-0.0616f, 0.7044f, 0.0616f, 0.7044f},
                                     {-0.5f, 0.5f, 0.5f, 0.5f},
                                     {0, 0.7071f, 0, 0.7071f},
                                     {-0.5f, 0.5f, 0.5f, 0.5f},
                                     {0, 0.7071f, 0, 0.7071f},
                                     {0.4545f, -0.5417f, 0.4545f, 0.5417f}}};
    std::array<Vec3, 6> boxCenter3s{
        {{0, 1.71f, 0}, {0, 1.18f, 0}, {0, 1.35f, 0}, {0, 0.65f, 0}, {0, 0.25f, 0}, {0, 0.9f, -0.2f}}};
    std::array<Vec3, 6> boxSize3s{{{0.4f, 0.4f, 0.4f},
                                   {1, 0.7f, 0.3f},
                                   {2, 0.2f, 0.2f},
                                   {0.5f, 0.6f, 0.3f},
                                   {0.5f, 0.5f, 0.5f},
                                   {0.6f, 1.2f, 0.2f}}};
    MaterialPtr material;
    FIELDS(vector3s, quaternions, boxCenter3s, boxSize3s, material)

private:
    void OnCreate() override;
};

/// Saves what a camera sees as a PNG file when it starts.
class Cap : public Component {
public:
    Ref<Camera> captureCamera;
    TexturePtr renderTexture;
    std::string outputPath = "Map.png";
    FIELDS(captureCamera, renderTexture, outputPath)

    void CaptureMap() const;

private:
    void OnStart() override { CaptureMap(); }
};

/// Marks an object that is hidden while testing.
class HideObjectForTest : public Component {};

// Mark a field for an object editor; they mean nothing at run time.
struct ExposedScriptableObjectAttribute {};
struct ReadOnlyInspectorAttribute {};

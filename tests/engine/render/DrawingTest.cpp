#include "engine/content/Mesh.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"
#include "tests/engine/render/RenderTest.h"

using namespace engine;

MATCHER_P(Looks, expected, "") {
    *result_listener << "which is #" << arg.ToHex(true);
    const Color off = arg - expected;
    return std::max({std::abs(off.r), std::abs(off.g), std::abs(off.b), std::abs(off.a)}) < 0.03f;
}

/// Draws for real, on a screen of 64 x 64.
class DrawingTest : public EngineTest {
protected:
    DrawingTest() : EngineTest([](ApplicationOptions& options) { options.devices = Devices::Offscreen; }) {
        Service<Screen>().SetSize(64, 64);
    }

    /// A pixel of a new screenshot, counted from the bottom left.
    static Color Shot(Vec2 at) {
        return Texture(Service<Graphics>().Screenshot()).GetPixel(FloorToInt(at.x), 63 - FloorToInt(at.y));
    }

    /// Red over blue.
    static TexturePtr Flag() {
        const TexturePtr texture = Texture::Create(1, 2);
        texture->SetPixel(0, 0, Color::Red);
        texture->SetPixel(0, 1, Color::Blue);
        return texture;
    }

    /// A square of side 2 that faces -Z, whose one part is called "Cloth".
    static Ref<MeshRenderer> Square(const std::string& placing) {
        auto mesh = std::make_shared<Mesh>(Mesh{.indices = {0, 1, 2, 0, 2, 3},
                                                .parts = {{0, 6, {.name = "Cloth"}}},
                                                .boundsMin = {-1, -1, 0},
                                                .boundsMax = {1, 1, 0}});
        for (const Vec2& corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)})
            mesh->vertices.push_back({.position = {corner, 0}, .normal = -Axis::Forward});
        const Ref<MeshRenderer> renderer = Build(placing)->GetOrAddComponent<MeshRenderer>();
        renderer->SetMesh(mesh);
        return renderer;
    }
};

TEST_F(DrawingTest, TheScreenListIsDrawnOnDemandUprightBlendedAndClipped) {
    const TexturePtr flag = Flag();
    int drawn = 0;
    Service<Graphics>().drawScreen.Add([&](DrawList& list) {
        ++drawn;
        list.AddQuad(flag, {0, 0}, {64, 64}, Color::White);
        list.clip = {{32, 0}, {64, 32}};
        list.AddQuad(nullptr, {0, 0}, {64, 64}, Color::Green.WithAlpha(0.5f));
    });
    RunFrames(3);
    EXPECT_EQ(drawn, 0);

    EXPECT_THAT(Shot({60, 60}), Looks(Color::Red));
    EXPECT_THAT(Shot({4, 4}), Looks(Color::Blue));
    EXPECT_THAT(Shot({60, 4}), Looks(Color(0, 0.5f, 0.5f)));
    flag->SetPixel(0, 0, Color::White);
    EXPECT_THAT(Shot({60, 60}), Looks(Color::White));
}

TEST_F(DrawingTest, CamerasStackAndSeeOnlyTheirLayers) {
    const auto main =
        Build("Camera: {depth: 1, background: Color, backgroundColor: '#0000FF'}")->GetComponent<Camera>();
    Build("Camera: {background: Color, backgroundColor: '#FFFFFF'}");
    const auto overlay = Build("Camera: {overlay: true}")->GetComponent<Camera>();
    main->layers = LayerMask::Of(0);
    overlay->layers = LayerMask::Of(5);
    Square("{position: [0, 0, 5], MeshRenderer: {material: {unlit: true, colors: {Cloth: '#FF0000'}}}}");
    Square("{position: [0, 0, 9], MeshRenderer: {material: {unlit: true, tint: '#00FF00'}}}")->GetObject().SetLayer(5);

    for (const auto& [scale, samples] : {std::pair{1.0f, 1}, {0.5f, 8}}) {
        Service<Screen>().renderScale = scale;
        Service<Screen>().multisampling = samples;
        EXPECT_THAT(Shot({32, 32}), Looks(Color::Red));
        EXPECT_THAT(Shot({14, 32}), Looks(Color::Blue));
    }
    main->stack.push_back(overlay);
    EXPECT_THAT(Shot({32, 32}), Looks(Color::Green));
    EXPECT_THAT(Shot({22, 32}), Looks(Color::Red));

    overlay->background = Camera::Background::Blur;
    EXPECT_GT(Shot({14, 32}).r, 0.1f);
    EXPECT_THAT(Shot({32, 32}), Looks(Color::Green));
}

TEST_F(DrawingTest, ARenderTextureIsShownAndReadBackUpright) {
    WriteContent("Portrait.yaml", "{type: RenderTexture, width: 32, height: 32}");
    const auto camera =
        Build("Camera: {orthographic: true, orthographicSize: 1, background: Color, targetTexture: Portrait}")
            ->GetComponent<Camera>();
    Build("{position: [0, 0, 5], SpriteRenderer: {size: [1, 2], color: '#FFFFFF80'}}")
        ->GetComponent<SpriteRenderer>()
        ->sprite = Flag();

    const TexturePtr photo = Service<Graphics>().ReadBack(camera->targetTexture);
    EXPECT_THAT(photo->GetPixel(16, 2), Looks(Color::Red.WithAlpha(0.5f)));
    EXPECT_THAT(photo->GetPixel(16, 30), Looks(Color::Blue.WithAlpha(0.5f)));
    EXPECT_THAT(photo->GetPixel(2, 2), Looks(Color::Clear));

    Service<Graphics>().drawScreen.Add(
        [&](DrawList& list) { list.AddQuad(camera->targetTexture, {0, 0}, {64, 64}, Color::White); });
    EXPECT_THAT(Shot({32, 60}), Looks(Color(0.5f, 0, 0)));
}

TEST_F(DrawingTest, AnOutdoorSceneHasSkyShadowsAndWater) {
    const auto land = std::make_shared<TerrainData>();
    land->origin = {-20, 0, -20};
    land->size = {40, 1, 40};
    Build("Environment: {sunDirection: [1, -1, 0], cloudCover: 0}")->AddComponent<Terrain>()->terrain = land;
    Build("{position: [0, -5, 0], Water: {}}");
    const auto camera =
        Build("{position: [0, 8, -12], rotation: [10, 0, 0], Camera: {fieldOfView: 80}}")->GetComponent<Camera>();
    const auto roof = Square("{position: [-6, 3, 0], rotation: [90, 0, 0], scale: 2}");
    const auto seen = [&](Vec3 point) { return Shot(camera->WorldToScreen(point)); };

    const Color sunlit = seen({4, 0, 0});
    EXPECT_GT(sunlit.r, 0.8f);
    EXPECT_LT(seen({-3, 0, 0}).r, sunlit.r - 0.15f);
    roof->castShadows = false;
    EXPECT_GT(seen({-3, 0, 0}).r, sunlit.r - 0.08f);

    for (const Color& blue : {Shot({32, 62}), seen({0, -5, 55})})
        EXPECT_GT(blue.b, blue.r + 0.15f);
}

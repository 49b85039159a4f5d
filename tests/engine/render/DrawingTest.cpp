/*
 * Renders small scenes off screen and checks what comes out, from single pixels down to the order
 * of draws in a queue. A test builds its scene from YAML, asks for pixels through Shot or a helper
 * of its own, changes something and asks again; as each request takes a new screenshot, the change
 * must show in the next one. Several tests of culling, order and grouping leave pixels aside: they
 * fill a RenderQueue with CollectRenderers and read its meshes. Screen points count upwards from
 * the bottom left, picture rows downwards from the top.
 */
#include "engine/animation/Animator.h"
#include "engine/content/Mesh.h"
#include "engine/content/Model.h"
#include "engine/content/Resources.h"
#include "engine/content/Skeleton.h"
#include "engine/content/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"
#include "tests/engine/render/RenderTest.h"
#include "tests/support/TestModel.h"

using namespace engine;

// Each channel, alpha included, may be off by less than 0.03, which is some 7 steps of 255. An
// alpha written as 80 in hex, 128/255 or about 0.502, thus passes for 0.5, while a swapped or
// missing colour is off by far more.
MATCHER_P(Looks, expected, "") {
    *result_listener << "which is #" << arg.ToHex(true);
    const Color off = arg - expected;
    return std::max({std::abs(off.r), std::abs(off.g), std::abs(off.b), std::abs(off.a)}) < 0.03f;
}

/// Draws for real, on a screen of 64 x 64.
class DrawingTest : public EngineTest {
protected:
    DrawingTest() : EngineTest([](ApplicationOptions& options) { options.devices = Devices::Offscreen; }) {
        // Shot turns rows over with the number 63, so the height has to stay 64. Tests that want a
        // wider view set 128 x 64 and change the width alone.
        Service<Screen>().SetSize(64, 64);
    }

    /// A pixel of a new screenshot, counted from the bottom left.
    static Color Shot(Vec2 at) {
        // Height 60 becomes row 3 and height 4 becomes row 59; fractions go down to the pixel that
        // they fall in. The point must lie on the screen. The whole scene is drawn again for each
        // call, so two calls in one expression compare two pictures.
        return Texture(Service<Graphics>().Screenshot()).GetPixel(FloorToInt(at.x), 63 - FloorToInt(at.y));
    }

    /// Red over blue.
    static TexturePtr Flag() {
        const TexturePtr texture = Texture::Create(1, 2);
        // Row 0 of a texture is its top row, so a picture that comes out upside down shows blue
        // where red is expected.
        texture->SetPixel(0, 0, Color::Red);
        texture->SetPixel(0, 1, Color::Blue);
        return texture;
    }

    /// A square of side 2 that faces -Z, whose one part is called "Cloth".
    static Ref<MeshRenderer> Square(const std::string& placing) {
        // Each call makes a mesh of its own, so a test that wants copies of one mesh must hand on
        // GetMesh() from the first square. The bounds are written by hand and have to match the
        // corners added below.
        auto mesh = std::make_shared<Mesh>(Mesh{.indices = {0, 1, 2, 0, 2, 3},
                                                .parts = {{0, 6, {.name = "Cloth"}}},
                                                .boundsMin = {-1, -1, 0},
                                                .boundsMax = {1, 1, 0}});
        // The corners run from the bottom left up, across and down, clockwise as seen from -Z. The
        // indices 0, 1, 2 and 0, 2, 3 rely on this order to give two triangles that wind the same
        // way.
        for (const Vec2& corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)})
            mesh->vertices.push_back({.position = {corner, 0}, .normal = -Axis::Forward});
        // The placing may bring a MeshRenderer with a material, which is then kept, or just a
        // position, in which case a plain one is added.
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
        // The clip is set once the flag is in the list and so cuts just the quad that follows, to
        // x 32..64 and y 0..32. At (60, 4) half green lies over blue: 0.5 * (0, 1, 0) + 0.5 * (0,
        // 0, 1) = (0, 0.5, 0.5), while (60, 60) lies outside the clip and keeps the flag's red.
        list.clip = {{32, 0}, {64, 32}};
        list.AddQuad(nullptr, {0, 0}, {64, 64}, Color::Green.WithAlpha(0.5f));
    });
    // The callback runs for a screenshot, not as frames pass, so three frames leave the count at
    // 0.
    RunFrames(3);
    EXPECT_EQ(drawn, 0);

    EXPECT_THAT(Shot({60, 60}), Looks(Color::Red));
    EXPECT_THAT(Shot({4, 4}), Looks(Color::Blue));
    EXPECT_THAT(Shot({60, 4}), Looks(Color(0, 0.5f, 0.5f)));
    // The texture has been drawn by now. An edit of its pixels must still reach the next picture,
    // rather than a copy from the earlier draw being shown again.
    flag->SetPixel(0, 0, Color::White);
    EXPECT_THAT(Shot({60, 60}), Looks(Color::White));
}

TEST_F(DrawingTest, CamerasStackAndSeeOnlyTheirLayers) {
    const auto main =
        Build("Camera: {depth: 1, background: Color, backgroundColor: '#0000FF'}")->GetComponent<Camera>();
    // White is in none of the colours expected below. It would show at (14, 32) if the main
    // camera's depth of 1 did not put its picture over this one.
    Build("Camera: {background: Color, backgroundColor: '#FFFFFF'}");
    const auto overlay = Build("Camera: {overlay: true}")->GetComponent<Camera>();
    main->layers = LayerMask::Of(0);
    overlay->layers = LayerMask::Of(5);
    // The red square stands nearer, at 5 against 9, and would hide the green one if both shared
    // one depth test. Green at the centre therefore means that the overlay is laid over the main
    // camera's picture. Being nearer, the red square also looks 9/5 as wide, which leaves red
    // beside the green at x 22 and background at x 14.
    Square("{position: [0, 0, 5], MeshRenderer: {material: {unlit: true, colors: {Cloth: '#FF0000'}}}}");
    Square("{position: [0, 0, 9], MeshRenderer: {material: {unlit: true, tint: '#00FF00'}}}")->GetObject().SetLayer(5);

    // The second round draws at half scale with 8 samples, yet asks for the same pixels, so the
    // screenshot must keep the screen's size. These settings stay on for the rest of the test.
    for (const auto& [scale, samples] : {std::pair{1.0f, 1}, {0.5f, 8}}) {
        Service<Screen>().renderScale = scale;
        Service<Screen>().multisampling = samples;
        EXPECT_THAT(Shot({32, 32}), Looks(Color::Red));
        EXPECT_THAT(Shot({14, 32}), Looks(Color::Blue));
    }
    // Up to here the overlay stood in no stack and left no trace: the centre was red although its
    // camera was enabled and its square in place.
    main->stack.push_back(overlay);
    EXPECT_THAT(Shot({32, 32}), Looks(Color::Green));
    EXPECT_THAT(Shot({22, 32}), Looks(Color::Red));

    // With blur as its background, the overlay softens what lies beneath it: red spreads out to x
    // 14, where there was pure blue before. Its own green square must stay sharp on top.
    overlay->background = Camera::Background::Blur;
    EXPECT_GT(Shot({14, 32}).r, 0.1f);
    EXPECT_THAT(Shot({32, 32}), Looks(Color::Green));
}

TEST_F(DrawingTest, CopiesStandEachInItsPlaceAndWhatOverlapsKeepsItsOrder) {
    Build("Camera: {background: Color, backgroundColor: '#000000'}");
    const auto first = Square("{position: [-3, 3, 10], MeshRenderer: {material: {unlit: true, tint: '#FF0000'}}}");
    // The last copy is mirrored by a scale of -1 in x, which reverses the winding of its
    // triangles. If it were drawn with the same facing as the others it could be dropped as a back
    // face, though it shares their mesh and material.
    for (const char* placing : {"{position: [0, 3, 10]}", "{position: [3, 3, 10], scale: [-1, 1, 1]}"}) {
        const auto copy = Build(placing)->AddComponent<MeshRenderer>();
        copy->SetMesh(first->GetMesh());
        copy->SetMaterial(first->GetMaterial());
    }
    const auto colored = [](Color color) {
        const TexturePtr texture = Texture::Create(1, 1);
        texture->SetPixel(0, 0, color);
        return texture;
    };
    const TexturePtr red = colored(Color::Red), blue = colored(Color::Blue);
    // Red, blue, red overlap in a chain, so gathering both red quads into one draw would spoil the
    // order: (20, 20) must show blue over the first red, and (36, 36) the second red over blue.
    // The last quad touches none of the others and must simply arrive.
    Service<Graphics>().drawScreen.Add([&](DrawList& list) {
        list.AddQuad(red, {0, 0}, {24, 24}, Color::White);
        list.AddQuad(blue, {16, 16}, {40, 40}, Color::White);
        list.AddQuad(red, {32, 32}, {64, 40}, Color::White);
        list.AddQuad(red, {0, 56}, {8, 64}, Color::White);
    });

    for (const float x : {15.0f, 32.0f, 48.0f})
        EXPECT_THAT(Shot({x, 48}), Looks(Color::Red)) << x;
    EXPECT_THAT(Shot({20, 20}), Looks(Color::Blue));
    EXPECT_THAT(Shot({36, 36}), Looks(Color::Red));
    EXPECT_THAT(Shot({4, 60}), Looks(Color::Red));
}

TEST_F(DrawingTest, AScreenListShowsEachFramesChangesWhereverTheyFallAndWhateverItsLength) {
    // Four squares in a row, each low or raised; frame by frame some move, at either end or between, or one goes.
    const std::vector<std::vector<bool>> frames = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0},
                                                   {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 1, 0},    {0, 1, 0, 1}};
    std::size_t shown = 0;
    Service<Graphics>().drawScreen.Add([&](DrawList& list) {
        // The list reads `shown` anew for each screenshot, which is why the loop below counts with
        // that very variable. Each frame is shot eight times, two heights for four squares, so a
        // list that has not changed must also come out the same again.
        const std::vector<bool>& raised = frames[shown];
        for (std::size_t square = 0; square < raised.size(); ++square) {
            const Vec2 low(16.0f * square, raised[square] ? 32 : 0);
            list.AddQuad(nullptr, low, low + Vec2(16), Color::White);
        }
    });
    for (; shown < frames.size(); ++shown)
        for (std::size_t square = 0; square < 4; ++square) {
            // The middle of a column 16 wide: 8, 24, 40, 56. Height 8 falls in a low square,
            // 0..16, and height 40 in a raised one, 32..48, so one of the two is white while the
            // square is there.
            const float x = 16.0f * square + 8;
            // The seventh frame has three squares. Testing the length first keeps the next line
            // from reading past its end, and the fourth column must then be black at both heights,
            // with nothing left over from the frame before.
            const bool there = square < frames[shown].size();
            const bool raised = there && frames[shown][square];
            EXPECT_THAT(Shot({x, 8}), Looks(there && !raised ? Color::White : Color::Black))
                << "square " << square << " in frame " << shown;
            EXPECT_THAT(Shot({x, 40}), Looks(raised ? Color::White : Color::Black))
                << "square " << square << " in frame " << shown;
        }
}

/// Hands each picture the copies that it is given, as a field of props would.
class Copies : public Renderer {
public:
    std::vector<RenderQueue::InstancedDraw> draws;

    // The draws are copied and not moved out, since the same set is asked for again by each
    // screenshot taken of a frame.
    void Submit(RenderQueue& queue) override { std::ranges::copy(draws, std::back_inserter(queue.instanced)); }
};

TEST_F(DrawingTest, CopiesOfPropsAreDrawnWhereEachFrameHasThemThoughTheyShareAMesh) {
    const auto camera = Build("Camera: {background: Color, backgroundColor: '#000000'}")->GetComponent<Camera>();
    const auto model = Square("{}");
    // The square merely lends its mesh. Left enabled, it would show by itself and light points
    // where no copy stands.
    model->SetEnabled(false);
    const auto copies = Object::Create("Props")->AddComponent<Copies>();
    const auto lit = [&](float x) { return Shot(camera->WorldToScreen({x, 0, 10})).r > 0.3f; };
    // Two kinds of one mesh, whose copies stay, move, grow in number and go, frame by frame.
    const std::vector<std::vector<std::vector<float>>> frames = {{{-3}, {3}}, {{-3}, {3}}, {{0}, {3}}, {{0}, {-3, 3}},
                                                                 {{-3}},      {{-3}},      {{3}, {0}}};
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        copies->draws.clear();
        for (const std::vector<float>& kind : frames[frame]) {
            // The reference stays valid while the instances are added, because `draws` does not
            // grow again until the next kind. Both kinds name the same mesh, so the mesh alone
            // cannot tell their copies apart.
            RenderQueue::InstancedDraw& draw = copies->draws.emplace_back(RenderQueue::InstancedDraw{model->GetMesh()});
            for (const float x : kind)
                draw.instances.push_back({{x, 0, 10}, 0.5f, 1, 0, 1});
        }
        // All three places are checked in each frame, the empty ones too, so that a copy left
        // standing where an earlier frame had it is noticed. In the last frame the first kind
        // stands at 3 and the second at 0, a swap of sides against the frames before.
        for (const float x : {-3.0f, 0.0f, 3.0f}) {
            const bool placed = std::ranges::any_of(
                frames[frame], [&](const std::vector<float>& kind) { return std::ranges::count(kind, x) > 0; });
            EXPECT_EQ(lit(x), placed) << "at " << x << " in frame " << frame;
        }
    }
}

TEST_F(DrawingTest, ARenderTextureIsShownAndReadBackUpright) {
    WriteContent("Portrait.yaml", "{type: RenderTexture, width: 32, height: 32}");
    const auto camera =
        Build("Camera: {orthographic: true, orthographicSize: 1, background: Color, targetTexture: Portrait}")
            ->GetComponent<Camera>();
    Build("{position: [0, 0, 5], SpriteRenderer: {size: [1, 2], color: '#FFFFFF80'}}")
        ->GetComponent<SpriteRenderer>()
        ->sprite = Flag();

    // An orthographic size of 1 is half the height, so the 32 x 32 picture spans 2 x 2 units. The
    // sprite, 1 wide and 2 high, covers columns 8..24 in full height: row 2 is its red top, row 30
    // its blue bottom, and column 2 lies beside it. Red comes back as full red with alpha 0.5, not
    // darkened by that alpha.
    const TexturePtr photo = Service<Graphics>().ReadBack(camera->targetTexture);
    EXPECT_THAT(photo->GetPixel(16, 2), Looks(Color::Red.WithAlpha(0.5f)));
    EXPECT_THAT(photo->GetPixel(16, 30), Looks(Color::Blue.WithAlpha(0.5f)));
    EXPECT_THAT(photo->GetPixel(2, 2), Looks(Color::Clear));

    Service<Graphics>().drawScreen.Add(
        [&](DrawList& list) { list.AddQuad(camera->targetTexture, {0, 0}, {64, 64}, Color::White); });
    // Shown over black, the half-clear red gives 0.5 * 1 = 0.5. The red must again be at the top,
    // after being drawn twice on its way: into the texture and onto the screen.
    EXPECT_THAT(Shot({32, 60}), Looks(Color(0.5f, 0, 0)));
}

TEST_F(DrawingTest, ALargePictureOnceDrawnIsReadFromItsFileAgainUnlessEdited) {
    // Black, with a white right half.
    Picture halves(400, 300);
    // Four bytes make a pixel. Byte 800 belongs to pixel 200, the first white column; byte 796 to
    // pixel 199, still black; byte 1600 to pixel 400, which is column 0 of the next row and black
    // again. Each fourth byte is alpha and is 255 throughout.
    for (std::size_t at = 0; at < halves.Pixels().size(); ++at)
        halves.Pixels()[at] = at % 4 == 3 || at / 4 % 400 >= 200 ? 255 : 0;
    std::filesystem::create_directories(folder.Path() / "content");
    ASSERT_TRUE(halves.SavePng(folder.Path() / "content/Halves.png"));
    const TexturePtr kept = Service<Resources>().Load<Texture>("Halves");
    // Built from the same file but then painted red on its right half, which the file has in
    // white. If this texture were read from the file again after drawing, the red would be lost.
    const TexturePtr edited = std::make_shared<Texture>(Picture(folder.Path() / "content/Halves.png"));
    for (int x = 200; x < 400; ++x)
        for (int y = 0; y < 300; ++y)
            edited->SetPixel(x, y, Color::Red);
    Service<Graphics>().drawScreen.Add([&](DrawList& list) {
        list.AddQuad(kept, {0, 0}, {32, 64}, Color::White);
        list.AddQuad(edited, {32, 0}, {64, 64}, Color::White);
    });

    // The second round draws again after the pixels have been read on the processor's side, so
    // drawing and reading must each work after the other.
    for (int time = 0; time < 2; ++time) {
        EXPECT_THAT(Shot({8, 32}), Looks(Color::Black));
        EXPECT_THAT(Shot({24, 32}), Looks(Color::White));
        EXPECT_THAT(Shot({56, 32}), Looks(Color::Red));
        EXPECT_THAT(kept->GetPixel(399, 0), Looks(Color::White));
        EXPECT_THAT(kept->GetPixel(0, 299), Looks(Color::Black));
        EXPECT_THAT(edited->GetPixel(399, 0), Looks(Color::Red));
    }
}

TEST_F(DrawingTest, AnOutdoorSceneHasSkyShadowsAndWater) {
    const auto land = std::make_shared<TerrainData>();
    land->origin = {-20, 0, -20};
    land->size = {40, 1, 40};
    Build("Environment: {sunDirection: [1, -1, 0], cloudCover: 0}")->AddComponent<Terrain>()->terrain = land;
    Build("{position: [0, -5, 0], Water: {}}");
    const auto camera =
        Build("{position: [0, 8, -12], rotation: [10, 0, 0], Camera: {fieldOfView: 80}}")->GetComponent<Camera>();
    // The sun shines down at 45 degrees towards +X, so a shadow lands as far along X as its caster
    // is high. The roof covers x -8..-4 at height 3 and shades x -5..-1 on the ground, with (-3,
    // 0, 0) in the middle. The point (4, 0, 0) stays in the sun and serves as the measure.
    const auto roof = Square("{position: [-6, 3, 0], rotation: [90, 0, 0], scale: 2}");
    const auto seen = [&](Vec3 point) { return Shot(camera->WorldToScreen(point)); };

    const Color sunlit = seen({4, 0, 0});
    EXPECT_GT(sunlit.r, 0.8f);
    EXPECT_LT(seen({-3, 0, 0}).r, sunlit.r - 0.15f);
    roof->castShadows = false;
    EXPECT_GT(seen({-3, 0, 0}).r, sunlit.r - 0.08f);

    // The first pixel looks at the sky near the top of the picture. The second looks at the water
    // beyond the land, which ends at z 20: the line from the eye at height 8 to (0, -5, 55) passes
    // over that edge at about 1.8, so the ground does not hide the water.
    for (const Color& blue : {Shot({32, 62}), seen({0, -5, 55})})
        EXPECT_GT(blue.b, blue.r + 0.15f);
}

TEST_F(DrawingTest, TheWideShadowsAreKeptWhileWhatCastsThemIsAsItWas) {
    // The sharp shadows reach too short a way to take in the roof's, which only the wide map has.
    const auto land = std::make_shared<TerrainData>();
    land->origin = {-40, 0, -40};
    land->size = {80, 1, 80};
    Build("Environment: {sunDirection: [1, -1, 0], cloudCover: 0, shadowDistance: 4}")
        ->AddComponent<Terrain>()
        ->terrain = land;
    const auto camera =
        Build("{position: [0, 8, -12], rotation: [10, 0, 0], Camera: {fieldOfView: 80}}")->GetComponent<Camera>();
    const auto roof = Square("{position: [-6, 3, 0], rotation: [90, 0, 0], scale: 2}");
    // The material is fetched once and written to directly later on. No call tells the renderer of
    // the new tint, so the kept shadows have to notice it by themselves; the same goes for
    // castShadows, a plain field.
    Material& paint = *roof->OwnMaterial();
    // Compares two points of the same scene instead of asking for a fixed brightness. The shaded
    // point is some 14.7 from the eye, well beyond the shadowDistance of 4.
    const auto shaded = [&] {
        return Shot(camera->WorldToScreen({-3, 0, 0})).r < Shot(camera->WorldToScreen({4, 0, 0})).r - 0.15f;
    };
    const Graphics& graphics = Service<Graphics>();

    EXPECT_TRUE(shaded());
    // The count is read after the first pictures, which had to draw the map once. From then on it
    // may grow only when a caster changes.
    const int drawn = graphics.FarShadowsDrawn();
    RunFor(12);
    EXPECT_TRUE(shaded());
    EXPECT_EQ(graphics.FarShadowsDrawn(), drawn) << "drawn again though nothing had changed";

    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes{
        {"moved", [&](bool gone) { roof->GetObject().SetPosition({gone ? -30.0f : -6.0f, 3, 0}); }},
        {"casting no shadow", [&](bool gone) { roof->castShadows = !gone; }},
        {"faded in its own material", [&](bool gone) { paint.tint.a = gone ? 0.5f : 1; }},
    };
    // Each change is made and then taken back, so that the next starts from the same scene. Time
    // is run before each look, as the wide map need not follow within the same frame.
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        apply(true);
        RunFor(6);
        EXPECT_FALSE(shaded());
        apply(false);
        RunFor(6);
        EXPECT_TRUE(shaded());
    }
    // Making a change and undoing it may each cost one redraw and no more: three changes give
    // drawn + 6. A further entry in the list is counted by itself, provided that it alters the
    // shadow both ways.
    EXPECT_EQ(graphics.FarShadowsDrawn(), drawn + 2 * static_cast<int>(changes.size()));
}

TEST_F(DrawingTest, TheSharpShadowsFollowEachChangeOfWhatCastsThemWhileWhatStandsStillIsDrawnOnce) {
    const auto land = std::make_shared<TerrainData>();
    land->origin = {-40, 0, -40};
    land->size = {80, 1, 80};
    Build("Environment: {sunDirection: [1, -1, 0], cloudCover: 0}")->AddComponent<Terrain>()->terrain = land;
    const auto camera =
        Build("{position: [0, 8, -12], rotation: [10, 0, 0], Camera: {fieldOfView: 80}}")->GetComponent<Camera>();
    const auto roof = Square("{position: [-6, 3, 0], rotation: [90, 0, 0], scale: 2}");
    // Stands still throughout, so that its shadow comes from what is kept.
    Square("{position: [-6, 3, 8], rotation: [90, 0, 0], scale: 2}");
    Material& paint = *roof->OwnMaterial();
    const auto shaded = [&](Vec3 point) {
        return Shot(camera->WorldToScreen(point)).r < Shot(camera->WorldToScreen({4, 0, 0})).r - 0.15f;
    };
    // With the sun at 45 degrees, the roof at z 0 shades z -2..2 round `under`. Moved to z 4 it
    // shades z 2..6 round `beside`, and the other square, at z 8, shades z 6..10 round `still`.
    // The three do not overlap, so each point speaks for one shadow.
    const Vec3 under{-3, 0, 0}, beside{-3, 0, 4}, still{-3, 0, 8};
    const Graphics& graphics = Service<Graphics>();

    EXPECT_TRUE(shaded(under));
    EXPECT_TRUE(shaded(still));
    // Taken once the shadows are there. The four frames that follow change nothing and must use
    // what was kept, without adding to the count.
    const int drawn = graphics.StillShadowsDrawn();
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(shaded(under) && shaded(still) && !shaded(beside));
    EXPECT_EQ(graphics.StillShadowsDrawn(), drawn) << "what stood still was drawn again";

    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes{
        {"moved", [&](bool gone) { roof->GetObject().SetPosition({-6, 3, gone ? 4.0f : 0.0f}); }},
        {"casting no shadow", [&](bool gone) { roof->castShadows = !gone; }},
        {"faded in its own material", [&](bool gone) { paint.tint.a = gone ? 0.5f : 1; }},
        {"hidden", [&](bool gone) { roof->SetActive(!gone); }},
        {"the eye moved", [&](bool gone) { camera->GetObject().SetPosition({gone ? 0.4f : 0.0f, 8, -12}); }},
        // What the picture leaves out leaves no shadow of nothing on the ground.
        {"left out by the view", [&](bool gone) { camera->hidden = gone ? roof->GetObject().Root() : nullptr; }},
        {"looked past", [&](bool gone) { camera->seenPast = gone ? roof->GetObject().Root() : nullptr; }},
        {"a piece of scenery left out",
         [&](bool gone) {
             // The list is emptied both when making and when undoing the change, so undoing leaves
             // no entry behind for later steps.
             camera->sceneryLeftOut.clear();
             if (gone)
                 camera->sceneryLeftOut.push_back(roof->GetObject().Root());
         }},
    };
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        // Each is seen in the frame that it is made in and in the frames after, while it stands.
        apply(true);
        for (int frame = 0; frame < 3; ++frame) {
            // Moving the eye is the one change that leaves the roof casting where it did; the
            // others take its shadow from `under`. Both this line and the next compare the
            // change's name as text, so renaming an entry in the list means renaming it here.
            EXPECT_EQ(shaded(under), std::string_view(change) == "the eye moved");
            EXPECT_EQ(shaded(beside), std::string_view(change) == "moved");
            EXPECT_TRUE(shaded(still));
        }
        apply(false);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(shaded(under) && shaded(still) && !shaded(beside));
    }
    // Unlike the wide map's count, this one is not held to an exact number: it must merely have
    // grown, as proof that the changes led to new drawing.
    EXPECT_GT(graphics.StillShadowsDrawn(), drawn);
}

TEST_F(DrawingTest, ACameraThatPaintsATextureBesideTheSunlitWorldSeesOnlyItsLayersEachFrame) {
    // The world, with its sun's shadows, and a map-like camera that paints a texture shown on the screen's left half.
    Build("Environment: {sunDirection: [1, -1, 0], cloudCover: 0}");
    const auto eye = Build("Camera: {}")->GetComponent<Camera>();
    WriteContent("Chart.yaml", "{type: RenderTexture, width: 32, height: 32}");
    const auto chart = Build(
                           "{position: [-5, 0, 0], Camera: {orthographic: true, orthographicSize: 1, background: "
                           "Color, backgroundColor: '#000000', targetTexture: Chart}}")
                           ->GetComponent<Camera>();
    // In both views a square of the wrong layer stands nearer than the right one: yellow at 4
    // before red at 5 for the eye, blue at 3 before green at 4 for the chart. A camera that took
    // in the other's layer would show the wrong colour at once.
    eye->layers = LayerMask::Of(0);
    chart->layers = LayerMask::Of(5);
    Service<Graphics>().drawScreen.Add(
        [&](DrawList& list) { list.AddQuad(chart->targetTexture, {0, 0}, {32, 64}, Color::White); });
    const auto square = [&](const char* placing, int layer) {
        const auto renderer = Square(placing);
        renderer->GetObject().SetLayer(layer);
        return renderer;
    };
    square("{position: [0, 0, 5], MeshRenderer: {material: {unlit: true, tint: '#FF0000'}}}", 0);
    square("{position: [0, 0, 4], MeshRenderer: {material: {unlit: true, tint: '#FFFF00'}}}", 5);
    const auto charted = square("{position: [-5, 0, 4], MeshRenderer: {material: {unlit: true, tint: '#00FF00'}}}", 5);
    square("{position: [-5, 0, 3], MeshRenderer: {material: {unlit: true, tint: '#0000FF'}}}", 0);
    // Asks for one strong channel and next to nothing in the other two. Yellow, (1, 1, 0), fails
    // as red because its sum of 2 is not below 1 + 0.2; a test of the red channel alone would let
    // it pass.
    const auto only = [](Color color, float Color::* channel) {
        return color.*channel > 0.8f && color.r + color.g + color.b < color.*channel + 0.2f;
    };

    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(only(Shot({40, 32}), &Color::r)) << "the world took in the chart's layer";
        EXPECT_TRUE(only(Shot({16, 32}), &Color::g)) << "the chart took in the world's layer";
    }
    // A move between frames shows in the frame after.
    charted->GetObject().SetPosition({-8, 0, 4});
    // The chart sees x -6..-4 and the square now covers -9..-7, so its picture must be black
    // there. A texture kept from the last frame would still show green.
    EXPECT_LT(Shot({16, 32}).g, 0.1f);
    charted->GetObject().SetPosition({-5, 0, 4});
    EXPECT_TRUE(only(Shot({16, 32}), &Color::g));
    // With both layers allowed, the blue square at z 3 covers the green one at z 4. The change of
    // layers must count from the next picture on.
    chart->layers = LayerMask::Of(0) | LayerMask::Of(5);
    EXPECT_TRUE(only(Shot({16, 32}), &Color::b));
}

namespace {

/// Squares of side 0.8 facing -Z, one part each, that the head carries. At rest they are where they were modelled.
std::shared_ptr<Mesh> Squares(std::shared_ptr<const Skeleton> skeleton,
                              std::initializer_list<std::pair<std::string, Vec2>> parts) {
    // Looked up before the mesh is made, as the skeleton is moved into it on the next statement
    // and is empty from then on. The other three bone slots are filled with 0.
    const std::array<std::uint8_t, 4> head{static_cast<std::uint8_t>(skeleton->Find("Head"))};
    auto mesh =
        std::make_shared<Mesh>(Mesh{.boundsMin = Vec3(-3), .boundsMax = Vec3(3), .skeleton = std::move(skeleton)});
    for (const auto& [slot, centre] : parts) {
        // Indices count from the start of the whole mesh, so each part adds the number of vertices
        // already there. The second part starts at index 6 and uses 4, 5, 6, 4, 6, 7.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->parts.push_back({static_cast<std::uint32_t>(mesh->indices.size()), 6, {.name = slot}});
        for (const std::uint32_t corner : {0, 1, 2, 0, 2, 3})
            mesh->indices.push_back(first + corner);
        for (const Vec2& corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)})
            mesh->vertices.push_back(
                {.position = {centre + corner * 0.4f, 0}, .normal = -Axis::Forward, .bones = head});
    }
    return mesh;
}

/// The largest difference of any channel of any pixel, in steps of 1/255.
int Difference(const Picture& a, const Picture& b) {
    // Goes through the bytes of `a` and reads the same positions in `b`, so both pictures must
    // have the same size.
    int most = 0;
    for (std::size_t at = 0; at < a.Pixels().size(); ++at)
        most = std::max(most, std::abs(int(a.Pixels()[at]) - int(b.Pixels()[at])));
    return most;
}

}  // namespace

TEST_F(DrawingTest, AFiguresMeshesDrawnTogetherLookAsIfDrawnOneByOne) {
    WriteContent("Cases/Figure.glb",
                 TestModel().Clip("Idle", 1, {{TestModel::Leg, "translation", {0, 0, 0, 0, 0, 0}}}).Bytes());
    WriteContent("Cases/Stand.yaml", "{type: AnimatorGraph, states: {Idle: Idle}}");
    Service<Screen>().SetSize(128, 64);
    const auto camera = Build("{position: [0, 0.5, -4], Camera: {background: Color, backgroundColor: '#000000'}}")
                            ->GetComponent<Camera>();
    const std::shared_ptr<const Skeleton> bones = LoadMesh("Cases/Figure#Body")->skeleton;

    struct Figure {
        Ref<Object> object;
        Ref<MeshRenderer> cloth, body, cape;
    };
    // Two figures in one outfit. A skeleton that differs in a name makes a mesh be drawn by itself.
    int odd = 0;
    const auto dress = [&](float x, bool alone) {
        // Called once per mesh, so the three meshes of a lone figure get three skeletons that
        // differ in the leg's name. The counter runs for joined figures too: they use up 1 to 6
        // and the lone ones get 7 to 12. The squares hang on the head, so the new name does not
        // move them.
        const auto skeleton = [&] {
            auto own = std::make_shared<Skeleton>(*bones);
            own->bones[own->Find("Leg")].name += std::to_string(++odd);
            return alone ? own : bones;
        };
        const Ref<Object> object = Build(fmt::format(R"({{position: [{}, 0, 0],
            Animator: {{graph: Cases/Stand, model: Cases/Figure}}, children: {{
            Cloth: {{SkinnedMeshRenderer: {{material: {{colors: {{Cloth: '#FF0000'}}}}}}}},
            Body: {{SkinnedMeshRenderer: {{material: {{colors: {{Skin: '#3050FF', Hair: '#20C020'}}}}}}}},
            Cape: {{SkinnedMeshRenderer: {{material: {{colors: {{Cloth: '#FFFF00'}}}}}}}}}}}})",
                                                     x));
        const Figure figure{object, object->Find("Cloth")->GetComponent<MeshRenderer>(),
                            object->Find("Body")->GetComponent<MeshRenderer>(),
                            object->Find("Cape")->GetComponent<MeshRenderer>()};
        // The four squares, 0.8 wide with centres 1 apart, stand two by two with gaps between
        // them. Each can thus be read by one pixel, with no other square of the figure in front of
        // it.
        figure.cloth->SetMesh(Squares(skeleton(), {{"Cloth", {-0.5f, 0}}}));
        figure.body->SetMesh(Squares(skeleton(), {{"Skin", {0.5f, 0}}, {"Hair", {0.5f, 1}}}));
        figure.cape->SetMesh(Squares(skeleton(), {{"Cloth", {-0.5f, 1}}}));
        return figure;
    };
    // Both sets stand in the very same places, at x -1.2 and 1.2, so that their pictures can be
    // compared pixel by pixel. For the same reason just one set may be active while a picture is
    // taken.
    const std::array<Figure, 2> together{dress(-1.2f, false), dress(1.2f, false)};
    const std::array<Figure, 2> alone{dress(-1.2f, true), dress(1.2f, true)};
    const auto show = [](const std::array<Figure, 2>& figures, bool shown) {
        for (const Figure& figure : figures)
            figure.object->SetActive(shown);
    };
    // Squares of the first figure, in its own coordinates.
    const auto seen = [&](Vec2 at) {
        const Vec2 point = camera->WorldToScreen(Vec3(at.x - 1.2f, at.y, 0));
        return Texture(Service<Graphics>().Screenshot()).GetPixel(FloorToInt(point.x), 63 - FloorToInt(point.y));
    };
    const auto dark = [](Color color) { return color.r + color.g + color.b < 0.05f; };

    // Each change is made to the first figure of both sets, and stays; `shows` says that it shows at all.
    struct Change {
        std::function<void(const Figure&)> make;
        std::function<bool()> shows;
    };
    // The steps build on one another, so their order matters. The body is switched off before the
    // cloth moves to (0.5, 0), where the skin was; only thus is that place free, and the green
    // seen there the cloth's. The later steps on glow, tint and part all look at this new place.
    const Change changes[] = {
        {[](const Figure&) {}, [&] { return seen({-0.5f, 0}).r > 0.5f && seen({0.5f, 1}).g > 0.4f; }},
        {[](const Figure& figure) { figure.cloth->OwnMaterial()->SetColor("Cloth", Color::Green); },
         [&] { return seen({-0.5f, 0}).g > 0.5f; }},
        {[](const Figure& figure) { figure.body->SetEnabled(false); }, [&] { return dark(seen({0.5f, 1})); }},
        {[](const Figure& figure) {
             // The new mesh takes over the skeleton of the old one. In the joined set that is the
             // shared skeleton, in the other the renamed one, so the change does not alter which
             // figures are drawn together.
             figure.cloth->SetMesh(Squares(figure.cloth->GetMesh()->skeleton, {{"Cloth", {0.5f, 0}}}));
         },
         [&] { return dark(seen({-0.5f, 0})) && seen({0.5f, 0}).g > 0.5f; }},
        {[](const Figure& figure) { figure.cape->OwnMaterial()->tint = Color::White.WithAlpha(0.5f); },
         [&] { return seen({-0.5f, 1}).r > 0.1f && seen({-0.5f, 1}).r < 0.6f; }},
        // A material's other looks change with no new colours, and the figure is drawn in the same meshes.
        {[](const Figure& figure) { figure.cloth->OwnMaterial()->glow = Color(0, 0, 0.8f); },
         [&] { return seen({0.5f, 0}).b > 0.5f && seen({0.5f, 0}).g > 0.5f; }},
        {[](const Figure& figure) { figure.cloth->OwnMaterial()->tint = Color(1, 0.2f, 1); },
         [&] { return seen({0.5f, 0}).b > 0.5f && seen({0.5f, 0}).g < 0.4f; }},
        // Another mesh in the same place, whose part the material does not recolour.
        {[](const Figure& figure) {
             figure.cloth->SetMesh(Squares(figure.cloth->GetMesh()->skeleton, {{"Bare", {0.5f, 0}}}));
         },
         [&] { return seen({0.5f, 0}).r > 0.5f; }},
    };
    for (std::size_t step = 0; step < std::size(changes); ++step) {
        SCOPED_TRACE(step);
        changes[step].make(together[0]);
        changes[step].make(alone[0]);
        // The second figure keeps the outfit as made, in colours of its own.
        for (const Figure& figure : {together[1], alone[1]})
            figure.cloth->OwnMaterial()->SetColor("Cloth", Color(0.2f, 0.2f, 0.2f * float(step)));

        // The picture of the joined set is taken first and `shows` is asked while that set is
        // still visible, as it takes screenshots of its own. Then the sets change places for the
        // comparison. A difference of up to 2 steps of 255 is let pass as rounding.
        show(alone, false);
        const Picture joined = Service<Graphics>().Screenshot();
        EXPECT_TRUE(changes[step].shows());
        show(together, false);
        show(alone, true);
        EXPECT_LE(Difference(joined, Service<Graphics>().Screenshot()), 2);
        show(together, true);
    }
}

TEST_F(DrawingTest, ABendingFigureIsDrawnInEachFramesPoseAndAStillOneInItsOwn) {
    // The head rises a metre in a second, and then stands.
    WriteContent("Cases/Figure.glb",
                 TestModel().Clip("Rise", 1, {{TestModel::Head, "translation", {0, 1, 0, 0, 2, 0}}}).Bytes());
    WriteContent("Cases/Rise.yaml", "{type: AnimatorGraph, states: {Rise: Rise}}");
    const auto camera = Build("{position: [0, 0.5, -5], Camera: {background: Color, backgroundColor: '#000000'}}")
                            ->GetComponent<Camera>();
    const std::shared_ptr<const Skeleton> bones = LoadMesh("Cases/Figure#Body")->skeleton;
    const auto figure = [&](float x) {
        const Ref<Object> object = Build(fmt::format(R"({{position: [{}, 0, 0],
            Animator: {{graph: Cases/Rise, model: Cases/Figure}}, children: {{
            Body: {{SkinnedMeshRenderer: {{material: {{colors: {{Skin: '#FFFFFF'}}}}}}}},
            Cape: {{SkinnedMeshRenderer: {{material: {{colors: {{Cloth: '#FFFFFF'}}}}}}}}}}}})",
                                                     x));
        object->Find("Body")->GetComponent<MeshRenderer>()->SetMesh(Squares(bones, {{"Skin", {0, 0}}}));
        object->Find("Cape")->GetComponent<MeshRenderer>()->SetMesh(Squares(bones, {{"Cloth", {0, -0.8f}}}));
        return object;
    };
    // One drawn mesh by mesh, the other two figures joined; each square is 0.8 high.
    figure(-1.5f)->Find("Cape")->GetComponent<MeshRenderer>()->SetEnabled(false);
    figure(0);
    const Ref<Object> still = figure(1.5f);

    const auto lit = [&](Vec3 at) {
        const Vec2 point = camera->WorldToScreen(at);
        return Shot(point).r > 0.3f;
    };
    // The body's square reaches 0.4 above and below `rise`, the cape's from 0.4 to 1.2 below it,
    // so the two outer points lie 0.2 beyond the figure's ends. At rise 0.3 the lowest point is
    // -1.1; a caped figure in the pose of the step before would reach down to -1.2 and light it.
    const auto heights = [&](float x, float rise, bool caped) {
        SCOPED_TRACE(fmt::format("at {} risen {}", x, rise));
        EXPECT_TRUE(lit({x, rise, 0}));
        EXPECT_FALSE(lit({x, rise + 0.6f, 0}));
        EXPECT_EQ(lit({x, rise - 0.8f, 0}), caped);
        EXPECT_FALSE(lit({x, rise - 1.4f, 0}));
    };
    // The rises looked at are 0, 0.3 and 0.6. The third figure is stopped after its check at 0.3
    // and before time runs on, so at the last step it is still expected at min(0.6, 0.3) = 0.3.
    for (const int step : {0, 1, 2}) {
        const float rise = 0.3f * float(step);
        heights(-1.5f, rise, false);
        heights(0, rise, true);
        heights(1.5f, std::min(rise, 0.3f), true);
        // The third stops where it stands, and is drawn there while the others move on.
        if (step == 1)
            still->GetComponent<Animator>()->speed = 0;
        RunFor(0.3f);
    }
}

TEST_F(DrawingTest, AFigureAtTheEdgeOfTheViewIsTakenInWholeOrNotAtAll) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    Service<Screen>().SetSize(128, 64);
    const auto camera = Build("{position: [0, 0.5, -4], Camera: {}}")->GetComponent<Camera>();
    const Ref<Object> object = Build(R"({position: [15, 0, 0], Animator: {model: Cases/Figure}, children: {
        Body: {SkinnedMeshRenderer: {}}, Cape: {SkinnedMeshRenderer: {}}}})");
    const std::shared_ptr<const Skeleton> bones = LoadMesh("Cases/Figure#Body")->skeleton;
    // The body's bounds are well off to the side; the cape's are wide enough to reach into the view.
    const auto sized = [&](float reach) {
        // Just the bounds differ; the square itself stays 0.8 wide. With the figure at x 15, a
        // reach of 1 gives 14..16, off to the side, while a reach of 20 gives -5..35, across the
        // middle of the view.
        const std::shared_ptr<Mesh> mesh = Squares(bones, {{"Cloth", {0, 0}}});
        mesh->boundsMin = Vec3(-reach);
        mesh->boundsMax = Vec3(reach);
        return mesh;
    };
    object->Find("Body")->GetComponent<MeshRenderer>()->SetMesh(sized(1));
    const Ref<MeshRenderer> cape = object->Find("Cape")->GetComponent<MeshRenderer>();
    cape->SetMesh(sized(20));

    const auto collected = [&] {
        // A new queue for each call, so that the count is of this collection alone. A draw's
        // `figure` holds the address of its Animator, which is what picks out this figure's draws.
        RenderQueue queue{.frustum = Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()),
                          .eye = camera->Position()};
        CollectRenderers(queue, camera->layers);
        return std::ranges::count(queue.meshes, static_cast<const void*>(object->GetComponent<Animator>().Get()),
                                  &RenderQueue::MeshDraw::figure);
    };
    cape->SetEnabled(false);
    EXPECT_EQ(collected(), 0);
    cape->SetEnabled(true);
    // Once the figure has been looked at with all it wears.
    collected();
    // The body counts as well, although its own bounds are out of view: one mesh in sight brings
    // in the whole figure.
    EXPECT_EQ(collected(), 2);
}

// What a view keeps of a figure for its other meshes follows the figure: moved beyond its draw distance, it is
// no longer collected into that view.
TEST_F(DrawingTest, AFigureMovedOutOfReachLeavesAViewThatHadIt) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    // The far plane lies at 1000 so that a figure 300 ahead is still inside the frustum. If it is
    // left out, that is due to its distance and not to the clipping.
    const auto camera = Build("{Camera: {farClip: 1000}}")->GetComponent<Camera>();
    const Ref<Object> object = Build(R"({position: [0, 0, 6], Animator: {model: Cases/Figure}, children: {
        Body: {SkinnedMeshRenderer: {}}, Cape: {SkinnedMeshRenderer: {}}}})");
    const std::shared_ptr<const Skeleton> bones = LoadMesh("Cases/Figure#Body")->skeleton;
    for (const char* part : {"Body", "Cape"})
        object->Find(part)->GetComponent<MeshRenderer>()->SetMesh(Squares(bones, {{"Cloth", {0, 0}}}));

    RenderQueue queue{.frustum = Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()), .eye = camera->Position()};
    CollectRenderers(queue, camera->layers);
    ASSERT_EQ(queue.meshes.size(), 2u);
    object->SetPosition({0, 0, 300});
    // The same queue is filled again without being emptied. The count stays at 2 because nothing
    // is added; a figure still collected would bring it to 4.
    CollectRenderers(queue, camera->layers);
    EXPECT_EQ(queue.meshes.size(), 2u);
}

TEST_F(DrawingTest, MeshesAreCollectedFromNearToFarEachDrawWhole) {
    const auto camera = Build("{Camera: {}}")->GetComponent<Camera>();
    // Each square has a mesh of its own, so the mesh's address tells which place belongs to it.
    std::map<const Mesh*, float> placedAt;
    for (const float ahead : {6.0f, 2.0f, 9.0f, 3.0f, 5.0f, 4.0f, 8.0f})
        placedAt[Square(fmt::format("{{position: [0, 0, {}]}}", ahead))->GetMesh().get()] = ahead;

    RenderQueue queue{.frustum = Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()), .eye = camera->Position()};
    CollectRenderers(queue, camera->layers);
    std::vector<float> order;
    for (const RenderQueue::MeshDraw& draw : queue.meshes) {
        // Each draw keeps its own mesh with its own place.
        EXPECT_EQ(placedAt.at(draw.mesh.get()), draw.world[3].z);
        order.push_back(draw.world[3].z);
    }
    EXPECT_EQ(order, (std::vector<float>{2, 3, 4, 5, 6, 8, 9}));
}

namespace {

/// Adds one draw, `ahead` metres before the eye, as part of `figure` if it is given, marked with its place among
/// those submitted; and on its turn leaves out `stops`, a renderer yet to be met.
struct PlacedDraw : Renderer {
    // Any address will do, as it is merely compared; null means that the draw belongs to no
    // figure.
    const void* figure = nullptr;
    float ahead = 0;
    int place = 0;
    Ref<Renderer> stops;

    void Submit(RenderQueue& queue) override {
        // Happens in the middle of the collection, while the renderer named here may still be
        // waiting for its turn.
        if (stops)
            stops->SetEnabled(false);
        // The red of the tint carries the place through sorting, and CollectedOrder reads it back
        // from there. No mesh is set, as these draws are collected but not put on screen.
        queue.meshes.push_back(
            {.world = glm::translate(Mat4(1), Vec3(0, 0, ahead)), .tint = {float(place), 0, 0, 1}, .figure = figure});
    }
};

/// One draw for each of `submitted` (its figure and how far ahead), in that order.
std::vector<Ref<PlacedDraw>> PlaceDraws(const std::vector<std::pair<const void*, float>>& submitted) {
    // The renderers are created in the order given, and the tests count on their being met in that
    // order. The place is the index in the list, from 0.
    std::vector<Ref<PlacedDraw>> draws;
    for (const auto& [figure, ahead] : submitted) {
        draws.push_back(Object::Create("Draw")->AddComponent<PlacedDraw>());
        draws.back()->figure = figure;
        draws.back()->ahead = ahead;
        draws.back()->place = int(draws.size()) - 1;
    }
    return draws;
}

/// The places of the draws as they were collected for the picture.
std::vector<int> CollectedOrder() {
    RenderQueue queue;
    CollectRenderers(queue, LayerMask::All());
    std::vector<int> order;
    for (const RenderQueue::MeshDraw& draw : queue.meshes)
        order.push_back(int(draw.tint.r));
    return order;
}

}  // namespace

// A figure's meshes go together where its first was met, in the order they came, even when other draws came between
// them; one of its meshes that stands elsewhere, as when the figure moved while being collected, goes by its own place.
TEST_F(DrawingTest, AFiguresMeshesAreSortedWithItsFirstAndEachDrawStillByItsPlace) {
    // The values do not matter: two separate variables have two addresses, and these stand for two
    // figures.
    const int a = 0, b = 0;
    const struct {
        const char* what;
        std::vector<std::pair<const void*, float>> submitted;
        std::vector<int> collected;
    } cases[] = {
        {"came apart", {{&a, 4}, {nullptr, 4}, {&a, 4}, {nullptr, 2}}, {3, 0, 2, 1}},
        {"two figures crossed", {{&a, 5}, {&b, 5}, {&a, 5}, {&b, 5}, {nullptr, 5}}, {0, 2, 1, 3, 4}},
        {"moved between its meshes", {{&a, 4}, {&a, 2}, {nullptr, 3}, {&a, 4}}, {1, 2, 0, 3}},
    };
    // In the first case draw 3 comes first, being 2 ahead; then 0 takes its fellow 2 along, past
    // draw 1, which is just as far and was met earlier than 2. In the third case draw 1 belongs to
    // the same figure but stands at 2 instead of 4, so it goes first by itself, and 0 and 3 stay
    // together after the draw at 3.
    for (const auto& [what, submitted, collected] : cases) {
        const std::vector<Ref<PlacedDraw>> draws = PlaceDraws(submitted);
        EXPECT_EQ(CollectedOrder(), collected) << what;
        for (const Ref<PlacedDraw>& draw : draws)
            draw->GetObject().Destroy();
        // Runs a frame after the draws are destroyed, so that the next case meets its own draws
        // and none of these.
        RunFrames(1);
    }
}

// One that leaves while the views are being filled, as when another's turn ends it, is passed over.
TEST_F(DrawingTest, ARendererThatLeavesWhileTheViewsAreFilledIsPassedOver) {
    const std::vector<Ref<PlacedDraw>> draws = PlaceDraws({{nullptr, 3}, {nullptr, 2}, {nullptr, 1}});
    // Draw 0 is met first and switches off draw 1 before its turn. Of distances 3, 2 and 1 the
    // first and last remain, sorted from near to far: places 2, 0.
    draws[0]->stops = draws[1];
    EXPECT_EQ(CollectedOrder(), (std::vector<int>{2, 0}));
}

// Where draws tie, which of two surfaces at one depth shows must not follow where their meshes, materials or figures
// happen to lie in memory: the one met last is drawn last, whichever lies first.
TEST_F(DrawingTest, DrawsThatTieComeInTheOrderMetWhereverTheyLie) {
    Build("Camera: {background: Color, backgroundColor: '#000000'}");
    const auto red = Square("{position: [0, 0, 10], MeshRenderer: {material: {unlit: true, tint: '#FF0000'}}}");
    const auto blue = Square("{position: [0, 0, 10], MeshRenderer: {material: {unlit: true, tint: '#0000FF'}}}");
    for (const bool redLast : {false, true}) {
        // Both are switched off and then on again one after the other, so the order of switching
        // on decides which is met last. Their places in memory stay the same in both rounds; an
        // order that followed addresses would give one colour twice.
        red->SetEnabled(false);
        blue->SetEnabled(false);
        (redLast ? blue : red)->SetEnabled(true);
        (redLast ? red : blue)->SetEnabled(true);
        EXPECT_THAT(Shot({32, 32}), Looks(redLast ? Color::Red : Color::Blue)) << redLast;
    }
}

TEST_F(DrawingTest, FiguresThatTieAreCollectedInTheOrderMetWhereverTheyLie) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    const auto camera = Build("{Camera: {}}")->GetComponent<Camera>();
    const std::shared_ptr<const Skeleton> bones = LoadMesh("Cases/Figure#Body")->skeleton;
    // Two figures as far from the eye, each in two meshes.
    std::array<Ref<Object>, 2> figures;
    for (int side = 0; side < 2; ++side) {
        // At x -2 and 2 with the same z, both figures are equally far from the eye, so distance
        // cannot decide between them.
        figures[side] = Build(fmt::format(R"({{position: [{}, 0, 6], Animator: {{model: Cases/Figure}}, children: {{
            Body: {{SkinnedMeshRenderer: {{}}}}, Cape: {{SkinnedMeshRenderer: {{}}}}}}}})",
                                          side == 0 ? -2 : 2));
        for (const char* part : {"Body", "Cape"})
            figures[side]->Find(part)->GetComponent<MeshRenderer>()->SetMesh(Squares(bones, {{"Cloth", {0, 0}}}));
    }
    for (const int last : {0, 1}) {
        for (const Ref<Object>& figure : figures)
            figure->SetActive(false);
        // Switching the figures on in turn sets the order in which they are met, and the second
        // round reverses it while the objects stay where they are in memory.
        figures[1 - last]->SetActive(true);
        figures[last]->SetActive(true);
        RenderQueue queue{.frustum = Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()),
                          .eye = camera->Position()};
        CollectRenderers(queue, camera->layers);
        std::vector<const void*> order;
        for (const RenderQueue::MeshDraw& draw : queue.meshes)
            order.push_back(draw.figure);
        // Both meshes of the figure met first must come before those of the other. Meshes of two
        // figures that tie may not be mixed.
        const void* first = figures[1 - last]->GetComponent<Animator>().Get();
        const void* second = figures[last]->GetComponent<Animator>().Get();
        EXPECT_THAT(order, testing::ElementsAre(first, first, second, second)) << last;
    }
}

TEST_F(DrawingTest, AJoinedFiguresMeshesThatTieAreDrawnInTheSameOrderWhereverTheyLie) {
    WriteContent("Cases/Figure.glb", TestModel().Bytes());
    const auto camera = Build("{position: [0, 0.5, -4], Camera: {background: Color, backgroundColor: '#000000'}}")
                            ->GetComponent<Camera>();
    const std::shared_ptr<const Skeleton> bones = LoadMesh("Cases/Figure#Body")->skeleton;
    const Ref<Object> figure = Build(R"({Animator: {model: Cases/Figure}, children: {
        Cape: {SkinnedMeshRenderer: {material: {colors: {Cloth: '#FF0000'}}}},
        Tunic: {SkinnedMeshRenderer: {material: {colors: {Cloth: '#00FF00'}}}}}})");
    const Vec2 middle = camera->WorldToScreen(Vec3(0));
    // Two meshes in one place, the tunic's first in memory and then the cape's: one of them shows, the same both times.
    std::vector<Color> seen;
    for (const bool capeFirst : {false, true}) {
        std::array<std::shared_ptr<Mesh>, 2> meshes{Squares(bones, {{"Cloth", {0, 0}}}),
                                                    Squares(bones, {{"Cloth", {0, 0}}})};
        // Puts the mesh with the lower address first, wherever the two were allocated. The names
        // given next then decide whether the cape or the tunic gets it, and each name also finds
        // the child that the mesh is set on.
        if (meshes[0].get() > meshes[1].get())
            std::swap(meshes[0], meshes[1]);
        meshes[capeFirst ? 0 : 1]->name = "Cape";
        meshes[capeFirst ? 1 : 0]->name = "Tunic";
        for (const std::shared_ptr<Mesh>& mesh : meshes)
            figure->Find(mesh->name)->GetComponent<MeshRenderer>()->SetMesh(mesh);
        seen.push_back(Shot(middle));
        // Lit, so not exactly the colour of either, but plainly one of them.
        EXPECT_TRUE((seen.back().r > 0.5f) != (seen.back().g > 0.5f)) << seen.back().ToHex(true);
    }
    // Compared as exact text and not with Looks: the scene is the same in both rounds but for the
    // addresses, so not even a small difference is allowed.
    EXPECT_EQ(seen[0].ToHex(true), seen[1].ToHex(true));
}

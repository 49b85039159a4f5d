#pragma once

#include <fmt/format.h>

#include "engine/base/Settings.h"
#include "engine/content/Layers.h"
#include "engine/content/TerrainData.h"
#include "engine/scene/Component.h"
#include "tests/support/EngineTest.h"

MATCHER_P2(IsNear, expected, tolerance,
           fmt::format("is within {} of ({}, {}, {})", tolerance, expected.x, expected.y, expected.z)) {
    *result_listener << fmt::format("({}, {}, {})", arg.x, arg.y, arg.z);
    return engine::Distance(arg, expected) <= tolerance;
}

/// The options of a test's application, with `threads` engine threads whatever the suite was run with, for a test
/// that plays the same world on one thread and on many.
inline engine::ApplicationOptions TestOptionsOnThreads(const TemporaryFolder& folder, TestLog& log, int threads) {
    engine::ApplicationOptions options = TestOptions(folder, log);
    auto settings = std::make_shared<engine::Settings>(*options.settings);
    settings->worker_threads = threads;
    options.settings = settings;
    return options;
}

/// A fixture for putting things into a space whose layers are the project's.
class PhysicsTest : public EngineTest {
protected:
    using EngineTest::EngineTest;

    /// A new object with one component.
    template <class T, class... Args>
    static engine::Ref<T> Put(std::string_view layer, engine::Vec3 position, Args&&... arguments) {
        const auto object = engine::Object::Create(std::string(layer));
        object->SetLayer(engine::Layers::Index(layer));
        object->SetPosition(position);
        return object->AddComponent<T>(std::forward<Args>(arguments)...);
    }

    /// A square terrain of 2 m cells, 0 to 100 m high, whose heights are `height(x, z)` from its corner.
    static std::shared_ptr<engine::TerrainData> MakeTerrain(engine::Vec3 corner, int side, auto&& height) {
        std::vector<std::uint16_t> samples;
        for (int z = 0; z <= side; z += 2)
            for (int x = 0; x <= side; x += 2)
                samples.push_back(engine::RoundToInt(height(float(x), float(z)) * 655.35f));
        const auto terrain = std::make_shared<engine::TerrainData>();
        terrain->origin = corner;
        terrain->size = engine::Vec3(side, 100, side);
        terrain->SetHeights(side / 2 + 1, std::move(samples));
        return terrain;
    }

    static engine::TerrainData::Prop BoxProp(std::string_view layer, engine::Vec3 foot, engine::Vec3 size) {
        using Kind = engine::TerrainData::PropShape::Kind;
        const int index = engine::Layers::Index(layer);
        return {.layer = index,
                .collider = {{.kind = Kind::Box, .center = {0, size.y / 2, 0}, .size = size, .layer = index}},
                .instances = {{foot}}};
    }
};

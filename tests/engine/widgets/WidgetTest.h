#pragma once

#include "engine/content/Template.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Widgets.h"
#include "tests/driver/Driver.h"
#include "tests/support/EngineTest.h"

/// One screen at the reference size, where a unit is a pixel, and a driver for it.
class WidgetTest : public EngineTest {
protected:
    using EngineTest::EngineTest;

    /// `children` is the YAML of a canvas's children.
    void Show(const std::string& children) {
        WriteContent("Screen.yaml", "Canvas: {}\nchildren:\n" + children);
        engine::Service<engine::Screen>().SetSize(1920, 1080);
        root = engine::Instantiate("Screen");
    }

    template <class T = engine::Widget>
    engine::Ref<T> Get(const char* name) const {
        return root->FindDescendant(name)->GetOrAddComponent<T>();
    }

    engine::Ref<engine::Object> root;
    Driver driver{app, [this] { RunFrames(); }};
};

#pragma once

#include "engine/content/Template.h"
#include "tests/support/EngineTest.h"

/// Builds a tree of objects from a template written in place.
inline engine::Ref<engine::Object> Build(std::string_view yaml) {
    return engine::Instantiate(std::make_shared<engine::Template>("Test", engine::DataNode::Parse(yaml, "Test.yaml")));
}

MATCHER_P(IsAt, expected, "") {
    *result_listener << "which is " << arg.x << ", " << arg.y << ", " << arg.z;
    return engine::Distance(arg, expected) < 0.02f;
}

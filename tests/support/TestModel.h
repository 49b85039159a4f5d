#pragma once

#include <string>
#include <vector>

/// Writes a small glTF binary file by hand, in glTF's own right-handed axes. Its bones are Root, Leg
/// and Spine below that, and Head a metre above Spine; its one mesh, "Body", is a triangle on Head.
class TestModel {
public:
    enum Bone { Root, Spine, Head, Leg };
    struct Channel {
        Bone bone;
        std::string path;
        std::vector<float> values;  ///< At the clip's start, then at its end.
    };

    TestModel& Clip(const std::string& name, float length, const std::vector<Channel>& channels,
                    const std::string& extrasJson = "{}");
    /// The file. To damage it, `from` is replaced by `to` in its JSON.
    std::string Bytes(const std::string& from = {}, const std::string& to = {});

private:
    template <class T>
    int Accessor(const std::vector<T>& values, int width);

    std::string buffer;
    std::vector<std::string> views;
    std::vector<std::string> accessors;
    std::vector<std::string> animations;
};

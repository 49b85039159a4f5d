#include "tests/support/TestModel.h"

#include <fmt/core.h>

#include "engine/base/Strings.h"

using engine::Join;

namespace {

std::string Word(std::size_t value) {
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

}  // namespace

template <class T>
int TestModel::Accessor(const std::vector<T>& values, int width) {
    const std::size_t size = values.size() * sizeof(T);
    accessors.push_back(fmt::format(R"({{"bufferView":{},"componentType":{},"count":{},"type":"{}"}})", views.size(),
                                    sizeof(T) == 1 ? 5121 : 5126, values.size() / width,
                                    width == 1 ? "SCALAR" : fmt::format("VEC{}", width)));
    views.push_back(fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":{}}})", buffer.size(), size));
    buffer.append(reinterpret_cast<const char*>(values.data()), size);
    return int(accessors.size()) - 1;
}

TestModel& TestModel::Clip(const std::string& name, float length, const std::vector<Channel>& channels,
                           const std::string& extrasJson) {
    std::vector<std::string> samplers, targets;
    for (const Channel& channel : channels) {
        targets.push_back(fmt::format(R"({{"sampler":{},"target":{{"node":{},"path":"{}"}}}})", samplers.size(),
                                      int(channel.bone), channel.path));
        const int times = Accessor<float>({0, length}, 1);
        samplers.push_back(fmt::format(R"({{"input":{},"output":{}}})", times,
                                       Accessor(channel.values, int(channel.values.size()) / 2)));
    }
    animations.push_back(fmt::format(R"({{"name":"{}","samplers":[{}],"channels":[{}],"extras":{}}})", name,
                                     Join(samplers, ","), Join(targets, ","), extrasJson));
    return *this;
}

std::string TestModel::Bytes(const std::string& from, const std::string& to) {
    const int positions = Accessor<float>({0, 2, 0, 1, 2, 0, 0, 3, 0}, 3);
    Accessor<std::uint8_t>(std::vector<std::uint8_t>(12, 0), 4);
    Accessor<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4);
    std::string json = fmt::format(
        R"({{"asset":{{"version":"2.0"}},
        "nodes":[{{"name":"Root","children":[1,3]}},{{"name":"Spine","translation":[0,1,0],"children":[2]}},
                 {{"name":"Head","translation":[0,1,0]}},{{"name":"Leg"}},{{"mesh":0,"skin":0}}],
        "skins":[{{"joints":[2,1,0,3]}}],
        "materials":[{{"name":"Skin","pbrMetallicRoughness":{{"baseColorFactor":[1,0.5,0,1]}}}}],
        "meshes":[{{"name":"Body","primitives":[{{"material":0,"attributes":{{"POSITION":{},"JOINTS_0":{},"WEIGHTS_0":{}}}}}]}}],
        "animations":[{}],"accessors":[{}],"bufferViews":[{}],"buffers":[{{"byteLength":{}}}]}})",
        positions, positions + 1, positions + 2, Join(animations, ","), Join(accessors, ","), Join(views, ","),
        buffer.size());
    if (!from.empty())
        json = engine::ReplaceAll(json, from, to);
    json.resize((json.size() + 3) / 4 * 4, ' ');
    return "glTF" + Word(2) + Word(28 + json.size() + buffer.size()) + Word(json.size()) + "JSON" + json +
           Word(buffer.size()) + std::string("BIN\0", 4) + buffer;
}

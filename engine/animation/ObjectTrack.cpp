/*
 * Reads keyed changes to an object's transform and active flag, and applies them at a given time.
 * Each property has its own curve, and one without keys leaves that property of the object as it
 * is.
 */
#include "engine/animation/ObjectTrack.h"

#include "engine/base/Decode.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

/// Either a map from time to value, or one value that holds throughout.
template <class Written, class T>
void ReadKeys(const DataNode& node, Curve<T>& curve) {
    // A lone value becomes a single key at time 0. The map also puts the keys in order of time,
    // however they were written.
    const auto keys =
        node.IsMap() ? Decode<std::map<float, Written>>(node) : std::map{std::pair{0.0f, Decode<Written>(node)}};
    for (const auto& [time, value] : keys) {
        curve.times.push_back(time);
        curve.values.push_back(value);
    }
}

}  // namespace

void ObjectTrack::Decode(const DataNode& node) {
    // The flag is kept as a number, and stepping holds each key until the next instead of passing
    // through values between 0 and 1.
    active.stepped = true;
    for (const auto& [property, keys] : node.Entries()) {
        if (property == "position")
            ReadKeys<Vec3>(keys, position);
        else if (property == "rotation")
            ReadKeys<Vec3>(keys, rotation);
        else if (property == "scale")
            ReadKeys<Vec3>(keys, scale);
        else if (property == "active")
            ReadKeys<bool>(keys, active);
        else
            keys.Fail("expected position, rotation, scale or active");
    }
}

Ref<Object> ObjectTrack::FindTarget(Object& owner) const {
    return target == "." ? Ref(owner) : owner.FindDescendant(target);
}

void ObjectTrack::Apply(Object& owner, float time) const {
    // Looked up on every call; a target that is not found is passed over silently.
    const Ref<Object> object = FindTarget(owner);
    if (!object)
        return;
    if (!position.Empty())
        object->SetLocalPosition(position.At(time));
    if (!rotation.Empty())
        object->SetLocalRotation(FromEuler(rotation.At(time)));
    if (!scale.Empty())
        object->SetLocalScale(scale.At(time));
    if (!active.Empty())
        object->SetActive(active.At(time) != 0);
}

}  // namespace engine

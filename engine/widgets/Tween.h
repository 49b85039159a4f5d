#pragma once

#include <functional>
#include <memory>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup;
class Image;
class Label;
struct TweenState;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutExpo, OutBack };

/// A handle on a change over time. The tween runs whether or not the handle is kept and whether or not its
/// target is active, and ends silently with its target. It reads its starting value when its delay is over;
/// it never completes in the call that makes it, even at 0 seconds. An empty handle ignores every call.
///
///     FadeTo(panel, 0, 0.5f).SetDelay(0.2f).OnComplete(this, [this] { panel->SetActive(false); });
class Tween {
public:
    static constexpr int Forever = -1;

    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> shared) : state(std::move(shared)) {}

    /// The default is `OutQuad`.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    /// How many times it plays. With `yoyo`, every second time is backwards.
    Tween SetLoops(int count, bool yoyo = false) const;
    /// Not called once `owner` has gone.
    Tween OnComplete(const Referent* owner, std::function<void()> callback) const;

    bool IsPlaying() const;
    /// Stops it where it is.
    void Kill() const;
    /// Jumps to the end and runs the completion callback. An endless tween is killed instead.
    void Complete() const;
    /// Stops it and puts the starting value back, also after it has ended.
    void Rewind() const;

    // For a `Sequence`, which takes over the tweens that it is given.

    Tween Append(const Tween& next) const;
    /// Starts together with the last one appended.
    Tween Join(const Tween& other) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(std::function<void()> callback) const;

private:
    std::shared_ptr<TweenState> state;
};

/// An empty sequence that ends with `owner`.
Tween Sequence(Ref<Component> owner);
/// Any number, such as a counter or a volume.
Tween TweenValue(Ref<Component> owner, float from, float to, float seconds, std::function<void(float)> apply);

Tween FadeTo(Ref<CanvasGroup> group, float alpha, float seconds);
Tween FadeTo(Ref<Image> image, float alpha, float seconds);
Tween FadeTo(Ref<Label> label, float alpha, float seconds);
Tween ColorTo(Ref<Image> image, Color color, float seconds);
Tween ColorTo(Ref<Label> label, Color color, float seconds);
Tween FillTo(Ref<Image> image, float fill, float seconds);

// These change the local transform, of a widget or of any other object.

Tween MoveTo(Ref<Object> object, Vec3 position, float seconds);
Tween MoveXTo(Ref<Object> object, float x, float seconds);
Tween MoveYTo(Ref<Object> object, float y, float seconds);
Tween ScaleTo(Ref<Object> object, Vec3 scale, float seconds);
Tween ScaleTo(Ref<Object> object, float scale, float seconds);
/// The short way round. On the screen, a positive Z turns anticlockwise.
Tween RotateTo(Ref<Object> object, Vec3 degrees, float seconds);
Tween RotateBy(Ref<Object> object, Vec3 degrees, float seconds);

// For every tween that is playing on an object or on one of its components.

void KillTweens(const Object& object);
void CompleteTweens(const Object& object);

}  // namespace engine

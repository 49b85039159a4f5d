/*
 * Changes values over time. In each `Animate` phase, `Tweens::Update` gives a tween the seconds
 * since its start, `Seek` turns them into a cycle and a progress, and `Show` eases and applies the
 * progress. A sequence is a tween without `begin`, whose `Show` seeks its steps instead, so
 * sequences can nest. Handles, the service's list and the steps share one `TweenState`. The
 * starting value is read when a tween is first shown, not when it is made, so a step starts from
 * where earlier ones left the object.
 */
#include "engine/widgets/Tween.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

namespace engine {

struct TweenState {
    using Apply = std::function<void(float progress)>;

    /// A tween inside a sequence.
    struct Step {
        std::shared_ptr<TweenState> tween;
        float start = 0;
        bool entered = false, done = false;
    };

    /// An endless tween in a sequence plays once.
    float Length() const { return delay + duration * static_cast<float>(std::max(loops, 1)); }
    void Seek(float time);
    void Show(float progress);
    void ShowSteps(float time);

    Ref<Referent> target;
    Ref<Object> object;
    /// Reads the starting value. A sequence has none.
    std::function<Apply()> begin;
    // Empty until the first `Show`. From then on it holds the starting value, for later cycles and
    // for `Rewind`.
    Apply apply;
    std::vector<Step> steps;
    Event<> completed;

    float duration = 0, delay = 0, lastStart = 0;
    int loops = 1, cycle = 0;
    // `playing` means that the service drives the tween; it is cleared at the end and when a
    // sequence takes the tween over. `killed` also stops `Show` from changing anything.
    bool yoyo = false, playing = true, killed = false;
    Ease ease = Ease::OutQuad;
    double startTime = Time().now;
};

namespace {

float Eased(Ease ease, float t) {
    const float rest = 1 - t;
    switch (ease) {
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - rest * rest;
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * rest * rest;
    case Ease::OutCubic:
        return 1 - rest * rest * rest;
    case Ease::InOutSine:
        return (1 - std::cos(t * Pi)) / 2;
    case Ease::OutExpo:
        // Without the special case the end would be 1 - 2^-10, about 0.999, and miss the target.
        return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::OutBack:
        // Overshoots before it settles: 0.5 gives about 1.09, and 1 gives exactly 1.
        return 1 + rest * rest * (1.70158f - 2.70158f * rest);
    case Ease::Linear:
        break;
    }
    return t;
}

/// Plays an application's tweens.
class Tweens {
public:
    Tweens() {
        App().AddSystem(Phase::Animate, [this] { Update(); }, "tweens");
    }

    Tween Start(Ref<Referent> target, Object& object, float seconds, std::function<TweenState::Apply()> begin) {
        const auto tween = playing.emplace_back(std::make_shared<TweenState>());
        tween->target = target;
        tween->object = object;
        tween->duration = std::max(0.0f, seconds);
        tween->begin = std::move(begin);
        return Tween(tween);
    }

    void ForObject(const Object& object, void (Tween::*operation)() const) const {
        // Goes over a copy, as `Complete` runs callbacks that may start tweens. The steps of a
        // sequence are not `playing`, so they are reached only through the object the sequence
        // itself belongs to.
        for (const auto& tween : std::vector(playing))
            if (tween->playing && tween->object == &object)
                (Tween(tween).*operation)();
    }

private:
    void Update() {
        // A copy, so that callbacks may start tweens. A tween whose target is gone is dropped
        // below without raising `completed`.
        for (const auto& tween : std::vector(playing)) {
            if (!tween->playing || !tween->target)
                continue;
            const auto time = static_cast<float>(Time().now - tween->startTime);
            // The clock is a sum of frames, and may fall a hair short of a round number.
            const bool over = tween->loops != Tween::Forever && time >= tween->Length() - 1e-4f;
            Guarded("a tween", [&] { over ? Tween(tween).Complete() : tween->Seek(time); });
        }
        std::erase_if(playing, [](const auto& tween) { return !tween->playing || !tween->target; });
    }

    std::vector<std::shared_ptr<TweenState>> playing;
};

Object& ObjectOf(Object& object) {
    return object;
}

Object& ObjectOf(Component& component) {
    return component.GetObject();
}

/// From the value that `read` gives at the start to `to`; exactly `to` at the end.
template <class Target, class Value>
Tween Change(Ref<Target> target, Value to, float seconds, auto read, auto write) {
    return Service<Tweens>().Start(target, ObjectOf(*target), seconds, [=] {
        return [=, from = Value(read(*target))](float t) { write(*target, t == 1 ? to : from + (to - from) * t); };
    });
}

Tween MoveAxisTo(Ref<Object> object, int axis, float to, float seconds) {
    const auto write = [axis](Object& moved, float value) {
        // Reads the position anew and replaces one axis, so that tweens of x and of y can run on
        // the same object together.
        Vec3 position = moved.LocalPosition();
        position[axis] = value;
        moved.SetLocalPosition(position);
    };
    return Change(object, to, seconds, [axis](Object& moved) { return moved.LocalPosition()[axis]; }, write);
}

}  // namespace

void TweenState::Seek(float time) {
    if (time < delay)
        return;

    const bool over = duration <= 0 || (loops != Tween::Forever && time >= Length());
    // At the end the last cycle stands at progress 1, instead of a next one at 0. With a duration
    // of 2, no delay and 3 loops, time 5 gives 2.5 cycles, so cycle 2 at 0.5; time 6 gives cycle 2
    // at 1.
    const float cycles = over ? static_cast<float>(std::max(loops, 1)) : (time - delay) / duration;
    const int now = static_cast<int>(cycles) - (over ? 1 : 0);
    if (const int before = std::exchange(cycle, now); now > before) {
        // Through the turning point, so that no callback of a sequence is jumped over.
        Show(yoyo && before % 2 == 1 ? 0 : 1);
        // A time of -1 lies before the steps, so this takes them back to their start, ready to run
        // again in the new cycle.
        if (!yoyo)
            ShowSteps(-1);
    }
    const float progress = cycles - static_cast<float>(now);
    // Odd cycles of a yoyo run backwards, so one with 2 loops ends where it began.
    Show(yoyo && now % 2 == 1 ? 1 - progress : progress);
}

void TweenState::Show(float progress) {
    if (!target || killed)
        return;
    // A sequence ignores its own `ease`; only those of its steps count.
    if (!begin)
        return ShowSteps(progress * duration);
    if (!apply)
        apply = begin();
    apply(Eased(ease, progress));
}

void TweenState::ShowSteps(float time) {
    // Steps that time has gone back over are undone from last to first. After moves from 0 to 5
    // and from 5 to 9, the object is set to 5 and then to 0, where it began.
    for (Step& step : steps | std::views::reverse) {
        if (time < step.start + step.tween->delay && std::exchange(step.entered, false)) {
            step.done = false;
            step.tween->Show(0);
        }
    }
    // By index: a callback may add steps.
    for (std::size_t i = 0; i < steps.size() && !killed; ++i) {
        // A copy, because a step added by a callback may move the vector's elements. The flags are
        // therefore written through `steps[i]`.
        const auto [tween, start, entered, wasDone] = steps[i];
        const bool done = time >= start + tween->Length();
        // Skipping a finished step raises its `completed` once on the way forward. When a yoyo
        // comes back below the step's end, `done` clears, and the next way forward raises it
        // again.
        if (time < start + tween->delay || (done && wasDone))
            continue;
        steps[i].entered = true;
        steps[i].done = done;
        tween->Seek(done ? tween->Length() : time - start);
        if (done && tween->target && !tween->killed)
            tween->completed.Raise();
    }
}

Tween Tween::SetEase(Ease ease) const {
    if (state)
        state->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (state)
        state->delay = seconds;
    return *this;
}

Tween Tween::SetLoops(int count, bool yoyo) const {
    if (state) {
        state->loops = count < 0 ? Forever : count;
        state->yoyo = yoyo;
    }
    return *this;
}

Tween Tween::OnComplete(const Referent* owner, std::function<void()> callback) const {
    if (state)
        state->completed.Add(owner, std::move(callback));
    return *this;
}

bool Tween::IsPlaying() const {
    return state && state->playing && state->target;
}

void Tween::Kill() const {
    if (state) {
        state->playing = false;
        state->killed = true;
    }
}

void Tween::Complete() const {
    if (!IsPlaying())
        return;
    // Held here, because a callback may assign to this handle.
    const auto tween = state;
    // Cleared before any callback runs, so that one calling `Complete` again returns at once. An
    // endless tween has no end to jump to and stops where it is.
    tween->playing = false;
    if (tween->loops == Forever)
        return;
    tween->Seek(tween->Length());
    if (!tween->killed)
        tween->completed.Raise();
}

void Tween::Rewind() const {
    if (!state)
        return;
    // `Show` does nothing on a killed tween, so the flag is lifted for the way back. Without
    // `apply` this tween has changed nothing itself.
    state->killed = false;
    if (state->apply)
        state->Show(0);
    state->ShowSteps(-1);
    Kill();
}

Tween Tween::Append(const Tween& next) const {
    // Appending A of 0.5 seconds, joining B of 0.8 and appending C starts A and B at 0 and C at
    // 0.8.
    if (state)
        state->lastStart = state->duration;
    return Join(next);
}

Tween Tween::Join(const Tween& other) const {
    if (state && other.state) {
        // From here on the sequence drives the tween. Its length is taken now, so its delay and
        // loops have to be set before it is joined.
        other.state->playing = false;
        state->steps.push_back({other.state, state->lastStart});
        state->duration = std::max(state->duration, state->lastStart + other.state->Length());
    }
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    if (state) {
        // A `Join` right after this starts with the pause, an `Append` at its end.
        state->lastStart = state->duration;
        state->duration += seconds;
    }
    return *this;
}

Tween Tween::AppendCallback(std::function<void()> callback) const {
    // A sequence already joined to another is not playing and ignores the callback, so callbacks
    // have to be appended before that. Each becomes a tween of no length, whose `completed` is
    // raised when time reaches it.
    if (!IsPlaying())
        return *this;
    return Append(
        Service<Tweens>().Start(state->target, *state->object, 0, {}).OnComplete(nullptr, std::move(callback)));
}

Tween Sequence(Ref<Component> owner) {
    // Without steps it has no length and is over at the next update, so they have to be added
    // before then.
    return Service<Tweens>().Start(owner, owner->GetObject(), 0, {});
}

Tween TweenValue(Ref<Component> owner, float from, float to, float seconds, std::function<void(float)> apply) {
    return Change(
        owner, to, seconds, [from](Component&) { return from; },
        [apply = std::move(apply)](Component&, float value) { apply(value); });
}

Tween FadeTo(Ref<CanvasGroup> group, float alpha, float seconds) {
    return Change(
        group, alpha, seconds, [](CanvasGroup& it) { return it.alpha; },
        [](CanvasGroup& it, float value) { it.alpha = value; });
}

Tween FadeTo(Ref<Image> image, float alpha, float seconds) {
    return Change(
        image, alpha, seconds, [](Image& it) { return it.color.a; },
        [](Image& it, float value) { it.color.a = value; });
}

Tween FadeTo(Ref<Label> label, float alpha, float seconds) {
    return Change(
        label, alpha, seconds, [](Label& it) { return it.ShownColor().a; },
        [](Label& it, float value) { it.color = it.ShownColor().WithAlpha(value); });
}

Tween ColorTo(Ref<Image> image, Color color, float seconds) {
    return Change(
        image, color, seconds, [](Image& it) { return it.color; }, [](Image& it, Color value) { it.color = value; });
}

Tween ColorTo(Ref<Label> label, Color color, float seconds) {
    return Change(
        label, color, seconds, [](Label& it) { return it.ShownColor(); },
        [](Label& it, Color value) { it.color = value; });
}

Tween FillTo(Ref<Image> image, float fill, float seconds) {
    return Change(
        image, Clamp01(fill), seconds, [](Image& it) { return Clamp01(it.fill); },
        [](Image& it, float value) { it.fill = value; });
}

Tween MoveTo(Ref<Object> object, Vec3 position, float seconds) {
    return Change(
        object, position, seconds, [](Object& it) { return it.LocalPosition(); },
        [](Object& it, Vec3 value) { it.SetLocalPosition(value); });
}

Tween MoveXTo(Ref<Object> object, float x, float seconds) {
    return MoveAxisTo(object, 0, x, seconds);
}

Tween MoveYTo(Ref<Object> object, float y, float seconds) {
    return MoveAxisTo(object, 1, y, seconds);
}

Tween ScaleTo(Ref<Object> object, Vec3 scale, float seconds) {
    return Change(
        object, scale, seconds, [](Object& it) { return it.LocalScale(); },
        [](Object& it, Vec3 value) { it.SetLocalScale(value); });
}

Tween ScaleTo(Ref<Object> object, float scale, float seconds) {
    return ScaleTo(object, Vec3(scale), seconds);
}

Tween RotateTo(Ref<Object> object, Vec3 degrees, float seconds) {
    // `Slerp` is given only the two orientations, so a target a full 360 degrees away makes no
    // turn; `RotateBy` can make one.
    return Service<Tweens>().Start(object, *object, seconds, [=] {
        return [=, from = object->LocalRotation()](float t) {
            object->SetLocalRotation(Slerp(from, FromEuler(degrees), t));
        };
    });
}

Tween RotateBy(Ref<Object> object, Vec3 degrees, float seconds) {
    // The angles are scaled before they become a rotation, so 720 degrees makes two whole turns,
    // with 360 done at a progress of 0.5.
    return Service<Tweens>().Start(object, *object, seconds, [=] {
        return
            [=, from = object->LocalRotation()](float t) { object->SetLocalRotation(from * FromEuler(degrees * t)); };
    });
}

void KillTweens(const Object& object) {
    Service<Tweens>().ForObject(object, &Tween::Kill);
}

void CompleteTweens(const Object& object) {
    Service<Tweens>().ForObject(object, &Tween::Complete);
}

}  // namespace engine

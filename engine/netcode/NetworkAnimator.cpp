/*
 * Keeps an animator in step between the side that drives it and those that follow. The driver
 * compares its settings and target states with what it last sent, queues the differences together
 * with triggers and fades, and publishes them: a client to the server, the server to the
 * observers. Followers apply the commands to their own animator, and the server also relays what a
 * client sent. Messages with nothing but settings are held back from observers that are not close
 * and later sent merged. `Begin` has to come first, because it sizes the lists kept by slot and by
 * layer.
 */
#include "engine/netcode/NetworkAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/motion/MotionPlayback.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/wire/Wire.h"

namespace engine {
namespace {

using Kind = AnimatorCommand::Kind;

constexpr size_t maxOwnerMessageSize = 1024;
// How long a graph is given to take a transition by itself, and the fade with which it is then helped.
constexpr double followPatience = 0.1;
constexpr float followFade = 0.15f;

// Slots run through the parameters, then the layer weights, then the speed. With 3 parameters and
// 2 layers there are 6: 0 to 2, 3 and 4, and 5 for the speed. Both sides must number them alike,
// as only the number is sent.
int SlotCount(const Animator& animator) {
    return static_cast<int>(animator.Parameters().size()) + animator.LayerCount() + 1;
}

// Rounds to whole hundredths, so 0.256 becomes 26 and smaller changes are lost. The clamp keeps
// the result within an int, and NaN, which has no meaningful rounding, becomes 0.
int Hundredths(float value) {
    constexpr double limit = 2e9;
    return std::isnan(value) ? 0 : static_cast<int>(std::lround(std::clamp(value * 100.0, -limit, limit)));
}

/// Calls `visit(slot, hundredths)` for every setting. Triggers are no settings: each side uses its own up.
void VisitSettings(const Animator& animator, bool withFloats, auto&& visit) {
    using enum AnimatorParameter::Kind;
    int slot = 0;
    for (const AnimatorParameter& parameter : animator.Parameters()) {
        if (parameter.kind != Trigger && (withFloats || parameter.kind != Float))
            visit(slot, Hundredths(animator.Value(slot)));
        // Skipped parameters use up their number too, so a slot means the same with floats and
        // without.
        ++slot;
    }
    // Layer weights and the speed are treated as floats and left out along with them.
    if (!withFloats)
        return;
    for (int layer = 0; layer < animator.LayerCount(); ++layer)
        visit(slot++, Hundredths(animator.LayerWeight(layer)));
    visit(slot, Hundredths(animator.speed));
}

void ApplySetting(Animator& animator, int slot, int hundredths) {
    const auto value = static_cast<float>(hundredths / 100.0);
    const int parameters = static_cast<int>(animator.Parameters().size());
    if (slot < parameters) {
        animator.SetValue(slot, value);
    } else if (slot == SlotCount(animator) - 1) {
        animator.CatchUp();
        animator.speed = value;
    } else {
        animator.SetLayerWeight(slot - parameters, value);
    }
}

}  // namespace

REGISTER_COMPONENT(NetworkAnimator);

// Looked up on first use and again whenever the reference is empty. The result may still be empty
// if there is no animator below this object.
Ref<Animator> NetworkAnimator::GetAnimator() const {
    if (!animator)
        animator = GetComponentInChildren<Animator>(Inactive::Include);
    return animator;
}

// Nothing is queued here: `OnTriggered`, which `Begin` attaches to the animator, does that, so a
// trigger set directly on the animator is sent as well.
void NetworkAnimator::SetTrigger(AnimatorName trigger) {
    GetAnimator()->SetTrigger(trigger);
}

void NetworkAnimator::Play(AnimatorName state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

void NetworkAnimator::CrossFade(AnimatorName state, float duration, int layer, float normalizedTime) {
    Start({.kind = Kind::Fade, .subject = state.hash, .layer = layer, .duration = duration, .offset = normalizedTime});
}

void NetworkAnimator::CrossFadeInFixedTime(AnimatorName state, float seconds, int layer, float offsetSeconds) {
    Start(
        {.kind = Kind::FixedFade, .subject = state.hash, .layer = layer, .duration = seconds, .offset = offsetSeconds});
}

void NetworkAnimator::Begin() {
    drives = GetAnimator() && GetNetworkObject()->IsDrivenHere();
    if (!animator)
        return;
    // An empty entry differs from any amount, so each setting goes out the first time it is
    // visited.
    sentSettings.assign(static_cast<size_t>(SlotCount(*animator)), std::nullopt);
    layers.assign(static_cast<size_t>(animator->LayerCount()), {});
    following = 0;
    queued.clear();
    animator->Triggered.Add(this, &NetworkAnimator::OnTriggered);
    // A follower's object must not be moved by its own playback on top of what the driver decides.
    if (!drives)
        animator->applyRootMotion = false;
}

// The driving side

bool NetworkAnimator::HasAudience() const {
    // A client can always send to the server, but a server that is no client needs at least one
    // observer.
    return drives && animator && IsSpawned() && (IsClient() || !GetNetworkObject()->Observers().empty());
}

void NetworkAnimator::OnTriggered(int hash) {
    Queue({.kind = Kind::Trigger, .subject = hash});
}

void NetworkAnimator::Start(const AnimatorCommand& fade) {
    Queue(fade);
    // Called for its side effect: it fills in `animator`, which `Apply` uses directly. The fade
    // plays here even when there is no audience and `Queue` returned early.
    GetAnimator();
    Apply(fade);
}

void NetworkAnimator::Queue(const AnimatorCommand& command) {
    if (!HasAudience())
        return;
    // Settings go ahead of the command, floats included, so that a follower's graph decides on a
    // trigger with the values the driver had. A float raised just before a trigger would otherwise
    // arrive after it.
    QueueSettings(true);
    queued.push_back(command);
}

void NetworkAnimator::QueueSettings(bool withFloats) {
    VisitSettings(*animator, withFloats, [this](int slot, int amount) {
        // Compares and records in one step. Going from 0.501 to 0.503 queues nothing, as both are
        // 50.
        if (std::exchange(sentSettings[static_cast<size_t>(slot)], amount) != amount)
            queued.push_back({.kind = Kind::Setting, .subject = slot, .amount = amount});
    });
}

// On the driving side a track's `state` is the last target announced for that layer, so only a
// change of target is queued.
void NetworkAnimator::QueueStates() {
    for (int layer = 0; layer < std::ssize(layers); ++layer) {
        const int state = animator->TargetState(layer).hash;
        if (std::exchange(layers[static_cast<size_t>(layer)].state, state) != state)
            queued.push_back({.kind = Kind::Entered, .subject = state, .layer = layer});
    }
}

void NetworkAnimator::Publish(bool withFloats) {
    QueueSettings(withFloats);
    QueueStates();
    if (queued.empty())
        return;
    WireWriter& body = BeginBody();
    body.Write(queued);
    if (IsServer())
        Relay(queued, body);
    else
        GetNetworkObject()->PostStream(MessageKind::Animation, body, Channel::Reliable);
    queued.clear();
}

void NetworkAnimator::LateUpdate() {
    if (!drives)
        return FollowStates();
    // Without an audience `sentSettings` stays as it was, so whatever changed meanwhile still
    // shows up as a difference later.
    if (!HasAudience())
        return;
    // A switch goes out at once; a float may change in every frame, and waits for the beat.
    const bool onBeat = Time().now >= nextBeat;
    if (onBeat)
        nextBeat = MotionPlayback::NextBeat(Time().now);
    Publish(onBeat);
}

void NetworkAnimator::WriteState(WireWriter& writer) {
    std::vector<AnimatorCommand>& commands = written;
    commands.clear();
    if (animator) {
        // Later changes are measured against what was sent, so old and new observers must agree on that.
        if (drives)
            Publish(true);
        VisitSettings(*animator, true, [&](int slot, int amount) {
            commands.push_back({.kind = Kind::Setting, .subject = slot, .amount = amount});
        });
        for (int layer = 0; layer < animator->LayerCount(); ++layer) {
            const LayerTrack& track = layers[static_cast<size_t>(layer)];
            // While an announced state has not been reached here, the new observer is given that
            // state and not the one this graph still shows; the announcement itself will not be
            // repeated for it.
            const StateInfo state = track.followAt ? StateInfo{track.state} : animator->TargetState(layer);
            commands.push_back(
                {.kind = Kind::Fade, .subject = state.hash, .layer = layer, .offset = state.normalizedTime});
        }
    }
    // Written even when empty, because `ReadState` reads a list in any case.
    writer.Write(commands);
}

// The following sides

void NetworkAnimator::ReadState(WireReader& reader) {
    // Read before the checks, so that the reader gets past the list even where it is not used.
    const auto commands = reader.Read<std::vector<AnimatorCommand>>();
    if (!drives && animator && !reader.Failed())
        for (const AnimatorCommand& command : commands)
            Apply(command);
}

void NetworkAnimator::Receive(WireReader& reader) {
    // Taken before the commands are read, so it covers the whole body, which the server then
    // relays byte for byte.
    const std::span<const uint8_t> bytes = reader.Rest();
    if (IsServer() && (bytes.size() > maxOwnerMessageSize || !relayLimit.Spend(Time().now)))
        return reader.Fail("an animator sends too much");
    reader.Read(received);
    // Nothing is applied or relayed unless the reader finishes well. A side that drives ignores
    // what others say about its animator.
    if (!reader.Finish() || drives || !animator)
        return;

    for (const AnimatorCommand& command : received)
        Apply(command);
    if (IsServer()) {
        WireWriter& body = BeginBody();
        body.WriteBytes(bytes);
        Relay(received, body);
    }
}

// There is one buffer for all bodies, so a body must be used up before the next call clears it.
WireWriter& NetworkAnimator::BeginBody() {
    relayBody.Clear();
    NetworkObject::StartMessage(relayBody, GetNetworkObject()->Id());
    return relayBody;
}

// The server's relay

void NetworkAnimator::Relay(const std::vector<AnimatorCommand>& commands, const WireWriter& body) {
    using Tier = AnimatorRelay::Tier;
    const NetworkObject& object = *GetNetworkObject();
    // Settings can wait because a later value replaces an earlier one. Triggers, fades and entered
    // states each count and must keep their order.
    const bool settingsOnly =
        std::ranges::all_of(commands, [](const AnimatorCommand& command) { return command.kind == Kind::Setting; });
    const Vec3 at = PlacedAt();
    relayed.Reframe(MessageKind::Animation, body);
    const Outbox::Framed& message = relayed;
    if (!settingsOnly && !held[0].any && !held[1].any) {
        // Nothing was held back from anyone, so all are sent this alike, wherever they are.
        for (const Connection& observer : object.Observers())
            if (observer != object.Owner())
                observer.Record()->outbox.Post(message);
        return;
    }
    std::array<std::optional<Outbox::Framed>, 2> heldMessages;
    bool holds = false;
    for (const Connection& observer : object.Observers()) {
        if (observer == object.Owner())
            continue;
        Outbox& outbox = observer.Record()->outbox;
        if (const Tier tier = AnimatorRelay::TierOf(*observer.Record(), at); tier != Tier::Close) {
            if (settingsOnly) {
                holds = true;
                continue;
            }
            // What was held back came before this.
            const size_t index = tier == Tier::Distant ? 0 : 1;
            if (held[index].any) {
                if (!heldMessages[index])
                    heldMessages[index] = HeldMessage(index);
                outbox.Post(*heldMessages[index]);
            }
        }
        outbox.Post(message);
    }

    if (!settingsOnly) {
        // Every observer is up to date.
        for (Held& tier : held)
            Forget(tier);
        return;
    }
    if (!holds)
        return;
    for (Held& tier : held) {
        tier.settings.resize(sentSettings.size());
        for (const AnimatorCommand& command : commands) {
            // The slot may come from a client's message, so one outside the list is dropped rather
            // than written.
            if (command.subject >= 0 && command.subject < std::ssize(tier.settings)) {
                // Both tiers record the value, whichever one missed it, and a later amount
                // overwrites an earlier one: slot 2 set to 10 and then to 25 goes out once, as 25.
                tier.settings[static_cast<size_t>(command.subject)] = command.amount;
                tier.any = true;
            }
        }
    }
    // The flag keeps this animator from being handed to the relay again before `SendHeld` clears
    // it.
    if (!std::exchange(listed, true))
        Service<NetworkServer>().AnimationRelay().Hold(Ref<NetworkAnimator>(*this));
}

// Sends the merged settings: the distant tier's on each call, the other's only when `far` is set.
void NetworkAnimator::SendHeld(bool far) {
    using Tier = AnimatorRelay::Tier;
    listed = false;
    if (!IsSpawned()) {
        for (Held& tier : held)
            Forget(tier);
        return;
    }
    std::array<std::optional<Outbox::Framed>, 2> messages;
    for (size_t index = 0; index < held.size(); ++index)
        if (held[index].any && (index == 0 || far))
            messages[index] = HeldMessage(index);
    const NetworkObject& object = *GetNetworkObject();
    const Vec3 at = PlacedAt();
    for (const Connection& observer : object.Observers()) {
        if (observer == object.Owner())
            continue;
        const Tier tier = AnimatorRelay::TierOf(*observer.Record(), at);
        const size_t index = tier == Tier::Distant ? 0 : 1;
        if (tier != Tier::Close && messages[index])
            observer.Record()->outbox.Post(*messages[index]);
    }
    for (size_t index = 0; index < held.size(); ++index)
        if (messages[index])
            Forget(held[index]);
    // Reached with values left only when `far` was not set, so the animator asks to be called
    // again for them.
    if (held[1].any) {
        listed = true;
        Service<NetworkServer>().AnimationRelay().Hold(Ref<NetworkAnimator>(*this));
    }
}

Outbox::Framed NetworkAnimator::HeldMessage(size_t index) const {
    std::vector<AnimatorCommand> settings;
    const std::vector<std::optional<int>>& values = held[index].settings;
    for (size_t slot = 0; slot < values.size(); ++slot)
        if (values[slot])
            settings.push_back({.kind = Kind::Setting, .subject = static_cast<int>(slot), .amount = *values[slot]});
    // Uses a writer of its own, since the body being relayed may still be in `relayBody`.
    WireWriter body = GetNetworkObject()->BeginMessage();
    body.Write(settings);
    return {MessageKind::Animation, body};
}

void NetworkAnimator::Forget(Held& tier) {
    if (!std::exchange(tier.any, false))
        return;
    std::ranges::fill(tier.settings, std::nullopt);
}

Vec3 NetworkAnimator::PlacedAt() {
    const uint64_t period = Service<NetworkServer>().AnimationRelay().Period();
    // The position is read once per relay period, so observers are sorted into tiers from the same
    // spot throughout it, however the object moves meanwhile.
    if (std::exchange(placedPeriod, period) != period)
        placedAt = GetNetworkObject()->Position();
    return placedAt;
}

// Serves both fades started here and commands received. The caller must have made sure that
// `animator` is set.
void NetworkAnimator::Apply(const AnimatorCommand& command) {
    switch (command.kind) {
    case Kind::Setting:
        return ApplySetting(*animator, command.subject, command.amount);
    case Kind::Trigger:
        return animator->SetTrigger(command.subject);
    case Kind::Fade:
        return animator->CrossFade(command.subject, command.duration, command.layer, command.offset);
    case Kind::FixedFade:
        return animator->CrossFadeInFixedTime(command.subject, command.duration, command.layer, command.offset);
    case Kind::Entered:
        if (command.layer >= 0 && command.layer < std::ssize(layers)) {
            LayerTrack& track = layers[static_cast<size_t>(command.layer)];
            // `following` counts the layers with a deadline. A second announcement for a waiting
            // layer replaces the first without being counted: two in a row for layer 0 leave it at
            // 1.
            following += track.followAt ? 0 : 1;
            track = {command.subject, Time().now + followPatience};
        }
        return;
    }
}

// The same parameters nearly always lead to the same states. This mends the rest: a local cross-fade,
// or a parameter that was set and cleared within one frame.
void NetworkAnimator::FollowStates() {
    // Skips the walk over the layers in the usual case, where nothing is awaited.
    if (following == 0)
        return;
    for (int layer = 0; layer < std::ssize(layers); ++layer) {
        LayerTrack& track = layers[static_cast<size_t>(layer)];
        if (!track.followAt || !animator)
            continue;
        // The target state is compared, so a layer still blending towards the announced state has
        // already arrived.
        const bool arrived = animator->TargetState(layer).hash == track.state;
        if (!arrived && Time().now < *track.followAt)
            continue;
        // The wait ends either way. For a state announced at 5.0 seconds, a layer still heading
        // elsewhere at 5.05 is left alone, and from 5.1 on it is faded over once.
        track.followAt.reset();
        --following;
        if (!arrived)
            animator->CrossFadeInFixedTime(track.state, followFade, layer);
    }
}

}  // namespace engine

#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/animation/AnimatorName.h"
#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/motion/AnimatorCommand.h"
#include "engine/netcode/protocol/Outbox.h"
#include "engine/netcode/protocol/RateLimit.h"

namespace engine {

class Animator;

/// Keeps the `Animator` on or below its object the same on all sides. The owner drives it, or without an
/// owner the server. Parameters, triggers, layer weights and speed are picked up from the animator by themselves;
/// cross-fades are exact when they are started here, and otherwise followed a moment later.
/// On a side that does not drive it, these operations act locally, and root motion is off.
class NetworkAnimator final : public NetworkComponent {
public:
    static constexpr int AnyLayer = -1;

    Ref<Animator> GetAnimator() const;

    void SetTrigger(AnimatorName trigger);
    void Play(AnimatorName state, int layer = AnyLayer, float normalizedTime = 0);
    void CrossFade(AnimatorName state, float duration, int layer = AnyLayer, float normalizedTime = 0);
    void CrossFadeInFixedTime(AnimatorName state, float seconds, int layer = AnyLayer, float offsetSeconds = 0);

private:
    friend class NetworkObject;

    struct LayerTrack {
        int state = 0;                   ///< The last that was sent, or that the driver was said to be in.
        std::optional<double> followAt;  ///< When to go there, unless the graph has done so by then.
    };

    void OnStartServer() override { Begin(); }
    void OnStartClient() override { Begin(); }
    void WriteState(WireWriter& writer) override;
    void ReadState(WireReader& reader) override;
    void LateUpdate() override;

    void Begin();
    bool HasAudience() const;
    void OnTriggered(int hash);
    void Start(const AnimatorCommand& fade);
    /// Puts it after the changes to the settings that came before it.
    void Queue(const AnimatorCommand& command);
    void QueueSettings(bool withFloats);
    void QueueStates();
    void Publish(bool withFloats);

    void Receive(WireReader& reader);
    /// The body of a message about the object, begun in the room of the last.
    WireWriter& BeginBody();
    void Apply(const AnimatorCommand& command);
    void FollowStates();

    // On the server, the relay to observers (see `AnimatorRelay`).
    friend class AnimatorRelay;
    /// Sends `body`, which holds `commands`, to the observers of the tiers that are due it, and holds it back from
    /// the rest.
    void Relay(const std::vector<AnimatorCommand>& commands, const WireWriter& body);
    /// Sends what was held back for the distant tier, and with a new period for the far one too.
    void SendHeld(bool far);
    /// Where the object stood when its observers were last placed.
    Vec3 PlacedAt();
    struct Held {
        std::vector<std::optional<int>> settings;  ///< The latest of each, by slot.
        bool any = false;
    };
    Outbox::Framed HeldMessage(size_t index) const;
    static void Forget(Held& tier);
    /// What was held back from the distant and the far tier.
    std::array<Held, 2> held;
    bool listed = false;
    uint64_t placedPeriod = 0;
    Vec3 placedAt{0};

    mutable Ref<Animator> animator;
    bool drives = false;
    /// How many layers wait to follow a state, so that a copy with none reads nothing more in its frame call.
    uint8_t following = 0;
    std::vector<std::optional<int>> sentSettings;
    std::vector<LayerTrack> layers;
    std::vector<AnimatorCommand> queued;
    /// The last commands that arrived, kept for their room.
    std::vector<AnimatorCommand> received;
    /// The last state written for a newcomer, kept for its room.
    std::vector<AnimatorCommand> written;
    /// The last message sent or relayed, and the same framed for observers, kept for their room: an owner's
    /// animator sends several times a second, and each of those passed through two new buffers.
    WireWriter relayBody;
    Outbox::Framed relayed;
    double nextBeat = 0;
    /// What an owner sends is repeated to every observer.
    RateLimit relayLimit{600, 120};
};

}  // namespace engine

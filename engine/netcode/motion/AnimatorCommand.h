#pragma once

#include <cstdint>

#include "engine/base/Fields.h"

namespace engine {

/// One step in keeping a remote animator like the one that is driven.
struct AnimatorCommand {
    enum class Kind : uint8_t {
        Setting,  ///< Slot `subject` takes `amount` hundredths. The slots are the parameters, the layers' weights, the
                  ///< speed.
        Trigger,  ///< `subject` is the trigger's hash.
        Fade,     ///< To the state of hash `subject`; `duration` and `offset` are normalised.
        FixedFade,  ///< The same in seconds.
        Entered,    ///< The layer has gone to that state by itself, or by a local call.
    };

    Kind kind = Kind::Setting;
    int subject = 0;
    int amount = 0;
    int layer = 0;
    float duration = 0;
    float offset = 0;

    void Fields(auto&& field) {
        field("kind", kind);
        field("subject", subject);
        if (kind == Kind::Setting)
            field("amount", amount);
        if (kind >= Kind::Fade)
            field("layer", layer);
        if (kind == Kind::Fade || kind == Kind::FixedFade) {
            field("duration", duration);
            field("offset", offset);
        }
    }
};

}  // namespace engine

#pragma once

#include "game/core/Engine.h"

/// A reply's message for the player, or what to say in its place when nothing came back.
inline std::string MessageOr(const std::string& message) {
    return message.empty() ? "The service did not answer. Please try again later." : message;
}

template <class Reply>
std::string MessageOf(const std::optional<Reply>& reply) {
    return MessageOr(reply ? reply->message : Text());
}

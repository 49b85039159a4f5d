/*
 * Ties a request to the account behind it and shapes the usual replies; what is not allowed leaves
 * as a thrown Refusal instead of a return value.
 */
#include "services/backend/Route.h"

namespace local_backend {

std::string Call::OwnCharacter(const std::string& id) const {
    // Another account's character gets the same answer as an unknown id, so the reply does not
    // tell that it exists.
    if (!database.Row("SELECT 1 FROM characters WHERE id = ? AND account_id = ?", {id, account}))
        throw Refusal(Status::NotFound, "Character not found.");
    return id;
}

void Preparing::AdmitSignIn() const {
    // A sign-in is refused with status 200, because the game shows the message of no other.
    if (!address.empty() && !limits.signIns.Take(address, now))
        throw Refusal(Status::Ok, std::string(TooOften));
}

JsonValue Accepted(std::string_view message) {
    return JsonValue::Object({{"status", true}, {"message", message}});
}

JsonValue Declined(std::string_view message) {
    return JsonValue::Object({{"status", false}, {"message", message}});
}

JsonValue WithData(JsonValue data) {
    JsonValue reply = Accepted("OK");
    reply.Set("data", std::move(data));
    return reply;
}

}  // namespace local_backend

// Signing up and resetting a password, each proved by a code sent to the e-mail address.

#include <algorithm>

#include "services/backend/Route.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

constexpr std::int64_t CodeLifetime = 15 * 60;
constexpr int MostMisses = 5;
/// How long older tokens outlive a password reset: enough for a connection in the world to save.
constexpr std::int64_t TokenGrace = 10 * 60;

constexpr std::string_view SignUpPurpose = "sign-up";
constexpr std::string_view ResetPurpose = "password reset";
constexpr std::string_view WrongCode = "The verification code is wrong or has expired.";

std::string EmailAddress(const Call& call) {
    std::string email = call.body.Text("email");
    const std::size_t at = email.find('@');
    if (at == 0 || at >= email.size() - 1 || std::ranges::any_of(email, [](unsigned char c) { return c <= ' '; }))
        throw Refusal(Status::BadRequest, "That is not an e-mail address.");
    return email;
}

JsonValue AccountOf(const Call& call, const std::string& email) {
    return call.database.Value("SELECT id FROM accounts WHERE email = ?", {email});
}

void RefuseIfRegistered(const Call& call, const std::string& email) {
    if (!AccountOf(call, email).IsNull())
        throw Refusal(Status::Conflict, "This e-mail address is already registered.");
}

std::string CodeDigest(const Call& call, const std::string& code) {
    // Six digits alone could be tried against a stolen database.
    return Digest(call.options.pinKey + code);
}

void SendCode(const Call& call, const std::string& email, std::string_view purpose) {
    call.database.Run("DELETE FROM email_codes WHERE expires_at <= ?", {call.now});

    // Misses carry over to the new code, or asking again would buy more guesses.
    const std::string code = NewCode();
    if (!call.database.Run("INSERT INTO email_codes (email, purpose, digest, expires_at) VALUES (?1, ?2, ?3, ?4) "
                           "ON CONFLICT DO UPDATE SET digest = ?3, expires_at = ?4 WHERE misses < ?5",
                           {email, purpose, CodeDigest(call, code), call.now + CodeLifetime, MostMisses}))
        throw Refusal(Status::Forbidden, "Too many wrong codes. Please try again later.");
    call.options.sendMail({.to = email, .subject = "Your Tavrin " + std::string(purpose) + " code", .code = code});
}

/// Uses the code up, or counts a miss. The caller must not throw after a miss, which would undo the count.
bool RedeemCode(const Call& call, const std::string& email, std::string_view purpose, const std::string& code) {
    if (call.database.Run(
            "DELETE FROM email_codes WHERE email = ? AND purpose = ? AND digest = ? AND expires_at > ? AND misses < ?",
            {email, purpose, CodeDigest(call, code), call.now, MostMisses}))
        return true;
    call.database.Run("UPDATE email_codes SET misses = misses + 1 WHERE email = ? AND purpose = ?", {email, purpose});
    return false;
}

/// The new password's hash, made before the lock.
JsonValue HashNewPassword(const Preparing& request) {
    request.AdmitSignIn();
    return HashPassword(request.body.Text("password"), request.options.passwordMemoryKiB);
}

JsonValue SendSignUpCode(const Call& call) {
    const std::string email = EmailAddress(call);
    RefuseIfRegistered(call, email);
    SendCode(call, email, SignUpPurpose);
    return Accepted("A verification code has been sent.");
}

JsonValue SignUp(const Call& call) {
    const std::string email = EmailAddress(call);
    const std::string username = call.body.Text("username");
    const std::string guest = call.body.OptionalText("guest_id");
    RefuseIfRegistered(call, email);
    if (!RedeemCode(call, email, SignUpPurpose, call.body.Text("verificationCode")))
        return Declined(WrongCode);

    const std::string hash = call.prepared.String();
    if (guest.empty()) {
        call.database.Run("INSERT INTO accounts (id, username, email, password_hash) VALUES (?, ?, ?, ?)",
                          {NewId(), username, email, hash});
    } else if (!call.database.Run("UPDATE accounts SET username = ?, email = ?, password_hash = ? WHERE guest_digest = "
                                  "? AND email IS NULL",
                                  {username, email, hash, Digest(guest)})) {
        throw Refusal(Status::Conflict, "This guest account is unknown or already linked.");
    }
    return Accepted("Your account has been created.");
}

JsonValue SendResetCode(const Call& call) {
    const std::string email = EmailAddress(call);
    if (!AccountOf(call, email).IsNull())
        SendCode(call, email, ResetPurpose);
    return Accepted("If the address is registered, a verification code has been sent.");
}

JsonValue ResetPassword(const Call& call) {
    const std::string email = EmailAddress(call);
    if (call.body.Text("password") != call.body.Text("confirm_password"))
        throw Refusal(Status::BadRequest, "The two passwords differ.");
    if (!RedeemCode(call, email, ResetPurpose, call.body.Text("verification_code")))
        return Declined(WrongCode);

    // The guest id of a linked account is a second way in, and goes with the old password.
    const JsonValue account = AccountOf(call, email);
    call.database.Run("UPDATE accounts SET password_hash = ?, guest_digest = NULL WHERE id = ?",
                      {call.prepared, account});
    call.database.Run("UPDATE tokens SET expires_at = min(expires_at, ?) WHERE account_id = ?",
                      {call.now + TokenGrace, account});
    return Accepted("Your password has been changed.");
}

}  // namespace

Routes SignUpRoutes() {
    return {
        {"POST", "quellmark/signup/verification/email", Access::Anyone, SendSignUpCode},
        {"POST", "quellmark/signup", Access::Anyone, SignUp, HashNewPassword},
        {"POST", "quellmark/forgot-password", Access::Anyone, SendResetCode},
        {"POST", "quellmark/reset-password", Access::Anyone, ResetPassword, HashNewPassword},
    };
}

}  // namespace local_backend

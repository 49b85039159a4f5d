#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace local_backend {

/// Unpredictable bytes, as hexadecimal digits.
std::string RandomHex(std::size_t bytes);
/// An id for a new row.
std::string NewId();
/// Six unpredictable decimal digits.
std::string NewCode();

/// SHA-256, as hexadecimal digits. Tokens and guest ids are stored only in this form.
std::string Digest(std::string_view text);

/// Argon2id with a fresh salt; the result names its own parameters.
std::string HashPassword(std::string_view password, unsigned memoryKiB);
bool PasswordMatches(const std::string& hash, std::string_view password);

/// Encrypts and authenticates (AES-256-GCM) a secret that has to be read back.
std::string Seal(std::string_view key, std::string_view plain);
/// Nothing when the key is wrong or the text has been changed.
std::optional<std::string> Unseal(std::string_view key, std::string_view sealed);

}  // namespace local_backend

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Byte strings travel as std::string.

std::string SecureRandomBytes(std::size_t count);
/// A random GUID in lower case: 8-4-4-4-12 hexadecimal digits.
std::string NewGuid();

std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

/// AES in CBC mode with PKCS7 padding. Throws unless the key has 16, 24 or 32 bytes and the vector 16.
std::string EncryptAes(std::string_view plain, std::string_view key, std::string_view iv);
/// Nothing if the bytes do not decrypt.
std::optional<std::string> DecryptAes(std::string_view cipher, std::string_view key, std::string_view iv);

/// Compares secrets in a time that does not tell where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine

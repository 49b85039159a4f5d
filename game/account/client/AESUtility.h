#pragma once

#include <optional>
#include <string>

/// The login record's cipher, with the key and vector of the settings. Both throw if those cannot be used.
namespace AESUtility {

/// Gives Base64 text.
std::string Encrypt(std::string_view plainText);
/// Nothing for a text that does not decrypt.
std::optional<std::string> Decrypt(std::string_view cipherText);

}  // namespace AESUtility

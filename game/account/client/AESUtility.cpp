#include "game/account/client/AESUtility.h"

#include "engine/base/Crypto.h"
#include "engine/base/Settings.h"
#include "game/core/Engine.h"

std::string AESUtility::Encrypt(std::string_view plainText) {
    const auto& [key, iv] = App().GetSettings().login_record;
    return EncodeBase64(EncryptAes(plainText, key, iv));
}

std::optional<std::string> AESUtility::Decrypt(std::string_view cipherText) {
    const auto& [key, iv] = App().GetSettings().login_record;
    const auto bytes = DecodeBase64(cipherText);
    return bytes ? DecryptAes(*bytes, key, iv) : std::nullopt;
}

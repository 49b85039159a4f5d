/*
 * Wraps OpenSSL's random bytes, Base64, AES and constant-time comparison for byte strings held in
 * std::string. Wrong key or vector sizes and failures of the system throw, while input that cannot
 * be decoded or decrypted gives an empty optional, so callers can tell a misuse from bad data.
 */
#include "engine/base/Crypto.h"

#include <fmt/core.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::size_t AesBlock = 16;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Writable(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

std::optional<std::string> RunAes(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                               : key.size() == 32 ? EVP_aes_256_cbc()
                                                  : nullptr;
    if (!cipher || iv.size() != AesBlock)
        throw std::invalid_argument("AES needs a key of 16, 24 or 32 bytes and a vector of 16");

    // Frees the context on every way out, the failing ones included.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32 and one spare block is
    // always enough.
    std::string output(input.size() + AesBlock, '\0');
    int body = 0;
    int tail = 0;
    if (!EVP_CipherInit_ex(context.get(), cipher, nullptr, Bytes(key), Bytes(iv), encrypt) ||
        !EVP_CipherUpdate(context.get(), Writable(output), &body, Bytes(input), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), Writable(output) + body, &tail))
        return std::nullopt;
    output.resize(body + tail);
    return output;
}

}  // namespace

std::string SecureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(Writable(bytes), static_cast<int>(count)) != 1)
        throw std::runtime_error("the system has no secure random bytes");
    return bytes;
}

std::string NewGuid() {
    std::string random = SecureRandomBytes(16);
    unsigned char* bytes = Writable(random);
    // Marks a random (version 4) GUID: the third group starts with 4, and the fourth with 8, 9, a
    // or b.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    std::string guid;
    for (int i = 0; i < 16; ++i)
        guid += fmt::format("{}{:02x}", i == 4 || i == 6 || i == 8 || i == 10 ? "-" : "", bytes[i]);
    return guid;
}

std::string EncodeBase64(std::string_view bytes) {
    // Every 3 bytes begun take 4 characters, and EVP_EncodeBlock adds a closing zero: 4 bytes need
    // 8 + 1. The resize then cuts that zero off.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Writable(text), Bytes(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    const int length = EVP_DecodeBlock(Writable(bytes), Bytes(text), static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives 3, of which 1 is real. On bad
    // input it returns -1, which is below any padding and so is refused.
    const int padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (text.size() % 4 != 0 || length < padding)
        return std::nullopt;
    bytes.resize(length - padding);
    return bytes;
}

std::string EncryptAes(std::string_view plain, std::string_view key, std::string_view iv) {
    std::optional<std::string> cipher = RunAes(plain, key, iv, true);
    if (!cipher)
        throw std::runtime_error("AES encryption failed");
    return std::move(*cipher);
}

std::optional<std::string> DecryptAes(std::string_view cipher, std::string_view key, std::string_view iv) {
    return RunAes(cipher, key, iv, false);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Different lengths return at once, so the time can reveal the length but not the content.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine

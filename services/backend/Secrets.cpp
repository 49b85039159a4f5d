/*
 * Makes random ids and codes, digests, password hashes and sealed texts, and checks or opens the
 * last two. Seal and Unseal are the two halves of one format: both run the text through Crypt and
 * close the cipher with Finish, but the tag is read after Finish when sealing and supplied before
 * it when unsealing. A library call that fails throws through Require, while a wrong password or a
 * changed text is an ordinary result.
 */
#include "services/backend/Secrets.h"

#include <argon2.h>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/base/Crypto.h"

namespace local_backend {
namespace {

using Bytes = std::vector<unsigned char>;
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr int NonceSize = 12;
constexpr int TagSize = 16;

void Require(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("a cryptographic operation failed");
}

Bytes RandomBytes(std::size_t count) {
    const std::string bytes = engine::SecureRandomBytes(count);
    return {bytes.begin(), bytes.end()};
}

Bytes Sha256(std::string_view text) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    Require(EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_sha256(), nullptr) == 1);
    return digest;
}

std::string ToHex(const Bytes& bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

Bytes FromHex(std::string_view hex) {
    Bytes bytes(hex.size() / 2);
    // A pair that does not start with a hexadecimal digit leaves its byte at zero and reports
    // nothing; judging the bytes is left to the tag check in Unseal.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
    return bytes;
}

/// Runs `text` through a new cipher in place, and leaves the cipher ready for its tag.
Cipher Crypt(std::string_view key, const unsigned char* nonce, std::span<unsigned char> text, bool encrypt) {
    Cipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Hashing gives the 32 bytes that AES-256 needs from a key of whatever length. The prefix
    // keeps the result apart from Digest of the same key. Changing it would make texts sealed
    // earlier unreadable.
    const Bytes cipherKey = Sha256(fmt::format("seal:{}", key));
    int written = 0;
    Require(cipher &&
            EVP_CipherInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, cipherKey.data(), nonce, encrypt) == 1);
    // GCM output is as long as its input, so the text can be overwritten in place.
    Require(EVP_CipherUpdate(cipher.get(), text.data(), &written, text.data(), static_cast<int>(text.size())) == 1);
    return cipher;
}

bool Finish(const Cipher& cipher) {
    unsigned char rest[EVP_MAX_BLOCK_LENGTH];
    int written = 0;
    return EVP_CipherFinal_ex(cipher.get(), rest, &written) == 1;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    return ToHex(RandomBytes(bytes));
}

std::string NewId() {
    return RandomHex(12);
}

std::string NewCode() {
    std::uint64_t number = 0;
    for (const unsigned char byte : RandomBytes(sizeof number))
        number = number << 8 | byte;
    // The padding keeps leading zeros, so 42 becomes "000042". A 64-bit number is so much larger
    // than a million that the remainder favours no code noticeably.
    return fmt::format("{:06}", number % 1'000'000);
}

std::string Digest(std::string_view text) {
    return ToHex(Sha256(text));
}

std::string HashPassword(std::string_view password, unsigned memoryKiB) {
    constexpr unsigned passes = 2;
    constexpr unsigned lanes = 1;
    constexpr std::size_t hashSize = 32;

    const Bytes salt = RandomBytes(16);
    char encoded[160];
    // The encoded text holds the parameters, the salt and the hash together. Argon2 reports an
    // error if the buffer is too small for it, which throws here.
    Require(argon2id_hash_encoded(passes, memoryKiB, lanes, password.data(), password.size(), salt.data(), salt.size(),
                                  hashSize, encoded, sizeof encoded) == ARGON2_OK);
    return encoded;
}

// The parameters and the salt are read from the hash itself, so hashes made with another memoryKiB
// still match. A malformed hash gives false, like a wrong password.
bool PasswordMatches(const std::string& hash, std::string_view password) {
    return argon2id_verify(hash.c_str(), password.data(), password.size()) == ARGON2_OK;
}

// The sealed form is the nonce, the tag, then the cipher text.
std::string Seal(std::string_view key, std::string_view plain) {
    // The nonce is fresh for each call, as GCM must not use one twice with the same key. The
    // random bytes after it only hold the tag's place until it is known.
    Bytes sealed = RandomBytes(NonceSize + TagSize);
    sealed.insert(sealed.end(), plain.begin(), plain.end());

    const Cipher cipher = Crypt(key, sealed.data(), std::span(sealed).subspan(NonceSize + TagSize), true);
    Require(Finish(cipher));
    Require(EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, TagSize, &sealed[NonceSize]) == 1);
    return ToHex(sealed);
}

std::optional<std::string> Unseal(std::string_view key, std::string_view sealed) {
    Bytes bytes = FromHex(sealed);
    // Nonce and tag take 28 bytes, or 56 digits. The check has to come before subspan, which must
    // not start beyond the end.
    if (bytes.size() < NonceSize + TagSize)
        return std::nullopt;

    const std::span text = std::span(bytes).subspan(NonceSize + TagSize);
    const Cipher cipher = Crypt(key, bytes.data(), text, false);
    Require(EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, TagSize, &bytes[NonceSize]) == 1);
    // The text is already decrypted in place here, but only this comparison of the tag shows that
    // it is genuine, so nothing may be returned earlier.
    if (!Finish(cipher))
        return std::nullopt;
    return std::string(text.begin(), text.end());
}

}  // namespace local_backend

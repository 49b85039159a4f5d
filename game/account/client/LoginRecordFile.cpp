#include "game/account/client/LoginRecordFile.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "game/account/client/AESUtility.h"

using namespace engine;
using namespace std::string_view_literals;

namespace {

// The stream's records, apart from their texts. Numbers are little-endian 32-bit.

/// The header (root object 1, no headers, version 1.0), then the start of library 2.
constexpr auto BeforeLibraryName =
    "\x00\x01\0\0\0\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0"
    "\x0C\x02\0\0\0"sv;
/// Object 1: a class of library 2 with one member, a string. Then the start of string object 3.
constexpr auto BeforeData =
    "\x05\x01\0\0\0\x0EJSONEncryption\x01\0\0\0\x04"
    "data\x01\x02\0\0\0"
    "\x06\x03\0\0\0"sv;
constexpr auto MessageEnd = "\x0B"sv;

/// A text follows its length, which is written seven bits at a time.
std::string WithLength(std::string_view text) {
    std::string bytes;
    std::size_t length = text.size();
    for (; length >= 0x80; length >>= 7)
        bytes += static_cast<char>(length | 0x80);
    bytes += static_cast<char>(length);
    return bytes.append(text);
}

void Skip(std::string_view& stream, std::string_view expected) {
    if (!stream.starts_with(expected))
        throw std::runtime_error("it is not a login record");
    stream.remove_prefix(expected.size());
}

std::string_view TakeText(std::string_view& stream) {
    std::size_t length = 0;
    bool more = true;
    for (int shift = 0; more && shift < 35 && !stream.empty(); shift += 7) {
        length |= static_cast<std::size_t>(stream.front() & 0x7F) << shift;
        more = (stream.front() & 0x80) != 0;
        stream.remove_prefix(1);
    }
    if (more || length > stream.size())
        throw std::runtime_error("it is cut short");
    const std::string_view text = stream.substr(0, length);
    stream.remove_prefix(length);
    return text;
}

std::string Unwrap(std::string_view stream) {
    Skip(stream, BeforeLibraryName);
    TakeText(stream);
    Skip(stream, BeforeData);
    const std::optional<std::string> text = AESUtility::Decrypt(TakeText(stream));
    // The end marker adds nothing, so a file cut short by it alone is still whole.
    if (!stream.empty())
        Skip(stream, MessageEnd);
    if (!text)
        throw std::runtime_error("it does not decrypt");
    return *text;
}

}  // namespace

bool LoginRecordFile::Write(std::string_view text) const {
    try {
        WriteFileAtomically(DataFolder() / name,
                            fmt::format("{}{}{}{}{}", BeforeLibraryName, WithLength("Tavrin"), BeforeData,
                                        WithLength(AESUtility::Encrypt(text)), MessageEnd));
        return true;
    } catch (const std::exception& error) {
        LogError("[LocalDB] {} cannot be written (see login_record in the settings): {}", name, error.what());
        return false;
    }
}

std::optional<std::string> LoginRecordFile::Read() const {
    const std::optional<std::string> bytes = ReadFile(DataFolder() / name);
    return bytes ? std::optional(Unwrap(*bytes)) : std::nullopt;
}

std::string LoginRecordFile::KeepAside(std::string_view why) const {
    try {
        const std::string aside = engine::KeepAside(DataFolder() / name).filename().string();
        LogWarning("[LocalDB] {} cannot be read ({}), and is kept as {}", name, why, aside);
        return aside;
    } catch (const std::exception& error) {
        LogWarning("[LocalDB] {} cannot be read ({}), nor kept aside: {}", name, why, error.what());
        return {};
    }
}

bool LoginRecordFile::Delete() const {
    std::error_code error;
    return std::filesystem::remove(DataFolder() / name, error);
}

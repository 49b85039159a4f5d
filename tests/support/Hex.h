#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/netcode/wire/Wire.h"

/// The bytes that a value is written as on the wire, in hex: "00 0A 43".
std::string Hex(const auto& value) {
    engine::WireWriter writer;
    writer.Write(value);
    return fmt::format("{:02X}", fmt::join(writer.Bytes(), " "));
}

/// The bytes that hex such as "00 0A 43" stands for.
inline std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t at = 0; at < hex.size(); at += 3)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

/// The value that those bytes are read as; nothing if they are refused.
template <class T>
std::optional<T> ParseHex(const std::string& hex,
                          engine::WireReader::Origin origin = engine::WireReader::Origin::Server) {
    const std::vector<uint8_t> bytes = FromHex(hex);
    engine::WireReader reader(bytes, origin);
    T value = reader.Read<T>();
    return reader.Finish() ? std::optional<T>(std::move(value)) : std::nullopt;
}

#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>

#include "engine/netcode/wire/Wire.h"

/// The bytes that a value is written as on the wire, in hex: "00 0A 43".
std::string Hex(const auto& value) {
    engine::WireWriter writer;
    writer.Write(value);
    return fmt::format("{:02X}", fmt::join(writer.Bytes(), " "));
}

#pragma once

#include <string>

namespace engine {

// The ways a number is shown to a player. They ignore the locale, and round halves away from zero.

/// At most seven significant digits and no trailing zeros: 2.5, 100, 0.3333333.
std::string FormatNumber(float value);
/// Exactly that many decimals: 2.50.
std::string FormatFixed(double value, int decimals);
/// At most that many decimals: 2.5, 3.
std::string FormatTrimmed(double value, int decimals);
/// With thousands separators: 1,234,567.
std::string FormatGrouped(double value, int decimals = 0);

}  // namespace engine

#pragma once

/// How a bonus is applied to a stat.
enum class OperationType { OVERRIDE = 0, FLAT_ADD = 100, PERCENT_ADD = 200, PERCENT_MULT = 300 };

#pragma once

/// Whether an item's bonuses go on or come off.
enum class StatModifyOperation { Add, Remove };

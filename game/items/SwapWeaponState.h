#pragma once

/// Which of the two weapon slots held a weapon in a swap.
enum class SwapWeaponState { None, Both, Main, Sub };

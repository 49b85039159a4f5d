#pragma once

/// Four combat proficiencies, then the five general ones.
enum class Proficiency { Hand, Sword, Axe, Lance, Crafting, Purchase, Mining, Cutting, Hunting };

#pragma once

/// The kind of an interaction button, and of a gatherable object.
enum class InteractType { None, Talk, Pick, Gathering, Cutting, Mining, Bonfire, NPC };

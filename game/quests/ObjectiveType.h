#pragma once

/// What a quest's step asks for. No rule counts `boss` or `dungeons`: a boss is a collection of one.
enum class ObjectiveType { collection, investigation, fetch, boss, dungeons };

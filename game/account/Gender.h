#pragma once

/// The backend counts these from 1.
enum class Gender { Male, Female };

constexpr Gender GenderFromBackend(int number) {
    return number == 2 ? Gender::Female : Gender::Male;
}

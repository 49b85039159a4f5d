#pragma once

#include <string>

class Driver;

/// Taps from the main menu through guest sign-in, PIN 1234, creating the character if need be, and any intro,
/// until the player can move. The client must be the current application.
void Enter(Driver& driver, const std::string& name);

#pragma once

#include <functional>
#include <string>

class Driver;

/// Taps from the main menu through guest sign-in, PIN 1234, creating the character if need be, and any intro,
/// until the player can move. The client must be the current application.
void Enter(Driver& driver, const std::string& name);

// Its stretches, each of which goes on from where the one before ends.

/// From the title screen to the lobby, as a guest unless somebody is signed in.
void EnterLobby(Driver& driver);
/// Selects the character of that name; one that is not there is made first, with the default look.
void ChooseCharacter(Driver& driver, const std::string& name);
void EnterWorld(Driver& driver);

/// Throws, with what the screen shows, if the condition is not met in the driver's patience.
void Await(Driver& driver, const std::string& what, const std::function<bool()>& condition);
/// Waits until the widget can be tapped, and taps it.
void TapWhenReady(Driver& driver, const std::string& what);
/// Types on the PIN pad once it shows that header.
void TypePin(Driver& driver, const std::string& header, const std::string& pin = "1234");

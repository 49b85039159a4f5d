#pragma once

#include "tests/game/support/GameTest.h"

/// Plays quests on a client as a person would. It looks at the world to find its way, but acts only by input.
class Adventurer {
public:
    explicit Adventurer(TestClient& steered) : client(steered) {}

    /// Walks in a straight line, stepping round what is in the way and reading what comes up.
    void WalkTo(Vec3 goal, float within = 1);
    void StrideTowards(Vec3 goal);
    /// Taps through tutorial pop-ups, cutscenes and sentences until there is a choice to make, or nothing more.
    void ReadOn();
    /// Taps that choice or button once it is there, and reads what follows.
    void Choose(const std::string& caption);
    /// Reads on, and closes the dialogue if it is still open.
    void SayFarewell();
    /// Attacks the nearest living monsters of that id until `done`.
    void Hunt(const std::string& monsterID, const std::function<bool()>& done);

    /// Where the town character, place or object of that objective id is.
    Vec3 Goal(const std::string& objectiveID);
    /// The step of a quest in the client's book; -1 if it is not held.
    int Step(const std::string& questID);
    bool HasCompleted(const std::string& questID);

private:
    bool TapToReadOn();
    void Steer(Vec3 direction, float seconds);
    [[noreturn]] void GiveUp(const std::string& what);

    TestClient& client;
};

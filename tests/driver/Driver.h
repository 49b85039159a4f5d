#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Math.h"

/// Why a command of the driver could not be carried out.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Steers one client as a person would: by pointer and key events through the real input path, reading
/// only what is on the screen. Each call makes the client current for itself, and throws `DriverError`.
class Driver {
public:
    /// `stepFrame` lets one frame pass, for the client and for whatever else runs in this process.
    Driver(engine::Application& steered, std::function<void()> stepFrame);

    /// Taps the widget with exactly that text, or with that name after a "#". It must be in sight and not covered.
    void Tap(const std::string& what);
    bool CanTap(const std::string& what);
    /// Keeps the finger on it for a while.
    void Hold(const std::string& what, float seconds);
    /// Types into the focused field.
    void Type(const std::string& text);
    /// Holds a key or mouse button: "w", "space", "leftArrow", "mouse-left", or several as in "ctrl+a".
    void Key(const std::string& name, float seconds = 0);
    /// Pixels from the top left, as in a screenshot.
    void Drag(engine::Vec2 from, engine::Vec2 to, float seconds);

    void Wait(float seconds);
    /// Returns false if the time ran out first.
    bool WaitUntil(const std::function<bool()>& condition, float seconds = Patience);
    /// Waits until a visible text contains `text`.
    void Expect(const std::string& text, float seconds = Patience);
    bool Sees(const std::string& text);
    std::vector<std::string> Texts();
    /// The active scene's name.
    std::string SceneName();
    /// Needs a client with `Devices::Offscreen`.
    void Shot(const std::string& file);
    void Quit();

    /// Carries out one line of the command language and returns its output, which ends with the line
    /// "ok" or "error: why".
    std::string Execute(const std::string& line);
    /// By their first word. Each takes the rest of the line and returns the lines that it prints.
    std::map<std::string, std::function<std::vector<std::string>(const std::string&)>> commands;

    static constexpr float Patience = 30;

private:
    engine::Vec2 FindPixel(const std::string& what);
    void Touch(engine::Vec2 from, engine::Vec2 to, float seconds);

    engine::Application& client;
    std::function<void()> step;
};

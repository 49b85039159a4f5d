/*
 * Plays the client as a person would: it finds widgets by their text or object name, touches them,
 * types, presses keys and reads back what the screen says. Execute turns a line into a call
 * through the command table that the constructor fills, and an exception into an error reply.
 * Actions set the state of the input service and then call the step function, so that the client
 * runs frames and can respond. Waiting is a loop over the same function, timed by the client's own
 * clock. Services are used inside an Application::Scope, opened by the method itself or by its
 * caller.
 */
#include "tests/driver/Driver.h"

#include <sstream>

#include "engine/base/Strings.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/TextInput.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;
using Visible = Interface::Visible;

/// As a person reads it: a line break or a space that does not break is a space.
std::string OneLine(const std::string& text) {
    // Trimming comes last, so that line breaks at the ends, by then turned into spaces, go as
    // well.
    return std::string(Trim(ReplaceAll(ReplaceAll(text, "\n", " "), "\u00A0", " ")));
}

/// A loading screen or the like, behind which nothing can be seen.
bool HidesAllBehind(const Visible& widget) {
    const Ref<Image> image = widget.object->GetComponent<Image>();
    // The image's own alpha and the widget's are multiplied, so a screen that is still fading in
    // hides nothing yet. A picture must be fitted to cover; without one, plain white does not
    // count as solid.
    const bool solid = image && image->IsEnabled() && image->color.a * widget.alpha >= 1 &&
                       (image->picture ? image->fit == Image::Fit::Cover : image->color != Color::White);
    // Compares sizes with a little slack: one pixel off in both directions gives a length of about
    // 1.41 and still passes.
    return solid && Length(widget.max - widget.min - Service<Screen>().Size()) < 2;
}

/// The nearest object, from this one upwards, that takes presses.
Ref<Object> ControlOf(Ref<Object> object) {
    // A label inside a button thus resolves to the button. Handlers that are disabled or take no
    // presses are passed over.
    for (; object; object = object->Parent())
        for (const Ref<PointerHandler>& handler : object->GetComponents<PointerHandler>())
            if (handler->IsEnabled() && handler->TakesPresses())
                return object;
    return {};
}

/// A pixel at which nothing but its own control lies in front of a widget.
std::optional<Vec2> FreePixel(const std::vector<Visible>& widgets, std::size_t index) {
    const Visible& widget = widgets[index];
    const Ref<Object> control = ControlOf(widget.object);
    // The centre is tried first, then points near the four edges, since a widget may be covered
    // only in part.
    for (const Vec2& share : {Vec2(0.5f), Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f), Vec2(0.5f, 0.05f), Vec2(0.5f, 0.95f)}) {
        Vec2 pixel = glm::mix(widget.min, widget.max, share);
        const std::vector<Ref<Object>> hits = Service<Interface>().ObjectsAt(pixel);
        // A control is free where the front hit belongs to the same control. Any other widget is
        // free where nothing is hit, where the hit lies inside it, or where the hit object comes
        // earlier in the drawing order and so lies behind. A hit object missing from the list is
        // found at its end, and counts as being in front.
        if (control ? !hits.empty() && ControlOf(hits.front()) == control
                    : hits.empty() || hits.front()->IsWithin(*widget.object) ||
                          std::ranges::find(widgets, hits.front(), &Visible::object) <
                              widgets.begin() + static_cast<long>(index))
            return pixel;
    }
    return std::nullopt;
}

Control KeyNamed(const std::string& name) {
    // "mouse-left" becomes "<Mouse>/leftButton", as six characters are cut off; "space" becomes
    // "<Keyboard>/space".
    const auto control =
        FindControl(name.starts_with("mouse-") ? "<Mouse>/" + name.substr(6) + "Button" : "<Keyboard>/" + name);
    if (!control)
        throw DriverError(fmt::format("there is no key \"{}\"", name));
    return *control;
}

/// Reads all of a command's arguments, and nothing more.
template <class... Values>
void Read(const std::string& arguments, const char* usage, Values&... values) {
    std::istringstream stream(arguments);
    std::string extra;
    // The second test must fail to read: a leftover word means too many arguments, and gets the
    // same usage message as too few.
    if (!(stream >> ... >> values) || stream >> extra)
        throw DriverError(fmt::format("usage: {}", usage));
}

}  // namespace

// The commands capture this, so the driver must stay at its address for as long as they may be
// called.
Driver::Driver(Application& steered, std::function<void()> stepFrame) : client(steered), step(std::move(stepFrame)) {
    const auto add = [this](const char* name, std::function<void(const std::string&)> command) {
        // Wraps a command that prints nothing, so that it fits the table, whose entries return
        // lines.
        commands[name] = [command = std::move(command)](const std::string& arguments) {
            command(arguments);
            return Lines();
        };
    };
    add("tap", [this](const std::string& what) { Tap(what); });
    add("type", [this](const std::string& text) { Type(text); });
    add("expect", [this](const std::string& text) { Expect(text); });
    add("shot", [this](const std::string& file) { Shot(file); });
    add("quit", [this](const std::string&) { Quit(); });
    add("key", [this](const std::string& arguments) {
        std::string name;
        float seconds = 0;
        Read(arguments, "key NAME SECONDS", name, seconds);
        Key(name, seconds);
    });
    add("drag", [this](const std::string& arguments) {
        Vec2 from, to;
        float seconds = 0;
        Read(arguments, "drag X1 Y1 X2 Y2 SECONDS", from.x, from.y, to.x, to.y, seconds);
        Drag(from, to, seconds);
    });
    add("wait", [this](const std::string& arguments) {
        float seconds = 0;
        Read(arguments, "wait SECONDS", seconds);
        Wait(seconds);
    });
    // These two have something to print, so they go into the table without the wrapper.
    commands["texts"] = [this](const std::string&) { return Texts(); };
    commands["where"] = [this](const std::string&) { return Lines{SceneName()}; };
}

std::string Driver::Execute(const std::string& line) {
    const Application::Scope scope(client);
    // Only the first space divides the line: "tap Log in" runs tap with "Log in". Without a space
    // the whole line is the name and the argument is empty.
    const std::size_t space = line.find(' ');
    try {
        const auto command = commands.find(line.substr(0, space));
        if (command == commands.end())
            throw DriverError(fmt::format("there is no command \"{}\"", line.substr(0, space)));
        std::string output;
        for (const std::string& printed : command->second(space == std::string::npos ? "" : line.substr(space + 1)))
            output += printed + "\n";
        return output + "ok\n";
    } catch (const std::exception& error) {
        // Line breaks in the message become spaces, so an error is always a reply of one line.
        return fmt::format("error: {}\n", ReplaceAll(error.what(), "\n", " "));
    }
}

// Gathers the widgets that match, prefers those that belong to a control, and picks one that has a
// free pixel. Throws when there is none, so callers get a pixel that can be touched now.
Vec2 Driver::FindPixel(const std::string& what) {
    const std::vector<Visible> widgets = Service<Interface>().VisibleWidgets();
    std::vector<std::size_t> controls, others;
    // Runs from the last drawn to the first, so both lists begin with the frontmost match. The
    // index is lowered inside the test because an unsigned one cannot go below 0.
    for (std::size_t i = widgets.size(); i-- > 0;) {
        const std::string& name = widgets[i].object->Name();
        // "#Slot" finds an object named "Slot" and also one named "Slot(Clone)".
        const bool named = what == "#" + name || what + "(Clone)" == "#" + name;
        // An empty search would otherwise match every widget that has no text.
        if (named || (!what.empty() && OneLine(widgets[i].text) == what))
            (ControlOf(widgets[i].object) ? controls : others).push_back(i);
    }
    if (controls.empty() && others.empty())
        throw DriverError(fmt::format("\"{}\" is not on the screen", what));

    // A heading often says the same as a button. Of equal entries on one canvas, such as the empty slots of a list,
    // the first in reading order is meant, not the one drawn last; a window above keeps precedence.
    const std::vector<std::size_t>& candidates = controls.empty() ? others : controls;
    std::optional<Vec2> chosen;
    Ref<Canvas> layer;
    for (const std::size_t index : candidates) {
        const auto pixel = FreePixel(widgets, index);
        if (!pixel)
            continue;
        const Ref<Canvas> canvas = widgets[index].object->GetComponentInParents<Canvas>();
        // The first free candidate fixes the canvas, and later ones replace it only on that same
        // canvas. If entries 9 and 7 are on a window and 3 is on a canvas below, 9 is chosen, 7
        // replaces it and 3 is skipped.
        if (chosen && (!canvas || canvas != layer))
            continue;
        chosen = pixel;
        layer = canvas;
    }
    if (chosen)
        return *chosen;
    // No candidate has a free pixel, so the message is about the frontmost one and names what lies
    // over its centre.
    const Visible& first = widgets[(controls.empty() ? others : controls).front()];
    const auto hits = Service<Interface>().ObjectsAt((first.min + first.max) / 2.0f);
    throw DriverError(hits.empty() ? fmt::format("\"{}\" takes no taps", what)
                                   : fmt::format("\"{}\" is covered by {}", what, hits.front()->Path()));
}

// Makes the same search as a tap but sends no input; the error is the answer.
bool Driver::CanTap(const std::string& what) {
    const Application::Scope scope(client);
    try {
        FindPixel(what);
        return true;
    } catch (const DriverError&) {
        return false;
    }
}

void Driver::Tap(const std::string& what) {
    Hold(what, 0);
}

void Driver::Hold(const std::string& what, float seconds) {
    const Application::Scope scope(client);
    // The pixel is looked up once, so the touch stays there even if the widget moves meanwhile.
    const Vec2 pixel = FindPixel(what);
    Touch(pixel, pixel, seconds);
}

void Driver::Drag(Vec2 from, Vec2 to, float seconds) {
    const Application::Scope scope(client);
    const Vec2 screen = Service<Screen>().Size();
    if (glm::clamp(from, Vec2(0), screen) != from)
        throw DriverError("the drag starts off the screen");
    // Callers count y from the top and the input from the bottom: on a screen 720 high, 100
    // becomes 620. Only the start must be on the screen; the end may lie outside.
    Touch({from.x, screen.y - from.y}, {to.x, screen.y - to.y}, seconds);
}

// Takes at least three frames: one for the press, one for a move and one for the release. A tap is
// the same with equal points and no duration.
void Driver::Touch(Vec2 from, Vec2 to, float seconds) {
    Input& input = Service<Input>();
    input.SetTouch(0, from, true);
    step();
    const double start = Time().now;
    for (float progress = 0; progress < 1;) {
        // Looks one frame ahead, to where the finger should be when the next frame runs. At 0.05
        // seconds a frame, a drag of 0.1 goes to 0.5 and then to 1. Without a duration it is 1 at
        // once, which also avoids a division by zero.
        progress = seconds > 0 ? static_cast<float>(Time().now + Time().delta - start) / seconds : 1;
        input.SetTouch(0, Lerp(from, to, progress), true);
        step();
    }
    // Progress may overshoot 1, so the release is given the exact end point.
    input.SetTouch(0, to, false);
    step();
}

void Driver::Type(const std::string& text) {
    const Application::Scope scope(client);
    // The text goes to whichever field has the focus, so a field has to be tapped first.
    if (!Service<Interface>().Focused())
        throw DriverError("no field has the focus");
    Service<Input>().TypeText(text);
    step();
}

void Driver::Key(const std::string& name, float seconds) {
    const Application::Scope scope(client);
    std::vector<Control> keys;
    // Names joined by a plus sign are held together. All are looked up before the first is
    // pressed, so an unknown name leaves no key down.
    for (const std::string& part : Split(name, '+'))
        keys.push_back(KeyNamed(part));

    for (const Control key : keys)
        Service<Input>().SetButton(key, true);
    step();
    // The frame just run is part of the holding time. If it was longer than the time asked for,
    // the wait is negative and ends at once.
    Wait(seconds - Time().delta);
    for (const Control key : keys)
        Service<Input>().SetButton(key, false);
    step();
}

void Driver::Wait(float seconds) {
    // The condition never holds, so this runs until the time is over, and the result means
    // nothing.
    WaitUntil([] { return false; }, seconds);
}

bool Driver::WaitUntil(const std::function<bool()>& condition, float seconds) {
    const Application::Scope scope(client);
    const double end = Time().now + seconds;
    // The condition is tested before the clock and before any frame, so one that already holds
    // costs no frame, and one met at the last moment still counts. The step must move the clock
    // on, or the loop would not end.
    for (; !condition(); step())
        if (Time().now >= end)
            return false;
    return true;
}

void Driver::Expect(const std::string& text, float seconds) {
    // Reading the screen costs more than a frame does.
    double nextLook = 0;
    const auto seen = [&] {
        if (Time().now < nextLook)
            return false;
        nextLook = Time().now + 0.1;
        return Sees(text);
    };
    // The last look may be up to 0.1 seconds old when time runs out, so the screen is read once
    // more before giving up.
    if (!WaitUntil(seen, seconds) && !Sees(text))
        throw DriverError(fmt::format("\"{}\" did not appear; the screen says: {}", text, Join(Texts(), " | ")));
}

bool Driver::Sees(const std::string& text) {
    // Part of a widget's text is enough, but a phrase spread over two widgets is not found.
    return std::ranges::any_of(Texts(), [&](const std::string& shown) { return Contains(shown, text); });
}

std::vector<std::string> Driver::Texts() {
    const Application::Scope scope(client);
    Lines texts;
    for (const Visible& widget : Service<Interface>().VisibleWidgets()) {
        // Widgets come from back to front, so a covering one drops the texts collected so far. Its
        // own text is added afterwards and stays.
        if (HidesAllBehind(widget))
            texts.clear();
        if (std::string text = OneLine(widget.text); !text.empty())
            texts.push_back(std::move(text));
    }
    return texts;
}

std::string Driver::SceneName() {
    const Application::Scope scope(client);
    return Service<World>().ActiveScene().Name();
}

void Driver::Shot(const std::string& file) {
    const Application::Scope scope(client);
    if (client.Options().devices == Devices::None)
        throw DriverError("this client has no device to draw on");
    if (!Service<Graphics>().Screenshot().SavePng(file))
        throw DriverError(fmt::format("cannot write \"{}\"", file));
}

void Driver::Quit() {
    const Application::Scope scope(client);
    client.RequestQuit();
    // The request alone does not close the client; frames must go on running until it says that it
    // is ready to quit.
    if (!WaitUntil([this] { return client.ShouldQuit(); }))
        throw DriverError("the client does not close");
}

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SystemDevices.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/device/Window.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

/// A display server of its own, with no window manager, for as long as the test runs.
class Display {
public:
    Display() {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        server = fork();
        if (server == 0) {
            close(pipe[0]);
            const std::string fd = std::to_string(pipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipe[1]);
        // The server writes its display's number and a line's end once it listens; a signal may cut the wait short.
        std::string number;
        for (char letter = 0;;) {
            const ssize_t got = read(pipe[0], &letter, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || letter == '\n')
                break;
            number += letter;
        }
        close(pipe[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~Display() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    pid_t server = -1;
    std::string name;
};

class HeldCursorTest : public EngineTest {
protected:
    ~HeldCursorTest() override {
        window.reset();
        display.reset();
        unsetenv("DISPLAY");
    }

    /// A window on a display server of its own, whose events are the input's; null where no display server starts.
    Window* OpenWindow() {
        display.emplace();
        if (display->name.empty())
            return nullptr;
        setenv("DISPLAY", display->name.c_str(), 1);
        window.emplace("held", 320, 240, Window::Mode::Shown);
        UseSystemDevices();
        return &*window;
    }

    /// Moves the pointer by that much on the screen, as a remote desktop or a tablet does, in one jump, and gives the
    /// motion that the input read from it.
    Vec2 Jump(glm::ivec2 by) {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_WarpMouseGlobal(x + by.x, y + by.y);
        // The display server's events come in their own time: read until a tenth of a second passes with none
        // more, or a second in all.
        Vec2 motion{0};
        int quiet = 0;
        for (int frame = 0; frame < 100 && quiet < 10; ++frame) {
            SDL_Delay(10);
            RunFrames(1, frameLength);
            const Vec2 read = Service<Input>().Value(Control::MouseDelta);
            motion += read;
            if (read != Vec2(0))
                quiet = 0;
            else if (motion != Vec2(0))
                ++quiet;
        }
        return motion;
    }

    /// Moves a pointer that reports places, as a tablet, a remote desktop or a virtual machine's pointer does: it
    /// goes from `from` (a place in the window) by `by` in even steps, a frame apart, wherever the cursor was put
    /// meanwhile. Gives the motion that the input read, and the most that it read in one frame.
    std::pair<Vec2, float> Travel(glm::ivec2 from, glm::ivec2 by, int steps) {
        int left = 0;
        int top = 0;
        SDL_Window* focus = SDL_GetMouseFocus();
        EXPECT_NE(focus, nullptr);
        if (focus)
            SDL_GetWindowPosition(focus, &left, &top);
        Vec2 motion{0};
        float most = 0;
        for (int step = 1; step <= steps; ++step) {
            const glm::ivec2 place = from + by * step / steps;
            SDL_WarpMouseGlobal(left + place.x, top + place.y);
            for (int frame = 0; frame < 3; ++frame) {
                SDL_Delay(10);
                RunFrames();
                const Vec2 read = Service<Input>().Value(Control::MouseDelta);
                motion += read;
                most = std::max(most, glm::length(read));
            }
        }
        motion += Jump({0, 0});
        return {motion, most};
    }

    /// The window system's own window under the one opened.
    SDL_Window* SystemWindow() const {
        window->MakeCurrent();
        return SDL_GL_GetCurrentWindow();
    }

    std::optional<Display> display;
    std::optional<Window> window;
    /// How long the frames that the helpers run are.
    float frameLength = FrameLength;
};

TEST_F(HeldCursorTest, EveryMoveOfAHeldCursorTurnsTheFirstAfterItIsTakenToo) {
    const Display display;
    ASSERT_FALSE(display.name.empty()) << "no display server";
    setenv("DISPLAY", display.name.c_str(), 1);
    // An off-screen window before it in the same process, as drawing tests open, must not take the display from it.
    {
        const Window earlier("drawn off screen", 16, 16, Window::Mode::Hidden);
    }
    Window window("held", 320, 240, Window::Mode::Shown);
    UseSystemDevices();
    RunFrames(5);

    for (int round = 0; round < 2; ++round) {
        // A window closes, or the player taps Alt again: the cursor is taken at some place in the window.
        window.SetCursor(true, false);
        SDL_WarpMouseInWindow(nullptr, 40 + 200 * round, 50);
        Jump({0, 0});
        window.SetCursor(false, true);
        // Its jump to the middle is no turn, in any frame: a turn there and back over two frames would leave the
        // view turned between them.
        for (int frame = 0; frame < 20; ++frame) {
            SDL_Delay(10);
            RunFrames();
            ASSERT_EQ(Service<Input>().Value(Control::MouseDelta), Vec2(0))
                << "taking the cursor, frame " << frame << " of round " << round;
        }
        EXPECT_EQ(Jump({25, 0}), Vec2(25, 0)) << "the first move in round " << round;
        EXPECT_EQ(Jump({-10, 12}), Vec2(-10, -12)) << "the next move in round " << round;
    }
    // At a few frames a second the cursor is taken and the hand moves on before the next frame reads either.
    window.SetCursor(true, false);
    SDL_WarpMouseInWindow(nullptr, 60, 180);
    Jump({0, 0});
    window.SetCursor(false, true);
    EXPECT_EQ(Jump({-30, 20}), Vec2(-30, -20)) << "taken and moved within a frame";
    unsetenv("DISPLAY");
}

// The window system tells of a move made while the cursor was being put back in the middle after it, and measured
// from the middle, the move would be taken back when the cursor is told of there.
TEST_F(HeldCursorTest, AMoveMadeWhileTheCursorIsPutBackTurnsInFull) {
    Window* const window = OpenWindow();
    ASSERT_TRUE(window) << "no display server";
    window->SetCursor(false, true);
    RunFrames(3);
    Jump({0, 0});

    for (int round = 0; round < 4; ++round) {
        // Far enough from the middle to be put back, to either side in turn.
        const int side = round % 2 == 0 ? 1 : -1;
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_WarpMouseGlobal(x + 60 * side, y);
        // Frame by frame, until the frame that reads the move, which puts the cursor back.
        Vec2 motion{0};
        for (int frame = 0; frame < 100 && motion == Vec2(0); ++frame) {
            SDL_Delay(10);
            RunFrames();
            motion = Service<Input>().Value(Control::MouseDelta);
        }
        ASSERT_EQ(motion, Vec2(60 * side, 0)) << "round " << round;
        // Told of before the cursor's return, 15 pixels further on from where the cursor had gone.
        SDL_Window* held = SDL_GetMouseFocus();
        ASSERT_NE(held, nullptr);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(held, &width, &height);
        SDL_Event moved{};
        moved.motion = {SDL_MOUSEMOTION,
                        SDL_GetTicks(),
                        SDL_GetWindowID(held),
                        0,
                        0,
                        width / 2 + 75 * side,
                        height / 2,
                        15 * side,
                        0};
        SDL_PushEvent(&moved);
        EXPECT_EQ(Jump({0, 0}), Vec2(15 * side, 0)) << "round " << round;
    }
}

// A pointer that reports places comes back to where it is after the cursor is put in the middle, when the window takes
// it and each time it is put back: only its travel turns the view, whether it goes on from the middle, as a tool that
// moves the pointer to places does after the window took it, or from where it was before.
TEST_F(HeldCursorTest, APointerThatReportsPlacesTurnsTheViewByItsTravelAlone) {
    Window* const window = OpenWindow();
    ASSERT_TRUE(window) << "no display server";
    RunFrames(5);
    const struct {
        const char* from;
        glm::ivec2 freeAt, start, by;
    } cases[] = {
        {"the middle, down", {160, 200}, {160, 120}, {0, 80}},
        {"the middle, aside", {40, 200}, {160, 120}, {-90, 20}},
        {"where it was before, a little", {40, 200}, {40, 200}, {20, 0}},
        {"where it was before, far", {280, 40}, {280, 40}, {-120, 60}},
    };
    for (const auto& [from, freeAt, start, by] : cases) {
        SCOPED_TRACE(from);
        window->SetCursor(true, false);
        SDL_WarpMouseInWindow(nullptr, freeAt.x, freeAt.y);
        Jump({0, 0});
        // A dialogue or a window closes: the cursor is taken and put in the middle.
        window->SetCursor(false, true);
        const auto [motion, most] = Travel(start, by, 8);
        EXPECT_EQ(motion, Vec2(by.x, -by.y));
        EXPECT_LE(most, glm::length(Vec2(by)) / 4) << "the most in one frame";
    }
}

// A mouse's quick sweep comes as one large move from the middle, just after the cursor was taken from near a corner or
// put back from aside; it ends nearer where the cursor had gone than the middle, or right there when it is the sweep
// that took it aside, yet it is the mouse's own move, and turns the view as far, with nothing of the way the cursor was
// put in it.
TEST_F(HeldCursorTest, ALargeMoveFromTheMiddleTurnsInFull) {
    Window* const window = OpenWindow();
    ASSERT_TRUE(window) << "no display server";
    RunFrames(5);
    const struct {
        const char* after;
        glm::ivec2 freeAt, strayBy, by;
    } cases[] = {
        {"the cursor was taken near a corner", {290, 30}, {0, 0}, {100, 0}},
        {"the cursor was taken near the other corner", {40, 200}, {0, 0}, {-100, 0}},
        {"the cursor was put back from aside", {160, 120}, {60, 0}, {110, 0}},
        {"the cursor was put back from below", {160, 120}, {0, 45}, {0, 90}},
        {"the same move again", {160, 120}, {60, 0}, {60, 0}},
    };
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [after, freeAt, strayBy, by] : cases) {
            SCOPED_TRACE(fmt::format("{}, {} frames a second", after, rate));
            frameLength = 1 / rate;
            window->SetCursor(true, false);
            SDL_WarpMouseInWindow(nullptr, freeAt.x, freeAt.y);
            Jump({0, 0});
            window->SetCursor(false, true);
            Jump({0, 0});
            if (strayBy != glm::ivec2(0))
                ASSERT_EQ(Jump(strayBy), Vec2(strayBy.x, -strayBy.y)) << "the move aside";
            EXPECT_EQ(Jump(by), Vec2(by.x, -by.y));
        }
}

// A character switch, as a desktop gives it: the menu's entry is clicked with the cursor free, the menu closes and the
// world takes the cursor to the middle, and the character list frees it again a few frames later, or in the next, or
// before the window system has told of the cursor's arrival; the player goes to the list's buttons and the PIN pad, and
// the new world takes the cursor once more. No jump of the pointer to or from the middle is read as a move while the
// cursor is held, at a slow rate or a fast one, and the first move in the new world turns in full.
TEST_F(HeldCursorTest, ACharacterSwitchReadsNoMoveButThePlayersOwn) {
    Window* const window = OpenWindow();
    ASSERT_TRUE(window) << "no display server";
    RunFrames(5);
    bool held = false;
    const auto hold = [&](bool holds) {
        held = holds;
        window->SetCursor(!holds, holds);
    };
    // Runs frames as a game does, and gives what was read in those in which the cursor was held.
    const auto readWhileHeld = [&](int frames) {
        Vec2 motion{0};
        for (int frame = 0; frame < frames; ++frame) {
            SDL_Delay(10);
            RunFrames(1, frameLength);
            if (held)
                motion += Service<Input>().Value(Control::MouseDelta);
        }
        return motion;
    };
    // The list's Start, far down and right of the middle, and then the PIN pad's keys, or the PIN typed.
    const glm::ivec2 start{271, 208};
    const std::vector<glm::ivec2> byMouse{start, {160, 122}, {190, 150}}, byKeys{start};
    for (const float rate : {15.0f, 60.0f})
        for (const int framesHeld : {0, 1, 4})
            for (const auto* places : {&byMouse, &byKeys}) {
                SCOPED_TRACE(fmt::format("{} frames a second, freed {} frames after the menu closed, the PIN by {}",
                                         rate, framesHeld, places == &byKeys ? "keys" : "the mouse"));
                frameLength = 1 / rate;
                hold(false);
                SDL_WarpMouseInWindow(nullptr, 214, 115);
                Jump({0, 0});
                // The menu's entry is clicked, and the menu closes.
                hold(true);
                EXPECT_EQ(readWhileHeld(framesHeld), Vec2(0)) << "as the menu closed";
                hold(false);
                readWhileHeld(5);
                for (const glm::ivec2& at : *places) {
                    SDL_WarpMouseInWindow(nullptr, at.x, at.y);
                    readWhileHeld(3);
                }
                hold(true);
                EXPECT_EQ(readWhileHeld(20), Vec2(0)) << "as the new world took the cursor";
                EXPECT_EQ(Jump({25, 0}), Vec2(25, 0)) << "the first move in the new world";
            }
}

// The player works in another window while the game loads, and comes back to it once play has begun: the pointer is
// not pulled into the game meanwhile, crossing it turns nothing, and the click that brings the player back strikes
// nothing; one who came back by the keyboard strikes with the first click, the mouse unmoved. After either, the mouse
// and the buttons play as ever, at any frame rate.
TEST_F(HeldCursorTest, AWindowWithoutTheFocusLeavesThePointerAloneAndTheClickThatComesBackStrikesNothing) {
    Window* const window = OpenWindow();
    ASSERT_TRUE(window) << "no display server";
    SDL_Window* const game = SystemWindow();
    ASSERT_NE(game, nullptr);
    // Another program's window, in the display's corner, away from the game's.
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> other(
        SDL_CreateWindow("elsewhere", 0, 0, 40, 40, 0), SDL_DestroyWindow);
    SDL_Window* const elsewhere = other.get();
    ASSERT_NE(elsewhere, nullptr);
    RunFrames(5);
    const auto focused = [&] { return (SDL_GetWindowFlags(game) & SDL_WINDOW_INPUT_FOCUS) != 0; };
    const auto focus = [&](SDL_Window* on) {
        SDL_SetWindowInputFocus(on);
        Jump({0, 0});
        return focused();
    };
    const auto pointer = [] {
        glm::ivec2 at{0};
        SDL_GetGlobalMouseState(&at.x, &at.y);
        return at;
    };
    const auto press = [&](Uint8 button, bool down) {
        SDL_Event event{};
        event.button = {down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                        SDL_GetTicks(),
                        SDL_GetWindowID(game),
                        0,
                        button,
                        Uint8(down ? SDL_PRESSED : SDL_RELEASED),
                        1,
                        0,
                        100,
                        100};
        SDL_PushEvent(&event);
    };
    const auto clicked = [&](Uint8 button, Control control) {
        bool seen = false;
        press(button, true);
        for (int frame = 0; frame < 3; ++frame) {
            RunFrames(1, frameLength);
            seen = seen || Service<Input>().WasPressed(control);
        }
        press(button, false);
        RunFrames(2, frameLength);
        EXPECT_FALSE(Service<Input>().IsHeld(control)) << "its release goes with it";
        return seen;
    };

    enum class Back { ByAClickAfterTheFocus, ByAClickBeforeTheFocus, ByTheKeyboard };
    const std::array ways{std::tuple{Back::ByAClickAfterTheFocus, Uint8(SDL_BUTTON_LEFT), Control::MouseLeft},
                          std::tuple{Back::ByAClickBeforeTheFocus, Uint8(SDL_BUTTON_RIGHT), Control::MouseRight},
                          std::tuple{Back::ByTheKeyboard, Uint8(SDL_BUTTON_LEFT), Control::MouseLeft}};
    for (const float rate : {15.0f, 60.0f}) {
        frameLength = 1 / rate;
        for (const auto& [way, button, control] : ways) {
            SCOPED_TRACE(fmt::format("{} frames a second, back in the {} way, button {}", rate, int(way), button));
            window->SetCursor(true, false);
            Service<Input>().mouseCaptured = Service<Screen>().cursorLocked = false;
            SDL_WarpMouseInWindow(game, 60, 60);
            ASSERT_FALSE(focus(elsewhere)) << "the other window did not take the focus";
            // Play begins while the player is elsewhere.
            const glm::ivec2 before = pointer();
            window->SetCursor(false, true);
            Service<Input>().mouseCaptured = Service<Screen>().cursorLocked = true;
            EXPECT_EQ(Jump({0, 0}), Vec2(0)) << "taking the cursor";
            EXPECT_EQ(pointer(), before) << "the pointer was pulled into the game";
            EXPECT_EQ(Jump({70, 30}), Vec2(0)) << "crossing the game";
            EXPECT_EQ(Jump({-20, 40}), Vec2(0)) << "crossing the game";

            switch (way) {
            case Back::ByAClickAfterTheFocus:
                // The window system tells of the focus, and the click right after it, before the game reads either.
                SDL_SetWindowInputFocus(game);
                for (int wait = 0; wait < 100 && !focused(); ++wait) {
                    SDL_Delay(10);
                    SDL_PumpEvents();
                }
                ASSERT_TRUE(focused());
                EXPECT_FALSE(clicked(button, control)) << "the click that came back, after the focus";
                break;
            case Back::ByAClickBeforeTheFocus:
                EXPECT_FALSE(clicked(button, control)) << "the click that came back, before the focus";
                ASSERT_TRUE(focus(game));
                break;
            case Back::ByTheKeyboard:
                ASSERT_TRUE(focus(game));
                EXPECT_TRUE(clicked(button, control)) << "the first click after coming back by the keyboard";
                break;
            }
            EXPECT_EQ(Jump({25, 0}), Vec2(25, 0)) << "the first move back in the game";
            EXPECT_TRUE(clicked(button, control)) << "a click in play";
            EXPECT_TRUE(clicked(button, control)) << "the next click in play";
        }
    }
}

// A second game, or any program, opens over the one in play and the player works in it: the game sees nothing of where
// the pointer goes meanwhile. When the player comes back to it, the pointer where that work left it, the view stays
// as it was, and the first move turns by that move alone.
TEST_F(HeldCursorTest, ThePointersTravelOverAWindowInFrontTurnsNothingWhenThePlayerComesBack) {
    Window* const window = OpenWindow();
    ASSERT_TRUE(window) << "no display server";
    SDL_Window* const game = SystemWindow();
    ASSERT_NE(game, nullptr);
    glm::ivec2 corner{0};
    SDL_GetWindowPosition(game, &corner.x, &corner.y);
    const auto focused = [&] { return (SDL_GetWindowFlags(game) & SDL_WINDOW_INPUT_FOCUS) != 0; };
    const auto focus = [&](SDL_Window* on) {
        SDL_RaiseWindow(on);
        SDL_SetWindowInputFocus(on);
        for (int wait = 0; wait < 100 && focused() != (on == game); ++wait) {
            SDL_Delay(10);
            SDL_PumpEvents();
        }
        return focused() == (on == game);
    };
    // Reads frames as the game does while it has the focus, and gives what it read.
    const auto readInPlay = [&](int frames) {
        Vec2 motion{0};
        for (int frame = 0; frame < frames; ++frame) {
            SDL_Delay(10);
            RunFrames(1, frameLength);
            motion += Service<Input>().Value(Control::MouseDelta);
        }
        return motion;
    };
    // Where the work in front left the pointer, in the game's window: the corner of a story's Skip, straight below
    // the middle, and the middle itself.
    const struct {
        const char* where;
        glm::ivec2 at;
    } cases[] = {{"the top right", {290, 20}}, {"straight below the middle", {160, 220}}, {"the middle", {160, 120}}};
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [where, at] : cases) {
            SCOPED_TRACE(fmt::format("{} frames a second, the pointer left at {}", rate, where));
            frameLength = 1 / rate;
            window->SetCursor(false, true);
            Service<Input>().mouseCaptured = Service<Screen>().cursorLocked = true;
            ASSERT_TRUE(focus(game));
            Jump({0, 0});
            EXPECT_EQ(Jump({20, -10}), Vec2(20, 10)) << "a move in play";

            // The other program's window, just where the game's is.
            const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> front(
                SDL_CreateWindow("in front", corner.x, corner.y, 320, 240, 0), SDL_DestroyWindow);
            ASSERT_NE(front, nullptr);
            ASSERT_TRUE(focus(front.get())) << "the window in front did not take the focus";
            Jump({0, 0});
            SDL_WarpMouseGlobal(corner.x + at.x - 40, corner.y + at.y + 15);
            Jump({0, 0});
            SDL_WarpMouseGlobal(corner.x + at.x, corner.y + at.y);
            Jump({0, 0});

            ASSERT_TRUE(focus(game));
            EXPECT_EQ(readInPlay(20), Vec2(0)) << "coming back, the mouse still";
            EXPECT_EQ(Jump({25, 0}), Vec2(25, 0)) << "the first move back in the game";
        }
}

/// Tells, each time a picture is drawn, whether the window shows the cursor meanwhile.
class CursorWatch : public Renderer {
public:
    std::vector<bool> shownWhileDrawn;

    void Submit(RenderQueue&) override { shownWhileDrawn.push_back(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE); }
};

// While a frame is drawn the screen still shows the one before: a cursor freed for a window that opens must not stand
// over the picture of play meanwhile, nor one freed over a window that closes be taken from it before it goes.
TEST_F(HeldCursorTest, TheCursorChangesWithThePictureThatAsksForIt) {
    // The application's window closes only with it, after the test: the display server lasts until the program ends.
    static const Display display;
    ASSERT_FALSE(display.name.empty()) << "no display server";
    setenv("DISPLAY", display.name.c_str(), 1);
    Service<Graphics>().OpenWindow("drawn", 320, 240);
    Object::Create("View")->AddComponent<Camera>();
    const auto watch = Object::Create("Watch")->AddComponent<CursorWatch>();
    Screen& screen = Service<Screen>();
    RunFrames();

    for (const bool freed : {false, true, false, true}) {
        screen.cursorVisible = freed;
        screen.cursorLocked = !freed;
        watch->shownWhileDrawn.clear();
        RunFrames();
        ASSERT_FALSE(watch->shownWhileDrawn.empty());
        for (const bool shown : watch->shownWhileDrawn)
            EXPECT_EQ(shown, !freed) << "while the frame that " << (freed ? "frees" : "holds") << " it is drawn";
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, freed) << "once that frame is shown";
    }
    unsetenv("DISPLAY");
}

}  // namespace

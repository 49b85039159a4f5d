/*
 * Adds one listener twice to the camera's actions, taps keys through whole app frames, and
 * compares the names it heard, in order, with those expected.
 */
#include "engine/input/Input.h"
#include "game/player/client/input/ActionCallbacks.h"
#include "tests/support/EngineTest.h"

namespace {

struct Listener : Referent, ICameraActions {
// Notes only the performed phase; a call in another phase adds an empty string.
#define NOTE_ACTION(Name) \
    void On##Name(const InputContext& context) override { heard += context.IsPerformed() ? #Name " " : ""; }
    CAMERA_ACTIONS(NOTE_ACTION)

    std::string heard;
};

using PlayerActionsTest = EngineTest;

TEST_F(PlayerActionsTest, AListenerHearsItsMapOnceAndUntilItIsRemoved) {
    PlayerInputAction input;
    input.Enable();
    Listener listener;
    ActionCallbacks<ICameraActions> callbacks(input.Camera);
    const auto press = [&](const char* path) {
        // Press and release both go in before the single frame runs, so the tap must survive
        // within it.
        for (const bool down : {true, false})
            Service<Input>().SetButton(*FindControl(path), down);
        App().RunFrame(0.02f);
    };

    callbacks.AddCallbacks(listener);
    // Were this repeat to count, each name would be heard twice.
    callbacks.AddCallbacks(listener);
    press("<Keyboard>/equals");
    press("<Keyboard>/space");
    press("<Keyboard>/leftArrow");
    callbacks.RemoveCallbacks(listener);
    press("<Keyboard>/equals");
    EXPECT_EQ(listener.heard, "IncreaseSensitivity Movement ");
}

}  // namespace

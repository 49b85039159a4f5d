/*
 * Runs the game as its client side; RunGame's result becomes the exit code.
 */
#include "game/core/Program.h"

int main(int argc, char** argv) {
    return RunGame(engine::Side::Client, argc, argv);
}

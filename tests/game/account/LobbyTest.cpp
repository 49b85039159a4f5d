#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

TEST_F(GameTest, Road) {
    TestClient& c = StartClient("Ann");
    c.Picture("accounts-menu");
    c.Run([&] {
        EnterLobby(c);
        c.Picture("accounts-lobby0");
        ChooseCharacter(c, "Ann");
        c.Wait(1);
        c.Picture("accounts-lobby");
        EnterWorld(c);
    });
}

/*
 * Brings one client into the world for each test and gives the test ways to act as that client and
 * read the outcome. Remote calls go out from the client, a fixed wait lets them take effect, and
 * the server's character is then read back. The helpers go through `hero`, so pointing it at
 * another client redirects them.
 */
#pragma once

#include "engine/base/Preferences.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/progression/PlayerStat.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

/// One character in the world, with short ways to both of its sides.
class HeroTest : public GameTest {
protected:
    HeroTest() : hero(&JoinWithoutTutorials()) {}

    void LogInAgain() {
        Leave(*hero);
        hero = &JoinWithoutTutorials();
    }

    // Looked up afresh on each call, so it follows `hero` after a new login.
    Ref<PlayerComponents> Player() { return OnServer(*hero); }
    Connection Conn() { return Player()->Owner(); }
    CharacterData& Character() { return *Player()->CharacterData; }
    float StatOf(Stat stat) { return Character().PlayerStat->Get(stat); }
    /// The owner's copy.
    CharacterData& Mirror() { return *hero->Player()->CharacterData; }

    /// Has the client make remote calls, and waits for the answers.
    void Send(const std::function<void(PlayerRPCManager&)>& calls) {
        hero->Run([&] { calls(*hero->Player()->RPC); });
        // A fixed time, not tied to a reply: with replies delayed by 1 second, the caller must
        // wait longer itself.
        Wait(0.3f);
    }

    ItemPtr Give(const std::string& model) {
        Server().Inventory->HandleClientAdditem(Conn(), ItemStruct{model, 1});
        Wait(0.3f);
        // Counts on the new item being last in the bag.
        return Character().ItemInServerbBag.Values().back();
    }

    /// Makes a new weapon of that model the main one.
    ItemPtr Wield(const std::string& model) {
        const ItemPtr weapon = Give(model);
        Send([&](PlayerRPCManager& rpc) {
            // The held weapon comes off first; with empty hands only the equip call is sent.
            if (const ItemPtr held = Mirror().MainWeapon())
                rpc.ClientUnequipEquipments(held->itemGUID);
            rpc.ClientEquipEquipments(weapon->itemGUID, 0);
        });
        EXPECT_EQ(Character().MainWeapon(), weapon);
        return weapon;
    }

    void OpenMenu(const std::string& entry) {
        if (!hero->CanTap("#HUD_Menu_" + entry))
            TapWhenReady(*hero, "#TRH_menuButton");
        Wait(0.5f);
        hero->Tap("#HUD_Menu_" + entry);
        Wait(0.5f);
    }

    // The constructor calls this before `hero` is set, so it must not use `hero`.
    TestClient& JoinWithoutTutorials(const std::string& name = "Hero") {
        TestClient& client = StartClient(name);
        client.Run([&] {
            for (const char* popUp : {"PTL", "PTDT", "PTDG", "PTF", "PTB", "PTSM"})
                Service<Preferences>().SetInt(popUp, 1);
            Enter(client, client.name);
        });
        return client;
    }

    TestClient* hero;
};

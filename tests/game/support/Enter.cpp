/*
 * Drives a client from the title screen into the world through its own widgets, tapping and typing
 * as a person would. Enter runs three stretches in order, and each starts from the screen that the
 * one before waited for. The waits go through Await, so a screen that fails to come ends in a
 * DriverError that quotes the texts then visible.
 */
#include "tests/game/support/Enter.h"

#include "engine/base/Strings.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/UILoading.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "tests/driver/Driver.h"

void Await(Driver& driver, const std::string& what, const std::function<bool()>& condition) {
    if (!driver.WaitUntil(condition))
        throw DriverError(
            fmt::format("waited in vain for {}; the screen shows: {}", what, Join(driver.Texts(), " | ")));
}

namespace {

void AwaitTappable(Driver& driver, const std::string& what) {
    Await(driver, what, [&] { return driver.CanTap(what); });
}

// Either panel counts, as LocalPlayer may exist while one of them is still up.
bool IsLoading() {
    return SystemLoading()->loadingPanel->IsActive() || SystemLoading()->loadingScenePanel->IsActive();
}

void CreateCharacter(Driver& driver, const std::string& name) {
    const auto& slots = ClientAccount()->accountScriptable->playerSlot;
    const auto free = std::ranges::find(slots, nullptr);
    if (free == slots.end())
        throw DriverError("the account has no free slot for " + name);
    // A null entry marks a free slot, and the first is taken. The widgets count from one, so index
    // 2 gives #Slot3.
    const std::string entry = fmt::format("#Slot{}", free - slots.begin() + 1);

    TapWhenReady(driver, entry);
    // The pin question is looked for only once, so it gets a moment to open.
    driver.Wait(0.2f);
    if (driver.Sees("Create Pin")) {
        TypePin(driver, "Create Pin");
        TypePin(driver, "Confirm Pin");
        // After the pin the slot has to be tapped again to reach the name.
        TapWhenReady(driver, entry);
    }
    TapWhenReady(driver, "#nameInput");
    driver.Type(name);
    driver.Tap("#createButton");
    AwaitTappable(driver, "#CancelButton");
    driver.Tap("#ConfirmButton");
    Await(driver, "the creation", [&] { return driver.Sees("Success To Create Character"); });
    driver.Tap("#ConfirmButton");
}

}  // namespace

void TapWhenReady(Driver& driver, const std::string& what) {
    AwaitTappable(driver, what);
    driver.Tap(what);
}

void TypePin(Driver& driver, const std::string& header, const std::string& pin) {
    // The digits below are tapped without a wait of their own, so the keys must be ready as well
    // as the header.
    Await(driver, header, [&] { return driver.Sees(header) && driver.CanTap("#0"); });
    for (const char digit : pin)
        driver.Tap({'#', digit});
}

void EnterLobby(Driver& driver) {
    // The screen is built before the stored sign-in is tried.
    Await(driver, "the title screen", [&] { return ClientAccount() && driver.CanTap("#screenButton"); });
    if (!ClientAccount()->accountScriptable) {
        driver.Tap("#screenButton");
        TapWhenReady(driver, "#guestButton");
    }
    Await(driver, "the sign-in", [&] { return driver.Sees("Tap to start"); });
    TapWhenReady(driver, "#screenButton");
    AwaitTappable(driver, "#pinButton");
}

void ChooseCharacter(Driver& driver, const std::string& name) {
    if (!driver.CanTap(name))
        CreateCharacter(driver, name);
    TapWhenReady(driver, name);
}

void EnterWorld(Driver& driver) {
    TapWhenReady(driver, "#startButton");
    TypePin(driver, "Enter Game");
    Await(driver, "the world", [] { return LocalPlayer() && !IsLoading(); });

    const auto isWatching = [] { return Cutscene_Manager::Instance()->IsShowing(); };
    while (isWatching()) {
        Await(driver, "the intro's end", [&] { return !isWatching() || driver.CanTap("#skipCutsceneButton"); });
        // The cutscene may have ended by itself during the wait, which leaves no button to tap.
        if (isWatching())
            driver.Tap("#skipCutsceneButton");
        // The result is dropped on purpose: the loop asks again, and taps again if two seconds
        // were not enough.
        driver.WaitUntil([&] { return !isWatching(); }, 2);
    }
}

void Enter(Driver& driver, const std::string& name) {
    EnterLobby(driver);
    ChooseCharacter(driver, name);
    EnterWorld(driver);
}

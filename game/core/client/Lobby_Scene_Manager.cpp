/*
 * Wires the lobby's three screens to the shared model, cameras and canvas, starts them, and then
 * has the account manager set the character slots. The fields are filled in before the screens'
 * `Initialize` runs, so that each starts with its references in place.
 */
#include "game/core/client/Lobby_Scene_Manager.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/UICustomize.h"
#include "game/account/client/lobby/RotateCharacter.h"
#include "game/account/client/lobby/UILobby.h"
#include "game/account/client/lobby/UIPin.h"
#include "game/core/client/UIMain.h"
#include "game/ui/client/SafeAreaManager.h"

REGISTER_COMPONENT(Lobby_Scene_Manager);

Task<void> Lobby_Scene_Manager::InitScene() {
    // Registered before anything is awaited, so the PIN screen already listens when an answer
    // comes.
    Service<NetworkClient>().On<CheckPINMessage>().Add(UIPin.Get(), &::UIPin::CheckPINResult);

    PlayerModel->SetPosition(sceneCenterPosition);
    RotateCharacter::AddTo(*PlayerModel, 0.4f);
    UICustomize->playerModel = PlayerModel->AddComponent<CharacterCreator>();
    UILobby->centerPosition = sceneCenterPosition;
    UILobby->lobbyCamera = cameraLobby;
    UILobby->customCamera = cameraCustomize;

    AdjustCanvas();
    UICustomize->Initialize();
    UIPin->Initialize();
    UILobby->Initialize();
    // Awaited last: the screens are started by then, and the task completes only once the slots
    // are done.
    co_await ClientAccount()->SetCharacterSlot();
}

void Lobby_Scene_Manager::AdjustCanvas() {
    mainCanvas->Adopt(UILobby->GetObject());
    mainCanvas->Adopt(UICustomize->GetObject());
    mainCanvas->Adopt(UIPin->GetObject());
    mainCanvas->safeArea->ApplySafeArea();
}

#pragma once

#include "game/core/Singleton.h"

class UICustomize;
class UILobby;
class UIMain;
class UIPin;

/// Starts the lobby: its three screens, the creator's model, and the slots of the signed-in account.
class Lobby_Scene_Manager : public Singleton<Lobby_Scene_Manager> {
public:
    Ref<UIMain> mainCanvas;
    Ref<::UILobby> UILobby;
    Ref<::UICustomize> UICustomize;
    Ref<::UIPin> UIPin;
    /// The creator's model.
    Ref<Object> PlayerModel;
    Ref<Object> cameraLobby;
    Ref<Object> cameraCustomize;
    /// Where a model stands.
    Vec3 sceneCenterPosition;

    FIELDS(mainCanvas, UILobby, UICustomize, UIPin, PlayerModel, cameraLobby, cameraCustomize, sceneCenterPosition)

    Task<void> InitScene();
    void AdjustCanvas();
};

#pragma once

#include "game/core/Singleton.h"

class UIMain;
class UIMenu;
class UIServer;
class UISignIn;

/// Builds the main menu's three screens, through which others then reach them.
class MainMenu_Scene_Manager : public Singleton<MainMenu_Scene_Manager> {
public:
    Ref<UIMain> mainCanvas;
    TemplatePtr CanvasMenu;
    TemplatePtr CanvasServer;
    TemplatePtr CanvasSignIn;
    TemplatePtr Camera;

    FIELDS(mainCanvas, CanvasMenu, CanvasServer, CanvasSignIn, Camera)

    /// Empty until `InitScene`.
    Ref<::UIMenu> UIMenu;
    Ref<::UIServer> UIServer;
    Ref<::UISignIn> UISignIn;

    void InitScene();
};

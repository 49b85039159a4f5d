#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Singleton.h"

/// The cheat console: one line such as "cmd_item_C0001_5" becomes one developer call.
/// It checks no rights; the server honours those calls only for an administrator.
class DeveloperContoller : public Singleton<DeveloperContoller> {
public:
    Ref<TextInput> TextInputField;
    FIELDS(TextInputField)

    bool isShowCMD = false;

    /// Closes the console, unless the text is no command or an argument is missing or malformed.
    void ReadCommand(std::string_view text);

private:
    void OnStart() override;
    void Update() override;
};

#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// A plate with a name and a level that stands in the world and turns with the camera.
class BillboardUIWorldSpace : public Component {
public:
    Ref<Label> Name_Text, Level_Text;
    Ref<Image> level_BG, name_BG;
    TexturePtr defualt_Sp, party_Sp;
    Color DefaultColor;
    FIELDS(Name_Text, Level_Text, level_BG, name_BG, defualt_Sp, party_Sp, DefaultColor)

    void SetUpName(const std::string& name);
    void SetUpLevel(int level);
    void SetLevelColor() { SetLevelColor(DefaultColor); }
    void SetLevelColor(Color color) { level_BG->color = color; }
    void SetNameBG(bool IsInParty) { name_BG->picture = IsInParty ? party_Sp : defualt_Sp; }

private:
    void OnStart() override;
    void LateUpdate() override;

    Ref<Object> mainCameraTransform;
};

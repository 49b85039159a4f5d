#pragma once

#include "game/account/Gender.h"
#include "game/player/PlayerElements.h"

namespace engine {
class SkinnedMeshRenderer;
}

/// Gives an avatar the body, face and colours of its synchronised appearance. An index beyond its list shows
/// the nearest entry.
class PlayerAppearance : public PlayerElements {
public:
    void SetAppearance();

private:
    void GenerateMat();
    void SetModel();
    void SetGender(Gender gender);
    void SetSkinColor();
    void SetFaceColor();

    /// The renderers that show skin.
    std::vector<Ref<SkinnedMeshRenderer>> bodypartSkinnedMeshs;
};

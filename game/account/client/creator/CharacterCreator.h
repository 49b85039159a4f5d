#pragma once

#include "engine/render/MeshRenderer.h"
#include "game/account/AppearanceParts.h"
#include "game/backend/CharacterRecords.h"

/// Dresses the modular model on its object, whose renderers lie under "Body" and "Custume": a mesh for each
/// part of the body, one material for all its colours, and armour.
class CharacterCreator : public Component {
public:
    /// Starts, or starts again, from the default look.
    void InitBody();
    void RandomAppearance();

    Gender GetGender() const { return gender; }
    /// A choice that the other gender's list does not have becomes its last.
    void SetGender(Gender value);

    const AppearanceScriptable::Meshes& Choices(BodyParts part) const;
    int Chosen(BodyParts part) const { return equipped[static_cast<int>(part)]; }
    /// An index beyond the part's list is ignored.
    void ActivateItem(BodyParts part, int index);

    Color GetColor(const std::string& slot) const { return mat->GetColor(slot); }
    /// The skin's colour brings its shade and the stubble's with it.
    void SetColor(Color color, const std::string& slot);

    /// The look in its stored form, and back. Entries that make no sense are passed over.
    AppearanceList Appearance() const;
    void ShowAppearance(const AppearanceList& appearance);

    /// Puts on a piece of armour, and hides what it covers. An item without a model changes nothing.
    void Wear(const std::string& itemId);

private:
    static constexpr int maxBodyParts = static_cast<int>(BodyParts::Leg_Left) + 1;

    Ref<SkinnedMeshRenderer> FindRenderer(std::string_view group, std::string_view name) const;
    void EnableCharacter();

    MaterialPtr mat;
    std::array<Ref<SkinnedMeshRenderer>, maxBodyParts> body;
    std::array<int, maxBodyParts> equipped{};
    Gender gender = Gender::Male;
};

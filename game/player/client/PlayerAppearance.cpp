/*
 * Builds a player's avatar from its synced appearance: gender, meshes and colours. SetAppearance
 * runs the whole pass. It collects the renderers that show skin, picks meshes from the shared
 * database by the record's indices, then paints the skin and the features of the head. The helpers
 * at the top read the record, which must be set before any of this runs, and turn gaps in its list
 * into defaults.
 */
#include "game/player/client/PlayerAppearance.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "game/account/AppearanceParts.h"
#include "game/account/CharacterHelper.h"
#include "game/core/AppearanceScriptable.h"
#include "game/core/StringEx.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"

namespace {

/// The places of an appearance record. The ears' colour is that of the eyes.
enum Entry : std::size_t { Face, Hair, Eyebrows, Beard, Ears, Skin };

// A list that is too short and an entry that is empty both give a default record, so callers need
// no checks of their own.
JSONCharacterAppearance EntryOf(const PlayerComponents& player, Entry entry) {
    const AppearanceList& entries = player.PlayerSyncVar->playerAppearance->appearance;
    return entry < entries.size() ? entries[entry].value_or(JSONCharacterAppearance{}) : JSONCharacterAppearance{};
}

int IndexOf(const PlayerComponents& player, Entry entry) {
    return CharacterHelper::ConvertAprToInt(EntryOf(player, entry).appearance_id);
}

Color ColorOf(const PlayerComponents& player, Entry entry) {
    return StringEx::ToColor(EntryOf(player, entry).color);
}

const AppearanceScriptable& Meshes() {
    return *TavrinsSystem::Instance()->Database->allAppearanceDatabase;
}

// The index is clamped: with 3 meshes, 7 shows the last and -1 the first. An empty list is dealt
// with before that, since `clamp` would get an upper bound below its lower one.
void Show(const Ref<SkinnedMeshRenderer>& renderer, const AppearanceScriptable::Meshes& meshes, int index = 0) {
    renderer->SetMesh(meshes.empty() ? nullptr : meshes[std::clamp<int>(index, 0, meshes.size() - 1)]);
}

}  // namespace

void PlayerAppearance::SetAppearance() {
    // Must come before SetSkinColor, which walks the list that is filled here.
    GenerateMat();
    SetModel();
    SetSkinColor();
    SetFaceColor();
}

void PlayerAppearance::GenerateMat() {
    const AttachPoint& rig = *Player()->PlayerAttachpoint;
    // Assigned as a whole, so a second pass does not add the renderers twice. Hair, beard and
    // eyebrows are absent because SetFaceColor gives them colours of their own.
    bodypartSkinnedMeshs = {rig.B_face_SkinnedMeshRenderer, rig.B_ear_SkinnedMeshRenderer,
                            rig.B_torso_SkinnedMeshRenderer, rig.B_armLowerLeft_SkinnedMeshRenderer,
                            rig.B_armLowerRight_SkinnedMeshRenderer, rig.B_armUpperLeft_SkinnedMeshRenderer,
                            rig.B_armUpperRight_SkinnedMeshRenderer, rig.B_handLeft_SkinnedMeshRenderer,
                            rig.B_handRight_SkinnedMeshRenderer, rig.B_hips_SkinnedMeshRenderer,
                            rig.B_legLeft_SkinnedMeshRenderer, rig.B_legRight_SkinnedMeshRenderer,
                            // A cuirass includes the neck.
                            rig.torso_SkinnedMeshRenderer};
}

void PlayerAppearance::SetModel() {
    const PlayerComponents& player = *Player();
    const AttachPoint& rig = *player.PlayerAttachpoint;
    SetGender(player.PlayerSyncVar->playerAppearance->gender);
    // Ears, hair and beard come from lists that both genders share; the other meshes are chosen in
    // SetGender.
    Show(rig.B_ear_SkinnedMeshRenderer, Meshes().ear, IndexOf(player, Ears));
    Show(rig.B_hair_SkinnedMeshRenderer, Meshes().hair, IndexOf(player, Hair));
    Show(rig.B_beard_SkinnedMeshRenderer, Meshes().beard, IndexOf(player, Beard));
}

void PlayerAppearance::SetGender(Gender gender) {
    // Any other value keeps the gendered meshes that are already on.
    if (gender != Gender::Male && gender != Gender::Female)
        return;
    const PlayerComponents& player = *Player();
    const AttachPoint& rig = *player.PlayerAttachpoint;
    const AppearanceScriptable& all = Meshes();
    const bool male = gender == Gender::Male;
    Show(rig.B_face_SkinnedMeshRenderer, male ? all.maleFace : all.femaleFace, IndexOf(player, Face));
    Show(rig.B_eyebrow_SkinnedMeshRenderer, male ? all.maleEyebrow : all.femaleEyebrow, IndexOf(player, Eyebrows));
    // From here on no index is passed, so the first mesh of each list is used.
    Show(rig.B_torso_SkinnedMeshRenderer, male ? all.maleTorso : all.femaleTorso);
    Show(rig.B_armUpperLeft_SkinnedMeshRenderer, male ? all.maleArmUpperLeft : all.femaleArmUpperLeft);
    Show(rig.B_armLowerLeft_SkinnedMeshRenderer, male ? all.maleArmLowerLeft : all.femaleArmLowerLeft);
    Show(rig.B_handLeft_SkinnedMeshRenderer, male ? all.maleHandLeft : all.femaleHandLeft);
    Show(rig.B_armUpperRight_SkinnedMeshRenderer, male ? all.maleArmUpperRight : all.femaleArmUpperRight);
    Show(rig.B_armLowerRight_SkinnedMeshRenderer, male ? all.maleArmLowerRight : all.femaleArmLowerRight);
    Show(rig.B_handRight_SkinnedMeshRenderer, male ? all.maleHandRight : all.femaleHandRight);
    Show(rig.B_hips_SkinnedMeshRenderer, male ? all.maleHips : all.femaleHips);
    Show(rig.B_legLeft_SkinnedMeshRenderer, male ? all.maleLegLeft : all.femaleLegLeft);
    Show(rig.B_legRight_SkinnedMeshRenderer, male ? all.maleLegRight : all.femaleLegRight);
}

void PlayerAppearance::SetSkinColor() {
    const Color skin = ColorOf(*Player(), Skin);
    for (const Ref<SkinnedMeshRenderer>& renderer : bodypartSkinnedMeshs)
        PaintSkin(*renderer->OwnMaterial(), skin);
}

void PlayerAppearance::SetFaceColor() {
    const PlayerComponents& player = *Player();
    const AttachPoint& rig = *player.PlayerAttachpoint;
    // SetSkinColor has already painted the face's skin, so the colour in the face's own entry goes
    // to the tattoo.
    rig.B_face_SkinnedMeshRenderer->OwnMaterial()->SetColor("_Color_Tattoo", ColorOf(player, Face));
    rig.B_face_SkinnedMeshRenderer->OwnMaterial()->SetColor("_Color_Eye", ColorOf(player, Ears));
    rig.B_eyebrow_SkinnedMeshRenderer->OwnMaterial()->SetColor("_Color_Eyebrow", ColorOf(player, Eyebrows));
    rig.B_beard_SkinnedMeshRenderer->OwnMaterial()->SetColor("_Color_Beard_1", ColorOf(player, Beard));
    rig.B_hair_SkinnedMeshRenderer->OwnMaterial()->SetColor("_Color_Hair", ColorOf(player, Hair));
}

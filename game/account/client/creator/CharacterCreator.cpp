/*
 * Keeps one mesh index per body part and turns changes of index, colour or gender into what the
 * renderers show. InitBody has to run first, since it creates the shared material and finds the
 * body renderers that the setters write to. After that reset, ActivateItem alone stores an index:
 * the gender switch, the random look and the stored look all go through it. Appearance reads the
 * same indices and colours back for storage. Armour is separate, as Wear sets meshes under
 * "Custume" and records nothing in the look.
 */
#include "game/account/client/creator/CharacterCreator.h"

#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/content/Model.h"
#include "engine/content/Resources.h"
#include "game/account/CharacterHelper.h"
#include "game/account/client/creator/ColorPalettes.h"
#include "game/core/StringEx.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"

namespace {

using enum BodyParts;

/// Where an armour mesh goes, by the part in the middle of its name, and which parts of the body it hides.
struct EquipmentPart {
    std::string_view name;
    std::string_view renderer;
    std::vector<BodyParts> covers;
};

// "Head" and "HeadCoverings" share one renderer, so a character shows one or the other; the first
// hides face, hair and ears, the second leaves them visible.
const EquipmentPart EquipmentParts[] = {
    {"Head", "Chr_Helmet", {Face, Hair, Ear}},
    {"HeadCoverings", "Chr_Helmet", {}},
    {"Torso", "Chr_Cuirass", {Torso}},
    {"BackAttachment", "Chr_Viel", {}},
    {"ShoulderAttachRight", "Chr_ShoulderRight", {}},
    {"ShoulderAttachLeft", "Chr_ShoulderLeft", {}},
    {"ArmUpperRight", "Chr_ArmUpperRight", {Arm_Upper_Right}},
    {"ArmUpperLeft", "Chr_ArmUpperLeft", {Arm_Upper_Left}},
    {"ArmLowerRight", "Chr_ArmLowerRight", {}},
    {"ArmLowerLeft", "Chr_ArmLowerLeft", {}},
    {"HandRight", "Chr_HandRight", {Hand_Right}},
    {"HandLeft", "Chr_HandLeft", {Hand_Left}},
    {"Hips", "Chr_Cuisess", {Hips}},
    {"KneeAttachRight", "Chr_KneeRight", {}},
    {"KneeAttachLeft", "Chr_KneeLeft", {}},
    {"LegRight", "Chr_LegRight", {Leg_Right}},
    {"LegLeft", "Chr_LegLeft", {Leg_Left}},
};

/// These cuisses are worn over the tunic.
constexpr std::string_view CoversNothing = "EB0404";

/// The model made for that gender, or else the one for all.
std::vector<std::shared_ptr<const Mesh>> GetEquipmentsMeshByitemID(const std::string& itemId, Gender gender) {
    // The first model found wins, so a woman's item is looked up with "F" and then with "A", and
    // "A" is not tried if "F" exists.
    for (const char* letter : {gender == Gender::Female ? "F" : "M", "A"})
        if (const auto model =
                Service<Resources>().Find<Model>(fmt::format("FBX/FBX_Equipments/{}_{}", itemId, letter)))
            return model->meshes;
    return {};
}

int AnyIndexOf(const auto& list) {
    return Random().Range(0, static_cast<int>(list.size()));
}

}  // namespace

void CharacterCreator::InitBody() {
    mat = std::make_shared<Material>();
    // The renderer's name is the enum's without underscores: Arm_Upper_Right is looked up as
    // "Body/Chr_ArmUpperRight". A missing one throws, so a renamed part shows up here.
    for (const BodyParts part : EnumValues<BodyParts>())
        body[static_cast<int>(part)] = FindRenderer("Body", "Chr_" + ReplaceAll(EnumName(part), "_", ""));
    // Armour needs it too: a cuirass includes the neck.
    for (const auto& renderer : GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include))
        renderer->SetMaterial(mat);

    // The shirt's colours are not stored, so they stay as modelled, which is what the world shows.
    for (const AppearanceEntry& entry : AppearanceEntries)
        SetColor(ColorPalettes::For(entry.colorSlot).at(0), entry.colorSlot);

    // The indices are cleared before EnableCharacter, which puts on whatever they say; otherwise
    // the previous look would survive the restart.
    equipped = {};
    gender = Gender::Male;
    EnableCharacter();
}

Ref<SkinnedMeshRenderer> CharacterCreator::FindRenderer(std::string_view group, std::string_view name) const {
    const Ref<Object> found = GetObject().Find(fmt::format("{}/{}", group, name));
    if (!found)
        throw std::runtime_error(fmt::format("{} has no renderer {}/{}", GetObject().Path(), group, name));
    return found->GetComponent<SkinnedMeshRenderer>();
}

// Puts the stored indices on again from the current gender's lists. With index 7 and a list of
// five, part gets index 4; an empty list gives -1, which ActivateItem ignores.
void CharacterCreator::EnableCharacter() {
    for (const BodyParts part : EnumValues<BodyParts>())
        ActivateItem(part, std::min<int>(Chosen(part), std::ssize(Choices(part)) - 1));
}

void CharacterCreator::SetGender(Gender value) {
    gender = value;
    EnableCharacter();
}

const AppearanceScriptable::Meshes& CharacterCreator::Choices(BodyParts part) const {
    return MeshesOf(*TavrinsSystem::Instance()->Database->allAppearanceDatabase, gender, part);
}

void CharacterCreator::ActivateItem(BodyParts part, int index) {
    if (index < 0 || index >= std::ssize(Choices(part)))
        return;
    // Index and mesh change together, so that Chosen, and with it the stored look, agrees with
    // what is seen.
    equipped[static_cast<int>(part)] = index;
    body[static_cast<int>(part)]->SetMesh(Choices(part)[index]);
}

void CharacterCreator::SetColor(Color color, const std::string& slot) {
    if (slot == "_Color_Skin_1")
        PaintSkin(*mat, color);
    else
        mat->SetColor(slot, color);
}

void CharacterCreator::RandomAppearance() {
    for (const AppearanceEntry& entry : AppearanceEntries) {
        if (entry.part)
            ActivateItem(*entry.part, AnyIndexOf(Choices(*entry.part)));
        const std::vector<Color>& palette = ColorPalettes::For(entry.colorSlot);
        SetColor(palette.at(AnyIndexOf(palette)), entry.colorSlot);
    }
}

AppearanceList CharacterCreator::Appearance() const {
    AppearanceList appearance;
    for (const AppearanceEntry& entry : AppearanceEntries) {
        // The id is the mesh's name, and ShowAppearance turns it back into an index through
        // ConvertAprToInt. A look comes back unchanged only if the number read from the name is
        // the mesh's place in the list.
        const std::string id = entry.part ? Choices(*entry.part).at(Chosen(*entry.part))->name : SkinId;
        appearance.push_back(JSONCharacterAppearance{entry.type_data, id, GetColor(entry.colorSlot).ToHex()});
    }
    return appearance;
}

// Indices are checked against the current gender's lists, so the gender has to be set before this
// is called.
void CharacterCreator::ShowAppearance(const AppearanceList& appearance) {
    for (const auto& look : appearance) {
        if (!look)
            continue;
        const auto entry = std::ranges::find_if(
            AppearanceEntries, [&](const AppearanceEntry& known) { return look->type_data == known.type_data; });
        if (entry == AppearanceEntries.end())
            continue;
        if (entry->part)
            ActivateItem(*entry->part, CharacterHelper::ConvertAprToInt(look->appearance_id));
        SetColor(StringEx::ToColor(look->color), entry->colorSlot);
    }
}

void CharacterCreator::Wear(const std::string& itemId) {
    for (const std::shared_ptr<const Mesh>& mesh : GetEquipmentsMeshByitemID(itemId, gender)) {
        // A mesh named "A_Torso_01" gives "Torso", so it goes to Chr_Cuirass and hides the body's
        // torso. A name without an underscore gives an empty text, which matches no entry and is
        // skipped.
        const std::vector<std::string> pieces = Split(mesh->name, '_');
        const auto part = std::ranges::find(EquipmentParts, pieces.size() > 1 ? pieces[1] : "", &EquipmentPart::name);
        if (part == std::end(EquipmentParts))
            continue;
        FindRenderer("Custume", part->renderer)->SetMesh(mesh);
        if (itemId != CoversNothing)
            for (const BodyParts covered : part->covers)
                body[static_cast<int>(covered)]->SetActive(false);
    }
}

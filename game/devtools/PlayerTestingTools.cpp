/*
 * Shows an administrator a radial menu of nested options and carries out the leaf that is picked.
 * OnStartOwner builds the tree and starts the input routine, which turns a pointer release into an
 * index. PerformAction appends that index to selectedOptionIndexs, the path that decides which
 * level is shown. At a leaf the path becomes a list of names, which Act reads as a command or as
 * resource folders.
 */
#include "game/devtools/PlayerTestingTools.h"

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Widgets.h"
#include "game/account/AccountScriptable.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/combat/SkillScriptable.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/devtools/TestingSkillDB.h"
#include "game/items/ItemScriptable.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

REGISTER_COMPONENT(PlayerTestingTools);
REGISTER_COMPONENT(TestingSkillDB);

namespace {

using Names = std::vector<std::string>;
using Options = std::vector<RadialMenuOption>;

const Names Sets{"Adventure", "Archer", "Explorer", "Knight", "Traveler"};
const Names Tiers{"Bronze", "Gold", "Mithril", "Silver"};
const Names Slots{"Slot 1", "Slot 2", "Slot 3", "Slot 4"};

auto ItemsIn(const Names& folders) {
    return Service<Resources>().LoadAll<ItemScriptable>("ItemScriptableObject/" + Join(folders, "/"));
}

auto SkillsOf(const std::string& weapon) {
    return Service<Resources>().LoadAll<SkillScriptable>("SkillScriptables/" + weapon);
}

Options Leaves(const Names& names) {
    Options options;
    for (const std::string& name : names)
        options.push_back({name});
    return options;
}

Options Branches(const Names& names, const std::function<Options(const std::string&)>& below) {
    Options options;
    for (const std::string& name : names)
        options.push_back({name, below(name)});
    return options;
}

// Leaves follow the load order. Act loads the same folders again and uses the leaf's index on the
// result, so sorting or filtering here alone would hand out the wrong item. SkillLeaves is bound
// in the same way.
Options ItemLeaves(const Names& folders) {
    Options options;
    for (const auto& item : ItemsIn(folders))
        options.push_back({item->itemName});
    return options;
}

Options SkillLeaves(const std::string& weapon) {
    Options options;
    for (const auto& skill : SkillsOf(weapon))
        options.push_back({skill->skillName});
    return options;
}

// Many of these names are more than labels: Act and UseUtility compare some of them, and others
// are folder names in a resource path. Renaming one means changing those places too.
Options BuildTree() {
    const Options steps = Leaves({"+10", "+1", "Default", "-1", "-10"});
    Options utilities = Leaves({"HP", "MP", "Resurrection", "Reset Stats"});
    utilities.push_back({"Add Stat Points", Leaves({"+100", "+10", "+1"})});
    utilities.push_back({"Set Movement", steps});
    utilities.push_back({"Set Jump Force", steps});
    utilities.push_back({"Add EXP", Leaves({"+100", "+1000", "+10000"})});

    // The inner lambda may hold set by reference, because Branches calls it before returning.
    const auto tiersOf = [](const std::string& set) {
        return Branches(Tiers, [&](const std::string& tier) { return ItemLeaves({"Equipments", set, tier}); });
    };
    return {
        {"Weapons", Branches({"Axe", "Lance", "Sword"}, [](auto& weapon) { return ItemLeaves({"Weapons", weapon}); })},
        {"Equipments", Branches(Sets, tiersOf)},
        {"Skills",
         Branches(Slots, [](auto&) { return Branches({"Axe", "Lance", "OneHand Axe", "Sword"}, SkillLeaves); })},
        {"Utilities", utilities},
        {"Set Equipments", Branches(Sets, [](auto&) { return Leaves(Tiers); })},
    };
}

}  // namespace

void PlayerTestingTools::OnStartOwner() {
    // Nobody else can use the menu, so nobody else pays for its tree.
    if (ClientAccount()->accountScriptable->role != RoleType::Admin)
        return;
    // The tree must exist before the routine runs, since each choice is looked up in it.
    radialMenuOptions = BuildTree();
    OnDrawRadialMenu();
}

Routine PlayerTestingTools::OnDrawRadialMenu() {
    const Input& input = Service<Input>();
    for (std::size_t fingersBefore = 0;; co_await NextFrame()) {
        const std::size_t fingers = input.Touches().size();
        // The exchange stores this frame's count and yields the last one, so going from two
        // fingers to three toggles once, and holding three does not toggle again.
        const bool thirdFinger = std::exchange(fingersBefore, fingers) <= 2 && fingers > 2;
        if (input.WasReleased(Control::MouseMiddle) || thirdFinger) {
            SetMenuVisible(!isMenuVisible);
            // Waits for the pointer to come up, and the loop then moves on a frame, so the release
            // that ends the toggling gesture is not also taken as a choice.
            co_await Until([&] { return !input.IsHeld(Control::PointerPress); });
        } else if (isMenuVisible && input.WasReleased(Control::PointerPress)) {
            // Measured from the centre of the screen with y flipped, to match the negated sine in
            // DrawOptions.
            const Vec2 fromCentre = input.PointerPosition() - Vec2(Service<Screen>().Size()) / 2.0f;
            PerformAction(OptionAt({fromCentre.x, -fromCentre.y}, static_cast<int>(GetCurrentOptions().size())));
        }
    }
}

// Splits the circle into count equal sectors, counted from the positive x axis. For (0, -1) the
// angle is -90, which wraps to 270, and with four options 270 / 360 * 4 gives index 3. The minimum
// keeps a rounded-up angle in range; a count of 0 gives -1, which PerformAction rejects.
int PlayerTestingTools::OptionAt(Vec2 direction, int count) {
    const float angle = Repeat(std::atan2(direction.y, direction.x) * RadiansToDegrees, 360);
    return std::min(FloorToInt(angle / 360 * count), count - 1);
}

// Also serves as a redraw: PerformAction passes true while the menu is open, to show the next
// level.
void PlayerTestingTools::SetMenuVisible(bool visible) {
    isMenuVisible = visible;
    if (!visible)
        ResetSelectedOptions();
    DrawOptions();
}

void PlayerTestingTools::DrawOptions() {
    // The old labels go even when the menu is being hidden, and that is what clears the screen.
    if (labels)
        labels->Destroy();
    if (!isMenuVisible)
        return;
    constexpr float Radius = 300;
    labels = Instantiate("DevTools/RadialMenu");
    const Options& options = GetCurrentOptions();
    for (std::size_t index = 0; index < options.size(); ++index) {
        // The added half puts each label in the middle of its sector in OptionAt: with four
        // options the first stands at 45 degrees, and its sector runs from 0 to 90.
        const float angle = 2 * Pi / options.size() * (index + 0.5f);
        const auto label = Instantiate<Label>("DevTools/RadialOption", {.parent = labels});
        label->text = options[index].optionName;
        label->GetObject().SetLocalPosition(Vec3{std::cos(angle), -std::sin(angle), 0} * Radius);
    }
}

// Follows the chosen indices down from the root, so an empty path gives the top level. The result
// refers into radialMenuOptions and lasts only as long as that tree is unchanged.
const std::vector<RadialMenuOption>& PlayerTestingTools::GetCurrentOptions() const {
    const Options* level = &radialMenuOptions;
    for (const int index : selectedOptionIndexs)
        level = &(*level)[index].subOptions;
    return *level;
}

void PlayerTestingTools::PerformAction(int index) {
    if (index < 0 || index >= std::ssize(GetCurrentOptions()))
        return;
    // Has to be read before the index is appended, because GetCurrentOptions would then already
    // give the level below.
    const bool isLeaf = GetCurrentOptions()[index].subOptions.IsNull();
    selectedOptionIndexs.push_back(index);
    if (isLeaf) {
        Names names;
        const Options* level = &radialMenuOptions;
        for (const int chosen : selectedOptionIndexs) {
            names.push_back((*level)[chosen].optionName);
            level = &(*level)[chosen].subOptions;
        }
        Act(names, index);
    }
    // A leaf closes the menu and a branch opens its next level. This comes after Act, which still
    // needs the indices that hiding resets.
    SetMenuVisible(!isLeaf);
}

void PlayerTestingTools::Act(const std::vector<std::string>& names, int index) {
    const std::string& root = names.front();
    if (root == "Utilities") {
        UseUtility(names);
    } else if (root == "Skills") {
        // The slot comes from the second index of the path: choosing Slot 2 gives 1.
        skillInSlot.at(selectedOptionIndexs[1]) = SkillsOf(names[2]).at(index);
    } else if (root == "Set Equipments") {
        auto items = List<ItemStruct>::Empty();
        for (const auto& item : ItemsIn({"Equipments", names[1], names[2]}))
            items.push_back({item->itemId, 1});
        InventoryManager::Instance()->AddItem(items);
    } else {
        // All names but the last are folders: Weapons, Axe and an item's name load from
        // Weapons/Axe, where index picks the item.
        InventoryManager::Instance()->AddItem(
            ItemStruct{ItemsIn({names.begin(), names.end() - 1}).at(index)->itemId, 1});
    }
}

void PlayerTestingTools::UseUtility(const std::vector<std::string>& names) const {
    PlayerMovementStateMachine& movement = *Player()->MovementStateMachine;
    if (names[1] == "Resurrection") {
        Player()->TavrinStateMachine->InitializeCharacterData();
        Player()->AnimationStateMachine->Init();
        movement.ResetMovementBoolData();
    } else if (names[1] == "Set Jump Force") {
        // std::stof keeps the sign of the option's name. With a jumpForce of 2, "+10" passes 18
        // and "-1" passes 7.
        movement.SetJumpForce(names[2] == "Default" ? 3 : 4 * movement.jumpForce + std::stof(names[2]));
    }
}

// Numbers count from 1 and 0 empties the slot, so 3 picks the skill at index 2. A number out of
// range throws before skills is changed.
void PlayerTestingTools::SetSkill(int slot, int number) {
    skillInSlot.at(slot) = number == 0 ? nullptr : TestingSkillDB::Instance()->SkillScriptables.at(number - 1);
    skills.at(slot) = number;
}

void PlayerTestingTools::Init() {
    skills = {};
    skillInSlot = {};
}

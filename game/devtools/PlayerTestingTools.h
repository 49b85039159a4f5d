#pragma once

#include <array>

#include "game/player/PlayerElements.h"

class SkillScriptable;

struct RadialMenuOption {
    std::string optionName;
    /// Null marks a leaf.
    List<RadialMenuOption> subOptions;
};

/// An administrator's radial menu: gear, test skill slots, revival and the jump force.
/// The middle mouse button or a third finger opens it on the owning client.
class PlayerTestingTools : public PlayerElements {
public:
    std::array<std::shared_ptr<SkillScriptable>, 4> skillInSlot;

    bool IsMenuVisible() const { return isMenuVisible; }
    void SetMenuVisible(bool visible);
    const std::vector<RadialMenuOption>& GetCurrentOptions() const;
    /// Chooses an option of the current level: it opens, or acts and closes the menu.
    void PerformAction(int index);
    void ResetSelectedOptions() { selectedOptionIndexs.clear(); }

    /// A slot's skill as its place in `TestingSkillDB`, counted from 1; 0 for none.
    int Skill(int slot) const { return skills.at(slot); }
    void SetSkill(int slot, int number);
    void Init();

    /// Which of `count` options lies in a direction from the screen's centre, with y pointing down.
    static int OptionAt(Vec2 direction, int count);

private:
    void OnStartOwner() override;
    Routine OnDrawRadialMenu();
    void DrawOptions();
    void Act(const std::vector<std::string>& names, int index);
    void UseUtility(const std::vector<std::string>& names) const;

    std::vector<RadialMenuOption> radialMenuOptions;
    /// The option chosen at each depth so far.
    std::vector<int> selectedOptionIndexs;
    bool isMenuVisible = false;
    std::array<int, 4> skills{};
    Ref<Object> labels;
};

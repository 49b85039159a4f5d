#pragma once

#include "game/items/ChestData.h"
#include "game/player/PlayerElements.h"

class UIInteractButton;

/// The owner's side of chests: which are shown, and the buttons of the one that is open.
class CharacterChest : public PlayerElements {
public:
    // Steps of the tutorial quest.
    static constexpr int OpenChestStep = 2;
    static constexpr int TakeSwordStep = 3;

    /// In slot order; empty for a slot that has no button.
    std::vector<Ref<UIInteractButton>> uIChestInteractButtons;
    std::vector<ChestData> chestOfflineData;
    /// "Open Chest", while it is offered.
    Ref<UIInteractButton> interactChestButton;

    /// Asks which chests are active, and prepares the tutorial's if that is still to come.
    void Init();
    bool IsReady() const { return ready; }
    void ChestObjectActive(const List<Text>& list);
    void GlobalChestOpenTarger(const Text& chestID, const List<ItemStruct>& itemChest);
    void ChestCloseTarger();
    void TargetReturnDisplayChest(int itemNumber);
    /// Shows or hides the interaction panel; hiding also tells the server.
    void SetInteractChest(bool active, const std::string& chestID);
    void ShowOpenButton(std::function<void()> open);
    void RemoveOpenButton();

    void CheckProgressQuestWhenOpen(const std::string& chestID);
    /// Lists what is left in an offline chest, once the tutorial has come that far.
    void ChestOpenOffline(const std::string& chestID);
    /// The step of the tutorial quest; -1 when it is not held.
    int TutorialStep() const;

private:
    ChestData* FindOffline(const std::string& chestID);
    void TakeOffline(const std::string& chestID, const ItemStruct& item);
    Ref<UIInteractButton> MakePickButton(const ItemStruct& item, std::function<void()> pick);
    Ref<UIInteractButton> TakeButton(std::function<void()> action);
    void RemovePickButtons();

    bool ready = false;
};

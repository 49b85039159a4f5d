#pragma once

#include "game/items/client/ItemUIDisplayer.h"

class BlackSmith_Manager;
class UI_BlackSmith_PopUp;

/// One material of a bill, with its tile.
struct MaterialData {
    ItemModel itemData;
    Ref<NormalItemUIDisplayer> displayer;
    /// For each unit made.
    int requirQty = 0;
    /// Of a unique material, the pieces that the player has chosen.
    std::vector<std::string> chosen;

    /// Of a stackable material, only the first stack in the bag counts.
    int CurrentQty() const;
    /// Its lines of a bill for that many units.
    std::vector<ItemStruct> Itemstruct(int qtyToCraft) const;
};

/// A tab of the blacksmith window, and what all tabs share: the bill with its materials, quantity and cost.
/// By itself it stands for the closed window. Tabs live as long as the manager.
class BlacksmithState : public Referent {
public:
    virtual void EnterState() {}
    virtual void ExitState() {}
    virtual void OnProcess() {}
    virtual void OnProcessComplete() {}

    virtual void SortingAll() {}
    virtual void SortingWeapon() {}
    virtual void SortingEquipments() {}
    virtual void SortingConsumable() {}

    virtual void OnClickedMax();
    virtual void OnClickedMin();
    virtual void OnClickedAdd();
    virtual void OnClickedRemove();
    /// What is typed is not taken.
    void OnEndEditQuantities() const;

protected:
    static UI_BlackSmith_PopUp& UI();
    static BlackSmith_Manager& Manager();

    /// Whether the coins will do for `cost`.
    virtual bool CanPay() const;
    virtual void OnUpdateProcessQty() {}
    void UpdateProgressButton() const;
    void SetProgressionCost(int value);
    void SetProcessQty(int value);

    /// Shows the bill's panel with only the parts that every tab has.
    static void DisplayItemDetailPanel(const ItemScriptable& item, const std::string& processButtonName,
                                       const std::string& materialheader);
    void HideItemDetailPanel();
    /// `requireMaterial` is by model; a line with a count of 0 is left out.
    void GenerateRequireMaterials(const std::vector<ItemStruct>& requireMaterial);
    void ResetMaterialDisplay();
    void UpdateMaterialCollection() const;

    /// Describes a model in the panel borrowed from the bag, with one action.
    void OpenDescription(const ItemScriptable& item, const std::string& action, std::function<void()> onAction,
                         std::function<void()> onClose);
    void CloseDescription();

    std::vector<MaterialData> _currentMaterialRequire;
    int cost = 0;
    int qty = 1;

private:
    void GenerateMaterailData(const ItemStruct& item);
    void OpenSpecialItemPanel(std::size_t material);
    void RegisteredUniqueMaterial(std::size_t material, const std::string& guid, ItemUIDisplayer& tile);
    static void CloseSpecialItemPanel();
};

#pragma once

#include "game/core/Singleton.h"
#include "game/items/EquipSlotType.h"
#include "game/items/client/BaseItem.h"

/// Runs the two quick slots. A tap uses what a slot holds; a hold, or a tap on an empty one, lists the bag's
/// consumables to choose from.
class Consumable_Manager : public Singleton<Consumable_Manager> {
public:
    float holdSlotRequireTime = 1;
    float cdUseTime = 1;
    FIELDS(holdSlotRequireTime, cdUseTime)

    void ClickSlot(int numSlot);
    /// Without an item, uses that of the current slot.
    void UseConsumeable(ItemPtr consumeData);
    void OpenShortPanel();
    void CloseShortPanel();
    void UnEquipConsumable(int slotNum);

    // Drawing the slots, once the character's record has changed.

    void LoadConsumable(int slot, const ItemPtr& item);
    void SetConsumableSlot(const std::string& consumId, int targetSlot);
    void RemoveConsumablefromSlot(int targetSlot, Ref<BaseItem> item);
    void UpdateQtyRestText(const ItemIdentifier& item);
    void SetUpText(int slot, int qty);
    /// On the item's tile in the short panel, if it is listed.
    void ShowCancelButton(const std::string& guid, bool shown);

    bool IsEmptySlot() const;
    bool IsContainThis(const std::string& guid) const;
    /// 11 if neither slot holds it.
    int GetSlotIsContainthis(const std::string& guid) const;
    Ref<BaseItem> GetItem(const std::string& guid) const;

private:
    void OnStart() override { SetButton(); }
    void SetButton();
    Routine OnHoldSlotCount();
    bool IsUse() const;
    void SetCoolDown();
    Routine RunCooldown();
    void MoveConsumable();
    void SetItemInShortPanel(const ItemPtr& item);
    void OnClickItemInShortPanel(ItemPtr item);
    void NewAdjustConsumeInSlot();
    void ReturnItemToPool();

    int currentNumSlot = EquipmentSlots::SecondQuickSlot;
    ItemPtr currentConsumable;
    Routine Hold;
    /// The share of `holdSlotRequireTime` that the last press lasted.
    float currentHoldSLotTime = 0;
    double endCDUse = 0;
    OrderedMap<std::string, Ref<ItemUIDisplayer>> ListConsume;
    /// A slot is blocked while its routine runs.
    Routine _slot1Cooldown, _slot2Cooldown;
};

#pragma once

#include "game/trade/client/blacksmith/BlacksmithState.h"

class BaseItem;

/// The repair tab: the bag's worn pieces, and the server's bill for the one picked.
class RepairState : public BlacksmithState {
public:
    void EnterState() override;
    void ExitState() override;
    void OnProcess() override;

    void DisplayRepairItemDetal(BaseItem& item);
    void OnReceivedRepairItemData(const List<ItemStruct>& itemCost, int coinCost);
    /// That piece has been repaired.
    void UpdateRepairItem(BaseItem& item);

private:
    void Pick(Ref<BaseItem> item);

    Ref<BaseItem> _currentItem;
};

#pragma once

#include "game/trade/client/blacksmith/BlacksmithState.h"

class BaseItem;

/// The refine tab: the bag's equipment, a preview of a piece's next level, and the server's bill for it.
/// One attempt is under way at a time.
class RefinementState : public BlacksmithState {
public:
    void EnterState() override;
    void ExitState() override;
    void OnProcess() override;
    void OnProcessComplete() override;

    void DisplayCurrentSelectItemOnDescription(BaseItem& item);
    void ReceiveRefineMaterials(const List<ItemStruct>& matts, int price, float successRate);
    /// An attempt has ended, either way.
    void UpdateRefineItem();

private:
    void DisplayRefinedItemDetail();
    static void DisplayRefinedStatusContents(const BaseItem& item);
    void DisplayMaxLevelitemDetail();
    void AskForBill();
    void ClosePopupAction();

    /// The piece described, and the one whose bill is shown.
    Ref<BaseItem> _currentItem, _previousItem;
    bool _OnProgress = false;
    double askedAt = 0;
};

// The remote calls of crafting, repairing and refining. Of a record that a client sends, only the GUID is read.

#include "engine/netcode/RemoteCallBody.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/CraftState.h"
#include "game/trade/client/blacksmith/RefinementState.h"
#include "game/trade/client/blacksmith/RepairState.h"
#include "game/trade/server/ServerBlacksmith.h"

namespace {

// An answer can arrive after the player has left the tab, so callers test the result for null.
template <class Tab>
Tab* OpenTab() {
    return BlackSmith_Manager::Instance()->Current<Tab>();
}

// The item may have left the bag by the time an answer comes, so callers test this for null too.
Ref<BaseItem> WidgetOfEntry(const Text& guid) {
    return InventoryManager::Instance()->ItemInBag.Get(guid);
}

// The common end of a successful and a failed attempt. The tab's item is refreshed only if the tab
// is open, but the refinement state is told of the end either way.
void EndRefineAttempt() {
    if (RefinementState* tab = OpenTab<RefinementState>())
        tab->UpdateRefineItem();
    BlackSmith_Manager::Instance()->StateOf(BlackSmithState::Refinement).OnProcessComplete();
}

}  // namespace

// Crafting

SERVER_BODY(PlayerRPCManager, SendCraftBillToServer, const List<ItemStruct>& materials, const ItemStruct& craftitem,
            bool) {
    Server().Blacksmith->CraftingItem(caller, materials, craftitem);
}

TARGET_BODY(PlayerRPCManager, TarGetReceiveCraftingItem, int coin) {
    // The value replaces the stored coins, so it is the new total and not the change. It is
    // applied before the tab is looked up, which keeps the purse right even when the craft window
    // has been left.
    Player()->CharacterData->coin = coin;
    InventoryManager::Instance()->OnUpdatePlayerCoin(coin);
    if (CraftState* tab = OpenTab<CraftState>())
        tab->OnProcessComplete();
}

// Repairing

SERVER_BODY(PlayerRPCManager, RequestRepairItemData, const ItemPtr& iden) {
    Server().Blacksmith->CalculateRepairMaterial(caller, iden->itemGUID);
}

TARGET_BODY(PlayerRPCManager, TargetReceiveRepairMaterial, const List<ItemStruct>& itemCost, int coinCost) {
    // The quoted materials and coins matter only to the repair tab, so they are dropped if it is
    // no longer open.
    if (RepairState* tab = OpenTab<RepairState>())
        tab->OnReceivedRepairItemData(itemCost, coinCost);
}

SERVER_BODY(PlayerRPCManager, ClientSendRepairItem, const ItemPtr& item) {
    Server().Blacksmith->ServerProcessRepair(caller, item->itemGUID);
}

TARGET_BODY(PlayerRPCManager, TargetUpdateRepairItem, const ItemPtr& item) {
    const Ref<BaseItem> widget = WidgetOfEntry(item->itemGUID);
    if (!widget)
        return;
    if (const auto state = widget->_stateContext.RepairContex())
        state->UpdateDurability();
    else
        InventoryManager::Instance()->OnReceiveDurability(item->itemGUID, item->itemDurability);
    // Comes after the durability has been passed on, so the tab is handed a widget that has
    // already been told. The early return above makes the dereference valid.
    if (RepairState* tab = OpenTab<RepairState>())
        tab->UpdateRepairItem(*widget);
}

// Refining

SERVER_BODY(PlayerRPCManager, RequestRefineMaterialsRequire, const Text& guid) {
    Server().Blacksmith->CalculateRefineMaterial(caller, guid);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetReceiveMaterialsRequire, const List<ItemStruct>& matts, int cost,
            float successRate) {
    // As with repairs, a quote for a tab that has been left is dropped.
    if (RefinementState* tab = OpenTab<RefinementState>())
        tab->ReceiveRefineMaterials(matts, cost, successRate);
}

SERVER_BODY(PlayerRPCManager, RefineItem, const Text& guid) {
    Server().Blacksmith->RefineItem(caller, guid);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetSuccessRefine, const ItemPtr& iden) {
    const Ref<BaseItem> widget = WidgetOfEntry(iden->itemGUID);
    if (!widget)
        return;
    // The new level and bonuses are copied first because UpdateRefine, ShowLevel and
    // EndRefineAttempt are given no values of their own. Moving them ahead of the copy would have
    // them run while the widget still holds the old level.
    widget->ItemIdentifier->itemLevel = iden->itemLevel;
    widget->ItemIdentifier->status = iden->status;
    if (const auto state = widget->_stateContext.RefineContex())
        state->UpdateRefine();
    else
        widget->ShowLevel();

    EndRefineAttempt();
    // The record already carries the raised level, so it is shown as it is: a piece that went from
    // +4 to +5 reads "+5".
    PopUP_Manager::Instance()->OpenCompleteRefineItem(
        iden->itemModelID,
        fmt::format("Refine {} <color=green>+{}</color> completed", widget->ItemData->itemName, iden->itemLevel), true);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetFailedRefine, const Text& guid) {
    // The attempt is ended before the lookup, so the refinement state is released even if the item
    // is no longer in the bag.
    EndRefineAttempt();
    // The stored level is left alone here, and the message names the level that was tried: a piece
    // at +4 reads "+5 failed".
    if (const Ref<BaseItem> widget = WidgetOfEntry(guid))
        PopUP_Manager::Instance()->OpenWarning(fmt::format("<color=red>Refine {} +{} failed</color>",
                                                           widget->ItemData->itemName,
                                                           widget->ItemIdentifier->itemLevel + 1));
}

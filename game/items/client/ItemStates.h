#pragma once

#include "game/core/Engine.h"

class BaseItem;

/// The windows that a bag widget can be shown in.
enum class ItemState { inventory, blacksmith, craft, sell, storage, shop, cook };

/// What a tap on a bag widget does. A window that borrows the bag gives the widgets a state of its own.
class IItemState {
public:
    virtual ~IItemState() = default;

    virtual void OnEnterState(BaseItem&) {}
    virtual void OnExitState(BaseItem&) {}
    virtual void OnClickedItem(BaseItem&) {}
    virtual void OnSelecteditem(BaseItem&, bool /*isSelected*/) {}
};

class DefaultState : public IItemState {};

/// The bag's own state; entering it brings the widget home.
class ItemInventoryState : public IItemState {
public:
    void OnEnterState(BaseItem& item) override;
    void OnClickedItem(BaseItem& item) override;
};

class ItemSellState : public IItemState {
public:
    void OnClickedItem(BaseItem& item) override;
    void OnSelecteditem(BaseItem& item, bool isSelected) override;
};

class ItemMarketplacelState : public ItemSellState {
public:
    void OnClickedItem(BaseItem& item) override;
};

class ItemCookingState : public IItemState {
public:
    void OnClickedItem(BaseItem& item) override;
};

class ItemRepairState : public IItemState {
public:
    void OnEnterState(BaseItem& item) override;
    void OnClickedItem(BaseItem& item) override;
    /// Shows the item as mended.
    void UpdateDurability();

private:
    Ref<BaseItem> _item;
};

class ItemRefineState : public IItemState {
public:
    void OnEnterState(BaseItem& item) override;
    void OnClickedItem(BaseItem& item) override;
    /// Shows the level that the item's record now has.
    void UpdateRefine();

private:
    Ref<BaseItem> _item;
};

/// Holds a widget's state. A state may replace itself while it handles a tap.
class ItemStateContext {
public:
    void SetState(std::shared_ptr<IItemState> newState, BaseItem& item);
    void OnClickedItem(BaseItem& item) const;
    void OnSelected(BaseItem& item, bool isSelected) const;

    std::shared_ptr<IItemState> CurrentState() const { return _currentState; }
    /// These two are null in any other state.
    std::shared_ptr<ItemRepairState> RepairContex() const;
    std::shared_ptr<ItemRefineState> RefineContex() const;

private:
    std::shared_ptr<IItemState> _currentState = std::make_shared<DefaultState>();
};

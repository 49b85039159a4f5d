#pragma once

#include "game/items/client/BaseItem.h"

/// Holds the bag's grid while a window borrows it. Only the items that the window can use are shown, and a tap on
/// one goes to the window. That holds for the whole loan, whatever enters the bag and whichever bag tab is pressed.
class BagLoan : public Component {
public:
    using Filter = bool (*)(const BaseItem&);

    /// What the window's well says in place of its hint to choose: `words` while the bag holds nothing usable, and
    /// `ofTheKind` while the bag's tab hides all that is.
    struct Nothing {
        Ref<Object> well;
        std::string_view words;
        std::string_view ofTheKind;
    };

    /// Moves the grid into `place`, and gives the usable items a `State`.
    template <class State>
    static void Begin(Object& place, Filter usable, Nothing nothing = {}) {
        place.GetOrAddComponent<BagLoan>()->Take(usable, nothing, [](BaseItem& item) {
            if (!std::dynamic_pointer_cast<State>(item._stateContext.CurrentState()))
                item.SetState(std::make_shared<State>());
        });
    }
    /// Gives the grid back as the bag window expects it. Does nothing if it is not in `place`.
    static void End(Object& place);

private:
    using Claim = void (*)(BaseItem&);

    void Take(Filter usable, Nothing nothing, Claim claim);
    void LateUpdate() override;

    /// Null between loans.
    Filter isUsable = nullptr;
    Claim claimItem = nullptr;
    Ref<Object> well;
    std::string nothingUsable;
    std::string nothingOfTheKind;
};

/// Whether a shop or the market may be offered the item.
inline bool IsSellable(const BaseItem& item) {
    return item.ItemData->isPurchaseable && !item.IsLocked() && !item.IsEquipped();
}

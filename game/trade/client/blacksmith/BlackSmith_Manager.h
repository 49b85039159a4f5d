#pragma once

#include <map>

#include "game/core/Singleton.h"
#include "game/trade/client/blacksmith/BlacksmithState.h"

/// `Selfcraft` has no tab.
enum class BlackSmithState { none, Repair, Craft, Selfcraft, Refinement };

/// The blacksmith window. It opens, closes and passes its controls on to the current tab.
class BlackSmith_Manager : public Singleton<BlackSmith_Manager> {
public:
    TexturePtr _selectedButtonSprite, _defaultButtonSprite;
    FIELDS(_selectedButtonSprite, _defaultButtonSprite)

    Ref<UI_BlackSmith_PopUp> UI;
    std::string npcId;
    /// What that character can craft.
    std::vector<ItemModel> _refCraftItemCollection;
    BlackSmithState state = BlackSmithState::none;
    /// One of `_StateDictionary`; a plain one while the window is closed.
    BlacksmithState* _currentBlacksmithState = nullptr;

    void LocalInitialized();
    void OpenBlacksmith(const std::string& npc, std::vector<ItemModel> items);
    void CloseBlackSmith();
    void ChangeState(BlackSmithState tab);

    /// The current tab if it is a `Tab`, or else null.
    template <class Tab>
    Tab* Current() const {
        return dynamic_cast<Tab*>(_currentBlacksmithState);
    }
    BlacksmithState& StateOf(BlackSmithState tab) const { return *_StateDictionary.at(tab); }

private:
    void CreateState();
    void InitializedBlacksmithManager();
    void ExistCurrentState();
    void MarkTab();

    std::map<BlackSmithState, std::unique_ptr<BlacksmithState>> _StateDictionary;
};

// The town characters who offer a service beside their talk.

#include "engine/content/Registry.h"
#include "engine/widgets/Widgets.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/creatures/client/NPCMain.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/shop/ShopManager.h"

namespace {

// Puts service buttons beside the ordinary talk. A subclass builds its buttons in OnPlayerEnter
// and passes them to Offer, which registers them and then offers the talk.
class TradingNPC : public NPCMain {
protected:
    // The local player's sensor has to exist, as it creates the button and is not tested. The
    // click is bound to this character, and what it opens runs only then.
    Ref<UIInteractButton> ServiceButton(const std::string& caption, TexturePtr icon, std::function<void()> open) {
        const auto button = PlayerInteractedManagers::Local()->CreatedInteractedButton(InteractType::NPC, caption);
        button->description->text = caption;
        button->icon->picture = std::move(icon);
        button->button->Clicked.Add(this, std::move(open));
        return button;
    }

    Ref<UIInteractButton> ShopButton(const std::string& caption) {
        return ServiceButton(caption, TavrinsDataBase::Instance()->shopIcon, [this] {
            // The goods are looked up at the click, not when the button is made.
            ShopManager::Instance()->EnterNpc(npcData->npcID, Goods(ItemCollectionName::Shop));
        });
    }

    // A character without items, or without a collection of this kind, yields an empty list, so
    // the window opens with nothing in it instead of reading through null.
    std::vector<std::shared_ptr<ItemScriptable>> Goods(ItemCollectionName kind) const {
        const auto collection = NPCItems ? NPCItems->Find(kind) : nullptr;
        return collection ? collection->Itemslist : ItemsCollection().Itemslist;
    }

    void Offer(PlayerInteractedManagers::Buttons buttons) {
        PlayerInteractedManagers::Local()->RegisInteractChoiceForNPC(GetObject().Name(), std::move(buttons),
                                                                     Ref(&GetObject()));
        // The base method is named outright. A plain call to OnPlayerEnter would reach the
        // subclass's override, which calls Offer again without end.
        NPCMain::OnPlayerEnter();
    }
};

}  // namespace

class NPC_BlacksmithBehaviour : public TradingNPC {
public:
    void OnPlayerEnter() override {
        const auto openSmithy = [this] {
            // The smithy opens with the Craft collection, while the shop button beside it uses
            // Shop, so one character can hold two separate stocks.
            BlackSmith_Manager::Instance()->OpenBlacksmith(npcData->npcID, Goods(ItemCollectionName::Craft));
        };
        Offer(
            {ServiceButton("Blacksmith", TavrinsDataBase::Instance()->blacksmithIcon, openSmithy), ShopButton("Shop")});
    }
};

class NPC_ShopBehavior : public TradingNPC {
public:
    void OnPlayerEnter() override { Offer({ShopButton("Merchant")}); }
};

REGISTER_COMPONENT(NPC_BlacksmithBehaviour);
REGISTER_COMPONENT(NPC_ShopBehavior);

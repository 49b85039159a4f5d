#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/market/MarketplaceManager.h"
#include "game/ui/client/HUD_Managers.h"

namespace {

/// A place that offers the local player a button, which opens the cooking window or the marketplace.
class TradeStation : public Component, public TriggerListener {
public:
    enum class Window { Cooking, Marketplace };

    Window opens = Window::Cooking;
    std::string caption;
    TexturePtr icon;
    FIELDS(opens, caption, icon)

private:
    void OnTriggerEnter(Collider& other) override {
        const auto sensor = other.GetComponent<PlayerInteractedManagers>();
        if (!sensor)
            return;
        HUD_Managers::Instance()->EnableInteractedpanel();
        const Ref<UIInteractButton> offer = sensor->CreatedInteractedButton(InteractType::NPC, caption);
        offer->description->text = caption;
        offer->icon->picture = icon;
        offer->button->Clicked.Add(this, &TradeStation::Open);
        sensor->RegisInteractChoiceForNPC(GetObject().Name(), {offer}, StandsAt());
    }

    /// What the station serves from, whose body the interact key measures the player's distance from: the prop that
    /// holds it (a cook's hearth, its tripod), or the station's own place where it stands alone.
    Ref<Object> StandsAt() {
        const Ref<Object> holder = GetObject().Parent();
        return holder && holder->GetComponent<Collider>() ? holder : Ref(&GetObject());
    }

    void OnTriggerExit(Collider& other) override {
        if (const auto sensor = other.GetComponent<PlayerInteractedManagers>())
            sensor->RemoveObjectFromList(GetObject().Name());
    }

    void Open() {
        if (opens == Window::Cooking)
            Cooking_Manager::Instance()->TogglePanel();
        else
            MarketplaceManager::Instance()->OpenMarketplace();
    }
};

REGISTER_COMPONENT(TradeStation);

}  // namespace

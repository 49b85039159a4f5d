#pragma once

#include "engine/base/Preferences.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/quests/server/ServerQuest.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/Enter.h"

/// One player in the world, who has seen the tutorials of the game's features.
class QuestTest : public GameTest {
protected:
    TestClient& JoinAsVeteran(const std::string& name) {
        TestClient& joined = Join(name);
        joined.Run([] {
            for (const char* popup : {"PTL", "PTR", "PTO", "PTB", "PTS", "PTSM", "PTCL", "PTDG"})
                Service<Preferences>().SetInt(popup, 1);
        });
        return joined;
    }

    Adventurer Ash() { return Adventurer(*client); }
    Connection Conn() { return OnServer(*client)->Owner(); }
    CharacterQuest& Book() { return *OnServer(*client)->CharacterQuest; }
    int Coins() { return OnServer(*client)->CharacterData->coin; }
    int StepOnServer(const std::string& questID) {
        const QuestPtr quest = Book().GetQuestPlayer(questID);
        return quest ? quest->currentSubQuestNumber : -1;
    }
    int InBag(const std::string& itemID) {
        const ItemPtr item = ServerInventory::FindItem(*OnServer(*client)->CharacterData, itemID);
        return item ? item->itemQty : 0;
    }

    /// Makes a call from the client, as an altered one could, and waits for the answer.
    void Send(const std::function<void(PlayerRPCManager&)>& call) {
        client->Run([&] { call(*client->Player()->RPC); });
        Wait(0.2f);
    }
    void Give(const std::string& questID) {
        Server().Quest->LoadQuestQuest(Conn(), questID, true);
        Wait(0.2f);
    }
    void Count(const std::string& collectionID, int times = 1) {
        for (int i = 0; i < times; ++i)
            Book().QlockCollectionProgress(collectionID);
        Wait(0.2f);
    }
    void AddToBag(const std::string& itemID, int quantity) {
        Server().Inventory->HandleClientAdditem(Conn(), ItemStruct{itemID, quantity});
        Wait(0.5f);
    }
    void Visit(const std::string& objectiveID) { Place(*client, Ash().Goal(objectiveID) + Vec3(0, 0.1f, -1.4f)); }

    /// The tutorial up to the sword taken from the chest by the tent, which Wren is to be shown next.
    void TakeTheSwordFromTheChest() {
        Visit("IA_FirstSteps");
        Ash().ReadOn();
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
        Ash().SayFarewell();
        Ash().WalkTo({580, 31, 572}, 1.6f);
        Ash().Choose("Open Chest");
        Wait(0.5f);
        client->Key("f");
        Ash().ReadOn();
        ASSERT_EQ(Ash().Step("MQT"), 4) << "the sword taken from the chest";
    }

    /// The tutorial on to the step at which the player lays a hand on the stone on the west side of the ring.
    void ComeToTheWestStone() {
        ASSERT_NO_FATAL_FAILURE(TakeTheSwordFromTheChest());
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
        Ash().SayFarewell();
        Count("MS001", 2);
        Count("M0001", 2);
        AddToBag("M0001", 2);
        Server().Quest->FetchCompleteServer(Conn(), "MQT");
        Ash().SayFarewell();
        ASSERT_EQ(Ash().Step("MQT"), 8) << "the stone to be touched";
    }

    /// The tutorial on to Wren's last word, which sends the player through the glade's arch to the town gate.
    void HearWrensLastWord() {
        ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", "IH_Stone");
        Ash().SayFarewell();
        Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
        Ash().Choose("Talk");
        Ash().SayFarewell();
        ASSERT_EQ(Ash().Step("MQT"), 10) << "on to the arch";
    }

    /// A main quest that only the server knows, of one step.
    static QuestScriptable& Invent(const std::string& questID, SubQuestScriptable step) {
        const auto quest = MasterData().questMasterData[questID] = std::make_shared<QuestScriptable>();
        quest->id = quest->quest_id = quest->quest_title = questID;
        quest->subQuestArray = {std::move(step)};
        return *quest;
    }

    /// The buttons for what is near that are shown with the interact key's mark, each as its caption and the key
    /// that the mark names: "Cook F".
    std::vector<std::string> KeyMarked() {
        return client->Run([] {
            std::vector<std::string> marked;
            for (const Ref<Object>& child : HudView().interactedContents->Children())
                if (const auto offer = child->GetComponent<UIInteractButton>();
                    offer && child->IsActive() && offer->keyMark->IsActive())
                    marked.push_back(offer->description->text + " " + offer->keyName->text);
            return marked;
        });
    }

    TestClient* client = &JoinAsVeteran("Ash");
};

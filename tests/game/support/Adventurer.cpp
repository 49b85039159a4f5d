#include "tests/game/support/Adventurer.h"

#include "engine/base/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/QuestManager.h"
#include "tests/game/support/Enter.h"

namespace {

constexpr float Stride = 0.2f;

std::optional<Vec3> NearestLiving(const std::string& monsterID, Vec3 from) {
    std::optional<Vec3> nearest;
    for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
        if (monster->base_data->ID == monsterID && monster->HPHolder()->Health() > 0 &&
            (!nearest || Distance(from, monster->Position()) < Distance(from, *nearest)))
            nearest = monster->Position();
    return nearest;
}

}  // namespace

void Adventurer::GiveUp(const std::string& what) {
    const Vec3 at = client.Position();
    client.Picture("gave-up");
    throw DriverError(fmt::format("could not {}; at {:.1f} {:.1f} {:.1f} the screen shows: {}", what, at.x, at.y, at.z,
                                  Join(client.Texts(), " | ")));
}

void Adventurer::Steer(Vec3 direction, float seconds) {
    static constexpr const char* Keys[] = {"w", "w+d", "d", "s+d", "s", "s+a", "a", "w+a"};
    // The keys walk along the heading that the view has been turned to, which it keeps while it stands aside.
    const float view = client.Run([&] { return client.Player()->PlayerCamera->currentCamera->xAxis.value; });
    client.Key(Keys[RoundToInt(Repeat(Yaw(direction) - view, 360) / 45) % 8], seconds);
}

void Adventurer::StrideTowards(Vec3 goal) {
    Steer(goal - client.Position(), Stride);
}

void Adventurer::WalkTo(Vec3 goal, float within) {
    const int strides = 100 + CeilToInt(Distance(client.Position(), goal) * 4);
    const auto left = [&] { return Length(Flattened(goal - client.Position())); };
    // The nearest that it has come, the highest that it has climbed, and the strides since it last came nearer or
    // climbed higher: up a wall, a climber gains height and comes no nearer across.
    float nearest = left(), highest = client.Position().y;
    int gainless = 0;
    for (int stride = 0; stride < strides; ++stride) {
        const Vec3 before = client.Position();
        const Vec3 way = Flattened(goal - before);
        if (Length(way) <= within)
            return client.Wait(0.3f);
        if (TapToReadOn())
            continue;
        Steer(way, Stride);
        const bool climbed = client.Position().y > highest + 0.05f;
        gainless = left() < nearest - 0.05f || climbed ? 0 : gainless + 1;
        nearest = std::min(nearest, left());
        highest = std::max(highest, client.Position().y);
        // Pressed against something whose face stands square to the way, the keys on either side of it slide the
        // player to and fro along the face, which moves but comes no nearer.
        if (Distance(before, client.Position()) >= 0.1f && gainless < 4)
            continue;
        // Wedged, it backs out the other way round.
        const Vec3 wedged = client.Position();
        Steer(AngleAxis(90, Axis::Up) * way, 3 * Stride);
        if (Distance(wedged, client.Position()) < 0.1f)
            Steer(AngleAxis(-135, Axis::Up) * way, 3 * Stride);
        nearest = left();
        highest = client.Position().y;
        gainless = 0;
    }
    GiveUp(fmt::format("walk to {} {}", goal.x, goal.z));
}

bool Adventurer::TapToReadOn() {
    for (const char* button : {"#skipCutsceneButton", "#popupTutorialNextButton", "#nextSentenceButton"}) {
        if (client.CanTap(button)) {
            client.Tap(button);
            return true;
        }
    }
    const bool fading = client.Run([] { return Cutscene_Manager::Instance()->IsShowing(); });
    if (fading)
        client.Wait(Stride);
    return fading;
}

void Adventurer::ReadOn() {
    for (int round = 0; round < 20; ++round) {
        // Long enough for the server's answer to the last tap, which may bring more to read.
        client.Wait(0.4f);
        if (!TapToReadOn())
            return;
        for (int tap = 0; tap < 100 && TapToReadOn(); ++tap) {
        }
    }
    GiveUp("get to the end of the reading");
}

void Adventurer::Choose(const std::string& caption) {
    ReadOn();
    TapWhenReady(client, caption);
    ReadOn();
}

void Adventurer::SayFarewell() {
    ReadOn();
    if (client.CanTap("#closeDialogueButton"))
        client.Tap("#closeDialogueButton");
    ReadOn();
}

void Adventurer::Hunt(const std::string& monsterID, const std::function<bool()>& done) {
    for (int move = 0; move < 1000; ++move) {
        if (done())
            return;
        if (TapToReadOn())
            continue;
        const Vec3 here = client.Position();
        const auto prey = client.Run([&] { return NearestLiving(monsterID, here); });
        if (!prey) {
            client.Wait(1);
        } else if (Distance(here, *prey) > 1.8f) {
            StrideTowards(*prey);
        } else {
            client.Tap("#AttackButton");
            client.Wait(0.3f);
        }
    }
    GiveUp("finish hunting " + monsterID);
}

Vec3 Adventurer::Goal(const std::string& objectiveID) {
    return client.Run([&] { return QuestManager::FindGoal(objectiveID)->Position(); });
}

int Adventurer::Step(const std::string& questID) {
    const QuestPtr quest = client.Run([&] { return client.Player()->CharacterQuest->GetQuestPlayer(questID); });
    return quest ? quest->currentSubQuestNumber : -1;
}

bool Adventurer::HasCompleted(const std::string& questID) {
    return client.Run([&] { return client.Player()->CharacterQuest->GetQuestComplete(questID); });
}

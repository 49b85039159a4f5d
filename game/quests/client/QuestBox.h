#pragma once

#include "engine/widgets/Widgets.h"
#include "game/quests/Quest.h"

namespace Tavrin::Quests {
class Navigation;
}

/// A pinned quest on the heads-up display. The tracked quest's box is large, and owns the waypoint.
class QuestBox : public Component {
public:
    std::string quest_id;
    QuestPtr questCurrent;
    Ref<Button> questBoxButton;
    Ref<Image> questBoxImage;
    Ref<Label> questHeaderText, questConditionText, questDistanceText, questCountDownText;
    FIELDS(questBoxButton, questBoxImage, questHeaderText, questConditionText, questDistanceText, questCountDownText)

    Ref<Tavrin::Quests::Navigation> navigationCurrent;

    /// Fills it from the quest book, and leads the waypoint to the current goal if the quest is tracked.
    void SetQuestBox(const std::string& questID);
    /// Takes its waypoint off the screen and the map.
    void ReturnNavigation();

private:
    void OnCreate() override;
    void OnEnable() override { SetDisplayDistance(); }

    void TrackQuestBoxButton();
    void SetQuestConditionText();
    void SetQuestBoxInfo(bool large);
    void SetNavigation();
    void SetNavigationPoint(const std::string& targetID);
    std::string MapIconID() const;
    void SetDisplayDistance();
    Routine DisplayQuestDistance();
};

#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

/// The news panel. Its topics are content; what has been read or accepted is remembered until the program ends.
class UINewsUpdate : public UIElements {
public:
    struct itemInfo {
        std::string itemName;
        int amount = 0;

        FIELDS(itemName, amount)
    };

    struct NewsUpdate {
        std::string topic;
        std::string description;
        std::vector<itemInfo> items;
        bool isRead = false;
        bool isAccept = false;

        FIELDS(topic, description, items)
    };

    Ref<Canvas> newsCanvas;
    Ref<Button> closeButton;
    Ref<Object> newsList;
    Ref<Label> topicHeader;
    Ref<Label> description;
    Ref<Object> topicItem;
    Ref<Object> itemList;
    Ref<Button> acceptButton;
    std::vector<NewsUpdate> newsContent;
    TemplatePtr topicEntry;
    TemplatePtr itemEntry;
    TexturePtr menuFrame;
    TexturePtr menuFrameSelect;

    FIELDS(newsCanvas, closeButton, newsList, topicHeader, description, topicItem, itemList, acceptButton, newsContent,
           topicEntry, itemEntry, menuFrame, menuFrameSelect)
    OPERATIONS(OnOpen)

    void Initialize();
    void OnOpen();
    void OnClose();
    void PullNewsUpdate() { AssignNewUpdate(); }
    void SelectTopic(int index);
    /// Only marks the topic: nothing is given.
    void AcceptItem();

private:
    void AssignNewUpdate();
    void ShowMarks();

    /// One for each topic, while the panel is open.
    std::vector<Ref<Object>> entries;
    int currentContent = 0;
};

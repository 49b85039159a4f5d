/*
 * Shows a list of topics and the details of the selected one. Opening builds the entries and
 * selects the first topic, and closing destroys them, while the read and accepted flags stay in
 * `newsContent` and so outlast the panel.
 */
#include "game/account/client/menu/UINewsUpdate.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(UINewsUpdate);

void UINewsUpdate::Initialize() {
    closeButton->Clicked.Add(this, &UINewsUpdate::OnClose);
    acceptButton->Clicked.Add(this, &UINewsUpdate::AcceptItem);
}

void UINewsUpdate::OnOpen() {
    newsCanvas->SetEnabled(true);
    AssignNewUpdate();
}

void UINewsUpdate::OnClose() {
    newsCanvas->SetEnabled(false);
    // The list is emptied along with the entries, so the next opening builds it from the start.
    for (const Ref<Object>& entry : std::exchange(entries, {}))
        entry->Destroy();
}

void UINewsUpdate::AssignNewUpdate() {
    // Adds only the topics that have no entry yet: with 3 entries and 5 topics it creates those
    // for 3 and 4.
    for (int index = std::ssize(entries); index < std::ssize(newsContent); ++index) {
        const Ref<Button> entry = Instantiate<Button>(topicEntry, {.parent = newsList});
        entry->SetCaption(newsContent[index].topic);
        entry->Clicked.Add(this, [this, index] { SelectTopic(index); });
        entries.emplace_back(entry->GetObject());
    }
    if (!newsContent.empty())
        SelectTopic(0);
}

void UINewsUpdate::SelectTopic(int index) {
    NewsUpdate& news = newsContent.at(index);
    currentContent = index;
    news.isRead = true;
    // A topic without items has nothing to accept, so reading it is enough to remove its mark.
    news.isAccept |= news.items.empty();
    topicHeader->text = news.topic;
    description->text = news.description;

    topicItem->SetActive(!news.items.empty());
    for (const Ref<Object>& old : itemList->Children())
        old->Destroy();
    for (const itemInfo& item : news.items)
        Instantiate(itemEntry, {.parent = itemList})->GetComponentInChildren<Label>()->text =
            std::to_string(item.amount);
    ShowMarks();
}

void UINewsUpdate::AcceptItem() {
    newsContent.at(currentContent).isAccept = true;
    ShowMarks();
}

void UINewsUpdate::ShowMarks() {
    acceptButton->interactable = !newsContent[currentContent].isAccept;
    for (int index = 0; index < std::ssize(entries); ++index) {
        const NewsUpdate& news = newsContent[index];
        Object& entry = *entries[index];
        entry.GetComponent<Image>()->picture = index == currentContent ? menuFrameSelect : menuFrame;
        entry.Find("selectIcon")->SetActive(index == currentContent);
        // A topic with items keeps its mark after being read, until they are accepted.
        entry.Find("notiIcon")->SetActive(!news.isRead || !news.isAccept);
    }
}

#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

/// The system's three independent displays: a modal dialog, a passing notice and the announcement banner.
class UIWaring : public UIElements {
public:
    using Action = std::function<void()>;

    Ref<CanvasGroup> WarningPanel;
    Ref<Label> Header;
    Ref<Label> Description;
    Ref<Button> ConfirmButton;
    Ref<Button> CancelButton;
    Ref<CanvasGroup> NoticePanel;
    Ref<Label> NoticeText;
    Ref<CanvasGroup> AnnouncePanel;
    Ref<Label> AnnounceText;
    /// How wide a notice may grow in the lobby, where no display stands beside it; in play it keeps its own width.
    float lobbyNoticeWidth = 0;

    FIELDS(WarningPanel, Header, Description, ConfirmButton, CancelButton, NoticePanel, NoticeText, AnnouncePanel,
           AnnounceText, lobbyNoticeWidth)

    /// Notes where the notice rests, from where it slides in.
    void Initialized();

    /// The button closes the dialog and runs `confirm`, which may be empty.
    void OnSingleInteractWarning(const std::string& header, const std::string& text, Action confirm = {},
                                 const std::string& caption = "Confirm");
    /// Cancelling closes the dialog; `confirm` has to close or replace it itself.
    void OnDoubleInteractWarning(const std::string& header, const std::string& text, Action confirm,
                                 Action cancel = {});
    void CancelWarning();

    /// A text that is showing already is ignored, here and by the banner.
    void OnOpenNotice(const std::string& text);
    /// Ends the notice early, with a fade of that length.
    void DismissNotice(float seconds);
    /// Past its hold, on its way out.
    bool IsNoticeFading() const { return noticeFading; }

    void OnOpenAnnounce(const std::string& text);
    void OnCloseAnnounce();

private:
    void OnCreate() override { Initialized(); }
    void ShowDialog(const std::string& header, const std::string& text, bool canCancel);
    Routine ShowNotice();
    void ResetNotice();

    float posY = 0;
    float playNoticeWidth = 0;
    Routine noticeCD;
    bool noticeFading = false;
};

/// The running root's dialogs and notices.
Ref<UIWaring> SystemWarning();

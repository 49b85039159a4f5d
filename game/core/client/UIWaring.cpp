/*
 * Drives a dialog whose buttons are wired anew at each opening, a notice that slides in, holds and
 * fades, and a banner that a timer closes. Both kinds of dialog pass through ShowDialog, which
 * drops the old handlers before new ones are added. A coroutine paces the notice, and ResetNotice
 * puts it back at rest before a new showing and after a fade. The texts of the notice and the
 * banner also record what is showing, so they are cleared when the display ends.
 */
#include "game/core/client/UIWaring.h"

#include "engine/content/Registry.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsUIManager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UIWaring);

namespace {

constexpr float NoticeSeconds = 3;
constexpr float AnnounceSeconds = 60;

}  // namespace

Ref<UIWaring> SystemWarning() {
    return SystemUI()->UIWarning;
}

void UIWaring::Initialized() {
    // Both values must be read before the first notice, which moves the panel and may change its
    // width.
    posY = NoticePanel->GetObject().LocalPosition().y;
    playNoticeWidth = WidgetOf(NoticePanel->GetObject()).maxSize.x;
}

void UIWaring::OnSingleInteractWarning(const std::string& header, const std::string& text, Action confirm,
                                       const std::string& caption) {
    ShowDialog(header, text, false);
    ConfirmButton->SetCaption(caption);
    ConfirmButton->Clicked.Add(this, [this, confirm] {
        // First, so that the action may open another dialog.
        CancelWarning();
        if (confirm)
            confirm();
    });
    PlayUISound(UIEnums::UniversalUI::UI_Confirm);
}

void UIWaring::OnDoubleInteractWarning(const std::string& header, const std::string& text, Action confirm,
                                       Action cancel) {
    ShowDialog(header, text, true);
    if (confirm)
        ConfirmButton->Clicked.Add(this, confirm);
    // A cancel action counts only together with a confirm action; without one the button just
    // closes the dialog.
    if (confirm && cancel)
        CancelButton->Clicked.Add(this, cancel);
    CancelButton->Clicked.Add(this, [this] {
        CancelWarning();
        PlayUISound(UIEnums::UniversalUI::UI_Cancel);
    });
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UIWaring::ShowDialog(const std::string& header, const std::string& text, bool canCancel) {
    Header->text = header;
    Description->text = text;
    // Handlers left from an earlier dialog would otherwise run on this one's clicks.
    ConfirmButton->Clicked.Clear();
    CancelButton->Clicked.Clear();
    CancelButton->SetActive(canCancel);
    WarningPanel->SetActive(true);
}

void UIWaring::CancelWarning() {
    WarningPanel->SetActive(false);
}

void UIWaring::OnOpenNotice(const std::string& text) {
    // A repeated text neither restarts the slide nor lengthens the hold. Once a notice has been
    // reset, the same text can be shown again.
    if (text == NoticeText->text)
        return;
    ResetNotice();
    NoticeText->text = text;
    const bool inLobby = Service<World>().ActiveScene().Name() == SceneNames::Lobby;
    // The larger width is taken, so a lobby width left at 0 falls back to the width used in play.
    WidgetOf(NoticePanel->GetObject()).maxSize.x =
        inLobby ? std::max(lobbyNoticeWidth, playNoticeWidth) : playNoticeWidth;
    noticeCD = ShowNotice();
}

Routine UIWaring::ShowNotice() {
    NoticePanel->alpha = 1;
    NoticePanel->SetActive(true);
    MoveYTo(NoticePanel->GetObject(), 0, 0.2f);
    PlayUISound(UIEnums::HUD::UI_Warning_PopUp);
    // The hold starts together with the slide, so the 3 seconds include its 0.2 seconds.
    co_await Delay(NoticeSeconds);
    noticeFading = true;
    FadeTo(NoticePanel, 0, 1).OnComplete(this, [this] { ResetNotice(); });
}

void UIWaring::DismissNotice(float seconds) {
    // If the routine went on, it would start its own one-second fade after the hold.
    noticeCD.Stop();
    KillTweens(NoticePanel->GetObject());
    FadeTo(NoticePanel, 0, seconds).OnComplete(this, [this] { ResetNotice(); });
}

void UIWaring::ResetNotice() {
    noticeCD.Stop();
    Object& panel = NoticePanel->GetObject();
    KillTweens(panel);
    panel.SetLocalPosition({panel.LocalPosition().x, posY, 0});
    panel.SetActive(false);
    NoticePanel->alpha = 0;
    NoticeText->text.clear();
    noticeFading = false;
}

void UIWaring::OnOpenAnnounce(const std::string& text) {
    if (text == AnnounceText->text)
        return;
    AnnounceText->text = text;
    AnnouncePanel->SetActive(true);
    AnnouncePanel->alpha = 0;
    // This also stops the fade of a closing banner, whose completion would hide the panel and
    // clear the new text.
    KillTweens(AnnouncePanel->GetObject());
    FadeTo(AnnouncePanel, 1, 1);
    PlayUISound(UIEnums::HUD::UI_Warning_PopUp);
    // The time starts again for each new text; the old call would close this banner too early.
    CancelAllCalls();
    CallAfter("OnCloseAnnounce", AnnounceSeconds, [this] { OnCloseAnnounce(); });
}

void UIWaring::OnCloseAnnounce() {
    KillTweens(AnnouncePanel->GetObject());
    AnnouncePanel->alpha = 1;
    FadeTo(AnnouncePanel, 0, 1).OnComplete(this, [this] {
        AnnouncePanel->SetActive(false);
        AnnounceText->text.clear();
    });
}

/*
 * Shows and hides the screens of outside services by switching their objects on and off. The close
 * button and the back key both end in the virtual Close, which a screen overrides when closing
 * means more than hiding. The bug report sheet does so to answer everyone who waits for its
 * outcome.
 */
#include "ui/root/services/ServiceScreens.h"

#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/services/Reporting.h"
#include "platform/services/Services.h"
#include "platform/services/VideoAds.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(ServiceScreen, BaseWidget)
{
    type.Field("CloseButton", &ServiceScreen::_closeButton);
}

AUTORYN_DESCRIBE(VideoNotice, ServiceScreen)
{
    type.Field("CountdownLabel", &VideoNotice::_countdownLabel);
}

AUTORYN_DESCRIBE(HelpPage, ServiceScreen)
{
    type.Field("NoConversationNote", &HelpPage::_noConversationNote);
}

AUTORYN_DESCRIBE(BugReportSheet, ServiceScreen)
{
    type.Field("DescriptionLabel", &BugReportSheet::_descriptionLabel).Field("SendButton", &BugReportSheet::_sendButton);
}

void ServiceScreen::OnEnabled()
{
    BaseWidget::OnEnabled();
    // The pointer to the virtual Close reaches the override, so on a BugReportSheet this button
    // ends in Finish(false).
    if (_closeButton)
        _whileEnabled += _closeButton->ButtonClicked.Connect(this, &ServiceScreen::Close);
}

void ServiceScreen::OnAndroidBackButtonClick()
{
    if (_closeButton)
        Close();
}

void VideoNotice::Follow(const Ref<LocalVideoAds>& ads)
{
    _ads = ads;
    _isShowingChanged = ads->IsShowingChanged.Connect(this, [this](bool isShowing) { isShowing ? Open() : Close(); });
}

void VideoNotice::OnUpdate()
{
    if (_ads)
        _countdownLabel->SetText(std::to_string(CeilToInt(_ads->RemainingSeconds())));
}

void HelpPage::Show(bool wantedConversation)
{
    _noConversationNote->SetActive(wantedConversation);
    Open();
}

void BugReportSheet::Show(const std::string& description, std::function<void(bool)> completed)
{
    _descriptionLabel->SetText(description);
    // Added to the list, not put in place of an earlier one: a second Show before the sheet closes
    // leaves two callbacks, and both get the same answer.
    _waiting.push_back(std::move(completed));
    Open();
}

void BugReportSheet::OnEnabled()
{
    ServiceScreen::OnEnabled();
    _whileEnabled += _sendButton->ButtonClicked.Connect(this, [this] { Finish(true); });
}

void BugReportSheet::Finish(bool send)
{
    const bool sent = send && Guarded([this] { Services::Instance().BugReports->Send({{}, _descriptionLabel->Text()}); });
    // Names the base class on purpose: this class's own Close calls Finish, which would recurse
    // without end.
    ServiceScreen::Close();
    // The list is emptied before any callback can run, so a callback that calls Show again waits
    // for the next outcome.
    for (std::function<void(bool)>& completed : std::exchange(_waiting, {}))
        MainThread::Post([completed = std::move(completed), sent] { completed(sent); });
}
}

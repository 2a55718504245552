#pragma once

#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Label;
class LocalVideoAds;
}

namespace Autoryn::Ui
{
class SimpleButton;

/// A screen of an outside service. It lies over everything, apart from the game's dialogs and their machines, and keeps the
/// back key from what is below it. Its object is active only while it shows.
class ServiceScreen : public BaseWidget, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(ServiceScreen);

    /// Closes it, if it has a button for that.
    void OnAndroidBackButtonClick() override;

protected:
    void Open() { GetObject().SetActive(true); }
    virtual void Close() { GetObject().SetActive(false); }
    void OnEnabled() override;

private:
    Handle<SimpleButton> _closeButton;
};

/// Stands where a rewarded video would, and counts down to the reward.
class VideoNotice final : public ServiceScreen
{
public:
    AUTORYN_REFLECTED(VideoNotice);

    /// Shows for as long as that service plays.
    void Follow(const Ref<LocalVideoAds>& ads);

private:
    void OnUpdate() override;

    Handle<Label> _countdownLabel;
    Ref<LocalVideoAds> _ads;
    Connection _isShowingChanged;
};

/// How to play, in place of a support desk.
class HelpPage final : public ServiceScreen
{
public:
    AUTORYN_REFLECTED(HelpPage);

    void Show(bool wantedConversation);

private:
    Handle<SceneObject> _noConversationNote;
};

/// Says that loading has failed, and offers to make a report of it.
class BugReportSheet final : public ServiceScreen
{
public:
    AUTORYN_REFLECTED(BugReportSheet);

    /// `completed` runs after the sheet has closed, with whether a report was made.
    void Show(const std::string& description, std::function<void(bool sent)> completed);

private:
    void OnEnabled() override;
    void Close() override { Finish(false); }
    void Finish(bool send);

    Handle<Label> _descriptionLabel;
    Handle<SimpleButton> _sendButton;
    std::vector<std::function<void(bool)>> _waiting;
};
}

#pragma once

#include "control/events/TutorialEvents.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn
{
class HoleMask;
class Image;
class RectTransform;
}

namespace Autoryn::Ui
{
class LocalizedText;
class PageLocalizedText;
}

namespace Autoryn::Presentation
{
/// A text in pages. The next button, or the back key, turns them and closes the dialog after the last.
class AbstractTutorialDialogView : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(AbstractTutorialDialogView);

    IButton& NextButton() const { return *_nextButton; }

    virtual void NextPage() = 0;
    virtual void PreviousPage() = 0;
    virtual int GetSelectedPage() const = 0;
    virtual int GetPageCount() const = 0;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _nextButton;
};

/// A character speaks. The animator sees "ShowNextButton". Over another dialog his speech, across, takes `OverDialogPlace`:
/// a wide, low strip along the screen's bottom, under that dialog's buttons, so that its text, its cards and its buttons,
/// which the words are about, stay in sight. Upright, where the dialog leaves room below it, the character and the next
/// button step down by `OverDialogDrop` instead.
class MessageTutorialDialogView final : public AbstractTutorialDialogView
{
public:
    AUTORYN_REFLECTED(MessageTutorialDialogView);

    /// Another text starts at its first page.
    void SetTextKey(const std::string& key);
    void SetCharacterName(const std::string& characterName);

    void NextPage() override;
    void PreviousPage() override;
    int GetSelectedPage() const override;
    int GetPageCount() const override;

private:
    void OnUpdate() override;
    bool IsOverDialog() const;
    void SetIsOverDialog(bool isOverDialog);
    /// On the map, the pin of the pack that the running tutorial leads to lies clear of the speech.
    void KeepPackInSight() const;

    void Drop(bool down);

    Handle<Image> _characterImage;
    Handle<PageLocalizedText> _textLabel;
    std::vector<Handle<RectTransform>> _droppedParts;
    float _overDialogDrop = 0.0f;
    Handle<RectTransform> _speech;
    std::string _overDialogPlace;
    std::string _speechHome; // The place that the speech had before it went under a dialog's buttons
    bool _isOverDialog = false;
    bool _isDropped = false;
    bool _isPlaced = false;
};

/// Dims all but one thing and points at it. On "ChangeText" the window's animator must hide the text and call `OnTextHided`.
class FadeTutorialDialogView final : public AbstractTutorialDialogView
{
public:
    AUTORYN_REFLECTED(FadeTutorialDialogView);

    void SetText(std::vector<FadeTutorialPage> pages);

    void NextPage() override { TurnTo(_pageIndex + 1); }
    void PreviousPage() override { TurnTo(_pageIndex - 1); }
    int GetSelectedPage() const override { return _pageIndex; }
    int GetPageCount() const override { return static_cast<int>(_pages.size()); }

private:
    void OnUpdate() override { FollowTarget(); }
    void OnParentChanged() override;

    void TurnTo(int pageIndex);
    void OnTextHided();
    void FollowTarget();

    Handle<RectTransform> _hole; // The part of the screen that stays lit
    Handle<Transform> _arrowTransform;
    Handle<LocalizedText> _textLabel;

    std::vector<FadeTutorialPage> _pages;
    int _pageIndex = 0;
    int _nextPageIndex = 0; // Shown when the old text has faded
};

/// An arrow at the button to press. The tutorial step watches that button and closes the dialog.
class ButtonClickTutorialDialogView final : public AbstractDialogView
{
public:
    AUTORYN_REFLECTED(ButtonClickTutorialDialogView);

    const Handle<IButton>& TutorialButton() const { return _tutorialButton; }
    void SetTutorialButton(const Handle<IButton>& button);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnUpdate() override { FollowTarget(); }
    void FollowTarget();

    Handle<Transform> _tutorialArrowRoot;
    Handle<IButton> _tutorialButton;
    Handle<ITooltipTutorialTarget> _tooltipTutorialTarget;
};

/// Its animator sees "IsDriving" while the driving screen is up, whose minimap takes the corner that Skip keeps in the menus.
class SkipTutorialDialogView final : public SilentDialog<AbstractDialogView>
{
public:
    AUTORYN_REFLECTED(SkipTutorialDialogView);

    IButton& CompleteTutorialButton() const { return *_completeTutorialButton; }

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnUpdate() override;

    Handle<IButton> _completeTutorialButton;
};
}

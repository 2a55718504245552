#pragma once

#include "control/events/DialogEvents.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/views/AbstractDialogView.h"

namespace Autoryn::Ui
{
class SimpleButton;
}

namespace Autoryn::Presentation
{
/// Asks the machines to hide a dialog. `afterHide` runs once the window has gone and its presenter has been unbound, so it
/// captures the presenter by `RefOf(this)`.
void RequestHide(const AbstractDialogView& view, HideDialogResult result, std::function<void()> afterHide = {},
                 bool destroyImmediate = false);

/// A dialog with one confirm button, which a template may leave out, and any number of close buttons.
class AbstractConfirmDialogView : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(AbstractConfirmDialogView);

    virtual Handle<IButton> ConfirmButton() const;
    virtual std::vector<Handle<IButton>> CloseButtons() const;
    bool HasActiveCloseButton() const;

protected:
    Handle<SimpleButton> _confirmButton;
    std::vector<Handle<SimpleButton>> _closeButtons;
};

/// A button only asks for the dialog to be hidden; its action runs after the dialog has gone, and at most once.
/// The back key closes while a close button shows, and never confirms.
template <class TModel, class TView>
class AbstractConfirmDialogPresenter : public AbstractPresenter<TModel, TView>
{
public:
    using AbstractPresenter<TModel, TView>::AbstractPresenter;

protected:
    // The actions. The model may be used, the view may be gone.
    virtual void ConfirmButtonClicked() {}
    virtual void CloseButtonClicked() {}

    virtual void OnConfirmButtonClicked()
    {
        RequestHide(this->View(), HideDialogResult::Confirm, [self = RefOf(this)] { self->ConfirmButtonClicked(); });
    }

    virtual void OnCloseButtonClicked()
    {
        RequestHide(this->View(), HideDialogResult::Close, [self = RefOf(this)] { self->CloseButtonClicked(); });
    }

    virtual void OnAndroidBackButtonClicked()
    {
        if (this->View().HasActiveCloseButton())
            OnCloseButtonClicked();
    }

    void SubscribeEvents() override
    {
        using Self = AbstractConfirmDialogPresenter;
        if (const Handle<IButton> confirm = this->View().ConfirmButton())
            this->RegisterDisposable(confirm->ButtonClicked.Connect(this, &Self::OnConfirmButtonClicked));
        for (const Handle<IButton>& close : this->View().CloseButtons())
            this->RegisterDisposable(close->ButtonClicked.Connect(this, &Self::OnCloseButtonClicked));
        this->RegisterDisposable(this->View().AndroidBackButtonClicked.Connect(this, &Self::OnAndroidBackButtonClicked));
    }

    /// A dialog whose view is taken away while it is up closes through its machine.
    void Uninitialize() override
    {
        if (!this->View().IsClosing())
            OnCloseButtonClicked();
    }
};

/// A dialog that makes room for messages: its window's animator sees "HasMessage".
class AbstractAnimatorDialogView : public AbstractDialogView
{
protected:
    AnimatorDialogWindow& GetAnimatorDialogWindow() const { return dynamic_cast<AnimatorDialogWindow&>(GetDialogWindow()); }
    virtual void UpdateHasMessageAnimatorParameters();
    void OnEnabled() override;
};
}

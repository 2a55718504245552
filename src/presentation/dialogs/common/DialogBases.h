#pragma once

#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Presentation
{
/// A presenter of a dialog in which the back key stands for one of the buttons.
template <class TModel, class TView>
class BackKeyDialogPresenter : public AbstractDialogPresenter<TModel, TView>
{
public:
    using AbstractPresenter<TModel, TView>::AbstractPresenter;

protected:
    /// The key works only while the button shows.
    void ListenWithBackKey(IButton& button, const std::function<void()>& action)
    {
        this->Listen(button.ButtonClicked, action);
        this->Listen(this->View().AndroidBackButtonClicked, [button = HandleOf(&button), action] {
            if (button->IsActive())
                action();
        });
    }

    void Close() const { GameEventSystem::Post<CloseDialogControlEvent>(this->View().GetDialogType()); }
};

/// A presenter of a dialog that only plays its animation: it confirms as soon as its view is up.
template <class TModel>
class SelfConfirmingDialogPresenter : public AbstractConfirmDialogPresenter<TModel, AbstractConfirmDialogView>
{
    using Base = AbstractConfirmDialogPresenter<TModel, AbstractConfirmDialogView>;

public:
    using Base::Base;

protected:
    void OnIsActiveChanged(bool isActive) override
    {
        Base::OnIsActiveChanged(isActive);
        if (isActive)
            this->OnConfirmButtonClicked();
    }
};

/// A dialog that opens without the usual sound.
template <class Base>
class SilentDialog : public Base
{
public:
    void ShowDialog() override { this->ShowDialogSilently(); }
};
}

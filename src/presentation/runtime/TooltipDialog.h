#pragma once

#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class TooltipWidget;
}

namespace Autoryn::Presentation
{
/// Something on the screen that a tooltip can point at.
class ITooltipTarget : public virtual Object
{
public:
    /// In pixels.
    virtual Vector3 ScreenPosition() const = 0;
};

/// A dialog that points at its target, and closes on any new touch.
class AbstractTooltipDialogView : public AbstractDialogView
{
public:
    AUTORYN_REFLECTED(AbstractTooltipDialogView);
    void SetTarget(Handle<ITooltipTarget> target);

    Event<> CloseButtonClicked;

protected:
    const Handle<ITooltipTarget>& Target() const { return _target; }
    const Handle<TooltipWidget>& Bubble() const { return _tooltipWidget; }
    virtual void UpdatePosition();
    void InitializePresenter() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void OnAfterFrame() override { UpdatePosition(); }

private:
    Handle<SimpleButton> _closeButton;
    Handle<TooltipWidget> _tooltipWidget;
    Handle<ITooltipTarget> _target;
};

template <class TModel, class TView>
class AbstractTooltipDialogPresenter : public AbstractPresenter<TModel, TView>
{
public:
    using AbstractPresenter<TModel, TView>::AbstractPresenter;

protected:
    virtual Handle<ITooltipTarget> GetTarget() = 0;
    /// Runs after the tooltip has gone.
    virtual void CloseButtonClicked() {}

    void SetViewFields() override { this->View().SetTarget(GetTarget()); }

    void SubscribeEvents() override
    {
        this->Listen(this->View().CloseButtonClicked, [this] {
            RequestHide(
                this->View(), HideDialogResult::Close, [self = RefOf(this)] { self->CloseButtonClicked(); }, true);
        });
    }
};
}

#include "flow/dialogs/DialogState.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/settings/analytics/AnalyticEvent.h"
#include "economy/settings/analytics/Analytics.h"
#include "flow/Screens.h"
#include "flow/dialogs/DialogViews.h"
#include "platform/base/Log.h"
#include "ui/kit/views/AbstractDialogView.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/DialogManager.h"
#include "ui/root/services/DeveloperTools.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;

void DialogState::SetModel(const Ref<IEntity>& model)
{
    _modelId = model ? model->Id() : std::string();
}

void DialogState::CreateDialogView()
{
    Guarded([this] {
        const Ref<IEntity> model = EntityContainer::Instance().GetModelById<IEntity>(_modelId);
        _dialogView = As<Ui::AbstractDialogView>(Ui::ViewFactory::GetOrCreateView(DialogViewClass(_dialogType, model), model));
        _dialogView->SetDialogType(_dialogType);
        _dialogView->ShowDialog();
    });
    if (!_dialogView)
        GameEventSystem::Post<DestroyDialogControlEvent>(_dialogType);
}

void DialogState::DestroyDialogView(bool immediate)
{
    // Only a view that stayed while its window was away is shown again when the window comes back.
    _hiddenWithWindow = false;
    if (const Handle<Ui::AbstractDialogView> view = std::exchange(_dialogView, nullptr))
    {
        view->HideDialog();
        view->DestroyView(immediate);
    }
}

void DialogState::Activate()
{
    if (_dialogView && Ui::UiRoot::Exists())
    {
        Transform& transform = _dialogView->GetTransform();
        transform.SetParent(&Ui::UiRoot::Instance().DialogsManager().CurrentManager().GetTransform(), false);
        transform.SetAsLastSibling();
    }
    if (std::exchange(_hiddenWithWindow, false))
    {
        // A view that went while its window was away, with the player or its model, has no presenter left to close it.
        if (_dialogView)
            _dialogView->ShowDialog();
        else
            GameEventSystem::Post<DestroyDialogControlEvent>(_dialogType);
    }
    State::Activate();
}

bool DialogState::HidesDeveloperTrigger() const
{
    return _dialogType == DialogType::CameraSettings || _dialogType == DialogType::InGamePause;
}

void DialogState::DoActivate()
{
    State::DoActivate();
    Analytics::SendToAllPlatformEvent(AnalyticEvent("DialogShowed", {{"Dialog", _dialogType}}));
    if (HidesDeveloperTrigger())
        Ui::DeveloperTools::SetTriggerEnabled(false);
}

void DialogState::DoDeactivate()
{
    // Only a window that is left deactivates a dialog that is still up: moving on to another dialog gives the view up
    // first. The menus share one layer of dialogs, where it would otherwise stay in front of the next window, out of reach of
    // the machine that could close it.
    if (_dialogView && _dialogView->Visible())
    {
        _dialogView->HideDialog();
        _hiddenWithWindow = true;
    }
    if (HidesDeveloperTrigger())
        Ui::DeveloperTools::SetTriggerEnabled(true);
    State::DoDeactivate();
}

bool ShowHideDialogTransition::CanProcessEvent(const ControlEventRef& event) const
{
    const auto request = As<AbstractShowHideDialogControlEvent>(event);
    if (!request || (!request->Show && SelfLoop()))
        return false;
    const auto* dialog = As<DialogState>(request->Show ? &TargetState() : &InitialState());
    return dialog && dialog->GetDialogType() == request->DialogType;
}

Routine ShowHideDialogTransition::ProcessEvent(ControlEventRef event)
{
    const auto hide = As<HideDialogControlEvent>(event);
    if (auto* const from = As<DialogState>(&InitialState()); from && !SelfLoop())
    {
        // A callback that fails must not leave the old dialog on the screen.
        if (hide && hide->BeforeHideCallback)
            Guarded(hide->BeforeHideCallback);
        const Handle<Ui::AbstractDialogView> view = from->DialogView();
        from->DestroyDialogView(hide && hide->DestroyImmediate);
        while (view && view->Visible())
            co_yield 0.0f;
        if (hide && hide->AfterHideCallback)
            Guarded(hide->AfterHideCallback);
    }

    if (auto* const to = As<DialogState>(&TargetState()))
    {
        const auto show = As<ShowDialogControlEvent>(event);
        if (!SelfLoop())
        {
            if (show)
                to->SetModel(show->Model);
            to->CreateDialogView();
        }
        if (show && to->DialogView())
            ApplyDialogRequest(*to->DialogView(), *show);
    }
}
}

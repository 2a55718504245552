/*
 * Ties a view to a presenter for as long as it shows one id. SetId activates the object, creates
 * the presenter and initializes it; DestroyView unbinds it and then switches off a reusable view,
 * or destroys an instantiated one at once or when it is next disabled. IsActiveChanged tells
 * others of the visibility, and reports true only once OnStart has run.
 */
#include "ui/kit/views/AbstractView.h"

#include "platform/base/Describe.h"
#include "platform/base/MainThread.h"
#include "platform/scene/FrameLoop.h"
#include "ui/kit/base/AnimatorStateSaver.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(AbstractView, BaseWidget);
AUTORYN_REGISTER(AbstractAnimatorView, AbstractView);
AUTORYN_REGISTER(AbstractWindowView, AbstractView);

namespace
{
/// Nothing is unbound while the game quits: a presenter would answer by posting requests to machines that are going away.
bool IsQuitting()
{
    return FrameLoop::Instance().IsQuitting();
}
}

void AbstractView::SetId(const std::string& id, bool isInstantiated)
{
    _isViewDestroyed = false;
    _isInstantiated = isInstantiated;
    _id = id;
    SetEnabled(true);
    _presenter = CreatePresenter();
    InitializePresenter();
}

void AbstractView::InitializePresenter()
{
    SetActive(true);
    // The presenter and a copy of the id are held here, because the call may lead back to Unbind,
    // which clears both members.
    if (const Ref<IPresenter> presenter = _presenter)
        presenter->Initalize(std::string(_id));
}

void AbstractView::DestroyView(bool andDisable)
{
    if (IsQuitting() || !IsInitialized())
        return;
    Unbind();
    if (!_isInstantiated)
        return SetActive(false);

    // Set before the object is switched off, because OnDisabled destroys it on seeing this. An
    // object that is already inactive gets no such call and is destroyed directly.
    _isViewDestroyed = true;
    if (DestroyWhenOutOfSight())
        return;
    if (!GetObject().IsActiveInHierarchy())
        GetObject().Destroy();
    else if (andDisable)
        SetActive(false);
}

void AbstractView::Unbind()
{
    _id.clear();
    // The member is emptied first, so a second call, such as the one from OnDestroyed, finds no
    // presenter to uninitialize.
    if (const Ref<IPresenter> presenter = std::exchange(_presenter, nullptr))
    {
        // The presenter may be further up the stack, so it is let go of only with the next frame.
        MainThread::Post([presenter] {});
        presenter->Uninitalize();
    }
}

bool AbstractView::IsActive() const
{
    return !_isViewDestroyed && _didStart && GetObject().IsActiveInHierarchy();
}

void AbstractView::SetActive(bool active)
{
    GetObject().SetActive(active);
}

void AbstractView::OnIsActiveAndEnabled()
{
    if (IsActive())
        IsActiveChanged.Raise(true);
}

void AbstractView::OnStart()
{
    BaseWidget::OnStart();
    _didStart = true;
    OnIsActiveAndEnabled();
}

void AbstractView::OnEnabled()
{
    BaseWidget::OnEnabled();
    // The first time, OnStart raises the event instead, so it is not raised twice.
    if (_didStart)
        OnIsActiveAndEnabled();
}

void AbstractView::OnDisabled()
{
    BaseWidget::OnDisabled();
    if (IsQuitting())
        return;
    IsActiveChanged.Raise(false);
    if (_isViewDestroyed)
        GetObject().Destroy();
}

void AbstractView::OnDestroyed()
{
    if (!IsQuitting())
    {
        _isViewDestroyed = true;
        Unbind();
    }
    BaseWidget::OnDestroyed();
}

void AbstractAnimatorView::SetId(const std::string& id, bool isInstantiated)
{
    AbstractView::SetId(id, isInstantiated);
    if (const auto saver = GetComponent<AnimatorStateSaver>())
        saver->SetEnabled(true);
}

void AbstractAnimatorView::DestroyView(bool andDisable)
{
    // The saver is reset before the base call, which may switch off or destroy the object.
    if (const auto saver = GetComponent<AnimatorStateSaver>(); saver && !IsViewDestroyed())
    {
        saver->ResetData();
        saver->SetEnabled(false);
    }
    AbstractView::DestroyView(andDisable);
}
}

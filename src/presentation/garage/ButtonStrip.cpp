/*
 * Puts off every scroll of a row of buttons until the row's own update: the public calls only note
 * what is wanted, and OnUpdate carries it out. A reset takes two stages, first the scroll widget's
 * own reset, then, in a later update, a glide to the favourite button, or to the first child if
 * there is none. Show shares the second stage, so the latest of the two requests decides where the
 * row ends.
 */
#include "presentation/garage/ButtonStrip.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ScrollHelpers.h"
#include "ui/kit/controls/ScrollSnap.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(ButtonStrip, BaseWidget)
{
    type.Field("ScrollRectWidget", &ButtonStrip::_scrollRectWidget).Field("ScrollSnap", &ButtonStrip::_scrollSnap);
}

void ButtonStrip::Append(const Handle<AbstractView>& button) const
{
    UiTools::AddChild(_scrollRectWidget->ScrollRect().Content(), button);
}

void ButtonStrip::ResetScroll()
{
    // Drops a button that still waits from Show, so that the reset ends on the favourite.
    _buttonToShow = nullptr;
    _resetIsDue = true;
    _scrollIsDue = true;
}

void ButtonStrip::Show(Handle<AbstractView> button)
{
    _buttonToShow = std::move(button);
    _scrollIsDue = true;
}

void ButtonStrip::OnUpdate()
{
    if (std::exchange(_resetIsDue, false))
        return _scrollRectWidget->ResetScroll();
    // The order of the two tests matters: while the scroll is in progress, the request is not
    // consumed and waits for a later update.
    if (_scrollRectWidget->InProgress() || !std::exchange(_scrollIsDue, false))
        return;
    if (const auto button = std::exchange(_buttonToShow, nullptr))
        BringIntoSight(*button);
    else
        FocusFavourite();
}

void ButtonStrip::OnDisabled()
{
    BaseWidget::OnDisabled();
    // A request does not outlive the row's being hidden. The button left in _buttonToShow does no
    // harm, as ResetScroll clears it and Show replaces it.
    _resetIsDue = false;
    _scrollIsDue = false;
}

void ButtonStrip::FocusFavourite() const
{
    const Transform& row = _scrollSnap->ChildsTransform();
    if (_favourite && _favourite->IsActive())
        _scrollSnap->FocusTarget(&_favourite->GetTransform(), ScrollSnapFocusType::Lerp);
    else if (row.ChildCount() > 0)
        _scrollSnap->FocusTarget(&row.Child(0), ScrollSnapFocusType::Lerp);
}

void ButtonStrip::BringIntoSight(const AbstractView& button) const
{
    const ScrollArea& area = _scrollRectWidget->ScrollRect();
    // How far the button reaches beyond the viewport. The content moves back by just that much, so
    // a button already in sight moves nothing.
    const Vector2 excess =
        UiTools::ConstrainRect(UiTools::GetWorldRect(button.GetRect()), UiTools::GetWorldRect(area.Viewport()));
    _scrollSnap->FocusPoint(area.Content()->GetTransform().Position() - Vector3(excess, 0.0f), ScrollSnapFocusType::Lerp);
}
}

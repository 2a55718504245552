#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class ResetScrollRectWidget;
class ScrollSnap;
}

namespace Autoryn::Presentation
{
/// A scrolling row of button views. One request to scroll waits at a time, until the row is shown and has sprung back.
class ButtonStrip final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(ButtonStrip);

    template <class Views>
    void SetButtons(const Views& views)
    {
        for (const auto& view : views)
            Append(view);
    }

    /// The button on which a reset ends; without one it ends on the first.
    void SetFavourite(Handle<AbstractView> button) { _favourite = std::move(button); }
    void ResetScroll();
    /// Scrolls just so far that the button is in sight.
    void Show(Handle<AbstractView> button);

private:
    void OnUpdate() override;
    void OnDisabled() override;
    void Append(const Handle<AbstractView>& button) const;
    void FocusFavourite() const;
    void BringIntoSight(const AbstractView& button) const;

    Handle<ResetScrollRectWidget> _scrollRectWidget;
    Handle<ScrollSnap> _scrollSnap;
    Handle<AbstractView> _favourite;
    Handle<AbstractView> _buttonToShow;
    bool _resetIsDue = false;
    bool _scrollIsDue = false;
};
}

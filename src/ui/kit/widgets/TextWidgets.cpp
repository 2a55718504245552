/*
 * Texts that change by themselves: one split into pages and turned through an animator, a routine
 * that leafs through such a text, and a fitter that searches for the largest font size. A page
 * turn has two halves: `SetPageToDisplay` picks the page and sets the trigger, and `OnTextHided`
 * writes the text once the old one is out of sight. A request made during a turn waits in
 * `_waitingPage` until `OnUpdate` finds the animator at rest.
 */
#include "ui/kit/widgets/TextWidgets.h"

#include "platform/base/Describe.h"
#include "platform/base/Strings.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(PageLocalizedText, LocalizedText)
{
    type.Method("OnTextHided", &PageLocalizedText::OnTextHided);
}

AUTORYN_DESCRIBE(AutomaticChangeTextPageWidget, BaseWidget)
{
    using Self = AutomaticChangeTextPageWidget;
    type.Field("UpdateTime", &Self::_updateTime).Field("PageLocalizedText", &Self::_pageLocalizedText);
}

AUTORYN_DESCRIBE(LoadingTooltipWidget, BaseWidget)
{
    type.Field("MinFontSize", &LoadingTooltipWidget::_minFontSize).Field("MaxFontSize", &LoadingTooltipWidget::_maxFontSize);
}

void PageLocalizedText::Localize()
{
    _splitTextList = Split(LocalizedString(), "<page>");
    // The page number outlives a change of language; if the new text has fewer pages, the page is
    // blank.
    ChangePage(_pageToDisplay);
}

bool PageLocalizedText::IsTurning() const
{
    return !GetComponent<AnimatorStateSaver>()->GetAnimator().CurrentState().Is("ShowedText");
}

void PageLocalizedText::ChangePage(int page)
{
    // Without a ready animator nothing would call `OnTextHided`, so the text is written at once.
    // The same goes for the page already being turned to, whose text may just have been localized
    // anew.
    if (!GetComponent<AnimatorStateSaver>()->IsInitialized() || (IsTurning() && page == _pageToDisplay))
        SetPageToDisplay(page, true);
    else if (IsTurning())
        _waitingPage = page;
    else
        SetPageToDisplay(page, false);
}

void PageLocalizedText::SetPageToDisplay(int page, bool immediate)
{
    _pageToDisplay = page;
    _waitingPage.reset();
    AnimatorStateSaver& saver = *GetComponent<AnimatorStateSaver>();
    // Clearing the trigger also matters for an immediate change, after which a leftover one would
    // start a needless turn.
    saver.ResetTrigger("ChangeText");
    if (immediate)
        OnTextHided();
    else
        saver.SetTrigger("ChangeText");
}

void PageLocalizedText::OnUpdate()
{
    if (_waitingPage && !IsTurning())
        SetPageToDisplay(*_waitingPage, false);
}

void PageLocalizedText::OnTextHided()
{
    TextComponent().SetText(_pageToDisplay >= 0 && _pageToDisplay < GetPageCount() ? _splitTextList[_pageToDisplay] : "");
}

void AutomaticChangeTextPageWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    _turning = StartRoutine(TurnPages());
}

void AutomaticChangeTextPageWidget::OnDisabled()
{
    _turning.Stop();
    BaseWidget::OnDisabled();
}

Routine AutomaticChangeTextPageWidget::TurnPages()
{
    while (true)
    {
        co_await Wait::RealSeconds(_updateTime);
        // The count is read after each wait, as localizing may change it. The remainder leads from
        // the last page to the first: of 3 pages, 2 is followed by (2 + 1) % 3 = 0.
        if (const int count = _pageLocalizedText->GetPageCount(); count > 1)
            _pageLocalizedText->ChangePage((_pageLocalizedText->GetSelectedPage() + 1) % count);
    }
}

void LoadingTooltipWidget::OnUpdate()
{
    // A box that a layout sizes may get its size only after the text: a fit made in a box of no size would stay at the least.
    const Label& label = *GetComponent<Label>();
    const Vector2 box = label.GetRect().Size();
    if (label.Text() != _fittedText || box != _fittedBox)
    {
        _fittedText = label.Text();
        _fittedBox = box;
        CalculateFontSize();
    }
}

void LoadingTooltipWidget::CalculateFontSize()
{
    constexpr float stepsPerPoint = 20.0f;
    // A probe leaves its size on the whole chain of labels. Text runs on from one label to the
    // next, so only the last can tell whether some is left over.
    const auto fitsAt = [this](int steps) {
        Handle<Label> last;
        for (Handle<Label> label = GetComponent<Label>(); label; label = label->Linked())
        {
            label->SetFontSize(static_cast<float>(steps) / stepsPerPoint);
            label->GetLayout();
            last = label;
        }
        return !last->IsOverflowing() && !last->IsTruncated();
    };

    int fitting = RoundToInt(_minFontSize * stepsPerPoint);
    int tooLarge = RoundToInt(_maxFontSize * stepsPerPoint);
    if (fitsAt(tooLarge))
        return;
    // Sizes are whole steps of 0.05 points, so 16 to 32 points is 320 to 640. `tooLarge` is known
    // not to fit, while the least size is taken on trust and used even if the text overflows
    // there.
    while (tooLarge - fitting > 1)
    {
        const int middle = (fitting + tooLarge) / 2;
        (fitsAt(middle) ? fitting : tooLarge) = middle;
    }
    // The last probe may have been one that was too large, so the size found is set again.
    fitsAt(fitting);
}
}

#pragma once

#include "ui/kit/base/BaseWidget.h"
#include "ui/kit/base/LocalizedText.h"

namespace Autoryn::Ui
{
/// A text in pages, cut at "<page>". On the trigger "ChangeText" its animator must hide the text, call `OnTextHided` and end in
/// the state "ShowedText".
class PageLocalizedText final : public LocalizedText
{
public:
    AUTORYN_REFLECTED(PageLocalizedText);

    void Localize() override;
    int GetSelectedPage() const { return _pageToDisplay; }
    int GetPageCount() const { return static_cast<int>(_splitTextList.size()); }
    bool IsTurning() const;
    void NextPage() { ChangePage(_pageToDisplay + 1); }
    void PreviousPage() { ChangePage(_pageToDisplay - 1); }
    /// Waits for a page turn that is under way. A page that does not exist is blank.
    void ChangePage(int page);
    void SetPageToDisplay(int page, bool immediate);

private:
    void OnUpdate() override;
    void OnTextHided();

    std::vector<std::string> _splitTextList;
    int _pageToDisplay = 0;
    std::optional<int> _waitingPage;
};

/// Turns the pages of a text by itself, round and round.
class AutomaticChangeTextPageWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(AutomaticChangeTextPageWidget);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    Routine TurnPages();

    float _updateTime = 3.0f; // Real seconds
    Handle<PageLocalizedText> _pageLocalizedText;
    RoutineHandle _turning;
};

/// Gives the label on its object, and those that continue it, the largest font size at which its text fits.
class LoadingTooltipWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(LoadingTooltipWidget);
    void CalculateFontSize();

private:
    void OnUpdate() override;

    float _minFontSize = 16.0f;
    float _maxFontSize = 32.0f;
    std::string _fittedText;
    Vector2 _fittedBox{0.0f};
};
}

#pragma once

#include "ui/kit/messages/Visualizer.h"

namespace Autoryn
{
class Image;
class Label;
class Sprite;
}

namespace Autoryn::Economy
{
enum class ItemType : int;
}

namespace Autoryn::Ui
{
class ShowTextTween;

/// A line of text. Its Wait state is one second long and plays at the speed "WaitTime".
class MessageVisualizerWidget : public AnimatorVisualizerWidget
{
public:
    AUTORYN_REFLECTED(MessageVisualizerWidget);

    std::string GetText() const;
    virtual void SetText(const std::string& text);
    /// Seconds in Wait; infinity waits until something else moves it on.
    void SetDuration(float duration);
    /// None shows the template's own picture.
    void SetImageSource(const Ref<Sprite>& sprite);

private:
    Handle<Label> _textLabel;
    Handle<Image> _msgImage;
    std::optional<Ref<Sprite>> _defaultSprite;
};

/// An item's icon with a number that counts up.
class AwardMessageVisualizerWidget : public MessageVisualizerWidget
{
public:
    AUTORYN_REFLECTED(AwardMessageVisualizerWidget);

    void SetText(const std::string&) override {}
    void SetItemType(Economy::ItemType type);
    void SetQuantity(std::int64_t quantity) { CountUp(_showTextTween, quantity); }

    /// The largest figure that shows whole at once rather than counting up: the most particles that an award's burst flies.
    static constexpr std::int64_t WholeUpTo = 20;

protected:
    static void CountUp(const Handle<ShowTextTween>& counter, std::int64_t quantity);
    /// Sounds each step of the count for as long as the widget is enabled.
    void ListenTo(const Handle<ShowTextTween>& counter);
    void OnEnabled() override;

private:
    Handle<Image> _iconImage;
    Handle<ShowTextTween> _showTextTween;
    Economy::ItemType _itemType{};
};

class BonusAwardMessageVisualizerWidget final : public AwardMessageVisualizerWidget
{
public:
    AUTORYN_REFLECTED(BonusAwardMessageVisualizerWidget);

    void SetBonusQuantity(std::int64_t quantity) { CountUp(_showBonusTextTween, quantity); }
    void SetBonusInPercent(std::int64_t percent);

private:
    void OnEnabled() override;

    Handle<Label> _bonusInPercentLabel;
    Handle<ShowTextTween> _showBonusTextTween;
};

/// Flashes over the stretch of a bar that has just changed. Its object is active only while it shows.
class ProgressBarDeltaVisualizerWidget final : public AnimatorVisualizerWidget
{
public:
    /// Shares of the bar. A mark that is waiting starts to wait anew.
    void SetRange(float startValue, float endValue);

private:
    void DoStateChanged() override;
};
}

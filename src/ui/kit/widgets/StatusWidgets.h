#pragma once

#include "economy/player/items/ItemType.h"
#include "platform/base/Enum.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Label;
}

namespace Autoryn::Economy
{
struct PlayerMetaInfo;
}

namespace Autoryn::Ui
{
class LocalizedText;
class ProgressBar;
class RequiredConditionWidget;
class SimpleButton;

AUTORYN_ENUM(HealthBarState, None, Regeneration);

/// A vehicle's health. Its animator gets the state's name as a trigger.
class HealthProgressBarWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(HealthProgressBarWidget);

    void SetState(HealthBarState state);
    /// `health` runs from 0 to 1.
    void SetHealth(float health, std::int64_t healthPoints);

    Event<> Clicked;

private:
    void OnEnabled() override;

    Handle<ProgressBar> _progressBar;
    Handle<Label> _healthPercentLabel;
    HealthBarState _state = HealthBarState::None;
};

/// The summary of one saved game. A template leaves out what it does not show.
class SaveMetaInfoWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(SaveMetaInfoWidget);
    void SetContent(const Economy::PlayerMetaInfo& info);

    Event<> Clicked;

private:
    void OnEnabled() override;

    Handle<LocalizedText> _titleTextLabel;
    Handle<Label> _saveVersionValueText;
    Handle<Label> _deviceIdValueText;
    Handle<Label> _deviceNameValueText;
    Handle<Label> _userNameValueText;
    Handle<Label> _deviceModelValueText;
    Handle<Label> _deviceTypeValueText;
    Handle<Label> _saveTimeValueText;
    Handle<Label> _totalGameTime;
    Handle<RequiredConditionWidget> _moneyConditionWidget;
    Handle<RequiredConditionWidget> _crystalConditionWidget;
    Handle<RequiredConditionWidget> _totalMoneySpentConditionWidget;
    Handle<RequiredConditionWidget> _totalCrystalsSpentConditionWidget;
    Handle<RequiredConditionWidget> _totalCardsSpentConditionWidget;
    Handle<SimpleButton> _selfButton;
};

/// For developers: adds or removes an item, ever faster while a button is held.
class ItemQuantityDebugWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(ItemQuantityDebugWidget);

private:
    void OnEnabled() override;
    void Listen(SimpleButton& button, int sign);
    void SetDelta(std::int64_t delta);
    std::int64_t Owned() const;

    Economy::ItemType _itemType{};
    Handle<LocalizedText> _itemQuantityNameLabel;
    Handle<Label> _quantityLabel;
    Handle<SimpleButton> _removeItemButton;
    Handle<SimpleButton> _addItemButton;
    std::int64_t _delta = 0;      // What letting go will add
    double _buttonDownTime = 0.0; // Unscaled seconds
};

/// The point inside an item bar towards which awards fly.
class ItemContainerTargetWidget final : public BaseWidget
{
};
}

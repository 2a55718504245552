/*
 * Three panels that turn plain values into labels, bars and animator triggers: a vehicle's health,
 * the summary of a saved game, and a developer's counter that edits the player's inventory. The
 * first two are driven from outside: their owner calls the setters and hears of taps through
 * `Clicked`. The counter drives itself: its two buttons change a pending `_delta`, shown added to
 * the owned count, and the inventory is changed only when a button is let go.
 */
#include "ui/kit/widgets/StatusWidgets.h"

#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerMetaInfo.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Ui
{
using namespace Economy;

AUTORYN_DESCRIBE(HealthProgressBarWidget, BaseWidget)
{
    type.Field("ProgressBar", &HealthProgressBarWidget::_progressBar)
        .Field("HealthPercentLabel", &HealthProgressBarWidget::_healthPercentLabel);
}

AUTORYN_DESCRIBE(SaveMetaInfoWidget, BaseWidget)
{
    using Self = SaveMetaInfoWidget;
    type.Field("TitleTextLabel", &Self::_titleTextLabel).Field("SaveVersionValueText", &Self::_saveVersionValueText);
    type.Field("DeviceIdValueText", &Self::_deviceIdValueText).Field("DeviceNameValueText", &Self::_deviceNameValueText);
    type.Field("UserNameValueText", &Self::_userNameValueText).Field("DeviceModelValueText", &Self::_deviceModelValueText);
    type.Field("DeviceTypeValueText", &Self::_deviceTypeValueText).Field("SaveTimeValueText", &Self::_saveTimeValueText);
    type.Field("TotalGameTime", &Self::_totalGameTime).Field("SelfButton", &Self::_selfButton);
    type.Field("MoneyConditionWidget", &Self::_moneyConditionWidget)
        .Field("CrystalConditionWidget", &Self::_crystalConditionWidget);
    type.Field("TotalMoneySpentConditionWidget", &Self::_totalMoneySpentConditionWidget);
    type.Field("TotalCrystalsSpentConditionWidget", &Self::_totalCrystalsSpentConditionWidget);
    type.Field("TotalCardsSpentConditionWidget", &Self::_totalCardsSpentConditionWidget);
}

AUTORYN_DESCRIBE(ItemQuantityDebugWidget, BaseWidget)
{
    using Self = ItemQuantityDebugWidget;
    type.Field("ItemType", &Self::_itemType).Field("ItemQuantityNameLabel", &Self::_itemQuantityNameLabel);
    type.Field("QuantityLabel", &Self::_quantityLabel);
    type.Field("RemoveItemButton", &Self::_removeItemButton).Field("AddItemButton", &Self::_addItemButton);
}

AUTORYN_REGISTER(ItemContainerTargetWidget, BaseWidget);

// The exchange stores the new state and hands back the old one, whose trigger is cleared first: if
// the animator had not used it yet, it could still fire after the new one. Setting the same state
// again raises its trigger again.
void HealthProgressBarWidget::SetState(HealthBarState state)
{
    Saver().ResetTrigger(EnumName(std::exchange(_state, state)));
    Saver().SetTrigger(EnumName(state));
}

// The caller keeps the two figures in step. The label shows the points and not a percentage: 350
// gives "350" followed by the sprite tag.
void HealthProgressBarWidget::SetHealth(float health, std::int64_t healthPoints)
{
    _progressBar->SetValue(health);
    _healthPercentLabel->SetText(fmt::format(R"({}<sprite ="ItemType" name="HealthPoint">)", healthPoints));
}

void HealthProgressBarWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    if (const auto button = GetComponent<SimpleButton>())
        _whileEnabled += button->ButtonClicked.Connect([this] { Clicked.Raise(); });
}

void SaveMetaInfoWidget::SetContent(const PlayerMetaInfo& info)
{
    _titleTextLabel->SetSourceString(
        fmt::format("&prefabs.dialogs.compareSaveDialog.saveMetaInfoWidget.title.{}&", info.MetaInfoType));

    const DateTime saved = info.SaveTime.ToLocalTime();
    // Days run on without limit while the smaller units wrap: 93784 seconds give 1 day, 26 % 24 =
    // 2 hours, 1563 % 60 = 3 minutes and 4 seconds, shown as "1d 02h 03m 04s".
    const std::int64_t seconds = ToInt64(info.TotalGameTime);
    const std::pair<Handle<Label>, std::string> texts[] = {
        {_saveVersionValueText, std::to_string(info.SaveVersion)},
        {_deviceIdValueText, info.DeviceId},
        {_deviceNameValueText, info.DeviceName},
        {_userNameValueText, info.SocialLocalUserName},
        {_deviceModelValueText, info.DeviceModel},
        {_deviceTypeValueText, info.DeviceType},
        {_saveTimeValueText, fmt::format("{:02}/{:02}/{} {:02}:{:02}:{:02}", saved.Month(), saved.Day(), saved.Year(),
                                         saved.Hour(), saved.Minute(), saved.Second())},
        {_totalGameTime,
         fmt::format("{}d {:02}h {:02}m {:02}s", seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60)},
    };
    // A label that the template leaves unbound is skipped. The title above has no such check, so
    // it must be bound.
    for (const auto& [label, text] : texts)
        if (label)
            label->SetText(text);

    // For money and crystals the total is what is still held plus what was spent: 300 held and
    // 1200 spent show as 1500.
    const std::tuple<Handle<RequiredConditionWidget>, ItemType, std::int64_t> amounts[] = {
        {_moneyConditionWidget, ItemType::Money, info.Money},
        {_crystalConditionWidget, ItemType::Crystal, info.Crystal},
        {_totalMoneySpentConditionWidget, ItemType::Money, info.Money + info.TotalMoneySpent},
        {_totalCrystalsSpentConditionWidget, ItemType::Crystal, info.Crystal + info.TotalCrystalsSpent},
        {_totalCardsSpentConditionWidget, ItemType::Cards, info.Cards},
    };
    for (const auto& [widget, item, amount] : amounts)
        if (widget)
            widget->SetContent(EnumName(item), amount, true);
}

void SaveMetaInfoWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    if (_selfButton)
        _whileEnabled += _selfButton->ButtonClicked.Connect([this] { Clicked.Raise(); });
}

void ItemQuantityDebugWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    _itemQuantityNameLabel->SetSourceString(PlayerKeyBuilder::BuildItemNameKey(_itemType));
    // The sign is all that tells the two buttons apart; they share `_delta` and the press time.
    Listen(*_removeItemButton, -1);
    Listen(*_addItemButton, 1);
    SetDelta(0);
}

void ItemQuantityDebugWidget::Listen(SimpleButton& button, int sign)
{
    _whileEnabled += button.ButtonDowned.Connect([this, sign] {
        _buttonDownTime = FrameTime::UnscaledNow();
        SetDelta(sign);
    });
    // The step grows with the cube of the time held and loses its fraction: 0.4 s gives 0.512 and
    // so 0, 0.5 s gives 1, 1 s gives 8. Steps add up on `_delta`, and a tap shorter than half a
    // second leaves just the one from `ButtonDowned`.
    _whileEnabled += button.ButtonPressed.Connect(
        [this, sign] { SetDelta(_delta + sign * ToInt64(std::pow(2.0 * (FrameTime::UnscaledNow() - _buttonDownTime), 3.0))); });
    // A removal goes through `Add` as well, with a negative amount. The reset comes second, so
    // that the label is written from the count read after the change.
    _whileEnabled += button.ButtonUped.Connect([this] {
        CurrentPlayer().Inventory()->Add(_itemType, _delta);
        SetDelta(0);
    });
}

void ItemQuantityDebugWidget::SetDelta(std::int64_t delta)
{
    // Nobody can lose more than they own: with 5 owned, a delta of -8 becomes -5 and the label
    // shows 0. There is no upper limit.
    _delta = std::max(delta, -Owned());
    _quantityLabel->SetText(std::to_string(Owned() + _delta));
}

std::int64_t ItemQuantityDebugWidget::Owned() const
{
    return CurrentPlayer().Inventory()->CountOf(_itemType);
}
}

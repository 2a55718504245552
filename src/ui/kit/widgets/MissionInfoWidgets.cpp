/*
 * Each widget here shows one mission meter, the single instance that its `Meter()` returns. On
 * creation it connects to the meter's `ShownChanged`, and from then on switches its own object on
 * and off through `UpdateEnable`. The counter rewrites its texts when the meter raises an event;
 * the others do so in `OnAfterFrame`. The distance widget also works the other way, and stores
 * what it measures in its meter.
 */
#include "ui/kit/widgets/MissionInfoWidgets.h"

#include "economy/city/GameSounds.h"
#include "economy/core/GameInfo.h"
#include "economy/settings/texts/TextFormatter.h"
#include "platform/base/Describe.h"
#include "platform/base/Format.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "world/missionlogic/Meters.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::Ui
{
using namespace World;
using Economy::GameInfo;

AUTORYN_DESCRIBE(MissionInfoWidget, BaseWidget)
{
    type.Field("IconImage", &MissionInfoWidget::_iconImage).Field("LabelText", &MissionInfoWidget::_labelText);
}

AUTORYN_DESCRIBE(CounterWidget, MissionInfoWidget)
{
    type.Field("TitleText", &CounterWidget::_titleText);
}

AUTORYN_REGISTER(TimerWidget, MissionInfoWidget);
AUTORYN_REGISTER(SpeedLimitWidget, MissionInfoWidget);
AUTORYN_REGISTER(OdometerWidget, MissionInfoWidget);
AUTORYN_REGISTER(DistancemeterWidget, MissionInfoWidget);

void MissionInfoWidget::OnCreated()
{
    BaseWidget::OnCreated();
    // Connected at creation and not on enabling, because the connection has to work while the
    // object is inactive: it is what switches the widget on again.
    _shownChanged = Meter().ShownChanged.Connect(this, &MissionInfoWidget::UpdateEnable);
    // The event tells only of later changes, so the present state is taken over here, through the
    // subclass's override if there is one.
    UpdateEnable();
}

void MissionInfoWidget::UpdateEnable()
{
    GetObject().SetActive(Meter().IsShown());
}

MissionMeter& CounterWidget::Meter() const
{
    return *Counter::Instance();
}

void CounterWidget::OnEnabled()
{
    const Counter& counter = *Counter::Instance();
    _whileEnabled += counter.TitleKeyChanged.Connect(this, &CounterWidget::UpdateTitle);
    _whileEnabled += counter.CurrentValueChanged.Connect(this, &CounterWidget::UpdateLabel);
    _whileEnabled += counter.RequiredValueChanged.Connect(this, &CounterWidget::UpdateLabel);
    // The connections report only what changes from now on, so both texts are brought up to date
    // first.
    UpdateTitle();
    UpdateLabel();
}

void CounterWidget::UpdateTitle() const
{
    const std::string& key = Counter::Instance()->TitleKey();
    const Ref<Sprite> icon = SpriteManager::GetCounterImageByKeyValue(key);
    _iconImage->SetSprite(icon);
    // A key without a picture hides the image's object.
    _iconImage->GetObject().SetActive(static_cast<bool>(icon));
    _titleText->SetSourceString(key);
}

void CounterWidget::UpdateLabel() const
{
    const Counter& counter = *Counter::Instance();
    _labelText->SetText(fmt::format("{0}/{1}", counter.CurrentValue(), counter.RequiredValue()));
}

MissionMeter& TimerWidget::Meter() const
{
    return *Timer::Instance();
}

void TimerWidget::UpdateEnable()
{
    // Must come before the base call, which makes the two states equal. The sound thus marks only
    // the step from hidden to shown.
    if (!GetObject().IsActiveSelf() && Meter().IsShown())
        Economy::GameSounds::PlayBuffered("AddTime");
    MissionInfoWidget::UpdateEnable();
}

void TimerWidget::OnAfterFrame()
{
    _labelText->SetText(Economy::TextFormatter::FormatTimeMmSs(Timer::Instance()->TimeLeft));
}

MissionMeter& SpeedLimitWidget::Meter() const
{
    return *SpeedLimit::Instance();
}

void SpeedLimitWidget::UpdateEnable()
{
    const SpeedLimit& limit = *SpeedLimit::Instance();
    // Which events are set is noted only when this runs, at creation and on `ShownChanged`; the
    // colour and the text rely on these flags until then.
    _showOutside = static_cast<bool>(limit.OutsideEvent);
    _showInside = static_cast<bool>(limit.InsideEvent);
    _showHigher = static_cast<bool>(limit.HigherEvent);
    _showLower = static_cast<bool>(limit.LowerEvent);
    GetObject().SetActive(limit.IsShown() && limit.IsVisible);
}

bool SpeedLimitWidget::Warns(float speed, float margin) const
{
    const SpeedLimit& limit = *SpeedLimit::Instance();
    // With limits of 40 and 80 and a margin of 9, `high` starts above 71 and `low` below 49; with
    // a margin of 3, above 77 and below 43.
    const bool high = speed > limit.HigherLimit - margin;
    const bool low = speed < limit.LowerLimit + margin;
    // Near or past a limit the outside event counts, and between them the inside event. The higher
    // and lower events each look at their own side only.
    return (high || low ? _showOutside : _showInside) || (high && _showHigher) || (low && _showLower);
}

void SpeedLimitWidget::OnAfterFrame()
{
    // Between two cars there is no speed to read, and none is shown.
    if (!GameInfo::IsInGame() || !CurrentPlayerVehicle())
        return;
    const SpeedLimit& limit = *SpeedLimit::Instance();
    const float speed = SpeedLimit::PlayerSpeed();
    // Red is asked first, since its narrower margin lies within the yellow one. With limits of 40
    // and 80 and the outside event set, 78 is red, 75 yellow and 60 green.
    _labelText->SetColor(Warns(speed, RedMargin) ? Colors::Red : Warns(speed, YellowMargin) ? Colors::Yellow : Colors::Green);

    // The outside and inside events concern both limits, the other two just their own: "40 < 63.5
    // < 80" with both, "63.5 < 80" with only the higher one.
    const bool showBoth = _showOutside || _showInside;
    std::string text = ToText(speed, "0.0");
    if (showBoth || _showLower)
        text = ToText(limit.LowerLimit) + " < " + text;
    if (showBoth || _showHigher)
        text += " < " + ToText(limit.HigherLimit);
    _labelText->SetText(text);
}

MissionMeter& OdometerWidget::Meter() const
{
    return *Odometer::Instance();
}

void OdometerWidget::OnAfterFrame()
{
    const Odometer& odometer = *Odometer::Instance();
    // Rounded up, so that 0 appears only when the whole distance is driven: 99.2 of 100 still
    // shows 1. The colour goes by the rounded number too, so 10.4 left counts as 11 and is yellow.
    const int metres = CeilToInt(odometer.Distance - odometer.CurrentDistance());
    _labelText->SetText(std::to_string(metres));
    _labelText->SetColor(metres <= 10 ? Colors::Red : metres <= 30 ? Colors::Yellow : Colors::White);
}

MissionMeter& DistancemeterWidget::Meter() const
{
    return *Distancemeter::Instance();
}

void DistancemeterWidget::OnAfterFrame()
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    // Until there is a car in the game again, the label and the meter's distance keep their last
    // values.
    if (!vehicle || !GameInfo::IsInGame())
        return;
    Distancemeter& meter = *Distancemeter::Instance();
    // Starts at the largest float so that any target is nearer. Empty handles among the targets
    // are skipped.
    meter.Distance = std::numeric_limits<float>::max();
    for (const Handle<Transform>& target : meter.Targets())
        if (target)
            meter.Distance = std::min(meter.Distance, Distance(vehicle->GetTransform().Position(), target->Position()));

    _labelText->SetText(meter.ColorOnly ? "+" : ToText(meter.Distance, "0.0"));
    // With a `MinDistance` of 5 and a `MaxDistance` of 50, 5 or less is fully green, 30 is
    // halfway, and 55 or more is fully red.
    _labelText->SetColor(Lerp(Colors::Green, Colors::Red, Clamp01((meter.Distance - meter.MinDistance) / meter.MaxDistance)));
}
}

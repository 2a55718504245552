#pragma once

#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::World
{
class MissionMeter;
}

namespace Autoryn::Ui
{
class LocalizedText;

/// Shows one of the mission's meters, and is active exactly while that is. Its template must start active.
class MissionInfoWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(MissionInfoWidget);

protected:
    virtual World::MissionMeter& Meter() const = 0;
    virtual void UpdateEnable();

    Handle<Image> _iconImage;
    Handle<Label> _labelText;

private:
    void OnCreated() override;

    Connection _shownChanged;
};

class CounterWidget final : public MissionInfoWidget
{
public:
    AUTORYN_REFLECTED(CounterWidget);

private:
    World::MissionMeter& Meter() const override;
    void OnEnabled() override;
    void UpdateTitle() const;
    void UpdateLabel() const;

    Handle<LocalizedText> _titleText;
};

class TimerWidget final : public MissionInfoWidget
{
    World::MissionMeter& Meter() const override;
    void UpdateEnable() override;
    void OnAfterFrame() override;
};

/// The speed between the limits that matter: green, then yellow and red as it nears one.
class SpeedLimitWidget final : public MissionInfoWidget
{
public:
    // km/h from a limit.
    static constexpr float YellowMargin = 9.0f;
    static constexpr float RedMargin = 3.0f;

private:
    World::MissionMeter& Meter() const override;
    void UpdateEnable() override;
    void OnAfterFrame() override;
    bool Warns(float speed, float margin) const;

    // The events that the mission had set when the meter was switched.
    bool _showOutside = false;
    bool _showInside = false;
    bool _showHigher = false;
    bool _showLower = false;
};

/// The metres still to drive.
class OdometerWidget final : public MissionInfoWidget
{
    World::MissionMeter& Meter() const override;
    void OnAfterFrame() override;
};

/// Measures the distance to the nearest target, and shows it from green to red.
class DistancemeterWidget final : public MissionInfoWidget
{
    World::MissionMeter& Meter() const override;
    void OnAfterFrame() override;
};
}

/*
 * Sets up the meters that mission scripts share. Each action fetches its meter through a static
 * Instance, which must exist, and overwrites what an earlier action left there. The timer, the
 * speed limit and the odometer are reset first and then given their values, their events and the
 * script as Fsm, because they go on working after the action is done. Optional numbers are copied
 * only if they are set. The counter and the distance meter are not reset here, so the latter can
 * carry targets over from one action to the next.
 */
#include "platform/base/Describe.h"
#include "world/missionlogic/Meters.h"
#include "world/missionlogic/actions/ActionHelpers.h"

namespace Autoryn::World
{
class ShowCounter final : public InstantAction
{
public:
    AUTORYN_REFLECTED(ShowCounter);

private:
    void Run() override
    {
        Counter& counter = *Counter::Instance();
        counter.SetShown(_enable);
        // The values and the title are written even when _enable is false, so hiding the counter
        // also replaces its numbers.
        counter.SetCurrentValue(_currentValue.Get());
        counter.SetRequiredValue(_requiredValue.Get());
        // The key is wrapped in ampersands: "boxes" becomes "&boxes&".
        counter.SetTitleKey(fmt::format("&{0}&", _titleKey.Get()));
    }

    Parameter<bool> _enable = true;
    Parameter<int> _currentValue = 0;
    Parameter<int> _requiredValue = 0;
    Parameter<std::string> _titleKey;
};

AUTORYN_DESCRIBE(ShowCounter, InstantAction)
{
    type.Field("Enable", &ShowCounter::_enable)
        .Field("CurrentValue", &ShowCounter::_currentValue)
        .Field("RequiredValue", &ShowCounter::_requiredValue)
        .Field("TitleKey", &ShowCounter::_titleKey);
}

class SetTimer final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetTimer);

private:
    void Run() override
    {
        Timer& timer = *Timer::Instance();
        // Has to come first, or it could wipe the settings made below.
        timer.ResetValues();
        timer.SetShown(_enable);
        timer.Visible = _visible;
        // If no time is given, TimeLeft stays as ResetValues left it.
        if (!_timeLeft.IsNone())
            timer.TimeLeft = _timeLeft;
        // Copied after TimeLeft is final, so both start equal: with _timeLeft at 90 the limit is
        // 90 as well.
        timer.TimeLimit = timer.TimeLeft;
        timer.TimeOutEvent = _timeOutEvent;
        // Hands over the variable behind the parameter, not its present value, so the timer stays
        // linked to the script's variable.
        timer.TimeLeftVariable = _timeLeftVariable.Variable;
        // The events belong to this script, so the meter needs to know it along with them.
        timer.Fsm = &GetScript();
    }

    Parameter<bool> _enable = true;
    Parameter<bool> _visible = true;
    Parameter<float> _timeLeft;
    ScriptEvent _timeOutEvent;
    Parameter<float> _timeLeftVariable;
};

AUTORYN_DESCRIBE(SetTimer, InstantAction)
{
    type.Field("Enable", &SetTimer::_enable)
        .Field("Visible", &SetTimer::_visible)
        .Field("TimeLeft", &SetTimer::_timeLeft)
        .Field("TimeOutEvent", &SetTimer::_timeOutEvent)
        .Field("TimeLeftVariable", &SetTimer::_timeLeftVariable);
}

class SetSpeedLimit final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetSpeedLimit);

private:
    void Run() override
    {
        SpeedLimit& limit = *SpeedLimit::Instance();
        limit.Reset();
        limit.HideAfterEvent = _hideAfterEvent;
        limit.IsVisible = _isVisible;
        // The two limits are independent: with only the higher one set, the lower one keeps its
        // value from Reset.
        if (!_higherLimit.IsNone())
            limit.HigherLimit = _higherLimit;
        if (!_lowerLimit.IsNone())
            limit.LowerLimit = _lowerLimit;
        limit.HigherEvent = _higherEvent;
        limit.LowerEvent = _lowerEvent;
        limit.InsideEvent = _insideEvent;
        limit.OutsideEvent = _outsideEvent;
        limit.Fsm = &GetScript();
        // Comes last, so the limits, the events and the script are in place before the shown state
        // changes.
        limit.SetShown(_enable);
    }

    Parameter<bool> _enable = true;
    Parameter<bool> _isVisible = true;
    Parameter<bool> _hideAfterEvent = true;
    Parameter<float> _higherLimit;
    Parameter<float> _lowerLimit;
    ScriptEvent _higherEvent;
    ScriptEvent _lowerEvent;
    ScriptEvent _insideEvent;
    ScriptEvent _outsideEvent;
};

AUTORYN_DESCRIBE(SetSpeedLimit, InstantAction)
{
    type.Field("Enable", &SetSpeedLimit::_enable)
        .Field("IsVisible", &SetSpeedLimit::_isVisible)
        .Field("HideAfterEvent", &SetSpeedLimit::_hideAfterEvent)
        .Field("HigherLimit", &SetSpeedLimit::_higherLimit)
        .Field("LowerLimit", &SetSpeedLimit::_lowerLimit)
        .Field("HigherEvent", &SetSpeedLimit::_higherEvent)
        .Field("LowerEvent", &SetSpeedLimit::_lowerEvent)
        .Field("InsideEvent", &SetSpeedLimit::_insideEvent)
        .Field("OutsideEvent", &SetSpeedLimit::_outsideEvent);
}

class SetOdometer final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetOdometer);

private:
    void Run() override
    {
        Odometer& odometer = *Odometer::Instance();
        odometer.Reset();
        odometer.SetShown(_enable);
        // Reset has already run, so an unset distance means the value it left, not the distance of
        // an earlier action.
        if (!_distance.IsNone())
            odometer.Distance = _distance;
        odometer.DistanceReachedEvent = _distanceReachedEvent;
        odometer.Fsm = &GetScript();
    }

    Parameter<bool> _enable = true;
    Parameter<float> _distance;
    ScriptEvent _distanceReachedEvent;
};

AUTORYN_DESCRIBE(SetOdometer, InstantAction)
{
    type.Field("Enable", &SetOdometer::_enable)
        .Field("Distance", &SetOdometer::_distance)
        .Field("DistanceReachedEvent", &SetOdometer::_distanceReachedEvent);
}

/// Targets that were set earlier stay unless it replaces or deletes them.
class SetDistancemeter final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetDistancemeter);

private:
    void Run() override
    {
        Distancemeter& meter = *Distancemeter::Instance();
        meter.SetShown(_enable);
        meter.ColorOnly = _colorOnly;
        meter.MaxDistance = _maximumDistance;
        meter.MinDistance = _minimumDistance;
        // Replacing comes first, then adding, then removing. With targets A and B, C to add and A
        // to delete, B and C remain. An empty _targets skips the replacement instead of clearing
        // the list, so that a script can add or delete single targets.
        if (!_targets.empty())
            meter.SetTargets(TransformsOf(_targets));
        meter.AddTargets(TransformsOf(_addTargets));
        meter.RemoveTargets(TransformsOf(_deleteTargets));
    }

    // Builds one transform for each entry, in the same order and with duplicates kept. An empty
    // list gives an empty result, which makes the add and remove calls above harmless when unused.
    Distancemeter::TargetList TransformsOf(const ObjectParameters& objects) const
    {
        Distancemeter::TargetList transforms;
        for (const ObjectParameter& object : objects)
            transforms.push_back(&ShownObject(OwnerOr(object)).GetTransform());
        return transforms;
    }

    Parameter<bool> _enable = true;
    Parameter<bool> _colorOnly = false;
    // By default the meter works between 30 and 100; Run passes both on as they are, without
    // checking that the minimum is the smaller.
    Parameter<float> _minimumDistance = 30.0f;
    Parameter<float> _maximumDistance = 100.0f;
    ObjectParameters _targets;
    ObjectParameters _addTargets;
    ObjectParameters _deleteTargets;
};

AUTORYN_DESCRIBE(SetDistancemeter, InstantAction)
{
    type.Field("Enable", &SetDistancemeter::_enable)
        .Field("ColorOnly", &SetDistancemeter::_colorOnly)
        .Field("MinimumDistance", &SetDistancemeter::_minimumDistance)
        .Field("MaximumDistance", &SetDistancemeter::_maximumDistance)
        .Field("Targets", &SetDistancemeter::_targets)
        .Field("AddTargets", &SetDistancemeter::_addTargets)
        .Field("DeleteTargets", &SetDistancemeter::_deleteTargets);
}
}

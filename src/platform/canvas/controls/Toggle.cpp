/*
 * Keeps at most one toggle of a group on as toggles are switched or join it. SetOn and SetGroup
 * apply the group's rules, while Switch changes the state, the marks and the listeners without
 * asking the group.
 */
#include "platform/canvas/controls/Toggle.h"

#include "platform/base/Describe.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(ToggleGroup, CanvasComponent)
{
    type.Field("AllowSwitchOff", &ToggleGroup::_allowsSwitchOff);
}

AUTORYN_DESCRIBE(Toggle, Selectable)
{
    type.Field("IsOn", &Toggle::_isOn)
        .Field("Group", &Toggle::_group)
        .Field("OnMark", &Toggle::_onMark)
        .Field("OffMark", &Toggle::_offMark);
}

Handle<Toggle> ToggleGroup::ActiveToggle() const
{
    const auto active = std::ranges::find_if(_toggles, [](const Handle<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return active == _toggles.end() ? Handle<Toggle>() : *active;
}

void Toggle::SetOn(bool on)
{
    if (on == _isOn || (!on && _group && !_group->AllowsSwitchOff() && IsActiveAndEnabled()))
        return;
    // Looked up before _isOn changes, or the search could find this toggle itself.
    const Handle<Toggle> replaced = on && _group ? _group->ActiveToggle() : Handle<Toggle>();
    _isOn = on;
    // Uses Switch because SetOn would refuse to turn it off in a group that must keep one on. This
    // toggle already counts as on when the other's listeners run.
    if (replaced)
        replaced->Switch(false);
    Switch(on);
}

void Toggle::SetGroup(const Handle<ToggleGroup>& group)
{
    // Also clears out handles of toggles that are gone.
    if (_group)
        std::erase_if(_group->_toggles, [&](const Handle<Toggle>& toggle) { return !toggle || toggle == this; });
    _group = group;
    if (!_group)
        return;
    const Handle<Toggle> replaced = _isOn ? _group->ActiveToggle() : Handle<Toggle>();
    _group->_toggles.emplace_back(this);
    if (replaced)
        replaced->Switch(false);
}

void Toggle::OnPointerClick(PointerEvent& event)
{
    if (TakesClick(event))
        SetOn(!_isOn);
}

void Toggle::OnCreated()
{
    // Enters the toggle in the list of the group its field names; as SetGroup removes it first, it
    // is never listed twice.
    SetGroup(_group);
    ShowMarks();
}

void Toggle::Switch(bool on)
{
    _isOn = on;
    ShowMarks();
    ValueChanged.Raise(on);
}

void Toggle::ShowMarks() const
{
    if (_onMark)
        _onMark->SetActive(_isOn);
    if (_offMark)
        _offMark->SetActive(!_isOn);
}
}

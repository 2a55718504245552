#pragma once

#include "platform/canvas/controls/Selectable.h"

namespace Autoryn
{
class Toggle;

/// Keeps at most one of its toggles on.
class ToggleGroup : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(ToggleGroup);

    /// When false, the toggle that is on cannot be switched off, only replaced.
    bool AllowsSwitchOff() const { return _allowsSwitchOff; }
    void SetAllowsSwitchOff(bool allows) { _allowsSwitchOff = allows; }
    /// Empty when none is on.
    Handle<Toggle> ActiveToggle() const;

private:
    friend class Toggle;

    bool _allowsSwitchOff = false;
    std::vector<Handle<Toggle>> _toggles;
};

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    AUTORYN_REFLECTED(Toggle);

    bool IsOn() const { return _isOn; }
    /// Raises ValueChanged, as a click does.
    void SetOn(bool on);
    const Handle<ToggleGroup>& Group() const { return _group; }
    void SetGroup(const Handle<ToggleGroup>& group);

    void OnPointerClick(PointerEvent& event) override;

    Event<bool> ValueChanged;

protected:
    void OnCreated() override;

private:
    void Switch(bool on);
    void ShowMarks() const;

    bool _isOn = false;
    Handle<ToggleGroup> _group;
    Handle<SceneObject> _onMark;  // Active while it is on
    Handle<SceneObject> _offMark; // Active while it is off
};
}

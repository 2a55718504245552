#pragma once

#include "platform/base/Event.h"
#include "platform/canvas/events/PointerEvent.h"
#include "platform/scene/Component.h"

namespace Autoryn::Ui
{
/// Makes some of its children one control: a held finger can slide from one to another, and the group's own object hears of
/// each press and release once. Entering and leaving reach it as they reach any parent.
class CombineControls final : public Component
{
public:
    AUTORYN_REFLECTED(CombineControls);

    bool IsPointerDowned() const { return !_heldPointerIds.empty(); }
    void ForgetPointers() { _heldPointerIds.clear(); }

private:
    void OnCreated() override;
    void OnDisabled() override { ForgetPointers(); }

    void OnControlDown(PointerEvent& event);
    void OnControlUp(PointerEvent& event);
    void OnControlEnter(PointerEvent& event);
    void EmulateTouchPress(PointerEvent& event);

    std::vector<Handle<SceneObject>> _conrols;
    std::vector<int> _heldPointerIds;
    Connections _connections;
    bool _internalExecute = false; // A press is being handed from one control to the next
};
}

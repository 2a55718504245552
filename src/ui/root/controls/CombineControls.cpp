/*
 * Listens to the listed children and forwards their presses and releases to its own object. A
 * child entered while a finger is held queues a handover on the main thread, which releases the
 * old child and presses the new one. The ids of held fingers stay unchanged during it, so the
 * group still counts as pressed.
 */
#include "ui/root/controls/CombineControls.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/canvas/events/PointerRelay.h"
#include "platform/canvas/events/PointerRouter.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(CombineControls, Component)
{
    type.Field("Controls", &CombineControls::_conrols);
}

void CombineControls::OnCreated()
{
    for (const Handle<SceneObject>& control : _conrols)
    {
        const Handle<PointerRelay> relay = control->GetOrAddComponent<PointerRelay>();
        _connections += relay->Down.Connect(this, &CombineControls::OnControlDown);
        _connections += relay->Up.Connect(this, &CombineControls::OnControlUp);
        _connections += relay->Entered.Connect(this, &CombineControls::OnControlEnter);
    }
}

void CombineControls::OnControlDown(PointerEvent& event)
{
    if (_internalExecute)
        return;
    _heldPointerIds.push_back(event.PointerId);
    PointerRouter::Send(&GetObject(), &IPointerDownHandler::OnPointerDown, event);
}

void CombineControls::OnControlUp(PointerEvent& event)
{
    if (_internalExecute)
        return;
    std::erase(_heldPointerIds, event.PointerId);
    PointerRouter::Send(&GetObject(), &IPointerUpHandler::OnPointerUp, event);
}

void CombineControls::OnControlEnter(PointerEvent& event)
{
    // Any held finger passes this test; EmulateTouchPress then checks that this very finger is
    // held.
    if (IsPointerDowned())
        MainThread::Post(this, [this, finger = RefOf(&event)] { EmulateTouchPress(*finger); });
}

void CombineControls::EmulateTouchPress(PointerEvent& event)
{
    // By now the finger may have lifted or moved on; and one that holds something else is left to it.
    const Handle<SceneObject> control = PointerRouter::FindHandler<IPointerDownHandler>(event.Entered);
    if (control == event.Pressed || std::ranges::count(_conrols, control) == 0 ||
        std::ranges::count(_heldPointerIds, event.PointerId) == 0)
        return;

    // Release and Press make the children's relays raise Up and Down again. Without the flag the
    // group would hear an extra release and press.
    _internalExecute = true;
    const ScopeExit done([this] { _internalExecute = false; });
    PointerRouter::Release(event);
    PointerRouter::Press(event);
}
}

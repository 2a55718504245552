#include "world/missionlogic/parking/ParkingFeedback.h"

#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::World
{
using namespace Economy;

void WrongDirectionWarning::Report(ParkingState state)
{
    if (state != ParkingState::WrongDirection)
        _lastTime.reset();
    else if (!_lastTime || FrameTime::UnscaledNow() - *_lastTime > Delay)
    {
        _lastTime = FrameTime::UnscaledNow();
        GameEventSystem::Post<WarningMessageEvent>(PlayerKeyBuilder::ParkingWrongDirectionWarningMessageKey);
    }
}

void ParkingProgress::Show(const Vector3& worldPoint, IconEnum icon)
{
    const Handle<IParkingIndicator> indicator = IParkingIndicator::Current();
    if (!indicator || (_showed && indicator->IsVisible()))
        return;
    _showed = true;
    indicator->Show(worldPoint, icon);
}

void ParkingProgress::Hide()
{
    if (const auto indicator = IParkingIndicator::Current(); std::exchange(_showed, false) && indicator)
        indicator->Hide();
}

void ParkingProgress::SetFill(float amount)
{
    if (const auto indicator = IParkingIndicator::Current())
        indicator->SetFillAmount(amount);
}
}

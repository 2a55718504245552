#pragma once

#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/Player.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Flow
{
inline Ref<Economy::VehicleSaleInfo> SelectedVehicle()
{
    return Economy::PlayerManager::SelectedVehicleSaleInfo();
}

/// The view of a window; none while it has not been made, or there is no player.
template <class View>
Handle<View> PlayerView()
{
    if (!Economy::PlayerManager::IsInited())
        return nullptr;
    return Ui::ViewFactory::GetView<View>(Economy::PlayerManager::Instance().GetPlayer());
}

template <class View>
Handle<View> SelectedVehicleView()
{
    return Ui::ViewFactory::GetView<View>(SelectedVehicle());
}
}

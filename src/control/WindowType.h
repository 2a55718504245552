#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Control
{
/// `PauseMenu` is the map with the mission packs; the pause during play is the dialog `InGamePause`.
AUTORYN_ENUM(WindowType, LogoMenu, CampaignMenu, GarageMenu, CarsMenu, SettingsMenu, PauseMenu, LoadingMenu, HudMenu, StoreMenu,
             VisualCardsDebugMenu, EmptyGameMenu);

// The faces that a window can show.
AUTORYN_ENUM(GarageViewState, None, Upgrade, Customize);
AUTORYN_ENUM(CustomizeMenuViewState, UpgradeType, EnableUpgrade);
AUTORYN_ENUM(SettingsWindowViewState, None, Control);
AUTORYN_ENUM(StoreViewState, Cards, Suitcase, Money, IAP);
}

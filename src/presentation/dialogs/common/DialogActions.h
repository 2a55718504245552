#pragma once

#include "control/WindowType.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/player/items/ItemType.h"
#include "presentation/runtime/LayerNames.h"
#include <functional>

namespace Autoryn::Economy
{
class IEntity;
class IMission;
class IMissionPack;
class CommandResult;
class VehicleSaleInfo;
}

namespace Autoryn::Ui
{
class AbstractDialogView;
}

namespace Autoryn::Presentation
{
// What several dialogs do alike.

Ref<VehicleSaleInfo> SelectedVehicle();
/// The mission that is being driven, or has just ended; none in the menu.
Ref<IMission> RunningMission();
/// None for a job.
Ref<IMissionPack> PackOf(const Ref<IMission>& mission);
/// The mission that follows in its pack, or none; outside any pack, the player's next job.
Ref<IMission> GetNextMission(const Ref<IMission>& ended);
/// Whether the pack of the ended mission goes on with a mission that cannot start yet, as one that waits for an upgrade.
bool IsNextMissionWaiting(const Ref<IMission>& ended);
/// Whether the player drives for money, and so returns to the garage and not to the map. The mission may be none.
bool IsJob(const Ref<IMission>& mission);
/// Takes the selected vehicle to the mission's start, if the mission can start.
void TeleportIfCanStart(const Ref<IMission>& mission);

/// The data as a lack of items; none for any other answer.
Ref<ItemQuantityCommandData> ShortfallOf(const Ref<ICommandData>& data);
/// Opens the offer for a missing item, if there is one: cards and repair kits, crystals, or crystals into money.
void ShowOffer(ItemType missing, const Ref<IEntity>& model);

/// Closes what an offer has left open and goes to the store on that tab. The dialog that the offer stood in for would
/// come back over the store, where its own window's machine could no longer close it.
void GoToStore(Control::StoreViewState tab);

/// During a mission: repairs when the dialog has gone, or offers the smallest pack of crystals that covers the price.
/// With nothing left to repair the dialog just closes.
void RepairForCrystals(const AbstractDialogView& dialog, const Ref<CommandResult>& repair);
/// Hides a dialog whose mission has ended under it, and shows the result.
void GiveWayToResult(const AbstractDialogView& dialog, const Ref<IMission>& mission, bool completed);

/// On the map: pays off what holds the mission back and starts it, or offers crystals.
void PayAndStart(const AbstractDialogView& dialog, const Ref<IMission>& mission, const Ref<CommandResult>& payment);
void ReturnToTooltip(const AbstractDialogView& dialog, const Ref<IMission>& mission);

/// Ok while a rewarded video is ready, otherwise Error.
Ref<ICommandData> CheckAdvertisement();
/// Shows a rewarded video. One that was skipped counts as watched. The actions outlive their dialog.
void WatchAdvertisement(std::function<void()> watched, std::function<void()> failed = {});
}

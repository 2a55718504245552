/*
 * Holds the steps that several dialogs share: finding the running or next mission, offering what
 * the player lacks, paying, and showing adverts. Other screens are reached by posting control
 * events, not by calling them. Where a step must follow the closing of a dialog, it is passed to
 * RequestHide as a callback that captures the mission or command it needs.
 */
#include "presentation/dialogs/common/DialogActions.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "presentation/runtime/ConfirmDialog.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
// Offers the smallest crystal pack that covers the shortfall. With 120 missing and packs of 50,
// 200 and 500, it picks 200. If no pack is large enough, nothing is shown.
void OfferCrystalPack(const Ref<ICommandData>& refusal)
{
    const Ref<ItemQuantityCommandData> shortfall = ShortfallOf(refusal);
    // Without a known crystal shortfall one crystal is taken as the need, which leads to the
    // smallest pack that holds any.
    const std::int64_t needed = shortfall && shortfall->ItemType == ItemType::Crystal ? shortfall->Delta : 1;

    Ref<ItemsIAPGamePurchase> smallest;
    for (const Ref<ItemsIAPGamePurchase>& pack : CurrentPlayer().GetGameStore()->IAPPurchases())
        if (pack->IncomingItemCount() >= needed && (!smallest || pack->IncomingItemCount() < smallest->IncomingItemCount()))
            smallest = pack;
    if (smallest)
        GameEventSystem::Post<ShowConfirmIAPPurchaseDialogControlEvent>(smallest, IAPPurchaseDialogViewState::None);
}
}

Ref<VehicleSaleInfo> SelectedVehicle()
{
    return CurrentPlayer().GetGarage()->SelectedVehicleInfo();
}

Ref<IMission> RunningMission()
{
    // There is a mission state only at times, so callers must expect null.
    const Ref<FsmMissionState>& state = FsmInfo::Instance().MissionState;
    return state ? state->Mission : nullptr;
}

Ref<IMissionPack> PackOf(const Ref<IMission>& mission)
{
    for (const Ref<IMissionPack>& pack : CurrentPlayer().GetCity()->GetMissionPacks())
        if (std::ranges::count(pack->Missions(), mission) > 0)
            return pack;
    // Null means that the mission belongs to no pack, which the functions below take as the sign
    // of a job.
    return nullptr;
}

// Outside a pack the next mission is the current job. Inside one it is the mission whose parent is
// the ended one, and null after the last in the chain.
Ref<IMission> GetNextMission(const Ref<IMission>& ended)
{
    const Ref<IMissionPack> pack = PackOf(ended);
    if (!pack)
        return CurrentPlayer().GetJobMission(false);
    for (const Ref<IMission>& mission : pack->Missions())
        if (mission->ParentMission() == ended)
            return mission;
    return nullptr;
}

// True only when a following mission exists in the same pack but cannot start yet. Jobs return
// early and never count as waiting.
bool IsNextMissionWaiting(const Ref<IMission>& ended)
{
    if (!PackOf(ended))
        return false;
    const Ref<IMission> next = GetNextMission(ended);
    return next && !DataOf(next->CanStart())->IsOk();
}

bool IsJob(const Ref<IMission>& mission)
{
    // A job money counter is enough by itself, so the answer can be true even for a null mission.
    return CurrentPlayer().JobMoneyCounter() || (mission && mission->GetMissionKind() == MissionKind::FreerideMission);
}

void TeleportIfCanStart(const Ref<IMission>& mission)
{
    // A mission that cannot start is skipped silently; a caller that wants to explain why must
    // check for itself.
    if (mission->CanStart()->IsOk())
        GameEventSystem::Post<TeleportToMissionControlEvent>(SelectedVehicle(), mission);
}

Ref<ItemQuantityCommandData> ShortfallOf(const Ref<ICommandData>& data)
{
    // The status is tested before the cast, because only a refusal for missing items is read as a
    // shortfall. Others give null.
    return data->GetCommandStatus() == CommandStatus::NotEnoughItems ? As<ItemQuantityCommandData>(data) : nullptr;
}

// Repair kits share the cards offer. Types outside these branches post nothing.
void ShowOffer(ItemType missing, const Ref<IEntity>& model)
{
    if (missing == ItemType::Cards || IsRepairKit(missing))
        GameEventSystem::Post<ShowOfferBuyCardsDialogControlEvent>(model);
    else if (missing == ItemType::Crystal)
        GameEventSystem::Post<ShowOfferBuyCrystalsDialogControlEvent>(model);
    else if (missing == ItemType::Money)
        GameEventSystem::Post<ShowOfferConvertCrystalsDialogControlEvent>(model);
}

void GoToStore(StoreViewState tab)
{
    // A request for a dialog that is not open is dropped, so only the one that came back closes.
    for (const DialogType type :
         {DialogType::ConfirmVehiclePurchase, DialogType::ConfirmPurchase, DialogType::ConfirmCategoryUpgrade,
          DialogType::SpeedUpRepair, DialogType::SpeedupMission, DialogType::TiresRestore})
        GameEventSystem::Post<CloseDialogControlEvent>(type);
    // Posted after the close requests, so the purchase dialogs are asked to go before the store
    // opens.
    GameEventSystem::Post<StoreButtonClickEvent>(tab);
}

// Has three outcomes. A possible repair runs once the dialog has hidden, a lack of items leaves
// the dialog open and offers crystals, and any other refusal hides it as confirmed.
void RepairForCrystals(const AbstractDialogView& dialog, const Ref<CommandResult>& repair)
{
    if (repair->IsOk())
        RequestHide(dialog, HideDialogResult::None, [repair] { repair->Execute(false); });
    else if (repair->GetCommandStatus() == CommandStatus::NotEnoughItems)
        OfferCrystalPack(repair->GetCommandData());
    else
        RequestHide(dialog, HideDialogResult::Confirm);
}

void GiveWayToResult(const AbstractDialogView& dialog, const Ref<IMission>& mission, bool completed)
{
    // The result is posted from the hide callback, so the two dialogs do not overlap.
    RequestHide(dialog, HideDialogResult::None,
                [mission, completed] { GameEventSystem::Post<ShowMissionCompleteDialogControlEvent>(completed, mission); });
}

void PayAndStart(const AbstractDialogView& dialog, const Ref<IMission>& mission, const Ref<CommandResult>& payment)
{
    // Any refusal of the payment leads to the crystals offer, and the dialog stays open behind it.
    if (!payment->IsOk())
        return ShowOffer(ItemType::Crystal, mission);
    RequestHide(dialog, HideDialogResult::None, [mission, payment] {
        // The order matters: the payment may be what lets the mission start, so CanStart is asked
        // only afterwards. Saving in between records the payment before the teleport is requested.
        payment->Execute(true);
        PlayerManager::SavePlayerState();
        TeleportIfCanStart(mission);
    });
}

void ReturnToTooltip(const AbstractDialogView& dialog, const Ref<IMission>& mission)
{
    RequestHide(dialog, HideDialogResult::None,
                [mission] { GameEventSystem::Post<ShowMissionMenuTooltipDialogControlEvent>(mission); });
}

// Turns the manager's readiness into command data, so that callers can treat it like any other
// check and show its text.
Ref<ICommandData> CheckAdvertisement()
{
    return CommandData::GetData(AdvertisementsManager::Instance().IsReady() ? CommandStatus::Ok : CommandStatus::Error);
}

// Calls watched for a finished or skipped video. The failed callback is optional and runs if the
// stream ends without either result.
void WatchAdvertisement(std::function<void()> watched, std::function<void()> failed)
{
    // Shared by both callbacks, which outlive this call; a local variable would be gone when they
    // run.
    const auto wasWatched = std::make_shared<bool>(false);
    const auto onResult = [wasWatched, watched](AdsShowResult result) {
        if (result != AdsShowResult::Finished && result != AdsShowResult::Skipped)
            return;
        *wasWatched = true;
        // The flag is already set here, so the end of the stream cannot report a failure after a
        // success.
        watched();
    };
    // A video that cannot start ends the stream with no result at all.
    const auto onEnded = [wasWatched, failed] {
        if (!*wasWatched && failed)
            failed();
    };
    // The subscription is detached because nothing here keeps it, and the result comes after this
    // function returns.
    AdvertisementsManager::Instance().ShowVideoAds(false).Subscribe(onResult, {}, onEnded).Detach();
}
}

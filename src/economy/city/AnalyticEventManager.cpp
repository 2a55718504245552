/*
 * Listens to the player's garage, missions, purchases and settings, and turns what happens there
 * into analytics events, sounds and saves. Initialize connects the listeners; each one passes what
 * it hears to a helper that builds an event, fills in shared parameter groups and sends it.
 * Connections sit in three sets because they live for different spans: the manager's own, those of
 * the current settings object and those of the selected vehicle. The last two are cleared and
 * rebuilt when their object is replaced, and Uninitialize drops all three.
 */
#include "economy/city/AnalyticEventManager.h"

#include "economy/city/City.h"
#include "economy/city/GameSounds.h"
#include "economy/core/commands/ConversionCommand.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/PurchaseService.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/analytics/AnalyticEvent.h"
#include "economy/settings/analytics/Analytics.h"
#include "platform/base/Format.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/io/DeviceInfo.h"

namespace Autoryn::Economy
{
namespace
{
// Process-wide and empty until SetGarageActiveTest is called. PlayInGarage checks for that before
// calling, as calling an empty std::function throws; until then garage sounds stay silent.
Global<std::function<bool()>> garageActiveTest;

void Send(AnalyticEvent event)
{
    Analytics::SendToAllPlatformEvent(event);
}

// Takes no arguments so that it can be connected directly as a listener. The handlers call it
// last, after their event has been sent.
void RequestSave()
{
    PlayerManager::SavePlayerState();
}

void PlayInGarage(const char* sound)
{
    if (*garageActiveTest && (*garageActiveTest)())
        GameSounds::Play(sound);
}

/// Levels that cost no cards come by themselves, and get no fanfare.
void PlayLevelUp(const ICardUpgradable& track, int level)
{
    // With a first index of 3, levels up to 3 stay silent and level 4 is the first to play the
    // sound.
    if (track.GetFirstLevelZeroFreeIndex() < level)
        GameSounds::Play("LevelUp");
}

// The sign gives the direction: a cost of 5 items with -1 is reported as -5, a gain with +1 stays
// 5.
AnalyticEvent ItemsChange(const std::string& eventId, const ItemQuantity& items, int sign)
{
    return AnalyticEventManager::CreateItemsChangesEvent(eventId, items.GetItemType(), sign * items.Quantity());
}

/// Money changes hands too often to be worth reporting.
void SendUnlessMoney(const std::string& eventId, ItemType itemType, int64_t quantity)
{
    if (itemType != ItemType::Money)
        Send(AnalyticEventManager::CreateItemsChangesEvent(eventId, itemType, quantity));
}

void AddPlayerLevel(AnalyticEvent& event, const Player& player)
{
    // The level goes out as text, so level 7 becomes "Level7".
    event.AddParameter("PlayerLevel", fmt::format("Level{}", player.GetLevel()));
}

void AddPlayerGroup(AnalyticEvent& event, const Player& player)
{
    // The balances are read while the event is being built, so they show what the inventory holds
    // at that moment, not what it held before the change that is being reported.
    AddPlayerLevel(event, player);
    event.AddParameter("PlayerMoney", player.Inventory()->CountOf(ItemType::Money))
        .AddParameter("PlayerCrystal", player.Inventory()->CountOf(ItemType::Crystal));
}

// The prefix lets one event describe two vehicles. With "Before" the second one's id goes under
// "BeforeVehicleId", where without it both would use the same parameter names.
void AddVehicleGroup(AnalyticEvent& event, const VehicleSaleInfo& vehicle, const std::string& prefix = "")
{
    event.AddParameter(prefix + "VehicleId", vehicle.Id())
        .AddParameter(prefix + "VehicleLuxury", vehicle.Luxury())
        .AddParameter(prefix + "VehicleHealth", vehicle.Health())
        .AddParameter(prefix + "VehicleLevel", vehicle.Upgradable().CurrentLevelIndex());
}

// Garage

void OnVehiclePurchased(const Player& player, const VehicleSaleInfo& vehicle)
{
    AnalyticEvent event("VehiclePurchased");
    event.AddParameter("VehicleId", vehicle.Id());
    AddPlayerGroup(event, player);
    Send(event);
}

void OnVehicleLevelChanged(const Player& player, const VehicleSaleInfo& vehicle, int level)
{
    // The level passed in only decides about the sound; the event takes its level from the
    // vehicle's own upgrade track.
    PlayLevelUp(vehicle.Upgradable(), level);
    AnalyticEvent event("VehicleUpgraded");
    AddVehicleGroup(event, vehicle);
    AddPlayerGroup(event, player);
    Send(event);
    RequestSave();
}

void OnComponentLevelChanged(const Player& player, const VehicleSaleInfo& vehicle, const VehicleComponent& component, int level)
{
    PlayLevelUp(component.Upgradable(), level);
    AnalyticEvent event("VehicleCategoryUpgraded");
    AddVehicleGroup(event, vehicle);
    // "UpgradeLevel" is the component's new level, while "VehicleLevel" from the group above
    // belongs to the vehicle as a whole.
    event.AddParameter("ComponentType", component.ComponentType()).AddParameter("UpgradeLevel", level);
    AddPlayerGroup(event, player);
    Send(event);
    RequestSave();
}

void OnUpgradeEnabledChanged(const VehicleUpgrade& upgrade, bool isEnabled)
{
    // Taking an upgrade off is neither reported nor saved from here. When one upgrade replaces
    // another, only the one that is switched on gets an event.
    if (!isEnabled)
        return;
    PlayInGarage(upgrade.GetUpgradeType() == UpgradeType::Skin ? "Spray" : "Mount");
    Send(AnalyticEvent("UpgradeInstalled")
             .AddParameter("VehicleId", upgrade.CarId())
             .AddParameter("UpgradeId", upgrade.UpgradeId())
             .AddParameter("UpgradeType", upgrade.GetUpgradeType()));
    RequestSave();
}

void OnColorChanged(const VehicleUpgrade& upgrade, int colorIndex)
{
    // Only skins make the spray sound, but the event and the save follow for an upgrade of another
    // type too.
    if (upgrade.GetUpgradeType() == UpgradeType::Skin)
        PlayInGarage("Spray");
    Send(AnalyticEvent("SkinColorChanged")
             .AddParameter("VehicleId", upgrade.CarId())
             .AddParameter("UpgradeId", upgrade.UpgradeId())
             .AddParameter("ColorIndex", colorIndex));
    RequestSave();
}

void OnVehicleSwapped(const VehicleSaleInfo& current, const VehicleSaleInfo& before)
{
    GameSounds::Play("Beep");
    AnalyticEvent event("PlayerChangedVehicle");
    AddVehicleGroup(event, current);
    AddVehicleGroup(event, before, "Before");
    Send(event);
}

// Missions

/// A start, or with `completed` an end.
void SendMissionEvent(const Player& player, const IMission& mission, std::optional<bool> completed)
{
    // Three states are told apart: no value is a start, false is a failed end and true a completed
    // one. Testing the optional itself rather than its content keeps failures from being sent as
    // starts.
    const bool isEnd = completed.has_value();
    AnalyticEvent event(isEnd ? "MissionFinished" : "MissionStarted");
    event.AddParameter("Id", mission.Id());
    if (isEnd)
        event.AddParameter("PassedTime", mission.PassedTime());
    event.AddParameter("CompleteCount", mission.CompleteCount()).AddParameter("AttemptCount", mission.AttemptCount());
    AddPlayerLevel(event, player);
    // Without a selected vehicle the event still goes out, just without the vehicle parameters.
    if (const Ref<VehicleSaleInfo> vehicle = player.GetGarage()->SelectedVehicleInfo())
        AddVehicleGroup(event, *vehicle);
    event.AddParameter("IsCampaign", Is<ICampaignMission>(&mission));
    if (isEnd)
        event.AddParameter("Completed", *completed);
    Send(event.AddParameter("ColorIndex", mission.MissionIndex()).AddParameter("Window", mission.MissionTag()));
}

// Store

std::string ShortProductName(const std::string& productId)
{
    // "a.b.pack5" gives "pack5", and so does "a.b.pack5." because empty parts are skipped. An id
    // that is empty or made only of dots has no parts and comes back whole.
    const std::vector<std::string> parts = Split(productId, '.', SplitMode::SkipEmpty);
    return parts.empty() ? productId : parts.back();
}

void OnCrystalPackPurchased(Player& player, const ItemsIAPGamePurchase& pack)
{
    // The sound, the running total of real money and the payment event all need the product's
    // metadata. When the service does not find the product they are skipped, while the crystal
    // event below is sent regardless.
    if (const std::optional<ProductMetadata> product = PurchaseService::Instance().FindProduct(pack.Id()))
    {
        GameSounds::Play("RealMoney");
        player.SetRealMoneySpent(player.RealMoneySpent() + product->Price);
        Analytics::SendToAllPlatformEvent(PaymentEvent("iap_purchase_" + ShortProductName(pack.Id()), product->CurrencyCode,
                                                       product->Price, DeviceInfo::Current().OperatingSystem, pack.Id(),
                                                       product->TransactionId, product->Receipt, product->PriceText));
    }
    Send(AnalyticEventManager::CreateItemsChangesEvent("IAPPurchaseCompleted", ItemType::Crystal, pack.IncomingItemCount()));
}

void OnPurchaseCompleted(Player& player, const Ref<IGamePurchase>& purchase)
{
    if (const auto pack = As<ItemsIAPGamePurchase>(purchase))
        OnCrystalPackPurchased(player, *pack);
    else
        Send(AnalyticEvent("PurchaseCompleted").AddParameter("ProductId", purchase->Name()));
    // Tested apart from the branch above, so a trade can add inventory events to its completion
    // event. Buying 1000 money for 50 crystals reports -50 crystals and leaves the money out.
    if (const auto trade = As<GamePurchaseForItems>(purchase))
    {
        SendUnlessMoney("PurchaseCompleted", trade->SpendingItemType(), -trade->SpeindingItemCount());
        SendUnlessMoney("PurchaseCompleted", trade->IncomingItemType(), trade->IncomingItemCount());
    }
    RequestSave();
}

void OnPurchaseFailed(const Ref<IGamePurchase>& purchase, PurchaseResult result)
{
    // Purchases that are not crystal packs get one common event name with the product as a
    // parameter, and the failure result is not included. Crystal packs carry the short product
    // name in the event name itself.
    if (!Is<ItemsIAPGamePurchase>(purchase))
        return Send(AnalyticEvent("PurchaseFailed").AddParameter("ProductId", purchase->Name()));

    AnalyticEvent event("failed_iap_purchase_" + ShortProductName(purchase->Id()));
    event.AddParameter("ProductId", purchase->Id());
    // The price, currency and result are added together or not at all, depending on whether the
    // product is found. The event is sent either way.
    if (const std::optional<ProductMetadata> product = PurchaseService::Instance().FindProduct(purchase->Id()))
        event.AddParameter("Currency", product->CurrencyCode)
            .AddParameter("Price", product->Price.ToDouble())
            .AddParameter("IapFailedResult", result);
    Send(event);
}
}

// Gives every inventory change the same shape, whether it comes from a trade, a card or a repair.
// Quantity is signed, positive for items gained and negative for items spent; callers may add
// further parameters to the result.
AnalyticEvent AnalyticEventManager::CreateItemsChangesEvent(const std::string& eventId, ItemType itemType, int64_t quantity)
{
    return AnalyticEvent("PlayerInventoryChanged")
        .AddParameter("Id", eventId)
        .AddParameter("ItemType", itemType)
        .AddParameter("Quantity", quantity);
}

void AnalyticEventManager::SetGarageActiveTest(std::function<bool()> isGarageActive)
{
    *garageActiveTest = std::move(isGarageActive);
}

// The listeners below refer to the player, who outlives this manager, and to the objects whose own events they hear.

void AnalyticEventManager::Initialize(Player& player)
{
    // Each call adds connections without clearing earlier ones, so a second Initialize without
    // Uninitialize in between would report and save everything twice.
    WatchGarage(player);
    WatchMissions(player);
    WatchSpending(player);
    _connections += player.LevelChanged.Connect([](int64_t level) {
        // Reaching level 2 or higher saves the game; a change to level 1 does not.
        if (level >= 2)
            RequestSave();
    });
    _connections += player.GetPlayerDataInfo()->RateGameDialogIgnored.Connect(RequestSave);
    // The listener covers settings that are loaded later, and the direct call after it covers
    // those already in place. Either one alone would miss a case.
    _connections += PlayerManager::SettingsLoaded().Connect(this, &AnalyticEventManager::WatchSettings);
    WatchSettings(PlayerManager::Settings());
    // The garage announces only changes of selection, so the vehicle that is already selected has
    // to be subscribed by hand.
    SubscribeToVehicle(player.GetGarage()->SelectedVehicleInfo());
}

void AnalyticEventManager::Uninitialize()
{
    // Some of these connections are to static events that outlive this manager, and several
    // listeners hold its pointer, so they must be dropped before it is destroyed.
    _connections.Clear();
    _settingsConnections.Clear();
    _selectedVehicleConnections.Clear();
}

// Walks the garage once. A vehicle, upgrade or component that joins its lists later is not heard
// until the manager is initialized again.
void AnalyticEventManager::WatchGarage(Player& player)
{
    for (const Ref<VehicleSaleInfo>& listed : player.GetGarage()->VehiclesSaleInfos())
    {
        // Bound to the vehicle itself and not to the list's Ref, so the listeners that capture it
        // still point at the vehicle after the loop has moved on.
        const VehicleSaleInfo& vehicle = *listed;
        _connections += vehicle.Purchased.Connect([&] { OnVehiclePurchased(player, vehicle); });
        _connections +=
            vehicle.Upgradable().LevelChanged.Connect([&](int level) { OnVehicleLevelChanged(player, vehicle, level); });
        for (const Ref<VehicleUpgradeCategory>& category : vehicle.UpgrageCategories())
            for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
            {
                // The init capture binds to the upgrade object. Capturing the loop's Ref by
                // reference would instead tie the listener to the list's element.
                _connections += upgrade->EnabledChanged.Connect(
                    [&source = *upgrade](bool isEnabled) { OnUpgradeEnabledChanged(source, isEnabled); });
                _connections += upgrade->SelectedColorIndexChanged.Connect(
                    [&source = *upgrade](int index) { OnColorChanged(source, index); });
            }
        for (const Ref<VehicleComponent>& component : vehicle.Components())
            _connections += component->Upgradable().LevelChanged.Connect(
                [&, &source = *component](int level) { OnComponentLevelChanged(player, vehicle, source, level); });
    }
    _connections += player.GetGarage()->VehicleInfoSelectionChanged.Connect(
        [this](const Ref<VehicleSaleInfo>& current, const Ref<VehicleSaleInfo>& before) {
            // Subscriptions move even when one side is null. The swap sound and event need both
            // vehicles, so a first selection or a deselection passes without them.
            SubscribeToVehicle(current);
            if (current && before)
                OnVehicleSwapped(*current, *before);
        });
}

void AnalyticEventManager::SubscribeToVehicle(const Ref<VehicleSaleInfo>& selected)
{
    // Cleared before the null test, so that the previous vehicle falls silent even when nothing is
    // selected now, and selecting the same vehicle again does not double its listeners.
    _selectedVehicleConnections.Clear();
    if (!selected)
        return;
    const VehicleSaleInfo& vehicle = *selected;
    _selectedVehicleConnections += vehicle.VehicleBrokenChange.Connect([&vehicle] {
        // The sound is only for a vehicle that is now broken, but the save follows a change in
        // either direction.
        if (vehicle.IsBroken())
            GameSounds::Play("FullCrash");
        RequestSave();
    });
    _selectedVehicleConnections += vehicle.VehicleRestoreCardApplied.Connect([] {
        GameSounds::Play("Repair");
        RequestSave();
    });
    _selectedVehicleConnections += vehicle.VehicleRepaired.Connect([&vehicle](int64_t crystals) {
        // The crystals paid are reported as a loss: a repair for 30 gives a quantity of -30.
        Send(CreateItemsChangesEvent("VehicleRepaired", ItemType::Crystal, -crystals).AddParameter("VehicleId", vehicle.Id()));
    });
}

void AnalyticEventManager::WatchMissions(Player& player)
{
    _connections += player.GetCity()->MissionStarted.Connect(
        [&player](const Ref<IMission>& mission) { SendMissionEvent(player, *mission, std::nullopt); });
    // The end of a mission is saved after it is reported; a start is only reported.
    _connections += player.GetCity()->MissionFinished.Connect([&player](const Ref<IMission>& mission, bool completed) {
        SendMissionEvent(player, *mission, completed);
        RequestSave();
    });
    // A static event that does not hang on the city, so it brings the mission's id rather than the
    // mission.
    _connections +=
        AbstractMission::SpeedupCommandApplied().Connect([](const std::string& missionId, const Ref<ItemQuantity>& cost) {
            Send(ItemsChange("MissionSpeedup", *cost, -1).AddParameter("Mission", missionId));
        });
}

void AnalyticEventManager::WatchSpending(Player& player)
{
    _connections += Suitcase::OnCardPurchased().Connect(
        [](const Ref<Suitcase>&, const Ref<ItemQuantity>& cost) { Send(ItemsChange("SuitcaseCardPurchased", *cost, -1)); });
    _connections += ItemsCard::CardApplied().Connect(
        [](const Ref<ItemsCard>&, const Ref<ItemQuantity>& items) { Send(ItemsChange("ItemsCardApplied", *items, +1)); });
    // One conversion gives up to two events under the same id, income positive and spending
    // negative. A side that is money is left out.
    _connections += ConversionCommand::ConversionCommandApplied().Connect(
        [](const Ref<ItemQuantity>& income, const Ref<ItemQuantity>& spending) {
            SendUnlessMoney("ConversionCommandApplied", income->GetItemType(), income->Quantity());
            SendUnlessMoney("ConversionCommandApplied", spending->GetItemType(), -spending->Quantity());
        });
    _connections += player.GetGameStore()->PurchaseCompleted.Connect(
        [&player](const Ref<IGamePurchase>& purchase) { OnPurchaseCompleted(player, purchase); });
    _connections += player.GetGameStore()->PurchaseIAPFailed.Connect(OnPurchaseFailed);
}

void AnalyticEventManager::WatchSettings(const Ref<GameSettings>& settings)
{
    // Loading can bring a different settings object, so listeners on the former one go first. This
    // also happens when the new settings are null.
    _settingsConnections.Clear();
    if (!settings)
        return;
    // One listener for settings of different types, with T deduced from the event. The inner
    // lambda copies the two pointers, which stay valid because the callers pass string literals. A
    // value whose text is "45" with the prefix "Rotate:" is sent as "Rotate:45".
    const auto report = [this]<class T>(const Event<T>& changed, const char* eventName, const char* prefix = "") {
        _settingsConnections +=
            changed.Connect([=](const T& value) { Send(AnalyticEvent(eventName).AddParameter("Id", prefix + ToText(value))); });
    };
    const ControlVehicleSettings& controls = *settings->GetControlVehicleSettings();
    report(controls.WheelRotateMaxAngleChanged, "WheelRotateMaxAngleChanged", "Rotate:");
    report(controls.ThrottleControlTypeChanged, "ThrottleControlTypeChanged");
    report(controls.WheelControlTypeChanged, "WheelControlTypeChanged");
    report(controls.AccelerometerEnabledChanged, "AccelerometerEnabledChanged", "Acc:");
    report(controls.FlipControlEnabledChanged, "FlipControlEnabledChanged", "Flip:");
    report(settings->GetCameraSettings()->CameraModeChanged, "CameraModeChanged", "TopView:");
    report(settings->GetCameraSettings()->CameraTypeChanged, "CameraTypeChanged");
    report(settings->SoundEnabledChanged, "SoundEnabledChanged", "Sound:");
    report(settings->VibroEnabledChanged, "VibroEnabledChanged", "Vibro:");
    report(settings->MusicEnabledChanged, "MusicEnabledChanged", "Music:");
    report(settings->GraphicsQualityChanged, "GraphicsQualityChanged", "Quality:");
}
}

/*
 * Offers the text keys in one namespace per area, so that names such as BuildTitleKey and
 * BuildCloseButtonKey can be used more than once. Keys that never vary are constants, ampersands
 * included; the others come from functions that return a new string. Functions that take a
 * command's data read its status during the call, so a key should not be kept once the state
 * behind the command may have changed. Two functions return finished text in place of a key and
 * are marked as such.
 */
#pragma once

#include "economy/core/CoreNames.h"
#include "economy/settings/texts/KeyStates.h"

#include <string>

// Screens never spell a text key themselves: these builders form it, between ampersands, from a state or a command's answer.
namespace Autoryn::Economy
{
// Declared without their values, which is enough to pass them by value and spares users of this
// header the headers that define them. The underlying type must stay the same as in each
// definition, or the two declarations will not compile together. Code that names a value, such as
// AwardType::MissionPackAward, has to include the definition.
enum class AwardType : int;
enum class CardType : int;
enum class ItemType : int;
enum class PlayerMetaInfoType : int;
enum class PurchaseResult : int;
enum class SuitcaseKind : int;
enum class SuitcaseType : int;
enum class TutorialType : int;
enum class UpgradeType : int;
enum class VehicleComponentType : int;
enum class VehicleKind : int;
enum class VehicleParameterType : int;

namespace HelperKeyBuilder
{
/// "&PREFIX_Status&", with the missing item and the failed requirement appended where the data has them.
std::string BuildCommandDataKey(std::string_view keyPrefix, const Ref<ICommandData>& data);
}

namespace TimeKeyBuilder
{
// Ready to use as they stand: the ampersands are already there, so these must not be passed to
// BuildCommandDataKey as a prefix, which would add a second pair.
inline constexpr char DaysKey[] = "&time.Days&";
inline constexpr char HoursKey[] = "&time.Hours&";
inline constexpr char MinutesKey[] = "&time.Minutes&";
inline constexpr char SecondsKey[] = "&time.Seconds&";
}

namespace HelpshiftKeyBuilder
{
inline constexpr char NeedImprovementsDescriptonKey[] = "&helpshift.Conversation.NeedImprovements&";
}

namespace SettingsKeyBuilder
{
inline constexpr char SwitchLanguageButtonKey[] = "&windows.settings.switch_language_button&";

// Takes the setting itself, while the next function takes the value chosen for it; the two types
// differ, so the compiler catches a mix-up.
std::string BuildQualitySliderTooltipLabelKey(QualitySettingsParameter parameter);
std::string BuildQualitySliderTooltipValueKey(QualitySettingsParameterValue parameterValue);
}

namespace PlayerKeyBuilder
{
// The messages up to ParkingRightOut are fixed and carry no value. ParkedAwardMessageKey is the
// one message here that varies, with the quality of the parking.
inline constexpr char CrossroadAwardMessageKey[] = "&message.crossroad&";
inline constexpr char ParkingWrongDirectionWarningMessageKey[] = "&message.parkingWrongDirection&";
// Which way to straighten up, the way that leaves the car more room: forward or back, and to which side to steer.
inline constexpr char ParkingAskewForwardLeftWarningMessageKey[] = "&message.parkingAskewForwardLeft&";
// Each pair of direction and side is a complete key of its own, so a translator can word the whole
// sentence freely instead of joining parts.
inline constexpr char ParkingAskewForwardRightWarningMessageKey[] = "&message.parkingAskewForwardRight&";
inline constexpr char ParkingAskewBackLeftWarningMessageKey[] = "&message.parkingAskewBackLeft&";
inline constexpr char ParkingAskewBackRightWarningMessageKey[] = "&message.parkingAskewBackRight&";
inline constexpr char ParkingNotInsideWarningMessageKey[] = "&message.parkingNotInside&";
inline constexpr char ParkingFrontOutWarningMessageKey[] = "&message.parkingFrontOut&";
inline constexpr char ParkingBackOutWarningMessageKey[] = "&message.parkingBackOut&";
inline constexpr char ParkingLeftOutWarningMessageKey[] = "&message.parkingLeftOut&";
inline constexpr char ParkingRightOutWarningMessageKey[] = "&message.parkingRightOut&";

std::string ParkedAwardMessageKey(ParkedQuality parkedQuality);
std::string BuildItemNameKey(ItemType itemType);
std::string BuildCardItemsDescriptionKey(ItemType itemType);
// The key goes in bare, without ampersands, because the function adds them around the whole.
std::string BuildRequiredItemKey(std::string_view key);
std::string BuildVehicleSaleInfoCardUnlockInfoLabelKey(UnlockLabelTrigger trigger);
std::string BuildVehicleUpgradeCardUnlockInfoLabelKey(UnlockLabelTrigger trigger);
std::string BuildMissionPackNameKey(std::string_view missionPackTag);
}

namespace DialogsKeyBuilder
{
// The ordinary and the daily mission have separate titles and descriptions, so a change in the
// wording of one does not reach the other.
inline constexpr char ConfirmStartMissionDialogTitleKey[] = "&prefabs.dialogs.confirmStartMissionDialogView.title&";
inline constexpr char ConfirmStartMissionDialogDescriptionKey[] = "&prefabs.dialogs.confirmStartMissionDialogView.description&";
inline constexpr char ConfirmStartDailyMissionDialogTitleKey[] = "&prefabs.dialogs.confirmStartDailyMissionDialogView.title&";
inline constexpr char ConfirmStartDailyMissionDialogDescriptionKey[] =
    "&prefabs.dialogs.confirmStartDailyMissionDialogView.description&";

std::string BuildWarningDialogTitleKey(WarningDialogViewState state);
std::string BuildWarningDialogDescriptionKey(WarningDialogViewState state);
std::string BuildUseRepairDialogDescriptionKey(ItemType itemType);
std::string BuildMissionCompleteTitleKey(MissionCompletesDialogViewState state);
std::string BuildConfirmApplySuitcaseAwardDialogDescriptionKey(AwardType awardType);
std::string BuildConfirmWatchAdItemsAwardDialogDescriptionKey(AwardType awardType);
// The index becomes the last part of the key, so renumbering the messages of a tutorial means
// renaming their translations.
std::string BuildMessageTutorialDialogTextKey(TutorialType tutorialType, int index);
std::string BuildFadeTutorialDialogTextKey(TutorialType tutorialType, std::string_view elementKey);
std::string BuildOfferBuyCardsDescriptionKey(CardType cardType);
// For the functions here that take data, the reference must point to a command, since its status
// is read without a test for null.
std::string BuildConfirmUpgradeButtonKey(const Ref<ICommandData>& data);
std::string BuildConfirmRepairWatchAdButtonKey(const Ref<ICommandData>& data);
std::string BuildSpeedUpRepairWatchAdButtonKey(const Ref<ICommandData>& data);
std::string BuildConfirmCategoryUpgradeButtonKey(const Ref<ICommandData>& data);
std::string ConfirmCategoryUpgradeDescriptionKey(const Ref<ICommandData>& data);
std::string BuildVehicleSaleInfoOfferConvertCrystalsTitleTextKey(const Ref<ICommandData>& data);
std::string BuildVehicleUpgradeCategoryConvertCrystalsTitleKey(const Ref<ICommandData>& data);
std::string BuildTiresRestoreWatchAdButtonKey(const Ref<ICommandData>& data);
std::string BuildTiresBurnedWatchAdButtonKey(const Ref<ICommandData>& data);
std::string BuildSpeedUpDialogTitleKey(const Ref<ICommandData>& data);
std::string BuildSpeedUpDialogDescriptionKey(const Ref<ICommandData>& data);
// True stands for linking a device, false for loading a save.
std::string BuildOnlyInGarageKey(bool link);
/// The finished text, not a key.
std::string BuildChangeVehicleUpgradeWarningUseRandomKey(UpgradeType upgradeType);
}

namespace StoreKeyBuilder
{
// The id becomes part of the key as it is, so a new purchase needs a translation under its exact
// id.
std::string BuildGamePurchaseTitleKey(std::string_view gamePurchaseId);
std::string BuildPurchaseFailMessageKey(PurchaseResult purchaseFailureReason);
std::string BuildCardsStoreGroupWidgetTitleKey(CardsStoreGroupWidgetState state);
std::string BuildTopPanelWatchAdButtonKey(const Ref<ICommandData>& data);
std::string BuildGamePurchaseButtonKey(const Ref<ICommandData>& data);
/// The finished text, not a key.
std::string BuildCardsPackOddCrystalWarning(ItemType itemType, int64_t count);
}

namespace SuitcaseKeyBuilder
{
// In the three functions that take both types, the award type is the first argument but the last
// part of the key. Because both are scoped enums, arguments in the wrong order do not compile.
std::string BuildSuitcaseTitleKey(AwardType awardType, SuitcaseType suitcaseType);
std::string BuildSuitcaseDescriptionKey(AwardType awardType, SuitcaseType suitcaseType);
std::string BuildStoreSuitcaseGetAwardDescriptionKey(AwardType awardType, SuitcaseType suitcaseType);
/// The words once all is taken; a suitcase without cards (coins or crystals only) does not speak of cards.
std::string BuildStoreSuitcaseCloseDescriptionKey(AwardType awardType, SuitcaseType suitcaseType, bool holdsCards = true);
// The kind chooses the group of texts and the data chooses one within it, so a new kind needs a
// translation for each status its buttons can show.
std::string BuildApplyCardButtonKey(SuitcaseKind suitcaseKind, const Ref<ICommandData>& data);
std::string BuildCloseButtonKey(SuitcaseKind suitcaseKind, const Ref<ICommandData>& data);
std::string BuildSuitcaseWatchAdButtonKey(const Ref<ICommandData>& data);
std::string BuildStoreSuitcaseGetRewardWatchAdButtonKey(const Ref<ICommandData>& data);
}

namespace CompareSaveKeyBuilder
{
// The two functions that take the load result should get the same one, while the close button
// depends only on its command.
std::string BuildTitleKey(CloudLoadResult loadResult);
std::string BuildDescriptionKey(CloudLoadResult loadResult);
std::string BuildCloseButtonKey(const Ref<ICommandData>& data);
}

namespace ConfirmApplySaveKeyBuilder
{
std::string BuildTitleKey(PlayerMetaInfoType metaInfoType);
std::string BuildDescriptionKey(PlayerMetaInfoType metaInfoType);
}

namespace GarageKeyBuilder
{
// Names a type of upgrade in general, whereas BuildVehicleUpgradeNameKey names one upgrade of one
// car and needs both ids.
std::string BuildVehicleUpgradeTypeKey(UpgradeType upgradeType);
std::string BuildVehicleParameterNameKey(VehicleParameterType vehicleParameterType);
std::string BuildVehicleNameKey(std::string_view carId);
std::string BuildVehicleComponentTypeKey(VehicleComponentType componentType);
std::string BuildVehicleUpgradeNameKey(std::string_view carId, std::string_view upgradeId);
std::string BuildVehicleUpgradeCardNameKey(std::string_view carId, std::string_view upgradeId, UpgradeType upgradeType);
// Takes the same kind as BuildGarageVehicleGroupTitleKey but leads to a different text, so a new
// vehicle kind needs both.
std::string BuildVehicleGroupNameKey(VehicleKind vehicleKind);
std::string BuildGarageVehicleGroupTitleKey(VehicleKind vehicleKind);
// The text can differ with the status, the missing item or the failed requirement, so build the
// key from the same command that the button will run.
std::string BuildStartButtonKey(const Ref<ICommandData>& data);
std::string BuildBuyButtonKey(const Ref<ICommandData>& data);
std::string BuildRepairButtonKey(const Ref<ICommandData>& data);
std::string BuildUpgradeButtonKey(const Ref<ICommandData>& data);
std::string BuildCustomizeButtonKey(const Ref<ICommandData>& data);
std::string BuildRefuelButtonKey(const Ref<ICommandData>& data);
std::string BuildVehicleUpgradeEnableButtonKey(const Ref<ICommandData>& data);
std::string BuildVehicleUpgradeCategorySelectButtonKey(const Ref<ICommandData>& data);
std::string BuildVehicleSelectButtonKey(const Ref<ICommandData>& data);
std::string BuildUpgradeSelectComponentButtonKey(const Ref<ICommandData>& data);
}

namespace LoadingMenuWindowKeyBuilder
{
// Pass an index from 1 up to and including GetTipCount(); a loop that starts from 0 would ask for
// a tip outside the numbering.
std::string BuildTipKey(int tipIndex);
// True gives the text for showing the advertisement, false the one for after it. These keys do not
// start with "tip_text", so they are not counted as tips.
std::string BuildTipKeyShowHideAd(bool show);
/// Tips are numbered from 1.
int GetTipCount();
}

namespace MapKeyBuilder
{
std::string BuildMissionPackWorldMapMarkerRequirementsKey(const Ref<ICommandData>& data);
// Speaks of the select button on a mission pack's map marker, not of the store button that
// StoreKeyBuilder builds under the same name.
std::string BuildGamePurchaseButtonKey(const Ref<ICommandData>& data);
std::string BuildSelectNextMissionPackButtonKey(const Ref<ICommandData>& data);
// Only whether the car id is empty matters: empty means a challenge, anything else a mission.
std::string BuildMissionMissionsMenuButtonViewTitleKey(std::string_view carId);
}
}

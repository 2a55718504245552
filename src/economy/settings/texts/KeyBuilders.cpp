/*
 * Turns states, types, ids and command answers into the keys under which translated texts are
 * found. The simpler builders fill a value into a fixed pattern with an ampersand at each end.
 * Builders that take a command's data hand a bare prefix to HelperKeyBuilder::BuildCommandDataKey,
 * which adds the endings and the ampersands. Two builders go a step further and return text from
 * TextParameters::LocalizeString, and GetTipCount asks Localization how many tips there are.
 * Nothing is kept between calls, and no builder checks that a translation exists for the key it
 * forms.
 */
#include "economy/settings/texts/KeyBuilders.h"

#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/VehicleParameters.h"
#include "economy/garage/cards/CardKind.h"
#include "economy/player/PlayerMetaInfo.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemType.h"
#include "economy/player/store/PurchaseType.h"
#include "economy/player/tutorials/TutorialType.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"

namespace Autoryn::Economy
{
// The endings come in a fixed order: status, item, requirement. With prefix "p", a status printed
// as "s", item "i" and requirement "r", data of both kinds gives "&p_s_i_r&", and data of neither
// kind gives "&p_s&". The prefix must come without ampersands, since they are added here, and data
// must refer to a command, because its status is read at once.
std::string HelperKeyBuilder::BuildCommandDataKey(std::string_view keyPrefix, const Ref<ICommandData>& data)
{
    // The status is appended without exception, so each status a command can answer with needs its
    // own translation under the prefix.
    std::string key = Format("{0}_{1}", keyPrefix, data->GetCommandStatus());
    // Only the type of the item enters the key, so one translation serves whatever amount is
    // involved.
    if (const auto items = As<ItemQuantityCommandData>(data))
        key += "_" + EnumName(items->ItemType);
    // Tested apart from the item, not as its alternative: data that is of both kinds gets both
    // endings. An else here would drop the requirement from such keys.
    if (const auto requirement = As<ICommandDataWithKey>(data))
        key += "_" + requirement->Key();
    // The ampersands go on last so that the endings fall between them.
    return Format("&{0}&", key);
}

// The label depends on the parameter alone and the value text on the value alone, so two
// parameters that share a value also share its translation.
std::string SettingsKeyBuilder::BuildQualitySliderTooltipLabelKey(QualitySettingsParameter parameter)
{
    return Format("&windows.settings.quality_slider_tooltip_label_{0}&", parameter);
}

std::string SettingsKeyBuilder::BuildQualitySliderTooltipValueKey(QualitySettingsParameterValue parameterValue)
{
    return Format("&windows.settings.quality_slider_tooltip_value_{0}&", parameterValue);
}

// The quality follows a dot, where the dialog keys below use an underscore. The separator is part
// of the key, so changing it means renaming the translations too.
std::string PlayerKeyBuilder::ParkedAwardMessageKey(ParkedQuality parkedQuality)
{
    return Format("&message.parked.{0}&", parkedQuality);
}

std::string PlayerKeyBuilder::BuildItemNameKey(ItemType itemType)
{
    return Format("&items.name.{0}&", itemType);
}

// Kept apart from BuildItemNameKey: an item type shown both by name and on a card needs an entry
// under each of the two prefixes.
std::string PlayerKeyBuilder::BuildCardItemsDescriptionKey(ItemType itemType)
{
    return Format("&prefabs.economy.cards.itemsCardView.description_{0}&", itemType);
}

// Expects a bare word, not a finished key: "gold" gives "&requiredItem.prefix_gold&", while a key
// with its own ampersands would end up with ampersands in the middle.
std::string PlayerKeyBuilder::BuildRequiredItemKey(std::string_view key)
{
    return Format("&requiredItem.prefix_{0}&", key);
}

// The sale card and the upgrade card word the same trigger separately. Only the view's name in the
// pattern differs from the next builder, so a new trigger needs an entry for each card that shows
// it.
std::string PlayerKeyBuilder::BuildVehicleSaleInfoCardUnlockInfoLabelKey(UnlockLabelTrigger trigger)
{
    return Format("&prefabs.economy.cards.vehicleSaleInfoCardView.unlockInfo_label_{0}&", trigger);
}

std::string PlayerKeyBuilder::BuildVehicleUpgradeCardUnlockInfoLabelKey(UnlockLabelTrigger trigger)
{
    return Format("&prefabs.economy.cards.vehicleUpgradeCardView.unlockInfo_label_{0}&", trigger);
}

// The tag is inserted unchanged. An empty one is not turned away and gives "&missionPack.name_&".
std::string PlayerKeyBuilder::BuildMissionPackNameKey(std::string_view missionPackTag)
{
    return Format("&missionPack.name_{0}&", missionPackTag);
}

// Pass the same state here and to BuildWarningDialogDescriptionKey, or the dialog will join the
// title of one warning to the description of another.
std::string DialogsKeyBuilder::BuildWarningDialogTitleKey(WarningDialogViewState state)
{
    return Format("&prefabs.dialogs.warningDialog.title_{0}&", state);
}

std::string DialogsKeyBuilder::BuildWarningDialogDescriptionKey(WarningDialogViewState state)
{
    return Format("&prefabs.dialogs.warningDialog.description_{0}&", state);
}

std::string DialogsKeyBuilder::BuildUseRepairDialogDescriptionKey(ItemType itemType)
{
    return Format("&prefabs.dialogs.useRepairDialog.description_{0}&", itemType);
}

std::string DialogsKeyBuilder::BuildMissionCompleteTitleKey(MissionCompletesDialogViewState state)
{
    return Format("&prefabs.dialog.missionCompleteDialog.title_{0}&", state);
}

// A search for this key typed with a Latin first letter will not find it, so copy the key from the
// code instead of typing it.
std::string DialogsKeyBuilder::BuildConfirmApplySuitcaseAwardDialogDescriptionKey(AwardType awardType)
{
    // The view's name starts with a Cyrillic letter, as the translations have it.
    return Format("&prefabs.dialogs.сonfirmApplySuitcaseAwardDialogView.description_{0}&", awardType);
}

// Retyping the first letter in Latin looks the same on the screen but makes a different key, which
// the translations would not match.
std::string DialogsKeyBuilder::BuildConfirmWatchAdItemsAwardDialogDescriptionKey(AwardType awardType)
{
    // The view's name starts with a Cyrillic letter, as the translations have it.
    return Format("&prefabs.dialogs.сonfirmWatchAdItemsAwardDialogView.description_{0}&", awardType);
}

// The index is written as a plain number and is not checked against any range: index 2 gives an
// ending of "_2". The caller has to know how many messages the tutorial has.
std::string DialogsKeyBuilder::BuildMessageTutorialDialogTextKey(TutorialType tutorialType, int index)
{
    return Format("&prefabs.dialogs.messageTutorialDialogView.{0}_{1}&", tutorialType, index);
}

// Steps are told apart by the key of an element here, not by a number as in the message tutorial,
// so renaming an element key means renaming its translation.
std::string DialogsKeyBuilder::BuildFadeTutorialDialogTextKey(TutorialType tutorialType, std::string_view elementKey)
{
    return Format("&prefabs.dialogs.fadeTutorialDialogView.{0}_{1}&", tutorialType, elementKey);
}

std::string DialogsKeyBuilder::BuildOfferBuyCardsDescriptionKey(CardType cardType)
{
    return Format("&prefabs.dialogs.offerBuyCardsDialog.description_{0}&", cardType);
}

// Like the other builders that take nothing but data, this one supplies only the prefix. The words
// follow the command's answer, so the key has to be built again when that answer may have changed.
std::string DialogsKeyBuilder::BuildConfirmUpgradeButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.confirmUpgradeDialog.confirm_button", data);
}

std::string DialogsKeyBuilder::BuildConfirmRepairWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.confirmRepairDialog.show_video_ads", data);
}

// The prefix lies under "prefabs.dialogs" although it names a card view; look for its translations
// among those of the dialogs.
std::string DialogsKeyBuilder::BuildSpeedUpRepairWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.speedUpRepairCardView.advertisement_button", data);
}

std::string DialogsKeyBuilder::BuildConfirmCategoryUpgradeButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.confirmCategoryUpgradeDialog.confirm_button", data);
}

// Uses the same dialog prefix as the button builder above but ends in "description". Give both the
// same data so that the text and the button speak of the same status.
std::string DialogsKeyBuilder::ConfirmCategoryUpgradeDescriptionKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.confirmCategoryUpgradeDialog.description", data);
}

std::string DialogsKeyBuilder::BuildVehicleSaleInfoOfferConvertCrystalsTitleTextKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.vehicleSaleInfoConvertCrystalsDialog.title", data);
}

// Converting crystals for an upgrade category has a title of its own, apart from the one for a
// vehicle on sale, so a new wording has to be made in both places.
std::string DialogsKeyBuilder::BuildVehicleUpgradeCategoryConvertCrystalsTitleKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.vehicleUpgradeCategoryConvertCrystalsDialog.title", data);
}

std::string DialogsKeyBuilder::BuildTiresRestoreWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.tiresRestoreDialogView.advertisement_button", data);
}

std::string DialogsKeyBuilder::BuildTiresBurnedWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.tiresBurnedDialogView.advertisement_button", data);
}

std::string DialogsKeyBuilder::BuildSpeedUpDialogTitleKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.speedupMissionDialog.title", data);
}

std::string DialogsKeyBuilder::BuildSpeedUpDialogDescriptionKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.speedupMissionDialog.description", data);
}

// True picks the warning for linking a device, false the one for loading a save. Both are complete
// keys with nothing to fill in.
std::string DialogsKeyBuilder::BuildOnlyInGarageKey(bool link)
{
    return link ? "&windows.settings.link_device_button.garage_warning&"
                : "&windows.settings.load_player_save_button.garage_warning&";
}

std::string DialogsKeyBuilder::BuildChangeVehicleUpgradeWarningUseRandomKey(UpgradeType upgradeType)
{
    // The upgrade's name is passed as a key between ampersands, not as translated words, while the
    // outer text is localized here. The result must not be wrapped or looked up as a key again.
    return TextParameters::LocalizeString("&prefabs.garage.vehicleUpgradeView.enable_button_RandomIsUsed&",
                                          {{TextParameters::Text1, GarageKeyBuilder::BuildVehicleUpgradeTypeKey(upgradeType)}});
}

std::string StoreKeyBuilder::BuildGamePurchaseTitleKey(std::string_view gamePurchaseId)
{
    return Format("&prefabs.store.gamePurchaseStoreView.title_{0}&", gamePurchaseId);
}

// The result is not tested, so a key is formed even for one that is no failure. Deciding whether
// there is a failure to report is up to the caller.
std::string StoreKeyBuilder::BuildPurchaseFailMessageKey(PurchaseResult purchaseFailureReason)
{
    return Format("&prefabs.store.purchaseFailMessage_{0}&", purchaseFailureReason);
}

std::string StoreKeyBuilder::BuildCardsStoreGroupWidgetTitleKey(CardsStoreGroupWidgetState state)
{
    return Format("&prefabs.economy.store.storeView.cardGroupTitle_{0}&", state);
}

std::string StoreKeyBuilder::BuildTopPanelWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.playerTopPanelView.advertisement_button", data);
}

// MapKeyBuilder has a function of the same name with another prefix, so the namespace in the call
// decides which button's text is found.
std::string StoreKeyBuilder::BuildGamePurchaseButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.store.gamePurchaseStoreView.purchase_button", data);
}

// The count goes in as a number and the item as its type, so the translation decides where each
// stands in the sentence. The returned text does not follow a later change of language.
std::string StoreKeyBuilder::BuildCardsPackOddCrystalWarning(ItemType itemType, int64_t count)
{
    return TextParameters::LocalizeString("&prefabs.store.gamePurchaseStoreView.warning_suitcase_purchase_done_with_odd&",
                                          {{TextParameters::Num1, count}, {TextParameters::ItemTypeText, itemType}});
}

// The suitcase type comes first in the key although it is the second parameter. Swapping the two
// in the pattern would form keys that the translations do not have.
std::string SuitcaseKeyBuilder::BuildSuitcaseTitleKey(AwardType awardType, SuitcaseType suitcaseType)
{
    return Format("&prefabs.suitcases.suitcaseView.title_{0}_{1}&", suitcaseType, awardType);
}

std::string SuitcaseKeyBuilder::BuildSuitcaseDescriptionKey(AwardType awardType, SuitcaseType suitcaseType)
{
    return Format("&prefabs.suitcases.suitcaseView.description_{0}_{1}&", suitcaseType, awardType);
}

std::string SuitcaseKeyBuilder::BuildStoreSuitcaseGetAwardDescriptionKey(AwardType awardType, SuitcaseType suitcaseType)
{
    return Format("&prefabs.suitcases.storeSuitcaseView.getAwardDescription_{0}_{1}&", suitcaseType, awardType);
}

// With cards, the key depends on both types. Without cards, the suitcase type plays no part and
// the award type only separates mission packs from the rest.
std::string SuitcaseKeyBuilder::BuildStoreSuitcaseCloseDescriptionKey(AwardType awardType, SuitcaseType suitcaseType,
                                                                      bool holdsCards)
{
    // Leaves before the pattern below is filled: a suitcase without cards has just two texts, one
    // for MissionPackAward and one shared by the other award types.
    if (!holdsCards)
        return awardType == AwardType::MissionPackAward ? "&shop.suitcase.takenRewardPack&" : "&shop.suitcase.takenReward&";
    return Format("&prefabs.suitcases.storeSuitcaseView.closeDescription_{0}_{1}&", suitcaseType, awardType);
}

std::string SuitcaseKeyBuilder::BuildApplyCardButtonKey(SuitcaseKind suitcaseKind, const Ref<ICommandData>& data)
{
    // The kind is put into the prefix first, so it stands before the status: kind "k" and status
    // "s" end the key in "applyCard_button_k_s". The formatted string lives until the call
    // returns, which keeps the prefix view valid.
    return HelperKeyBuilder::BuildCommandDataKey(Format("prefabs.suitcases.suitcaseView.applyCard_button_{0}", suitcaseKind),
                                                 data);
}

std::string SuitcaseKeyBuilder::BuildCloseButtonKey(SuitcaseKind suitcaseKind, const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey(Format("prefabs.suitcases.suitcaseView.close_button_{0}", suitcaseKind), data);
}

std::string SuitcaseKeyBuilder::BuildSuitcaseWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.suitcases.suitcaseView.show_video_ads", data);
}

std::string SuitcaseKeyBuilder::BuildStoreSuitcaseGetRewardWatchAdButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.suitcases.storeSuitcaseView.get_reward_button", data);
}

// The load result stands in the middle of the key, before ".title", so the texts of one result are
// grouped together and differ only in their last part.
std::string CompareSaveKeyBuilder::BuildTitleKey(CloudLoadResult loadResult)
{
    return Format("&prefabs.dialogs.compareSaveDialog.{0}.title&", loadResult);
}

std::string CompareSaveKeyBuilder::BuildDescriptionKey(CloudLoadResult loadResult)
{
    return Format("&prefabs.dialogs.compareSaveDialog.{0}.description&", loadResult);
}

std::string CompareSaveKeyBuilder::BuildCloseButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.dialogs.compareSaveDialog.close_button", data);
}

// Follows the pattern of CompareSaveKeyBuilder, but the middle part is the kind of meta
// information, not a load result.
std::string ConfirmApplySaveKeyBuilder::BuildTitleKey(PlayerMetaInfoType metaInfoType)
{
    return Format("&prefabs.dialogs.confirmApplySaveDialog.{0}.title&", metaInfoType);
}

std::string ConfirmApplySaveKeyBuilder::BuildDescriptionKey(PlayerMetaInfoType metaInfoType)
{
    return Format("&prefabs.dialogs.confirmApplySaveDialog.{0}.description&", metaInfoType);
}

// Also fills the upgrade's name into BuildChangeVehicleUpgradeWarningUseRandomKey, so a new
// pattern here changes that warning as well.
std::string GarageKeyBuilder::BuildVehicleUpgradeTypeKey(UpgradeType upgradeType)
{
    return Format("&vehicleUpgrades.name.{0}&", upgradeType);
}

std::string GarageKeyBuilder::BuildVehicleParameterNameKey(VehicleParameterType vehicleParameterType)
{
    return Format("&vehicleParameters.name.{0}&", vehicleParameterType);
}

std::string GarageKeyBuilder::BuildVehicleNameKey(std::string_view carId)
{
    return Format("&cars.name.{0}&", carId);
}

std::string GarageKeyBuilder::BuildVehicleComponentTypeKey(VehicleComponentType componentType)
{
    return Format("&vehicleComponents.name.{0}&", componentType);
}

// Shares the prefix "vehicleUpgrades.name." with the type names above; the car id in front keeps
// the two sets apart. Car "a" with upgrade "b" gives "&vehicleUpgrades.name.a_b&".
std::string GarageKeyBuilder::BuildVehicleUpgradeNameKey(std::string_view carId, std::string_view upgradeId)
{
    return Format("&vehicleUpgrades.name.{0}_{1}&", carId, upgradeId);
}

std::string GarageKeyBuilder::BuildVehicleUpgradeCardNameKey(std::string_view carId, std::string_view upgradeId,
                                                             UpgradeType upgradeType)
{
    return Format("&vehicleUpgrades.name.{0}_{1}&", carId, upgradeId);
}

std::string GarageKeyBuilder::BuildVehicleGroupNameKey(VehicleKind vehicleKind)
{
    return Format("&garage.vehicleKind.{0}&", vehicleKind);
}

// A second text for the same vehicle kind, used as the title of a group in the garage view;
// BuildVehicleGroupNameKey reads from a different prefix.
std::string GarageKeyBuilder::BuildGarageVehicleGroupTitleKey(VehicleKind vehicleKind)
{
    return Format("&prefabs.garage.carsGarageView.group_name_{0}&", vehicleKind);
}

std::string GarageKeyBuilder::BuildStartButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.garageView.start_button", data);
}

std::string GarageKeyBuilder::BuildBuyButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.garageView.buy_button", data);
}

std::string GarageKeyBuilder::BuildRepairButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.garageView.repair_button", data);
}

std::string GarageKeyBuilder::BuildUpgradeButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.garageView.upgrade_button", data);
}

std::string GarageKeyBuilder::BuildCustomizeButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.garageView.customize_button", data);
}

std::string GarageKeyBuilder::BuildRefuelButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.garageView.refuel_button", data);
}

std::string GarageKeyBuilder::BuildVehicleUpgradeEnableButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.vehicleUpgradeView.enable_button", data);
}

std::string GarageKeyBuilder::BuildVehicleUpgradeCategorySelectButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.vehicleUpgradeCategoryButtonView.select_button", data);
}

std::string GarageKeyBuilder::BuildVehicleSelectButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.vehicleSaleInfoGarageMenuView.select_button", data);
}

// The key ends in "upgrade_button", not in "select_button" as for the vehicle above.
std::string GarageKeyBuilder::BuildUpgradeSelectComponentButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.garage.vehicleSaleInfoUpgradeMenuView.upgrade_button", data);
}

// The number follows "tip_text" directly, without an underscore: index 3 gives
// "&windows.loading.tip_text3&". The index is not checked, so keep it between 1 and GetTipCount().
std::string LoadingMenuWindowKeyBuilder::BuildTipKey(int tipIndex)
{
    return Format("&windows.loading.tip_text{0}&", tipIndex);
}

std::string LoadingMenuWindowKeyBuilder::BuildTipKeyShowHideAd(bool show)
{
    return show ? "&windows.loading.show_interstitial_ad&" : "&windows.loading.after_interstitial_ad&";
}

int LoadingMenuWindowKeyBuilder::GetTipCount()
{
    // Counts by the start of the key, given without an ampersand. The count equals the last index
    // only while tips are numbered without gaps and no other key starts this way; with tips 1 to 5
    // it is 5.
    return Localization::Instance().GetStartWithKeyCount("windows.loading.tip_text");
}

std::string MapKeyBuilder::BuildMissionPackWorldMapMarkerRequirementsKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.mapMarkers.missionPackWorldMapMarkerView.requirements_label", data);
}

std::string MapKeyBuilder::BuildGamePurchaseButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.mapMarkers.missionPackWorldMapMarkerView.select_button", data);
}

std::string MapKeyBuilder::BuildSelectNextMissionPackButtonKey(const Ref<ICommandData>& data)
{
    return HelperKeyBuilder::BuildCommandDataKey("prefabs.city.missions.missionPackMenuButtonView.next_button", data);
}

std::string MapKeyBuilder::BuildMissionMissionsMenuButtonViewTitleKey(std::string_view carId)
{
    // An empty car id picks the challenge text and any other id the mission text; the id itself
    // does not enter the key. The ending "_Ok" is written out because no command is asked here.
    return carId.empty() ? "&prefabs.city.missions.missionMenuButtonView.challenge_select_button_Ok&"
                         : "&prefabs.city.missions.missionMenuButtonView.mission_select_button_Ok&";
}
}

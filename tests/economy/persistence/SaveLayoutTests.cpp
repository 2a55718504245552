/*
 * Holds the written form of saved classes fixed by comparing reflection data with strings spelled
 * out by hand. Each table row gives the member list expected of one or more classes, and the first
 * test finds those classes by full name. The second test does the same for a few value types,
 * which it finds by their C++ type instead. Both turn the reflected members into text through one
 * helper, so a change of key, member name, order or key-only mark shows up as a plain string
 * difference.
 */
#include "core/geometry/Circle2g.h"
#include "core/geometry/Vector3g.h"
#include "economy/garage/cards/CardUpgradable.h"
#include "economy/garage/cards/UpgradeLevels.h"
#include "platform/base/Reflection.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
// One expected member list and the classes that share it. Classes can stand in the same row only
// if their lists agree to the letter. MapTutorial has a row of its own because it saves
// IsCompleted under 1 and TutorialType under 2, where Tutorial uses 0 and 1.
struct Layout
{
    // Written without the leading "Autoryn.", which the test puts in front. "Economy.Items" with
    // the class "ItemQuantity" is looked up as "Autoryn.Economy.Items.ItemQuantity".
    const char* Namespace;
    // Names are parted by one space, so no name may contain a space itself. A generic class
    // carries its argument's full name inside the brackets, and a nested class is joined to its
    // outer class with a plus sign, as in "Campaign+MissionInfo".
    const char* Classes;
    // Keys need not rise or be free of gaps: VehicleUpgradeColor is written as 0, 3, 1, 2. Keep
    // such lists as they are, since sorting one would make the comparison fail.
    const char* Members; // In written order; "!" marks a member that is read by its key alone
};

// Players' saves hold these names and keys. Changing one needs a migration.
const Layout Layouts[] = {
    {"Economy.Existing", "Player",
     "0:Inventory 2:Campaign 3:City 4:Garage 5:GameStore l:PlayerDataInfo r:PlayerDriftInfo 6:CreationTime "
     "7:LastSaveTime 8:IsCheater 9:Suitcases a:FortuneWheel o:Awards b:Upgradable c:Tutorials d:UserId "
     "k:SocialLocalUserName i:SaveVersion e:TotalGameTime m:RealMoneySpent f:TotalMoneySpent j:TotalCrystalsSpent "
     "g:CardsGranted n:MissionsPassed q:FreerideMissionsPassed p:SessionNumber h:Id"},
    {"Economy.Existing", "PlayerMetaInfo",
     "0:SaveVersion 1:DeviceId 2:DeviceName 3:DeviceModel 4:DeviceType 5:SaveTime b:PlayerUniqueId "
     "c:SocialLocalUserName 6:Money 7:Crystal d:Cards f:SessionNumber 8:TotalMoneySpent 9:TotalCrystalsSpent "
     "e:RealMoneySpent a:TotalGameTime"},
    {"Economy.Existing", "PlayerDataInfo",
     "0:_isIgnoreRateGameDialog 1:_lastRateGameDialogShowedTime 2:_lastRateGameDialogShowedVersionHash 3:Id"},
    {"Economy.Existing", "PlayerDriftInfo",
     "0:TiresHealthRestorePerSecond 1:TiresBurnRatePerSecond 2:_isTiresBurned 3:_tiresHealth 4:Id"},
    {"Economy.Existing", "Garage", "0:VehiclesSaleInfos 1:SelectedVehicleInfo 2:Id"},
    {"Economy.Existing", "VehicleSaleInfo",
     "0:IsLocked 1:IsPurchased 2:Position 3:Angle 4:Inventory 6:HealthRestorePerSecond g:_isNew 7:UpgrageCategories "
     "f:Components 8:Upgradable a:_isShowed b:_freerideHealth c:_isBroken e:Id"},
    {"Economy.Existing", "VehicleComponent", "0:IsLocked 1:ComponentType 2:CarId 3:Upgradable 4:UnlockLevel 6:_isShowed 5:Id"},
    {"Economy.Existing", "VehicleUpgradeCategory",
     "0:IsLocked 1:UpgradeType 2:CarId 4:_enabledUpgrade 5:Upgrades 6:UnlockLevel 8:_isUseRandom 7:Id"},
    {"Economy.Existing", "VehicleUpgrade",
     "0:UpgradeType 1:IsLocked 3:CarId 4:UpgradeId 5:_isEnabled 6:_selectedColorIndex 7:_isShowed 8:Id"},
    {"Economy.Existing", "VehicleSkin",
     "0:Colors 1:_selectedColor b:_isUseRandom 2:UpgradeType 3:IsLocked 5:CarId 6:UpgradeId 7:_isEnabled "
     "8:_selectedColorIndex 9:_isShowed a:Id"},
    {"Economy.Existing", "VehicleUpgradeColor", "0:IsLocked 3:_isShowed 1:Index 2:Id"},
    {"Economy.Existing",
     "Tutorial TutorialStub CarsTutorial ChallengeAvailableTutorial ChallengeFinishTutorial CloudTutorial "
     "CustomizeColorTutorial CustomizeUpgradeTutorial InMissionRestartTutorial RepairTutorial VehicleBrokenTutorial "
     "VehicleComponentLevelUpTutorial VehicleLevelUpTutorial",
     "0:IsCompleted 1:TutorialType"},
    {"Economy.Existing", "BuyVehicleTutorial UpgradeVehicleTutorial", "2:IsSuitcaseAlreadyGifted 0:IsCompleted 1:TutorialType"},
    {"Economy.Existing", "MapTutorial", "1:IsCompleted 2:TutorialType"},
    {"Economy.Items", "ItemQuantity", "0:ItemType 1:Quantity 2:Id"},
    {"Economy.Items", "ItemLimitedQuantity", "0:MaxQuantity 1:ItemType 2:Quantity 3:Id"},
    {"Economy.Items", "ItemStorage`1[[Autoryn.Economy.Items.ItemQuantity]]", "0:Items 1:Id!"},
    {"Economy.Items", "LimitedItemStorage`1[[Autoryn.Economy.Items.ItemLimitedQuantity]]", "0:Items 1:Id!"},
    {"Economy.Items", "ProductionItemStorage", "0:Items 1:Id"},
    {"Economy.Items", "ProductionItem",
     "0:_productionPerHour 1:_currentProduceTime 2:_productionTimePerCount 3:MaxQuantity 4:ItemType 5:Quantity 6:Id"},
    {"Economy.Items", "ConversionRule", "0:ItemsForConversion 1:ResultItems 2:Id"},
    {"Economy.Items", "ItemQuantityWorldObject",
     "0:Position 1:Angle 2:ItemQuantity 3:VehicleSlot 4:_detachedTime 5:DetachTimeLimit 6:_owner 7:Id"},
    {"Economy.Award", "ItemsAward", "0:AwardItems 1:IsExtra 2:_storage 4:AwardType 5:IsApplied 3:Id"},
    {"Economy.Award", "LuxuryItemsAward",
     "0:BaseAward 1:ExtraAward 2:AwardItems 3:IsExtra 4:_storage 6:AwardType 7:IsApplied 5:Id"},
    {"Economy.Award", "RoundedItemsAward", "0:BaseAward 1:AwardItems 2:IsExtra 3:_storage 5:AwardType 6:IsApplied 4:Id"},
    {"Economy.Award", "ComplexAward", "4:IsExtra 0:Awards 2:AwardType 3:IsApplied 1:Id"},
    {"Economy.Award", "SuitcaseAward",
     "0:VehicleKind 1:SuitcaseType 2:SuitcaseConfigurationId 3:AwardItems 4:IsExtra 5:_storage 7:AwardType 8:IsApplied "
     "6:Id"},
    {"Economy.Award", "StoreSuitcasePurchaseAward",
     "0:StoreSuitcasePurchaseId 4:VehicleKind 5:SuitcaseType 6:SuitcaseConfigurationId 7:AwardItems 8:IsExtra "
     "9:_storage 1:AwardType 2:IsApplied 3:Id"},
    {"Economy.Award", "PurchaseObjectAward", "0:Bonus 1:IsExtra 3:AwardType 4:IsApplied 2:Id"},
    {"Economy.Award", "UnlockObjectAward", "0:Bonus 1:IsExtra 3:AwardType 4:IsApplied 2:Id"},
    {"Economy.Award", "AwardWorldHolder", "0:Position 1:Angle 2:IsCollected 3:Award 4:Id"},
    {"Economy.Award", "Suitcase",
     "0:Cards 1:AppliedCards 2:FreeCardCount 3:MaxApplyCardCount 4:AwardType 5:SuitcaseType 6:Id 7:PurchaseId"},
    {"Economy.Cards", "AbstractCard", "0:CardKind 1:Count 2:Id"},
    {"Economy.Cards", "ItemsCard", "0:ItemQuantity 1:CardKind 2:Count 3:Id"},
    {"Economy.Cards", "SkinColorCard", "0:Color 1:CardKind 2:Count 3:Id"},
    {"Economy.Cards", "VehicleCard", "0:Vehicle 1:CardKind 2:Count 3:Id"},
    {"Economy.Cards", "VehicleUpgradeCard", "0:UpgradeCategory 1:CardKind 2:Count 3:Id"},
    {"Economy.Cards", "VisualUpgradeCard", "0:Upgrade 1:CardKind 2:Count 3:Id"},
    {"Economy.Store", "GameStore", "3:CardPurchases 4:_lastCommandGenerateTime 5:_IsShowed 6:Id"},
    {"Economy.Store", "CardPurchase", "0:Card 1:_purchasesCount 3:name 2:Id"},
    {"Economy.Store", "MoneyPurchase SuitcasePurchase", "0:_purchasesCount 2:name 1:Id!"},
    {"Economy.Store", "ItemsIAPGamePurchase", "1:name 0:Id!"},
    {"Economy.Missions", "DeliveryMission GarbageMission ParallelComplexMission SequentialComplexMission",
     "h:AttemptCount j:CompleteCount g:BestTime i:FinishedTime l:LastFinishedTime m:TimeSinceOffset "
     "n:TimeSinceParentOffset 3:MissionAward f:_isShowed e:Id"},
    {"Economy.Missions", "EmptyMission",
     "0:AttemptCount 1:CompleteCount 2:BestTime 3:FinishedTime 4:LastFinishedTime 9:TimeSinceOffset "
     "a:TimeSinceParentOffset 8:MissionAward 6:_isShowed 7:Id"},
    {"Economy.Missions", "TaxiMission",
     "l:AttemptCount n:CompleteCount k:BestTime m:FinishedTime p:LastFinishedTime q:TimeSinceOffset "
     "r:TimeSinceParentOffset 7:MissionAward j:_isShowed i:Id"},
    {"Economy.Missions", "PickupMission",
     "0:Items i:AttemptCount k:CompleteCount h:BestTime j:FinishedTime m:LastFinishedTime n:TimeSinceOffset "
     "o:TimeSinceParentOffset 4:MissionAward g:_isShowed f:Id"},
    {"Economy.Missions", "MissionPack", "0:VehicleKind 7:ExpireTimeLimit 3:Award 4:IsAwardApplied 2:Missions 8:_lifeTime 6:Id"},
    {"Economy.Missions", "ParkingPlace", "0:Id"},
    {"Economy.Missions.Generation", "TaxiMissionSlot PickupMissionSlot PizzaMissionSlot",
     "0:LifeTime 1:Offset 2:Delay 3:Mission 4:_isLocked 5:_cachedPlayerLevel 6:Id"},
    {"Economy.Missions.Generation", "GarbageMissionSlot",
     "0:_lastPosition 1:LifeTime 2:Offset 3:Delay 4:Mission 5:_isLocked 6:_cachedPlayerLevel 7:Id"},
    {"Economy.Missions.Daily", "DailyMissionElement", "0:VehicleKind 1:Id!"},
    {"Economy.Missions.Daily", "DailyMissionCounter", "0:MissionType 1:RequiredCount 2:CompletedCount 3:VehicleKind 4:Id"},
    {"Economy.Missions.Daily", "DailyMissionItemCounter",
     "0:RequiredCount 1:CompletedCount 2:RequiredItemType 3:VehicleKind 4:Id"},
    {"Economy.Missions.Daily", "DailyCardCounter", "0:RequiredCount 1:CompletedCount 2:Card 3:VehicleKind 4:Id"},
    {"Economy.Missions.Daily", "DailyFortuneWheel", "0:_passedTime 1:_availableCount 2:Id"},
    {"MissionLogic.Campaign", "Campaign", "0:Missions 1:Id"},
    {"MissionLogic.Campaign", "BaseCampaignMission",
     "j:CoinTaken k:WorldObjects 2:AttemptCount m:CompleteCount 1:BestTime h:FinishedTime n:LastFinishedTime "
     "o:TimeSinceOffset p:TimeSinceParentOffset 5:MissionAward i:_isShowed g:Id"},
    {"MissionLogic.Campaign", "CampaignWorldObjectLink", "0:ResourceLink 1:Position 2:Angles"},
    {"MissionLogic.Campaign", "Campaign+MissionInfo",
     "0:RequiredVehicle 2:Name 3:ShortDescription 5:VehicleKind 7:ParentMissionId 8:Tag"},
    {"Economy", "City", "2:States 4:Id"},
    {"Economy", "CityState", "7:MissionPack 1:MissionSlots 6:Id"},
};

// Gives the saved members of a type in the notation of the table: key, colon, name, then "!" if
// the member is key-only, with one space between members. A key-only member Id with key 1 becomes
// "1:Id!". Any change to this format has to be made in all the expected strings as well.
std::string MembersOf(const TypeInfo& type)
{
    std::vector<std::string> members;
    // The order of type.Saved is kept and nothing is sorted, so moving a member fails the test
    // even when its key and name stay the same.
    for (const FieldInfo& member : type.Saved)
        members.push_back(fmt::format("{}:{}{}", member.Key, member.Name, member.KeyOnly ? "!" : ""));
    return Join(members, " ");
}

// Checks the classes named in the table and no others, so a newly saved class is covered only once
// it has a row. Expectations are used rather than assertions, so one run reports every class that
// differs instead of stopping at the first.
TEST(SaveLayout, EverySavedClassKeepsItsNameAndKeys)
{
    for (const Layout& layout : Layouts)
    {
        // A row with several classes is checked once for each name. "BuyVehicleTutorial
        // UpgradeVehicleTutorial" leads to two lookups, both compared with the same member list.
        for (const std::string& name : Split(layout.Classes, ' '))
        {
            // The lookup goes by the full name as text, so renaming a class or moving it to
            // another namespace gives null here even if its members are untouched.
            const TypeInfo* type = TypeInfo::Find(fmt::format("Autoryn.{}.{}", layout.Namespace, name));
            // A null type is replaced by a sentence that matches no row, so a missing class fails
            // with a readable message and is never dereferenced. The class name is added to the
            // output because the member list alone would not tell which class of a shared row
            // failed.
            EXPECT_EQ(type ? MembersOf(*type) : "no class of that full name", layout.Members) << name;
        }
    }
}

// These types are found through typeid, so the test fixes their keys and member names but not
// their class names. Renaming Vector3g, for example, would not fail here once the code compiles
// again.
TEST(SaveLayout, RecordsHeldByValueKeepTheirKeys)
{
    // Shared by the three CardUpgradable instances below: the level type given as the argument
    // must not alter what is saved.
    const char* levels = "0:_currentLevelIndex 1:_potentialLevelIndex 2:_cardsCollected";
    // The pair holds a reference because std::type_info cannot be copied. The objects that typeid
    // yields live until the program ends, so the references stay valid.
    const std::pair<const std::type_info&, const char*> records[] = {
        {typeid(CardUpgradable<UpgradeLevel>), levels},
        {typeid(CardUpgradable<UpgradeCategoryLevel>), levels},
        {typeid(CardUpgradable<VehicleSaleInfoLevel>), levels},
        {typeid(Core::Vector3g), "0:X 1:Y 2:Z"},
        {typeid(Core::Circle2g), "0:X 1:Z 2:R"},
    };
    // The result of Find is dereferenced without a null check, so every type listed above must be
    // known to reflection before it is added.
    for (const auto& [type, members] : records)
        EXPECT_EQ(MembersOf(*TypeInfo::Find(type)), members) << ClassName(type);
}
}
}

#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/MissionTutorials.h"
#include "economy/player/tutorials/VehicleTutorials.h"
#include "flow/tutorials/TutorialSteps.h"
#include "flow/tutorials/TutorialTransitions.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;

namespace
{
struct Host
{
    AbstractFiniteStateMachine& Fsm;
    Machine MainFsm;
    State& NoneTutorialState;
};

using Steps = std::vector<std::reference_wrapper<State>>;

/// Builds the steps of one tutorial. Each of them can be skipped, and can be given up.
class Chain
{
public:
    Chain(const Host& host, TutorialType type) : _host(host), _context{type, host.MainFsm} {}

    template <class T, class... Args>
    State& Step(Args&&... args)
    {
        State& step = _host.Fsm.AddState<T>(_context, std::forward<Args>(args)...);
        _host.Fsm.AddTransition<ForceCompleteTutorialTranstion>(step, _host.NoneTutorialState);
        _host.Fsm.AddTransition<ResetTutorialTranstion>(step, _host.NoneTutorialState);
        return step;
    }
    State& Message(int index) { return Step<MenuTutorialState>(index); }
    State& Fade(int index, FadeStep step) { return Step<FadeTutorialState>(index, std::move(step)); }
    State& Click(ButtonStep step) { return Step<ButtonClickTutorialState>(std::move(step)); }

    void Start(State& step, EventTest where)
    {
        _host.Fsm.AddTransition<StartTutorialTransition>(_host.NoneTutorialState, step, std::move(where));
    }
    void Next(State& from, State& to, EventTest when = nullptr)
    {
        _host.Fsm.AddTransition<TutorialTransition>(from, to, std::move(when));
    }
    /// While the step's dialog waits, a press of this kind opens it at once; the step keeps those that `holds` names.
    void Hurry(State& step, EventTest press, EventTest holds = nullptr)
    {
        _host.Fsm.AddTransition<HurryTutorialTransition>(step, step, std::move(press), std::move(holds));
    }
    void Complete(State& step, EventTest when = nullptr)
    {
        _host.Fsm.AddTransition<CompleteTutorialTranstion>(step, _host.NoneTutorialState, std::move(when));
    }

    void Link(const Steps& steps)
    {
        for (size_t i = 1; i < steps.size(); ++i)
            Next(steps[i - 1], steps[i]);
    }

    /// A whole tutorial without branches.
    void Run(EventTest where, const Steps& steps)
    {
        Start(steps.front(), std::move(where));
        Link(steps);
        Complete(steps.back());
    }

private:
    Host _host;
    TutorialContext _context;
};

template <class Kind>
Kind& Running()
{
    return *As<Kind>(CurrentPlayer().ActiveTutorial());
}

bool HasGift(const ControlEventRef&)
{
    return static_cast<bool>(Running<ITutorialWithSuitcase>().TutorialAwardSuitcase());
}

// Where the game must stand for a tutorial to start.

using Place = Ref<State> FsmInfo::*;

bool IsActive(Place state)
{
    return (FsmInfo::Instance().*state)->IsActive();
}

/// In one of the places, and in `also`.
EventTest In(std::vector<Place> places, Place also)
{
    return [=](const ControlEventRef&) { return std::ranges::any_of(places, &IsActive) && IsActive(also); };
}

EventTest InGarage(std::vector<Place> faces)
{
    return In(std::move(faces), &FsmInfo::GarageDialogEmptyState);
}
EventTest InGame(std::vector<Place> dialogs)
{
    return In(std::move(dialogs), &FsmInfo::GameTutorialDialogEmptyState);
}

EventTest OnMap(std::vector<Place> dialogs)
{
    return [=](const ControlEventRef&) {
        return FsmInfo::Instance().SelectedMissionState->IsActive() && std::ranges::any_of(dialogs, &IsActive);
    };
}

/// A press on a dialog that a gift's announcement waits over: its closing, its upgrade, or the offer of what it lacks.
EventTest Presses(DialogType type)
{
    return [type](const ControlEventRef& event) {
        if (type == DialogType::ConfirmCategoryUpgrade && Is<ConfirmCategoryUpgradeButtonClick>(event))
            return true;
        if (const auto hide = As<HideDialogControlEvent>(event))
            return hide->DialogType == type;
        const auto show = As<ShowDialogControlEvent>(event);
        return show && (show->DialogType == DialogType::OfferBuyCards || show->DialogType == DialogType::OfferBuyCrystals ||
                        show->DialogType == DialogType::ConvertCrystals);
    };
}

/// Any of those presses but the closing: the one that asks for what the dialog offers.
bool AsksForTheOffer(const ControlEventRef& event)
{
    const auto hide = As<HideDialogControlEvent>(event);
    return !hide || hide->Result == HideDialogResult::Confirm;
}

/// Carries out, once its gift is given, the press that brought the gift's announcement early.
ButtonStep CarryingOutHeldPress(ButtonStep step, State& announcement)
{
    step.TakeHeldPress = [&announcement] { return dynamic_cast<DialogTutorialState&>(announcement).TakeHeldPress(); };
    return step;
}

/// The purchase of the free car opened in the cars by a player short of its price: the tutorial begins there with its gift.
bool IsBuyingFreeCar(const ControlEventRef&)
{
    const FsmInfo& info = FsmInfo::Instance();
    const Ref<State>& dialog = info.CarsConfirmVehiclePurchaseDialogState;
    if (!info.CarsWindowState->IsActive() || !dialog->IsActive() ||
        !IsPurchaseOf(EntityContainer::Instance().GetModelById<IEntity>(As<IDialogState>(dialog)->ModelId()),
                      BuyVehicleTutorial::FREE_CAR_ID))
        return false;
    const auto vehicle = CurrentPlayer().GetGarage()->GetVehicleById(BuyVehicleTutorial::FREE_CAR_ID);
    return vehicle && BuyVehicleTutorial::IsShortOf(*vehicle);
}

template <class Kind>
ButtonStep SelectChosenComponent()
{
    return SelectVehicleComponent([] { return Running<Kind>().TutorialSelectVehicleComponent(); });
}

template <class Kind>
ButtonStep SelectChosenPack()
{
    return SelectMissionPack([] { return Running<Kind>().SelectMissionPack(); });
}

template <class Kind>
void AddLevelUpTutorialStates(Chain chain, FadeStep levelBar)
{
    chain.Run(InGarage({&FsmInfo::GarageUpgradesViewState, &FsmInfo::GarageFastUpgradesViewState}),
              {chain.Message(2), chain.Click(SelectChosenComponent<Kind>()), chain.Fade(3, std::move(levelBar)),
               chain.Click(VehicleComponentLevelUpButtonClick())});
}

void AddRepairTutorialStates(Chain chain)
{
    chain.Run(InGarage({&FsmInfo::GarageNoneViewState}),
              {chain.Message(1), chain.Click(SpeedUpRepairButtonClick()), chain.Message(2)});
}

void AddCustomizeColorTutorialStates(Chain chain)
{
    const auto color = [] { return Running<CustomizeColorTutorial>().SelectVehicleUpgradeColor(); };
    const auto category = [color] { return color()->GetVehicleSkin()->UpgradeCategory(); };
    chain.Run(InGarage({&FsmInfo::GarageSkinsViewState}), {chain.Message(2), chain.Click(SelectVehicleUpgradeCategory(category)),
                                                           chain.Click(SelectVehicleUpgradeColor(color))});
}

void AddCustomizeUpgradeTutorialStates(Chain chain)
{
    const auto upgrade = [] { return Running<CustomizeUpgradeTutorial>().SelectVehicleUpgrade(); };
    const auto category = [upgrade] { return upgrade()->UpgradeCategory(); };
    chain.Run(InGarage({&FsmInfo::GarageSkinsViewState}), {chain.Message(2), chain.Click(SelectVehicleUpgradeCategory(category)),
                                                           chain.Click(EnableVehicleUpgrade(upgrade))});
}

void AddCloudTutorialStates(Chain chain)
{
    chain.Run(InGarage({&FsmInfo::GarageNoneViewState}), {chain.Step<DialogTutorialState>(DialogType::CloudTutorial)});
}

void AddBuyVehicleTutorialStates(Chain chain)
{
    const auto vehicle = [] { return Running<BuyVehicleTutorial>().BuyVehicleSaleInfo(); };
    const EventTest hasVehicle = [vehicle](const ControlEventRef&) { return static_cast<bool>(vehicle()); };
    // Coins that came in since the start may have made the gift needless; then the pack was all there was to show.
    const EventTest needsGift = [vehicle](const ControlEventRef& event) {
        return HasGift(event) && BuyVehicleTutorial::IsShortOf(*vehicle());
    };

    State& introduction = chain.Message(1);
    State& packOnly = chain.Click(SelectChosenPack<BuyVehicleTutorial>());
    State& packToBuyFor = chain.Click(SelectChosenPack<BuyVehicleTutorial>());
    auto& announcement = static_cast<BeforeAwardMenuTutorialState&>(chain.Step<BeforeAwardMenuTutorialState>(2));
    State& gift = chain.Step<SuitcaseTutorialState>();
    const ButtonStep purchase = ConfirmBuyVehicleButtonClick([vehicle] { return vehicle()->GetCardPurchase(); });
    announcement.KeepPressesOf(purchase.Button);
    State& buy = chain.Click(CarryingOutHeldPress(purchase, announcement));

    chain.Start(introduction, OnMap({&FsmInfo::GamePauseDialogEmptyState}));
    chain.Start(announcement, &IsBuyingFreeCar);
    chain.Next(introduction, packOnly, std::not_fn(hasVehicle));
    chain.Complete(packOnly);
    chain.Next(introduction, packToBuyFor, hasVehicle);
    chain.Complete(packToBuyFor, std::not_fn(needsGift));
    chain.Next(packToBuyFor, announcement, needsGift);
    // The purchase dialog stays in sight while the gift waits to be announced: a press on it brings the announcement at once,
    // and a press of its purchase buys the car once the gift is given.
    chain.Hurry(announcement, Presses(DialogType::ConfirmVehiclePurchase), &AsksForTheOffer);
    chain.Link({announcement, gift, buy});
    chain.Complete(buy);
}

void AddUpgradeVehicleTutorialStates(Chain chain)
{
    State& requirement = chain.Fade(1, VehicleLevelRequirementFade());
    State& levelBar = chain.Fade(3, VehicleLevelBarUpgradeFade());
    chain.Start(requirement, OnMap({&FsmInfo::GoToGarageUpgradesDialogState}));
    chain.Link({requirement, chain.Click(MapGoToUpgradesButtonClick()),
                chain.Step<PushEventTutorialState>(&IsEvent<GarageUpgradesButtonClickEvent>),
                chain.Step<PushEventTutorialState>(&IsEvent<FadeInControlEvent>), chain.Message(2),
                chain.Click(SelectChosenComponent<UpgradeVehicleTutorial>()), chain.Click(VehicleComponentLevelUpButtonClick()),
                levelBar});
    chain.Complete(levelBar, std::not_fn(&HasGift));

    auto& announcement = static_cast<BeforeAwardMenuTutorialState&>(chain.Step<BeforeAwardMenuTutorialState>(4));
    announcement.KeepPressesOf(ConfirmCategoryUpgradeClick().Button);
    State& upgraded = chain.Step<WaitEventTutorialState>(&IsEvent<ShowConfirmStartMissionDialogControlEvent>, 3.0);
    chain.Next(levelBar, announcement, &HasGift);
    // The upgrade dialog stays in sight while the gift waits to be announced: a press on it brings the announcement at once,
    // and a press of its upgrade upgrades once the gift is given, so that one press does what the button says.
    chain.Hurry(announcement, Presses(DialogType::ConfirmCategoryUpgrade), &AsksForTheOffer);
    chain.Link({announcement, chain.Step<SuitcaseTutorialState>(),
                chain.Click(CarryingOutHeldPress(ConfirmCategoryUpgradeClick(), announcement)), upgraded});

    // If the upgrade is enough for the mission, the dialog offers to start it.
    State& start = chain.Click(ConfirmStartMissionButtonClick());
    chain.Next(upgraded, start, &IsEvent<ShowConfirmStartMissionDialogControlEvent>);
    chain.Complete(start);

    State& close = chain.Click(CloseCategoryUpgradeButtonClick());
    State& back = chain.Click(BackButtonClick());
    chain.Next(upgraded, close, &IsEvent<WaitTutorialControlEvent>);
    chain.Next(close, back);
    chain.Complete(back);
}

void AddVehicleBrokenTutorialStates(Chain chain)
{
    const auto card = [] { return Running<VehicleBrokenTutorial>().TutorialSelectRepairCard(); };
    chain.Run(InGame({&FsmInfo::VehicleBrokenDialogState}),
              {chain.Message(1), chain.Fade(2, VehicleBrokenRepairItemStorageFade()), chain.Click(SelectRepairCard(card)),
               chain.Message(3), chain.Click(ContinueVehicleBrokenDialogButtonClick())});
}

template <class Kind>
void AddChallengeTutorialStates(Chain chain)
{
    chain.Run(OnMap({&FsmInfo::GamePauseDialogEmptyState, &FsmInfo::MissionMenuTooltipDialogState}),
              {chain.Message(1), chain.Click(SelectChosenPack<Kind>())});
}

void AddInMissionRestartTutorialStates(Chain chain)
{
    chain.Run(InGame({&FsmInfo::GameDialogEmptyState, &FsmInfo::CameraSettingsDialogState}),
              {chain.Click(InMissionRestartButtonClick())});
}
}

void AddTutorialStates(AbstractFiniteStateMachine& fsm, const Machine& mainFsm, State& noneTutorialState)
{
    const Host host{fsm, mainFsm, noneTutorialState};
    AddLevelUpTutorialStates<VehicleComponentLevelUpTutorial>({host, TutorialType::VehicleComponentLevelUpTutorial},
                                                              VehicleComponentLevelFade());
    AddLevelUpTutorialStates<VehicleLevelUpTutorial>({host, TutorialType::VehicleLevelUpTutorial}, VehicleLevelFade());
    AddRepairTutorialStates({host, TutorialType::RepairTutorial});
    AddCustomizeColorTutorialStates({host, TutorialType::CustomizeColorTutorial});
    AddCustomizeUpgradeTutorialStates({host, TutorialType::CustomizeUpgradeTutorial});
    AddCloudTutorialStates({host, TutorialType::CloudTutorial});
    AddBuyVehicleTutorialStates({host, TutorialType::BuyVehicleTutorial});
    AddUpgradeVehicleTutorialStates({host, TutorialType::UpgradeVehicleTutorial});
    AddVehicleBrokenTutorialStates({host, TutorialType::VehicleBrokenTutorial});
    AddChallengeTutorialStates<ChallengeAvailableTutorial>({host, TutorialType::ChallengeAvailableTutorial});
    AddChallengeTutorialStates<ChallengeFinishTutorial>({host, TutorialType::ChallengeFinishTutorial});
    AddInMissionRestartTutorialStates({host, TutorialType::InMissionRestartTutorial});
}
}

#include "flow/FsmHelper.h"
#include "flow/dialogs/DialogActions.h"
#include "flow/dialogs/DialogState.h"
#include <map>

namespace Autoryn::Flow
{
using namespace Control;
using enum DialogType;

namespace
{
using Dialogs = std::initializer_list<DialogType>;

/// Stands for the state in which a machine shows no dialog.
constexpr DialogType Rest = Unknown;

/// Builds a dialog machine from its edges. A hide request leads back to where the dialog was opened, if there is an edge
/// there, and otherwise along the dialog's first edge.
class DialogGraph
{
public:
    /// Every state nests `nestedFsm`, unless `Add` says otherwise.
    explicit DialogGraph(Machine nestedFsm = nullptr) : _nestedFsm(std::move(nestedFsm))
    {
        State& rest = _fsm->AddState(Return::Yes, _nestedFsm);
        _states[Rest] = &rest;
        _fsm->SetCurrentState(rest);
    }

    /// Gives a dialog a machine of its own, whose dialogs open on top of it. Comes before the dialog's edges.
    DialogGraph& Add(DialogType type, Machine nestedFsm, Return canProcessReturn = Return::Yes)
    {
        _states[type] = &_fsm->AddState<DialogState>(type, canProcessReturn, std::move(nestedFsm));
        return *this;
    }

    DialogGraph& Edges(DialogType from, Dialogs targets)
    {
        for (const DialogType to : targets)
            _fsm->AddTransition<ShowHideDialogTransition>(*(*this)[from], *(*this)[to]);
        return *this;
    }

    /// Each of the dialogs can take the place of `from`, which comes back when they close.
    DialogGraph& Opens(DialogType from, Dialogs dialogs)
    {
        for (const DialogType dialog : dialogs)
            Edges(from, {dialog}).Edges(dialog, {from});
        return *this;
    }

    /// A further request for one of these, while it is open, changes what it shows.
    DialogGraph& Updates(Dialogs dialogs)
    {
        for (const DialogType dialog : dialogs)
            Edges(dialog, {dialog});
        return *this;
    }

    Ref<State> operator[](DialogType type)
    {
        if (!_states.contains(type))
            Add(type, _nestedFsm);
        return RefOf(_states[type]);
    }

    operator Machine() const { return _fsm; }

private:
    Machine _fsm = MakeRef<AbstractFiniteStateMachine>();
    Machine _nestedFsm;
    std::map<DialogType, State*> _states;
};

/// What a dialog that asks for payment turns into when something is short.
const Dialogs Offers = {OfferBuyMoney, OfferBuyCrystals, OfferBuyCards, ConvertCrystals};

Machine CreateSuitcaseDialogFsm(const Machine& nestedFsm)
{
    return DialogGraph(nestedFsm).Opens(Rest, {ConfirmPurchase}).Updates({ConfirmPurchase}).Opens(ConfirmPurchase, Offers);
}

/// For a dialog that may hand out a suitcase: a purchase, or the end of a mission.
Machine CreateSuitcaseOnTopFsm(const Machine& nestedFsm)
{
    return DialogGraph(nestedFsm).Add(Suitcase, CreateSuitcaseDialogFsm(nestedFsm)).Opens(Rest, {Suitcase});
}

/// For a dialog that sells crystals on the spot: a broken vehicle, or burned tyres.
Machine CreatePurchaseOnTopFsm(const Machine& nestedFsm)
{
    return DialogGraph(nestedFsm).Opens(Rest, {ConfirmPurchase}).Updates({ConfirmPurchase});
}

Machine CreateCompareSaveDialogFsm()
{
    return DialogGraph().Opens(Rest, {ConfirmApplySave});
}

Machine CreateRepairDialogFsm(const Machine& nestedFsm)
{
    return DialogGraph(nestedFsm).Opens(Rest, {UseRepair, ConfirmWatchAd, OfferBuyCards});
}

/// Leaves every suitcase but a tutorial's gift to the window's own dialogs.
class ShowGiftTransition final : public ShowHideDialogTransition
{
public:
    using ShowHideDialogTransition::ShowHideDialogTransition;

private:
    bool CanProcessEvent(const ControlEventRef& event) const override
    {
        return Is<ShowExplorationSuitcaseDialogControlEvent>(event);
    }
};

/// Nested under every dialog of a window, so that a tutorial's dialog can open over any of them.
Machine CreateTutorialDialogFsm()
{
    const Machine skip = FsmInfo::Instance().SkipTutorialDialogFsm;
    DialogGraph graph(skip);
    graph.Opens(Rest, {FadeTutorial, MessageTutorial, SelectTutorial}).Updates({FadeTutorial, MessageTutorial, SelectTutorial});
    graph.Add(Suitcase, CreateSuitcaseDialogFsm(skip)).Edges(Suitcase, {Rest});
    AbstractFiniteStateMachine::AddTransition<ShowGiftTransition>(*graph[Rest], *graph[Suitcase]);
    return graph;
}
}

Machine CreateSkipTutorialDialogFsm()
{
    return DialogGraph().Opens(Rest, {SkipTutorial});
}

Machine CreateSplashScreenDialogFsm()
{
    DialogGraph graph;
    graph.Add(CompareSave, CreateCompareSaveDialogFsm()).Opens(Rest, {CompareSave}).Updates({CompareSave});
    FsmInfo::Instance().CompareSaveDialogStateLogoMenu = graph[CompareSave];
    return graph;
}

Machine CreateSettingsDialogFsm()
{
    DialogGraph graph;
    graph.Add(CompareSave, CreateCompareSaveDialogFsm()).Add(Suitcase, CreateSuitcaseDialogFsm(nullptr));
    graph.Opens(Rest, {ConfirmResetTutorial, ConfirmResetProgress, CompareSave, Warning, Suitcase})
        .Updates({CompareSave, Warning});
    FsmInfo::Instance().CompareSaveDialogState = graph[CompareSave];
    return graph;
}

Machine CreateGarageDialogFsm()
{
    const Machine tutorial = CreateTutorialDialogFsm();
    DialogGraph graph(tutorial);
    graph.Add(Suitcase, CreateSuitcaseDialogFsm(tutorial)).Add(SpeedUpRepair, CreateRepairDialogFsm(tutorial));
    graph.Opens(Rest,
                {DailyAward, Suitcase, SpeedUpRepair, ConfirmCategoryUpgrade, CloudTutorial, RateGame, ConfirmDisableRateGame,
                 VehicleComponentMenuTooltip, ConfirmApplyAward, ConfirmWatchAd, PlayerLevelUp, ConfirmApplicationQuit, Warning});
    graph.Opens(ConfirmCategoryUpgrade, Offers).Opens(ConfirmCategoryUpgrade, {ConfirmStartMission});
    AddRepairTransitions(*graph[SpeedUpRepair]);
    AddConfirmCategoryUpgradeTransition(*graph[ConfirmCategoryUpgrade]);
    FsmInfo::Instance().GarageDialogEmptyState = graph[Rest];
    return graph;
}

Machine CreateCarsDialogFsm()
{
    const Machine tutorial = CreateTutorialDialogFsm();
    DialogGraph graph(tutorial);
    graph.Add(Suitcase, CreateSuitcaseDialogFsm(tutorial)).Opens(Rest, {ConfirmVehiclePurchase, Suitcase});
    graph.Updates({ConfirmVehiclePurchase}).Opens(ConfirmVehiclePurchase, Offers);
    FsmInfo::Instance().CarsConfirmVehiclePurchaseDialogState = graph[ConfirmVehiclePurchase];
    return graph;
}

Machine CreateStoreDialogFsm()
{
    DialogGraph graph;
    graph.Add(Suitcase, CreateSuitcaseDialogFsm(nullptr)).Add(ConfirmPurchase, CreateSuitcaseOnTopFsm(nullptr));
    graph.Opens(Rest, {ConfirmPurchase, ConfirmVehiclePurchase, Suitcase}).Opens(Rest, Offers);
    return graph.Updates({ConfirmPurchase, ConfirmVehiclePurchase}).Opens(ConfirmVehiclePurchase, Offers);
}

Machine CreateGameDialogFsm()
{
    FsmInfo& info = FsmInfo::Instance();
    const Machine tutorial = info.GameTutorialDialogFsm = CreateTutorialDialogFsm();
    info.GameTutorialDialogEmptyState = RefOf(&tutorial->CurrentState());

    DialogGraph graph(tutorial);
    graph.Add(MissionComplete, CreateSuitcaseOnTopFsm(tutorial)).Add(Suitcase, CreateSuitcaseDialogFsm(tutorial));
    graph.Add(VehicleBroken, CreatePurchaseOnTopFsm(tutorial)).Add(TiresBurned, CreatePurchaseOnTopFsm(tutorial));
    const Dialogs interruptions = {InGamePause,
                                   VehicleBroken,
                                   Suitcase,
                                   ConfirmMissionRestart,
                                   ConfirmMissionNext,
                                   RateGame,
                                   ConfirmDisableRateGame,
                                   PlayerLevelUp,
                                   GameFinish,
                                   MissionComplete,
                                   ConfirmApplyAward,
                                   TiresBurned};
    graph.Opens(Rest, interruptions);
    graph.Opens(InGamePause, {ConfirmGameQuit, ConfirmGameRestart});
    graph.Opens(VehicleBroken, {ConfirmGameQuit, ConfirmGameRestart});
    graph.Opens(TiresBurned, {ConfirmGameQuit});
    AddRepairTransitions(*graph[VehicleBroken]);
    // The game goes on under the camera's settings, so they give way to any other dialog and do not come back.
    graph.Add(CameraSettings, tutorial, Return::No).Opens(Rest, {CameraSettings}).Edges(CameraSettings, interruptions);

    info.GameDialogEmptyState = graph[Rest];
    info.InGamePauseState = graph[InGamePause];
    info.VehicleBrokenDialogState = graph[VehicleBroken];
    info.InGameTiresBurnedState = graph[TiresBurned];
    info.CameraSettingsDialogState = graph[CameraSettings];
    return graph;
}

Machine CreateGamePauseDialogFsm()
{
    const Machine tutorial = CreateTutorialDialogFsm();
    DialogGraph graph(tutorial);
    graph.Add(Suitcase, CreateSuitcaseDialogFsm(tutorial));
    graph.Opens(Rest,
                {ConfirmGoToGarageUpgrades, ConfirmVehiclePurchase, SpeedupMission, Suitcase, RateGame, ConfirmDisableRateGame,
                 MissionMenuTooltip, PlayerLevelUp, ConfirmApplyAward, MissionPackComplete, TiresRestore, ConfirmStartMission});
    graph.Opens(SpeedupMission, {OfferBuyCrystals});
    graph.Updates({ConfirmVehiclePurchase}).Opens(ConfirmVehiclePurchase, Offers);
    graph.Opens(TiresRestore, {OfferBuyCrystals});

    FsmInfo& info = FsmInfo::Instance();
    info.GamePauseDialogEmptyState = graph[Rest];
    info.MissionMenuTooltipDialogState = graph[MissionMenuTooltip];
    info.GoToGarageUpgradesDialogState = graph[ConfirmGoToGarageUpgrades];
    return graph;
}
}

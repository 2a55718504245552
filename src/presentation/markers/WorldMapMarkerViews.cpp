/*
 * Shows the mission packs on the world map, with their state, progress, required vehicle and what
 * is missing to unlock them. PlayerWorldMapMarkersPresenter keeps one marker per pack and sorts
 * them for drawing. Each marker's presenter translates events of the pack, the garage and the city
 * into calls of small Show methods, and handles the click. The view keeps the state and the
 * mission count, because its panels depend on both, and drives its animator through triggers that
 * are named after the state.
 */
#include "presentation/markers/WorldMapMarkerViews.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "core/formula/Conditions.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/MissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LayoutHelpers.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/root/maps/MapMarkerSettings.h"
#include "ui/root/maps/WorldMapWidget.h"
#include "world/engine/services/DeveloperOptions.h"

namespace Autoryn::Presentation
{
using MarkerState = MissionPackMapMarkerViewState;

namespace
{
// Index of the animator layer whose progress SetActive reads.
constexpr int VisibilityLayer = 3;

/// A locked pack looks like a completed one.
std::string TriggerOf(MarkerState state)
{
    return EnumName(state == MarkerState::Locked ? MarkerState::Completed : state);
}

// Names a clamp state of the animator, used as a trigger and as a state name. None gives "Clamp",
// Selected gives "ClampSelected", and Locked gives "ClampCompleted" because it goes through
// TriggerOf.
std::string ClampNameOf(MarkerState state)
{
    return state == MarkerState::None ? "Clamp" : "Clamp" + TriggerOf(state);
}

/// Both sides of a refused comparison and what lies between them, as times or as numbers.
TextParameters ComparisonParameters(const Ref<ICommandData>& data, const Comparison& sides, std::int64_t remaining)
{
    // The data must be a CompareCommandData. Callers make sure of it by asking ComparisonOf first.
    const std::string key = As<CompareCommandData>(data)->Key();
    // Both prefixes are needed, as neither is the beginning of the other. Values under other keys
    // are shown as plain numbers.
    if (key.starts_with("time_since_finished") || key.starts_with("time_since_parent_finished"))
        return TimeParameters(sides, remaining);
    return {{TextParameters::Num1, sides.Current}, {TextParameters::Num2, sides.Required}, {TextParameters::Num3, remaining}};
}

/// The configuration can name conditions for which there is no text.
std::string KnownOrLocked(const std::string& source)
{
    // Text sources are enclosed in a pair of & signs, which the lookup does not want: "&a.b&" has
    // five characters, and substr(1, 3) leaves "a.b". The source must not be empty, since substr
    // would throw.
    const bool isKnown = !Localization::Instance().GetLangText(source.substr(1, source.size() - 2), "").empty();
    return isKnown ? source : "&prefabs.mapMarkers.locked&";
}

class MissionPackWorldMapMarkerPresenter final : public AbstractPresenter<MissionPack, MissionPackWorldMapMarkerView>
{
    using AbstractPresenter::AbstractPresenter;

    // A pack may have no vehicle to find here. The pointer is then null, no purchase is followed,
    // and NeedsVehicle is false.
    void Initialize() override { _requiredVehicle = PlayerManager::GetGarage()->GetVehicleById(Model()->GetRequiredVehicleId()); }

    void SubscribeEvents() override
    {
        MissionPack& pack = *Model();
        const Garage& garage = *PlayerManager::GetGarage();
        const auto showState = [this] { ShowState(); };
        const auto showCanUnlock = [this] { View().SetCanUnlock(GetCanUnlockCommandData()); };
        const auto showOrHide = [this] { ShowOrHide(); };

        RefreshOn(pack.Changed);
        // Completion can change the vehicle as well as the state, so both are shown again.
        Follow(pack.Completed, [this] {
            ShowState();
            ShowVehicle();
        });
        Follow(pack.LockedChanged, showState);
        Follow(pack.IsSelectedChanged, showState);
        Follow(garage.VehicleUnlocked, showState);
        // A marker's state depends on whether the city has a selected pack at all, so it can
        // change without this pack's own selection changing.
        Follow(PlayerManager::GetCity()->SelectedMissionPackChanged, showState);
        Follow(pack.MissionFinished, [this] { ShowProgress(); });
        Follow(pack.IsShowedChanged, [this] { ShowBadge(); });
        Follow(pack.CanUnlockChanged, showCanUnlock);
        // For a vehicle that is not owned, the requirements come from its card purchase and not
        // from the pack, so changes there matter too.
        if (_requiredVehicle)
            Follow(_requiredVehicle->GetCardPurchase()->CanPurchaseChanged, showCanUnlock);

        Listen(garage.VehicleInfoSelectionChanged, [this] {
            ShowOrHide();
            ShowVehicle();
        });
        Listen(garage.SelectedVehicleChanged, showOrHide);
        if (const auto& selection = FsmInfo::Instance().SelectedMissionState)
        {
            Listen(selection->OnActivate, showOrHide);
            Listen(selection->OnDeactivate, showOrHide);
        }
        Listen(View().SelectButton().ButtonClicked, [this] { OnViewClicked(); });
    }

    // ShowProgress and ShowState each update the panels, which need both the mission count and the
    // state; the panels are right once both have run. Visibility comes last, so the marker is
    // filled in before it is shown.
    void SetViewFields() override
    {
        const MissionPackInfo& info = Model()->GetMissionPackInfo();
        View().SetMissionPackTag(info.MissionPackTag());
        View().SetPosition(ToVector3(info.Position()));
        ShowVehicle();
        ShowBadge();
        ShowProgress();
        ShowState();
        View().SetCanUnlock(GetCanUnlockCommandData());
        ShowOrHide();
    }

    /// The car that the pack's work would start in, which after the campaign may be one that the pack does not require.
    void ShowVehicle() const
    {
        const Ref<VehicleSaleInfo> vehicle = PlayerManager::GetCity()->GetMissionPackVehicle(*Model());
        // An empty id stands for no vehicle and makes the view hide the picture.
        View().SetRequiredVehicleId(vehicle ? vehicle->Id() : std::string());
    }

    void ShowBadge() const
    {
        View().SetNotificationActive(!Model()->IsShowed(), static_cast<std::uint64_t>(Model()->NewCount()));
    }
    void ShowProgress() const { View().SetMissionCounts(Model()->CompletedMissionCount(), Model()->MissionsCount()); }
    // The packs step aside while the selected vehicle has an active mission.
    void ShowOrHide() const { View().SetActive(!PlayerManager::SelectedVehicleSaleInfo()->IsAnyActiveMission()); }

    void ShowState() const
    {
        View().SetViewState(GetState());
        // A locked pack is not kept on the map's edge, so it is seen only where it lies.
        View().SetCanBeClamped(!Model()->IsLocked());
    }

    // The order of the checks is the order of precedence. A locked pack is Locked whatever else
    // holds. While no pack is selected, the others are None, even the completed ones. A pack that
    // is both selected and complete counts as Selected; Completed appears only while some other
    // pack is selected.
    MarkerState GetState() const
    {
        if (Model()->IsLocked())
            return MarkerState::Locked;
        if (!PlayerManager::GetCity()->GetSelectedMissionPack())
            return MarkerState::None;
        if (Model()->IsSelected())
            return MarkerState::Selected;
        return Model()->IsComplete() ? MarkerState::Completed : MarkerState::Deselected;
    }

    bool NeedsVehicle(const ICommandData& data) const
    {
        return _requiredVehicle && data.GetCommandStatus() == CommandStatus::VehicleNotPurchased;
    }

    Ref<ICommandData> GetCanUnlockCommandData() const
    {
        const Ref<ICommandData> data = DataOf(Model()->CanUnlock());
        // When the missing vehicle is what blocks the pack, the answer of its card purchase is
        // given instead, so the marker tells what the vehicle still needs.
        return NeedsVehicle(*data) ? DataOf(_requiredVehicle->GetCardPurchase()->CanPurchase()) : data;
    }

    Ref<ICommandData> GetCanSelectCommandData() const
    {
        // Reported as a status of its own and not as a refusal: OnViewClicked accepts it like
        // success and opens the pack again.
        if (Model()->IsSelected())
            return CommandData::GetData(CommandStatus::MissionPackAlreadySelected);
        // A completed pack is closed to selection only if it has a finite time limit; one without
        // a limit can be chosen again.
        if (Model()->IsComplete() && Model()->ExpireTimeLimit() != Infinity)
            return CommandData::GetData(CommandStatus::MissionPackExpired);
        // Passes on the pack's own answer and not the one from GetCanUnlockCommandData, because
        // OnViewClicked still has to recognise VehicleNotPurchased in it.
        return Model()->IsLocked() ? DataOf(Model()->CanUnlock()) : CommandData::Ok();
    }

    // A click ends in one of three ways: the pack is selected and its mission announced, the
    // purchase of the required vehicle is offered, or a warning tells why the pack is closed. The
    // developer shortcut runs first and does not replace the normal handling.
    void OnViewClicked() const
    {
        if (DeveloperOptions::IsEnabled() && PlayerManager::Settings()->CompleteMissionByClick() && Model()->IsSelected())
            CompleteSelectedMission();

        const Ref<ICommandData> data = GetCanSelectCommandData();
        if (data->IsOk() || data->GetCommandStatus() == CommandStatus::MissionPackAlreadySelected)
        {
            const Ref<IMission> mission = Model()->FirstAvailableOrDefaultMission();
            PlayerManager::GetCity()->SetSelectedMissionPack(Model());
            Post<MissionSelectedControlEvent>(mission, false);
        }
        else if (NeedsVehicle(*data))
            Post<ShowConfirmVehiclePurchaseDialogControlEvent>(_requiredVehicle->GetCardPurchase());
        else
        {
            const std::optional<Comparison> sides = ComparisonOf(data);
            // The difference is absolute, so the warning also fits a value that is too high: 7
            // against a required 10 and 13 against 10 both give 3.
            Post<WarningMessageEvent>(KnownOrLocked(MapKeyBuilder::BuildGamePurchaseButtonKey(data)),
                                      sides ? ComparisonParameters(data, *sides, std::abs(sides->Required - sides->Current))
                                            : TextParameters());
        }
    }

    void CompleteSelectedMission() const
    {
        // Without a selected mission in the pack, the player's job mission is used.
        const Ref<IMission> mission =
            Model()->SelectedMission() ? Model()->SelectedMission() : CurrentPlayer().GetJobMission(false);
        mission->CanStart()->Execute(true);
        // CanFinish is asked only after the start has been executed, so its answer reflects a
        // running mission.
        mission->CanFinish()->Execute(true);
        Post<MissionSelectedControlEvent>(Model()->FirstAvailableOrDefaultMission(), false);
    }

    Ref<VehicleSaleInfo> _requiredVehicle;
};

class PlayerWorldMapMarkersPresenter final : public AbstractPresenter<Player, PlayerWorldMapMarkersView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        const City& city = *Model()->GetCity();
        RefreshOn(Model()->Changed, city.MissionPackAdded, city.MissionPackRemoved);
        // A changed set of packs needs new connections, besides the refresh that the line above
        // provides.
        Listen(city.MissionPackAdded, [this] { ListenToPacks(); });
        Listen(city.MissionPackRemoved, [this] { ListenToPacks(); });
        ListenToPacks();
    }

    // The connections to the packs are held in a separate collection, which has to be emptied
    // here.
    void UnsubscribeEvents() override { _packConnections.Clear(); }
    void SetViewFields() override { View().SetMissionPackMapMarkerViews(_missionPackMapMarkerViews.ViewList()); }

    void ListenToPacks()
    {
        // Without this, packs that were already known would be connected again at each change, and
        // one event would refresh several times.
        _packConnections.Clear();
        for (const Ref<IMissionPack>& pack : Model()->GetCity()->GetMissionPacks())
        {
            // Locking and selection decide the drawing order, so a change of either in one pack
            // concerns the whole list.
            _packConnections += pack->LockedChanged.Connect(this, [this] { Refresh(); });
            _packConnections += pack->IsSelectedChanged.Connect(this, [this] { Refresh(); });
        }
    }

    /// In the order of drawing.
    std::vector<Ref<IMissionPack>> GetMissionPacks() const
    {
        std::vector<Ref<IMissionPack>> packs = Model()->GetCity()->GetMissionPacks();
        // False sorts before true, so locked packs come first, then open ones, and the selected
        // pack last. A selected, B locked and C open become B, C, A. The sort is stable, which
        // keeps the city's order among equals.
        std::ranges::stable_sort(packs, {},
                                 [](const Ref<IMissionPack>& pack) { return std::pair(!pack->IsLocked(), pack->IsSelected()); });
        return packs;
    }

    ViewCacheList<MissionPackWorldMapMarkerView> _missionPackMapMarkerViews{this, [this] { return GetMissionPacks(); }};
    Connections _packConnections;
};
}

AUTORYN_DESCRIBE(MissionPackWorldMapMarkerView, AbstractAnimatorView)
{
    using Self = MissionPackWorldMapMarkerView;
    type.Field("MapMarkerWidget", &Self::_mapMarkerWidget)
        .Field("MarkerButton", &Self::_markerButton)
        .Field("IconImage", &Self::_iconImage)
        .Field("CompletedIconImage", &Self::_completedIconImage)
        .Field("RequiredVehicleImage", &Self::_requiredVehicleImage)
        .Field("NameRoot", &Self::_nameRoot)
        .Field("MissionPackNameLabel", &Self::_missionPackNameLabel)
        .Field("MissionProgressBar", &Self::_missionProgressBar)
        .Field("MissionProgressLabel", &Self::_missionProgressLabel)
        .Field("RequirementsLabel", &Self::_requirementsLabel)
        .Field("RequirementsRoot", &Self::_requirementsRoot)
        .Method("OnStateMachineExit", &Self::OnStateMachineExit);
}

AUTORYN_REGISTER(PlayerWorldMapMarkersView, AbstractView);

Ref<IPresenter> MissionPackWorldMapMarkerView::CreatePresenter()
{
    return MakeRef<MissionPackWorldMapMarkerPresenter>(*this);
}

IButton& MissionPackWorldMapMarkerView::SelectButton() const
{
    return *_markerButton;
}

void MissionPackWorldMapMarkerView::SetMissionPackTag(const std::string& tag) const
{
    GetObject().SetName("Pack_" + tag);
    _missionPackNameLabel->SetSourceString(PlayerKeyBuilder::BuildMissionPackNameKey(tag));
    // A tag without a big icon leaves the template's sprite in place.
    if (const Ref<Sprite> pin = MapMarkerSettings::Instance()->GetMarkerRenderSettings(tag).BigIcon)
        _iconImage->SetSprite(pin);
    // The name and the vehicle picture are attached to named points of the icon, after its sprite
    // has been chosen.
    AttachPoint::Attach(_iconImage, "PackName", *_nameRoot);
    AttachPoint::Attach(_iconImage, "VehicleIcon", _requiredVehicleImage->GetObject());
}

void MissionPackWorldMapMarkerView::SetPosition(const Vector3& position) const
{
    _mapMarkerWidget->SetWorldPosition(position);
}

void MissionPackWorldMapMarkerView::SetCanBeClamped(bool canBeClamped) const
{
    _mapMarkerWidget->SetCanBeClamped(canBeClamped);
}

void MissionPackWorldMapMarkerView::SetNotificationActive(bool active, std::uint64_t count) const
{
    _markerButton->SetNotificationContent(active, count);
}

void MissionPackWorldMapMarkerView::SetMissionCounts(int completed, int total)
{
    // Kept for UpdatePanels, which also runs when only the state changes.
    _totalMissionCount = total;
    // With 3 of 12 missions done the bar stands at 0.25 and the label reads "3/12". A total of
    // zero gives an empty bar, which UpdatePanels hides.
    _missionProgressBar->SetValue(total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.0f);
    _missionProgressLabel->SetText(fmt::format("{0}/{1}", completed, total));
    UpdatePanels();
}

void MissionPackWorldMapMarkerView::SetRequiredVehicleId(const std::string& vehicleId) const
{
    _requiredVehicleImage->SetSprite(vehicleId.empty() ? nullptr : SpriteManager::GetCarIconSpriteById(vehicleId));
    // Checks the sprite and not the id, so the picture is also hidden when an id has no icon.
    UiTools::SetActive(_requiredVehicleImage, static_cast<bool>(_requiredVehicleImage->GetSprite()));
}

void MissionPackWorldMapMarkerView::SetViewState(MarkerState state)
{
    _completedIconImage->SetSprite(SpriteManager::GetMissionPackWorldMapMarkerInfoIcon(state));
    _iconImage->GetComponent<CanvasGroup>()->SetGray(state == MarkerState::Locked);
    // Compared before _state is overwritten below. The clamp trigger is set only on a real change,
    // while the state trigger is set on each call.
    if (state != _state)
        Saver().SetTrigger(ClampNameOf(state));
    // Stores the new state and clears the trigger of the old one in one step. Clearing comes
    // before setting, since the two can share a name: Locked and Completed both use "Completed".
    Saver().ResetTrigger(TriggerOf(std::exchange(_state, state)));
    Saver().SetTrigger(TriggerOf(state));
    UpdatePanels();
}

// The world rectangle around the button and those of the name, progress and requirements that are
// visible now. Hidden parts are left out, so the area shrinks and grows with the panels.
Rect MissionPackWorldMapMarkerView::ShownArea() const
{
    Rect area = UiTools::GetWorldRect(RectTransform::Of(*_markerButton));
    for (SceneObject* part : {_nameRoot.Get(), &_missionProgressBar->GetObject(), _requirementsRoot.Get()})
        if (part->IsActiveInHierarchy())
            area = UiTools::Encapsulate(area, UiTools::GetWorldRect(RectTransform::Of(*part)));
    return area;
}

void MissionPackWorldMapMarkerView::UpdatePanels() const
{
    // Progress and requirements exclude each other: a locked pack shows what it needs, an open one
    // how far it is, provided it has missions.
    UiTools::SetActive(_missionProgressBar, _totalMissionCount > 0 && _state != MarkerState::Locked);
    _requirementsRoot->SetActive(_state == MarkerState::Locked);
}

void MissionPackWorldMapMarkerView::SetCanUnlock(const Ref<ICommandData>& data) const
{
    std::optional<TextParameters> parameters;
    // Only comparisons and item counts have numbers to show. For other data the parameters stay
    // empty and the requirements are hidden. What remains is never negative here: 8 against a
    // required 5 gives 0.
    if (const std::optional<Comparison> sides = ComparisonOf(data))
        parameters = ComparisonParameters(data, *sides, std::max<std::int64_t>(sides->Required - sides->Current, 0));
    else if (const auto items = As<ItemQuantityCommandData>(data))
        parameters = {{TextParameters::ItemTypeText, items->ItemType},
                      {TextParameters::Num1, items->Current()},
                      {TextParameters::Num2, items->Total}};

    // Switches the label's parent, so whatever else lies under it goes with the label. This is
    // separate from _requirementsRoot, which follows the locked state.
    UiTools::SetActive(_requirementsLabel->GetTransform().Parent(), parameters.has_value());
    if (!parameters)
        return;
    _requirementsLabel->AddParameters(*parameters);
    _requirementsLabel->SetSourceString(KnownOrLocked(MapKeyBuilder::BuildMissionPackWorldMapMarkerRequirementsKey(data)));
}

// Showing activates the object at once and then plays "Show". Hiding sets "Hide" and leaves the
// object active until OnStateMachineExit turns it off. If the object is inactive, or its animation
// has not advanced yet, hiding switches it off directly without a trigger.
void MissionPackWorldMapMarkerView::SetActive(bool active)
{
    // Read before the object is activated below, since it describes the marker as it was until
    // now.
    const bool canAnimate = IsActive() && Saver().GetAnimatorStateInfo(VisibilityLayer).NormalizedTime > 0.0f;
    if (active || !canAnimate)
        GetObject().SetActive(active);
    // The opposite trigger is cleared, so that a request that is still waiting cannot undo this
    // one.
    Saver().ResetTrigger(active ? "Hide" : "Show");
    if (active || canAnimate)
        Saver().SetTrigger(active ? "Show" : "Hide");
}

void MissionPackWorldMapMarkerView::OnStateMachineExit()
{
    GetObject().SetActive(false);
    Saver().ResetData();
    // The state trigger is set again after the saved data is cleared, so the marker has its look
    // when it is next shown, even if its state has not changed meanwhile.
    Saver().SetTrigger(TriggerOf(_state));
}

void MissionPackWorldMapMarkerView::OnEnabled()
{
    AbstractAnimatorView::OnEnabled();
    // Sets the clamp pose at once, without waiting for the end of the first frame.
    OnAfterFrame();
}

// The clamp animation is steered by position and not by time: the widget's offset is used as the
// normalized time of the clip, so 0.25 shows it a quarter of the way through. IsClamped turns true
// from 0.5 on.
void MissionPackWorldMapMarkerView::OnAfterFrame()
{
    const float offset = _mapMarkerWidget->NormalizedOffset();
    Saver().SetBool("IsClamped", offset >= 0.5f);
    // A blend that the controller runs between the clamp states is not cut short.
    if (!Saver().GetAnimator().IsInTransition(0))
        Saver().GetAnimator().Play("Clamp." + ClampNameOf(_state), 0, offset);
}

Ref<IPresenter> PlayerWorldMapMarkersView::CreatePresenter()
{
    return MakeRef<PlayerWorldMapMarkersPresenter>(*this);
}

void PlayerWorldMapMarkersView::SetMissionPackMapMarkerViews(const std::vector<Handle<MissionPackWorldMapMarkerView>>& views)
{
    // The views arrive in drawing order and are added in that order.
    UiTools::AddChilds(this, views);
}
}

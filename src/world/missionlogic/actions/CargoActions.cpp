/*
 * Script actions that move cargo, couple trailers and pass cargo and trailer events on to scripts.
 * The two cargo actions share CargoTransfer: Begin collects the pieces, then Advance does a
 * frame's work and calls the subclass's Load or Unload for each piece that has become due.
 * AddRemoveCargo and AttachDetachTrailer leave connections that go on after the action is done,
 * and end them at the latest through LevelLogic::WhenMissionCloses. The relay actions add or
 * remove a script's event on components found under the given objects.
 */
#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "world/interface/IWorldButton.h"
#include "world/missionlogic/EventRelays.h"
#include "world/missionlogic/actions/ActionHelpers.h"
#include "world/missionlogic/parking/ParkingFeedback.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/physics/BasicVehiclePhysics.h"

namespace Autoryn::World
{
/// Loads or unloads pieces one after another while the indicator fills.
class CargoTransfer : public ScriptAction
{
public:
    AUTORYN_REFLECTED(CargoTransfer);

protected:
    // Has to run on entry before the first Advance, which relies on the vehicle, the lists and the
    // counters set here. Loading needs no places, so that list stays empty then.
    void Begin()
    {
        _vehicle = &Require<VehicleVisualizer>(_vehicleVisualizer);
        _pieces = AllUnder<ObjectVisualizer>(OwnerOr(_cargos));
        _places = _add ? decltype(_places)() : AllUnder<ObjectVisualizer>(OwnerOr(_cargoPlaces));
        _currentDelay = 0.0f;
        _lastIndex = 0;
    }

    /// One frame of work.
    void Advance(float indicatorHeight)
    {
        _progress.Show(_vehicle->Physics().GetTransform().Position() + Axis::Up * indicatorHeight,
                       _add ? IconEnum::Up : IconEnum::Down);
        _currentDelay += FrameTime::Delta();
        const float delay = _cargoDelay;
        // A delay of 0 skips the division and counts as full at once, so the pieces are handled in
        // a single frame.
        const float fill = delay > 0.0f ? Clamp01(_currentDelay / delay) : 1.0f;
        ParkingProgress::SetFill(fill);

        // Spreads the pieces over the delay: with 3 pieces and 3 s, 1.5 s gives a fill of 0.5 and
        // a count of 1, and the last piece waits for a fill of 1. A long frame may handle several.
        // _lastIndex moves on even when a place is missing, so that error is logged once for a
        // piece.
        for (const size_t count = FloorToInt(fill * static_cast<float>(_pieces.size())); _lastIndex < count; ++_lastIndex)
            if (_add)
                Load(*_pieces[_lastIndex]);
            else if (_lastIndex < _places.size())
                Unload(*_pieces[_lastIndex], _places[_lastIndex]->GetTransform());
            else
                LogError(fmt::format("there is no place for piece {}", _lastIndex + 1));

        // Past the delay the fill is 1, so the loop has been through the whole list by now. OnExit
        // is virtual: the indicator, and in AddRemoveCargo the parking place too, are put away
        // before Finish is called.
        if (_currentDelay > delay)
        {
            OnExit();
            Finish();
        }
    }

    virtual void Load(ObjectVisualizer& piece) = 0;
    virtual void Unload(ObjectVisualizer& piece, const Transform& place) = 0;
    void OnExit() override { _progress.Hide(); }

    ObjectParameter _cargos;
    Parameter<bool> _add = true;
    Handle<VehicleVisualizer> _vehicle;
    ParkingProgress _progress;

private:
    ObjectParameter _vehicleVisualizer;
    ObjectParameter _cargoPlaces;
    Parameter<float> _cargoDelay = 3.0f;

    std::vector<Handle<ObjectVisualizer>> _pieces;
    std::vector<Handle<ObjectVisualizer>> _places; // By the same index
    float _currentDelay = 0.0f;
    size_t _lastIndex = 0; // Pieces handled so far
};

AUTORYN_DESCRIBE(CargoTransfer, ScriptAction)
{
    type.Field("Cargos", &CargoTransfer::_cargos)
        .Field("VehicleVisualizer", &CargoTransfer::_vehicleVisualizer)
        .Field("CargoPlaces", &CargoTransfer::_cargoPlaces)
        .Field("Add", &CargoTransfer::_add)
        .Field("CargoDelay", &CargoTransfer::_cargoDelay);
}

/// Real cargo on a load bed. With a parking place, the work goes on only while the vehicle is parked there.
class AddRemoveCargo final : public CargoTransfer
{
public:
    AUTORYN_REFLECTED(AddRemoveCargo);

private:
    void OnEnter() override
    {
        Begin();
        // Lets the parking be paid once for each entry into the action.
        _isPaid = false;
        _platform.Reset();
        // Looks at the vehicle first and then down the chain of trailers; the first load bed found
        // is used.
        for (Handle<IVehiclePhysics> link = &_vehicle->Physics(); link && !_platform; link = link->AttachedTrailer())
            _platform = link->GetComponent<CargoPlatform>();
        if (!_platform)
            Fail("the vehicle has no load bed");

        if (_add && _defaultDropBehaviour)
            WatchForDrops();
        if (_parkingVisualizer.Get())
            _place = &Require<ParkingVisualizer>(_parkingVisualizer);
        if (_place)
            _place->GetObject().SetActive(true);
        OnUpdate();
    }

    void OnUpdate() override
    {
        // Only the parking counts: a place hidden while a fallen piece is fetched still loads the rest.
        if (_place)
        {
            const ParkingState state = _place->IsParked(_vehicle->Physics());
            // Leaving the place stops the clock but loses nothing: Advance is not called, so the
            // elapsed time and the count of handled pieces stay as they are, and the work goes on
            // from there after parking again.
            if (state != ParkingState::Ok)
            {
                _progress.Hide();
                _warning.Report(state);
                return;
            }
            // The exchange returns the old value, so just the first parked frame pays; driving off
            // and parking again during the same work earns no second reward.
            if (!std::exchange(_isPaid, true))
                RewardParking(_place->GetParkedQuality(_vehicle->Physics()));
        }
        Advance(ParkingProgress::Height);
    }

    void OnExit() override
    {
        CargoTransfer::OnExit();
        if (!_place)
            return;
        _place->GetObject().SetActive(false);
        if (const auto logic = LevelLogic::Current())
            logic->KeepOff(_place->GetObject());
    }

    void Load(ObjectVisualizer& piece) override
    {
        _platform->AddPhysicsCargo(piece.Instance()->GetComponent<Cargo>(), _breakable, _springForce);
    }

    void Unload(ObjectVisualizer& piece, const Transform& place) override
    {
        const Handle<Cargo> cargo = piece.Instance()->GetComponent<Cargo>();
        // The pose is set after the platform lets go; a piece that it does not give up is not
        // moved.
        if (_platform->RemoveCargo(cargo, false))
            cargo->GetTransform().SetPose(place.Position(), place.Rotation());
    }

    /// Until the mission closes, a piece that falls off whole must be fetched.
    void WatchForDrops()
    {
        // Tested before the loop fills the map. An empty map means that no piece is watched yet;
        // once some are, entering again does not register a second handler. Clearing the map at
        // the close drops the connections and lets the next loading register afresh.
        if (_listeningCargos.empty())
            LevelLogic::Current()->WhenMissionCloses([self = RefOf(this)] { self->_listeningCargos.clear(); });
        // The lookup makes an empty entry for a new piece. A piece seen before has its two
        // connections already and is passed over, or each drop would be reported twice.
        for (const Handle<Cargo>& cargo : AllUnder<Cargo>(OwnerOr(_cargos)))
            if (Connections& connections = _listeningCargos[cargo]; connections.IsEmpty())
            {
                connections += cargo->Dropped.Connect([](const Handle<Cargo>& dropped) {
                    if (!dropped->IsBroken())
                        LevelLogic::Current()->AddRequiredObject(&dropped->GetTransform());
                });
                connections += cargo->Undropped.Connect(
                    [](const Handle<Cargo>& back) { LevelLogic::Current()->RemoveRequiredObject(&back->GetTransform()); });
            }
    }

    ObjectParameter _parkingVisualizer;
    Parameter<bool> _breakable = false;
    Parameter<float> _springForce = 0.0f;
    Parameter<bool> _defaultDropBehaviour = true;

    Handle<CargoPlatform> _platform;
    Handle<ParkingVisualizer> _place;
    bool _isPaid = false;
    WrongDirectionWarning _warning;
    std::unordered_map<Handle<Cargo>, Connections> _listeningCargos;
};

AUTORYN_DESCRIBE(AddRemoveCargo, CargoTransfer)
{
    type.Field("ParkingVisualizer", &AddRemoveCargo::_parkingVisualizer)
        .Field("Breakable", &AddRemoveCargo::_breakable)
        .Field("SpringForce", &AddRemoveCargo::_springForce)
        .Field("DefaultDropBehaviour", &AddRemoveCargo::_defaultDropBehaviour);
}

/// Pieces vanish into the vehicle, and appear again on their places.
class ShowHideCargo final : public CargoTransfer
{
public:
    AUTORYN_REFLECTED(ShowHideCargo);

private:
    void OnEnter() override { Begin(); }
    void OnUpdate() override { Advance(_uppendIndicator); }
    // A hidden piece is still found later, because AllUnder searches inactive objects too; that
    // lets another such action unload what this one loaded.
    void Load(ObjectVisualizer& piece) override { piece.GetObject().SetActive(false); }

    void Unload(ObjectVisualizer& piece, const Transform& place) override
    {
        // Moved before it is shown, so that it does not appear at its old position first.
        piece.GetTransform().SetPose(place.Position(), place.Rotation());
        piece.GetObject().SetActive(true);
    }

    Parameter<float> _uppendIndicator = 0.0f; // Metres above the vehicle
};

AUTORYN_DESCRIBE(ShowHideCargo, CargoTransfer)
{
    type.Field("UppendIndicator", &ShowHideCargo::_uppendIndicator);
}

class SetCargoLives final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetCargoLives);

private:
    // Reaches pieces on inactive objects too, so the lives can be set before the cargo is shown.
    void Run() override
    {
        for (const ObjectParameter& root : _cargoVisualizers)
            for (const Handle<Cargo>& cargo : AllUnder<Cargo>(OwnerOr(root)))
                cargo->SetLives(_cargoLives);
    }

    ObjectParameters _cargoVisualizers{1};
    Parameter<int> _cargoLives = 1;
};

AUTORYN_DESCRIBE(SetCargoLives, InstantAction)
{
    type.Field("CargoVisualizers", &SetCargoLives::_cargoVisualizers).Field("CargoLives", &SetCargoLives::_cargoLives);
}

/// With a button's template, a trailer that breaks loose offers that button, which couples it again. The offer holds until the
/// mission closes or the tractor is coupled by other means.
class AttachDetachTrailer final : public InstantAction
{
public:
    AUTORYN_REFLECTED(AttachDetachTrailer);

private:
    void Run() override
    {
        // Whatever an earlier run offered ends here, also when this run detaches; otherwise its
        // button could couple the trailer again.
        Unsubscribe();
        _trailer = &Require<VehicleVisualizer>(_trailerVisualizer).Physics();
        if (!_attachTrailer)
            return _trailer->DetachFromTractor();

        _tractor = &Require<VehicleVisualizer>(_tractorVisualizer).Physics();
        Attach();
        // The player's vehicle outlives the mission, and must not go on towing.
        LevelLogic::Current()->WhenMissionCloses([self = RefOf(this), trailer = _trailer] {
            self->Unsubscribe();
            // The trailer is captured by itself because a later run may put another one into
            // _trailer; each handler then detaches the one it was made for. That one may be gone
            // or already loose by now, hence both tests.
            if (trailer && trailer->IsAttachedAsTrailer())
                trailer->DetachFromTractor();
        });
        if (!_defaultAttachButton.Get())
            return;
        _offer += _trailer->JointBroken.Connect(this, &AttachDetachTrailer::OnJointBroken);
        // Coupling by the button keeps the offer for the next break; a coupling from elsewhere
        // withdraws it.
        _offer += _tractor->TrailerAttached.Connect(this, [this] {
            if (!_isAttaching)
                Unsubscribe();
        });
    }

    void Attach()
    {
        // Marks a TrailerAttached that is raised during the call below as the action's own.
        _isAttaching = true;
        if (_asContainer)
            _trailer->GetComponent<BasicVehiclePhysics>()->AttachContainer(_tractor);
        else
            _trailer->AttachToTractor(_tractor, _keepRotation, _breakable);
        _isAttaching = false;
    }

    void OnJointBroken(const Handle<IVehiclePhysics>& trailer, const Handle<IVehiclePhysics>& tractor)
    {
        if (tractor != _tractor)
            return;
        // Made at the first break and reused at later ones. It is a child of the trailer, so it
        // goes where the trailer goes, and its click connection sits in _offer to end with the
        // others.
        if (!_buttonObject)
        {
            _buttonObject =
                Instantiate(_defaultAttachButton.Get(), {.Parent = trailer, .Position = trailer->GetTransform().Position()});
            _button = _buttonObject->GetComponentInChildren<IWorldButton>(Search::IncludeInactive);
            _offer += _button->OnButtonClick.Connect(this, &AttachDetachTrailer::OnButtonClick);
        }
        _button->Show({});
        if (_requiredObject)
            LevelLogic::Current()->AddRequiredObject(&trailer->GetTransform());
    }

    void OnButtonClick()
    {
        _button->Hide();
        Attach();
        if (_requiredObject)
            LevelLogic::Current()->RemoveRequiredObject(&_trailer->GetTransform());
    }

    void Unsubscribe()
    {
        _offer.Clear();
        // The handle is emptied before the object is destroyed, so a repeated call finds nothing
        // to destroy and a break after a new run makes a new button.
        if (const Handle<SceneObject> object = std::exchange(_buttonObject, nullptr))
        {
            _button->Hide();
            object->Destroy();
        }
    }

    ObjectParameter _tractorVisualizer;
    ObjectParameter _trailerVisualizer;
    bool _attachTrailer = true;
    bool _asContainer = false; // On the load bed, not behind it
    bool _keepRotation = true;
    bool _breakable = true;
    ObjectParameter _defaultAttachButton;
    Parameter<bool> _requiredObject = true;

    Handle<IVehiclePhysics> _tractor;
    Handle<IVehiclePhysics> _trailer;
    Handle<SceneObject> _buttonObject;
    Handle<IWorldButton> _button;
    bool _isAttaching = false;
    Connections _offer;
};

AUTORYN_DESCRIBE(AttachDetachTrailer, InstantAction)
{
    type.Field("TrailerVisualizer", &AttachDetachTrailer::_trailerVisualizer)
        .Field("TractorVisualizer", &AttachDetachTrailer::_tractorVisualizer)
        .Field("AttachTrailer", &AttachDetachTrailer::_attachTrailer)
        .Field("AsContainer", &AttachDetachTrailer::_asContainer)
        .Field("KeepRotation", &AttachDetachTrailer::_keepRotation)
        .Field("Breakable", &AttachDetachTrailer::_breakable)
        .Field("DefaultAttachButton", &AttachDetachTrailer::_defaultAttachButton)
        .Field("RequiredObject", &AttachDetachTrailer::_requiredObject);
}

/// Lists an event of a script with the relay of each source below some objects, or takes it off.
class RelayRegistration : public InstantAction
{
public:
    AUTORYN_REFLECTED(RelayRegistration);

protected:
    // Source is the component looked for, Relay the one that keeps the event lists on the same
    // object. Relay needs a nested Type and an Events(type) that gives the list for it.
    template <class Source, class Relay>
    void Register(typename Relay::Type type) const
    {
        Script& target = FindScript(_targetFsm);
        for (const ObjectParameter& entry : _roots)
            for (const Handle<Source>& source : AllUnder<Source>(ShownObject(OwnerOr(entry))))
            {
                // The relay is created on first use. Later runs find the same one, so a removal
                // reaches the list that an earlier run added to.
                ScriptEventList& events = source->GetObject().template GetOrAddComponent<Relay>()->Events(type);
                _add ? events.Add(target, _eventName, _saveTo) : events.Remove(target, _eventName);
            }
    }

    ObjectParameters _roots{1};
    Parameter<std::string> _eventName;

private:
    Parameter<std::string> _targetFsm;
    Parameter<std::string> _saveTo;
    Parameter<bool> _add = true;
};

AUTORYN_DESCRIBE(RelayRegistration, InstantAction)
{
    type.Field("TargetFsm", &RelayRegistration::_targetFsm)
        .Field("SaveTo", &RelayRegistration::_saveTo)
        .Field("Add", &RelayRegistration::_add);
}

class AddRemoveCargoEvent final : public RelayRegistration
{
public:
    AUTORYN_REFLECTED(AddRemoveCargoEvent);

private:
    void Run() override { Register<Cargo, CargoEventsObject>(_eventType); }

    CargoEventType _eventType = CargoEventType::Dropped;
};

AUTORYN_DESCRIBE(AddRemoveCargoEvent, RelayRegistration)
{
    // The two inherited fields are named here rather than in the base, because the trailer action
    // calls them Vehicles and EventName.
    type.Field("CargoVisualizers", &AddRemoveCargoEvent::_roots)
        .Field("BrokenEventName", &AddRemoveCargoEvent::_eventName)
        .Field("EventType", &AddRemoveCargoEvent::_eventType);
}

class AddRemoveTrailerEvent final : public RelayRegistration
{
public:
    AUTORYN_REFLECTED(AddRemoveTrailerEvent);

private:
    // The search takes in each IVehiclePhysics below a root, so one entry may register the event
    // with several vehicles.
    void Run() override { Register<IVehiclePhysics, TrailerEventsObject>(_eventType); }

    TrailerEventType _eventType = TrailerEventType::JointBroken;
};

AUTORYN_DESCRIBE(AddRemoveTrailerEvent, RelayRegistration)
{
    type.Field("Vehicles", &AddRemoveTrailerEvent::_roots)
        .Field("EventName", &AddRemoveTrailerEvent::_eventName)
        .Field("EventType", &AddRemoveTrailerEvent::_eventType);
}
}

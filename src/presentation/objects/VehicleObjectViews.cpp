/*
 * Creates, equips and destroys the physical vehicle behind each vehicle view. SetId builds the
 * vehicle from its template and then calls OnVehicleObjectCreated, where each kind of view sets it
 * up: the town view forwards its events, the garage view stands it on the garage stage, and the
 * preview views stand it on the preview root and switch it off until a picture is taken. Most
 * setters use the vehicle without a check, so SetId has to come before them. Connections to the
 * vehicle share its lifetime and are dropped just before it is destroyed.
 */
#include "presentation/objects/VehicleObjectViews.h"

#include "economy/garage/VehicleParameters.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTexture.h"
#include "presentation/objects/VehicleUpgradeObjectViews.h"
#include "presentation/objects/WorldItemViews.h"
#include "presentation/world/WorldContainer.h"
#include "ui/root/core/UiRoot.h"
#include "world/engine/Layers.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraGarage.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/camera/PreviewCamera.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Presentation
{
using namespace World;

AUTORYN_REGISTER(AbstractVehicleObjectView, AbstractView);
AUTORYN_REGISTER(AbstractVehicleObjectPreviewView, AbstractVehicleObjectView);
AUTORYN_REGISTER(VehicleObjectGameView, AbstractVehicleObjectView);
AUTORYN_REGISTER(VehicleObjectGarageView, AbstractVehicleObjectView);
AUTORYN_REGISTER(VehicleObjectPreviewView, AbstractVehicleObjectPreviewView);
AUTORYN_REGISTER(VehicleObjectPreviewCloneView, AbstractVehicleObjectPreviewView);

void AbstractVehicleObjectView::SetId(const std::string& id, bool isInstantiated)
{
    // A vehicle from an earlier id goes first, so the view never holds two. The base is told last,
    // when the new one is in place.
    DestroyVehicleObject();
    CreateVehicleObject(id);
    AbstractView::SetId(id, isInstantiated);
}

void AbstractVehicleObjectView::DestroyView(bool andDisable)
{
    DestroyVehicleObject();
    AbstractView::DestroyView(andDisable);
}

void AbstractVehicleObjectView::CreateVehicleObject(const std::string& id)
{
    _vehicle = WorldContainer::Instance().CreateVehicleObject(id);
    // Everything below dereferences the vehicle, so an id without a template has to stop here.
    if (!_vehicle)
        Fail("There is no template of the vehicle {}", id);
    const IVehiclePhysics& physics = *_vehicle->VehiclePhysics();
    // Half the diagonal, so that a circle about the centre takes in the corners: 4 m by 3 m gives
    // 5 / 2 = 2.5 m. A template that brings its own component keeps its own radius.
    if (!_vehicle->GetComponent<FreezingObject>())
        _vehicle->GetObject().AddComponent<FreezingObject>()->Radius = std::hypot(physics.Length(), physics.Width()) / 2.0f;
    physics.Rigidbody()->SetContinuous(true);
    // Comes last because the overrides already work with VehicleObject().
    OnVehicleObjectCreated();
}

void AbstractVehicleObjectView::DestroyVehicleObject()
{
    // Handlers are disconnected first, so none of them runs during the destruction. The field is
    // emptied before the object goes, which makes a second call harmless.
    _vehicleConnections.Clear();
    if (const Handle<Vehicle> vehicle = std::exchange(_vehicle, nullptr))
        vehicle->GetObject().Destroy();
}

void AbstractVehicleObjectView::SetHealth(float health) const
{
    // Health is taken as a share from 0 to 1 and is not clamped here: 0.3 gives a dirtiness of
    // 0.7.
    _vehicle->SetDirtiness(1.0f - health);
}

void AbstractVehicleObjectView::SetVehicleParams(const VehicleParameters& parameters) const
{
    IVehiclePhysics& physics = *_vehicle->VehiclePhysics();
    physics.SetMass(parameters.Mass);
    physics.SetMaxSpeed(parameters.MaxSpeed);
    physics.SetEnginePower(parameters.EnginePower);
    physics.SetBaseMaxSteerAngle(parameters.MaxSteerAngle);
    // The spring and braking values apply to this kind of physics alone; for another kind they are
    // passed over.
    if (auto* const wheeled = As<WheelVehiclePhysicsWP7>(&physics))
    {
        wheeled->SetWheelSpringDistance(parameters.WheelSpringDistance);
        wheeled->SetWheelSpringForce(parameters.WheelSpringForce);
        wheeled->SetWheelSpringDamper(parameters.WheelSpringDamper);
        wheeled->BreakingForceMultiplier = parameters.BreakingForce;
    }
}

void AbstractVehicleObjectView::InstallVehicleUpgradeView(const AbstractVehicleUpgradeObjectView& view) const
{
    // An upgrade without a template has no object, and there is nothing to mount.
    if (view.UpgradeObject())
        _vehicle->InstallUpgrade(view.UpgradeObject());
}

void AbstractVehicleObjectView::UninstallVehicleUpgradeView(const AbstractVehicleUpgradeObjectView& view) const
{
    if (view.UpgradeObject())
        _vehicle->UninstallUpgrade(view.UpgradeObject());
}

void AbstractVehicleObjectView::PutOnShow(Transform& stage)
{
    _vehicle->VehiclePhysics()->Deactivate();
    Transform& transform = _vehicle->GetTransform();
    // The parent is set before the angles, which are relative to the stage.
    transform.SetParent(&stage, true);
    transform.SetLocalEulerAngles({0.0f, CameraGarage::Instance()->DefaultCarRotation, 0.0f});
    Seat();

    const auto reseat = [this](const Handle<AbstractUpgrade>& upgrade) {
        if (upgrade && upgrade->Type == UpgradeType::Wheels)
            Seat();
    };
    // Other wheels can move the vehicle's lowest point, so both fitting and removing them seats it
    // anew. Other upgrades leave it where it stands.
    _vehicleConnections += _vehicle->UpgradeInstalled.Connect(this, reseat);
    _vehicleConnections += _vehicle->UpgradeUninstalled.Connect(this, reseat);
}

void AbstractVehicleObjectView::Seat() const
{
    constexpr float ShadowHeight = 0.05f;
    // Vehicles put on show must have wheeled physics, as the result is used without a check.
    const auto physics = As<WheeledVehiclePhysics>(_vehicle->VehiclePhysics());
    Transform& transform = _vehicle->GetTransform();
    // The lowest point is measured with the springs closed, and the wheels hang this far below it.
    const float wheelDrop = physics->WheelSpringDistance() / 1.8f;
    physics->ResetWheelsPositions(wheelDrop);
    // Back to the stage's origin before measuring, so that seating again does not add to the
    // earlier shift.
    transform.SetLocalPosition({});
    const float floor = transform.Position().y;
    // With the floor at 2.0, a drop of 0.1 and the lowest point at 1.7, the vehicle rises by 0.4.
    // Its lowest point is then at 2.1 and the wheels, 0.1 below, touch the floor.
    transform.SetPosition(transform.Position() + Vector3(0.0f, floor + wheelDrop - physics->GetLowestPoint().y, 0.0f));

    if (physics->Shadow)
    {
        physics->ResetShadow();
        const Vector3 shadow = physics->Shadow->GetTransform().Position();
        // Only the height is replaced; x and z stay as the reset left them. The small gap keeps
        // the shadow from lying in the floor's own plane.
        physics->Shadow->GetTransform().SetPosition({shadow.x, floor + ShadowHeight, shadow.z});
    }
    // Each part is optional. All but the stop lights are switched on.
    for (const Handle<SceneObject>& part : {physics->Shadow, physics->HeadLights, physics->RearLights, physics->StopLights})
        if (part)
            part->SetActive(part != physics->StopLights);
}

// The view raises events of its own, so its listeners stay connected when SetId replaces the
// vehicle.
void VehicleObjectGameView::OnVehicleObjectCreated()
{
    _vehicleConnections += VehicleObject()->DamageReceived.Connect(this, [this](float damage) { DamageReceived.Raise(damage); });
    _vehicleConnections += VehicleObject()->DistanceTravelled.Connect(
        this, [this](Vector3g position, float angle, float distance) { DistanceTravelled.Raise(position, angle, distance); });
}

void VehicleObjectGameView::SetIsSelected(bool isSelected)
{
    // A refresh must not take the wheel from a vehicle that a mission has lent the player.
    if (std::exchange(_isSelected, isSelected) != isSelected)
        WorldContainer::Instance().SetPlayerVehicle(isSelected ? VehicleObject() : nullptr);
}

void VehicleObjectGameView::SetPosition(Vector3g position, float angle) const
{
    constexpr float Tolerance = 0.01f; // Metres and degrees
    const Vector3 target(position.X, position.Y, position.Z);
    const Transform& transform = VehicleObject()->GetTransform();
    // Headings are compared the short way round, so 359.995 and 0 are 0.005 degrees apart. Only
    // the heading counts: a vehicle tilted by a slope is not moved for that.
    if (Distance(target, transform.Position()) > Tolerance || std::abs(DeltaAngle(angle, transform.EulerAngles().y)) > Tolerance)
        VehicleObject()->MoveTO(target, FromEuler(0.0f, angle, 0.0f));
}

void VehicleObjectGameView::SetDamageCooldown(float seconds) const
{
    VehicleObject()->SetDamageCooldown(seconds);
    VehicleObject()->GetObject().AddComponent<BlinkEffect>()->Length = seconds;
}

void VehicleObjectGameView::Restore() const
{
    if (const Handle<Vehicle>& tracked = CameraMovement::Instance()->TrackingVehicle())
        tracked->Restore();
}

void VehicleObjectGameView::ArrangeWorldItemViews(const std::vector<Handle<ItemQuantityWorldObjectView>>& views) const
{
    // An empty list leaves the load as it is; single items leave through RemoveWorldItemView.
    if (!views.empty())
        VehicleObject()->ArrangeItems(CargoOf(views));
}

void VehicleObjectGameView::RemoveWorldItemView(const ItemQuantityWorldObjectView& view) const
{
    VehicleObject()->RemoveItem(view.GetCargo());
}

void VehicleObjectGarageView::OnVehicleObjectCreated()
{
    PutOnShow(UiRoot::Instance().GarageScene()->GetTransform());
    // A vehicle created while the view is hidden must start hidden as well, and OnEnabled shows it
    // later.
    ShowVehicle(IsActiveAndEnabled());
}

void VehicleObjectGarageView::OnEnabled()
{
    AbstractVehicleObjectView::OnEnabled();
    ShowVehicle(true);
}

void VehicleObjectGarageView::OnDisabled()
{
    AbstractVehicleObjectView::OnDisabled();
    ShowVehicle(false);
}

void VehicleObjectGarageView::ShowVehicle(bool shown) const
{
    // The view can be enabled or disabled while it has no vehicle, before SetId or after its
    // destruction.
    if (VehicleObject())
        VehicleObject()->GetObject().SetActive(shown);
}

void AbstractVehicleObjectPreviewView::OnVehicleObjectCreated()
{
    PutOnShow(*WorldContainer::Instance().PreviewRoot());
    VehicleObject()->GetObject().SetActive(false);
}

const Ref<RenderTexture>& AbstractVehicleObjectPreviewView::GetPreviewTexture()
{
    // Made on first use and then kept, so whoever holds the texture sees later pictures in it too.
    if (!_previewTexture)
        _previewTexture = MakeRef<RenderTexture>(256, 256, 16, 2);
    return _previewTexture;
}

void AbstractVehicleObjectPreviewView::UpdatePreviewTexture()
{
    _isPreviewReleased = false;
    // All previews stand on the same root, so each is active only during its own shot and stays
    // out of the others' pictures.
    VehicleObject()->GetObject().SetActive(true);
    WorldContainer::Instance().GetPreviewCamera()->GetPreview(Layers::Get().LayerMaskVehicles, GetPreviewTexture());
    VehicleObject()->GetObject().SetActive(false);
}

// The picture takes device memory only while its screen is shown, and is taken again before that screen is drawn.
void AbstractVehicleObjectPreviewView::OnEnabled()
{
    AbstractVehicleObjectView::OnEnabled();
    // Only a picture that was released is taken again; a view that never had one takes none here.
    if (_isPreviewReleased && VehicleObject())
        UpdatePreviewTexture();
}

void AbstractVehicleObjectPreviewView::OnDisabled()
{
    AbstractVehicleObjectView::OnDisabled();
    // A texture not yet created on the device has nothing to release, and the flag stays unset.
    if (_previewTexture && _previewTexture->IsCreated())
    {
        _previewTexture->Release();
        _isPreviewReleased = true;
    }
}
}

#pragma once

#include "core/geometry/Vector3g.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class RenderTexture;
}

namespace Autoryn::Economy
{
class VehicleParameters;
}

namespace Autoryn::World
{
class Vehicle;
}

namespace Autoryn::Presentation
{
class AbstractVehicleUpgradeObjectView;
class ItemQuantityWorldObjectView;

/// Owns the physical vehicle of one of the garage's vehicles.
class AbstractVehicleObjectView : public AbstractView
{
public:
    const Handle<World::Vehicle>& VehicleObject() const { return _vehicle; }

    void SetHealth(float health) const;
    void SetVehicleParams(const VehicleParameters& parameters) const;
    virtual void SetIsSelected(bool isSelected) {}
    void InstallVehicleUpgradeView(const AbstractVehicleUpgradeObjectView& view) const;
    void UninstallVehicleUpgradeView(const AbstractVehicleUpgradeObjectView& view) const;

    void SetId(const std::string& id, bool isInstantiated) override;
    void DestroyView(bool andDisable) override;

protected:
    virtual void OnVehicleObjectCreated() = 0;
    /// Stands the vehicle on the origin of `stage` with its lamps lit, and keeps it there when its wheels change.
    void PutOnShow(Transform& stage);

    Connections _vehicleConnections;

private:
    void CreateVehicleObject(const std::string& id);
    void DestroyVehicleObject();
    void Seat() const;

    Handle<World::Vehicle> _vehicle;
};

/// The vehicle that is driven in the town.
class VehicleObjectGameView final : public AbstractVehicleObjectView
{
public:
    void SetIsSelected(bool isSelected) override;
    /// Does nothing if the vehicle stands there already: a move would stop it.
    void SetPosition(Vector3g position, float angle) const;
    /// Makes the vehicle blink, unharmed, for that long.
    void SetDamageCooldown(float seconds) const;
    /// Puts the vehicle that the camera follows back on the road.
    void Restore() const;
    void ArrangeWorldItemViews(const std::vector<Handle<ItemQuantityWorldObjectView>>& views) const;
    void RemoveWorldItemView(const ItemQuantityWorldObjectView& view) const;

    Event<float> DamageReceived;
    Event<Vector3g, float, float> DistanceTravelled; // Position, heading and metres

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnVehicleObjectCreated() override;

    bool _isSelected = false;
};

class VehicleObjectGarageView final : public AbstractVehicleObjectView
{
public:
    void DestroyView(bool) override { AbstractVehicleObjectView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnVehicleObjectCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void ShowVehicle(bool shown) const;
};

/// A vehicle that is active only for the moment in which its picture is taken.
class AbstractVehicleObjectPreviewView : public AbstractVehicleObjectView
{
public:
    const Ref<RenderTexture>& GetPreviewTexture();
    void UpdatePreviewTexture();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnVehicleObjectCreated() override;

    Ref<RenderTexture> _previewTexture;
    bool _isPreviewReleased = false; // Its picture went while it was out of sight
};

class VehicleObjectPreviewView final : public AbstractVehicleObjectPreviewView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// For a dialog over a screen that shows the same vehicle.
class VehicleObjectPreviewCloneView final : public AbstractVehicleObjectPreviewView
{
    Ref<IPresenter> CreatePresenter() override;
};
}

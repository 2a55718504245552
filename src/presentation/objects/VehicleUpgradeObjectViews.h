#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::World
{
class AbstractUpgrade;
}

namespace Autoryn::Presentation
{
/// Owns the object of one mounted upgrade, which a vehicle's view installs.
class AbstractVehicleUpgradeObjectView : public AbstractView
{
public:
    /// None for an upgrade that has no template.
    const Handle<World::AbstractUpgrade>& UpgradeObject() const { return _upgradeObject; }
    void SetColorIndex(int colorIndex) const;

    void SetId(const std::string& id, bool isInstantiated) override;
    void DestroyView(bool andDisable) override;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;

    Handle<World::AbstractUpgrade> _upgradeObject;
};

// A model has one view of each class, and an upgrade may be on show in four places at once.
// clang-format off
class VehicleUpgradeObjectGameView final : public AbstractVehicleUpgradeObjectView {};
class VehicleUpgradeObjectGarageView final : public AbstractVehicleUpgradeObjectView {};
class VehicleUpgradeObjectPreviewView final : public AbstractVehicleUpgradeObjectView {};
class VehicleUpgradeObjectPreviewCloneView final : public AbstractVehicleUpgradeObjectView {};
// clang-format on
}

/*
 * Creates the object of one vehicle upgrade, keeps it under its view until a vehicle takes it, and
 * destroys it with the view. One presenter serves all four view classes and passes on the selected
 * colour, which only skins use. An upgrade may have no object, so users of UpgradeObject() have to
 * allow for null.
 */
#include "presentation/objects/VehicleUpgradeObjectViews.h"

#include "economy/garage/VehicleUpgrade.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/world/WorldContainer.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleUpgradeObjectPresenter final : public AbstractPresenter<VehicleUpgrade, AbstractVehicleUpgradeObjectView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override { RefreshOn(Model()->SelectedColorIndexChanged); }
    void SetViewFields() override { View().SetColorIndex(Model()->SelectedColorIndex()); }
};
}

AUTORYN_REGISTER(AbstractVehicleUpgradeObjectView, AbstractView);
AUTORYN_REGISTER(VehicleUpgradeObjectGameView, AbstractVehicleUpgradeObjectView);
AUTORYN_REGISTER(VehicleUpgradeObjectGarageView, AbstractVehicleUpgradeObjectView);
AUTORYN_REGISTER(VehicleUpgradeObjectPreviewView, AbstractVehicleUpgradeObjectView);
AUTORYN_REGISTER(VehicleUpgradeObjectPreviewCloneView, AbstractVehicleUpgradeObjectView);

Ref<IPresenter> AbstractVehicleUpgradeObjectView::CreatePresenter()
{
    return MakeRef<VehicleUpgradeObjectPresenter>(*this);
}

void AbstractVehicleUpgradeObjectView::OnCreated()
{
    AbstractView::OnCreated();
    // One placed in a scene by hand shows the upgrade on its own object.
    if (!_upgradeObject)
        _upgradeObject = GetComponent<World::AbstractUpgrade>();
}

void AbstractVehicleUpgradeObjectView::SetId(const std::string& id, bool isInstantiated)
{
    // Null for an upgrade without a template; the view then exists without an object.
    _upgradeObject = WorldContainer::CreateVehicleUpgradeObject(id);
    // It waits here, out of sight, until it is installed.
    if (_upgradeObject)
        _upgradeObject->GetTransform().SetParent(&GetTransform(), false);
    AbstractView::SetId(id, isInstantiated);
}

void AbstractVehicleUpgradeObjectView::DestroyView(bool)
{
    // The argument is ignored, and the base is always told to disable the view.
    AbstractView::DestroyView(true);
    // Destroyed explicitly, since an installed upgrade need not be a child of this view any more.
    if (const auto upgrade = std::exchange(_upgradeObject, nullptr))
        upgrade->GetObject().Destroy();
}

void AbstractVehicleUpgradeObjectView::SetColorIndex(int colorIndex) const
{
    // Upgrades of other kinds ignore the colour.
    if (const auto skin = As<World::SkinUpgrade>(_upgradeObject))
        skin->SetSelectedColor(colorIndex);
}
}

#pragma once

#include "economy/player/tutorials/Tutorial.h"

namespace Autoryn::Economy
{
class ItemQuantity;
class VehicleComponent;
class VehicleUpgrade;
class VehicleUpgradeColor;

/// Offered when the selected mission waits for a component upgrade.
class UpgradeVehicleTutorial : public ITutorialWithSuitcase
{
public:
    AUTORYN_REFLECTED(UpgradeVehicleTutorial);
    using ITutorialWithSuitcase::ITutorialWithSuitcase;

    const Ref<VehicleComponent>& TutorialSelectVehicleComponent() const { return _component; }

    void StartTutorial() override;
    void CompleteTutorial() override;

protected:
    bool InternalCanStart() const override;

private:
    Ref<VehicleComponent> _component;
};

/// Offered when the selected vehicle would take a minute or more to mend by itself.
class RepairTutorial : public Tutorial
{
public:
    AUTORYN_REFLECTED(RepairTutorial);
    using Tutorial::Tutorial;

protected:
    bool InternalCanStart() const override;
};

/// Points at the smallest repair card while the selected vehicle is broken.
class VehicleBrokenTutorial : public SelectingTutorial<ItemQuantity>
{
public:
    AUTORYN_REFLECTED(VehicleBrokenTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<ItemQuantity>& TutorialSelectRepairCard() const { return _selection; }

    void StartTutorial() override;

protected:
    Ref<ItemQuantity> FindSelection() const override;
    bool InternalCanStart() const override;
};

/// Points at a component that has the cards for its next level.
class VehicleComponentLevelUpTutorial : public SelectingTutorial<VehicleComponent>
{
public:
    AUTORYN_REFLECTED(VehicleComponentLevelUpTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<VehicleComponent>& TutorialSelectVehicleComponent() const { return _selection; }

protected:
    Ref<VehicleComponent> FindSelection() const override;
    bool InternalCanStart() const override;
};

/// Points at a component that the vehicle's next level unlocks, once the cards for that level are there.
class VehicleLevelUpTutorial : public SelectingTutorial<VehicleComponent>
{
public:
    AUTORYN_REFLECTED(VehicleLevelUpTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<VehicleComponent>& TutorialSelectVehicleComponent() const { return _selection; }

protected:
    Ref<VehicleComponent> FindSelection() const override;
    bool InternalCanStart() const override;
};

/// Points at a colour not yet seen.
class CustomizeColorTutorial : public SelectingTutorial<VehicleUpgradeColor>
{
public:
    AUTORYN_REFLECTED(CustomizeColorTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<VehicleUpgradeColor>& SelectVehicleUpgradeColor() const { return _selection; }

protected:
    Ref<VehicleUpgradeColor> FindSelection() const override;
};

/// Points at a visual upgrade not yet seen.
class CustomizeUpgradeTutorial : public SelectingTutorial<VehicleUpgrade>
{
public:
    AUTORYN_REFLECTED(CustomizeUpgradeTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<VehicleUpgrade>& SelectVehicleUpgrade() const { return _selection; }

protected:
    Ref<VehicleUpgrade> FindSelection() const override;
};
}

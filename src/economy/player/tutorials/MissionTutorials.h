#pragma once

#include "economy/player/tutorials/Tutorial.h"

namespace Autoryn::Economy
{
class IMissionPack;
class VehicleSaleInfo;

/// Leads to the cheapest locked mission pack once no open one is left.
class BuyVehicleTutorial : public ITutorialWithSuitcase
{
public:
    AUTORYN_REFLECTED(BuyVehicleTutorial);
    using ITutorialWithSuitcase::ITutorialWithSuitcase;

    /// The one vehicle whose price the tutorial gives away.
    static constexpr const char* FREE_CAR_ID = "chevy";

    const Ref<IMissionPack>& SelectMissionPack() const { return _selectMissionPack; }
    const Ref<VehicleSaleInfo>& BuyVehicleSaleInfo() const { return _buyVehicleSaleInfo; }
    /// Whether the player holds less than the vehicle's price. The gift and the words that bring it are for him alone: one who
    /// can pay is only shown the pack.
    static bool IsShortOf(const VehicleSaleInfo& vehicle);

    void StartTutorial() override;
    void CompleteTutorial() override;

protected:
    bool InternalCanStart() const override;

private:
    Ref<IMissionPack> _selectMissionPack;
    Ref<VehicleSaleInfo> _buyVehicleSaleInfo;
};

/// Leads to a challenge that can be played.
class ChallengeAvailableTutorial : public SelectingTutorial<IMissionPack>
{
public:
    AUTORYN_REFLECTED(ChallengeAvailableTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<IMissionPack>& SelectMissionPack() const { return _selection; }

protected:
    Ref<IMissionPack> FindSelection() const override;
    bool InternalCanStart() const override;
};

/// Leads back to the ordinary missions after a challenge was tried.
class ChallengeFinishTutorial : public SelectingTutorial<IMissionPack>
{
public:
    AUTORYN_REFLECTED(ChallengeFinishTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<IMissionPack>& SelectMissionPack() const { return _selection; }

protected:
    Ref<IMissionPack> FindSelection() const override;
    bool InternalCanStart() const override;
};

/// Points at a mission pack not yet seen. It is never offered.
class MapTutorial : public SelectingTutorial<IMissionPack>
{
public:
    AUTORYN_REFLECTED(MapTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<IMissionPack>& SelectMissionPack() const { return _selection; }

protected:
    Ref<IMissionPack> FindSelection() const override;
    bool InternalCanStart() const override { return false; }
};

/// Points at a vehicle with missions in another city state. It is never offered.
class CarsTutorial : public SelectingTutorial<VehicleSaleInfo>
{
public:
    AUTORYN_REFLECTED(CarsTutorial);
    using SelectingTutorial::SelectingTutorial;

    const Ref<VehicleSaleInfo>& TutorialSelectVehicle() const { return _selection; }

protected:
    Ref<VehicleSaleInfo> FindSelection() const override;
    bool InternalCanStart() const override { return false; }
};
}

#pragma once

#include "economy/garage/VehicleKind.h"
#include "economy/settings/texts/KeyStates.h"
#include "presentation/cards/CardButtonView.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Economy
{
class ICardUpgradable;
}

namespace Autoryn::Ui
{
class CardUpgradableProgressBarWidget;
}

namespace Autoryn::Presentation
{
/// A card that feeds a level track, whose progress it shows.
class AbstractUpgradableCardButtonView : public AbstractCardButtonView
{
public:
    AUTORYN_REFLECTED(AbstractUpgradableCardButtonView);

    void SetUnlockLabelTrigger(UnlockLabelTrigger trigger);
    void SetPotentialLevel(int level);
    void SetRequiredCardToNextLevel(int count);
    void SetCollectedCardToNextLevel(int count, bool immediate);
    void SetCollectedCardProgressToNextLevel(float progress, bool immediate);

private:
    virtual std::string UnlockInfoKey(UnlockLabelTrigger trigger) const = 0;
    /// The animation calls it.
    void PlayUnlockLevelSound() { PlaySound("UnlockedLevel"); }

    Handle<LocalizedText> _unlockInfoLabel;
    Handle<CardUpgradableProgressBarWidget> _cardUpgradableProgressBarWidget;
};

/// Two units for each level: the first is the share of the next paid level's cards, and in the second the bar stands full.
float GetCollectedCardProgress(const ICardUpgradable& track);

/// Shows a `VehicleCard`.
class AbstractVehicleSaleInfoCardButtonView : public AbstractUpgradableCardButtonView
{
public:
    AUTORYN_REFLECTED(AbstractVehicleSaleInfoCardButtonView);

    void SetCarId(const std::string& carId);

private:
    std::string UnlockInfoKey(UnlockLabelTrigger trigger) const override;
    Ref<IPresenter> CreatePresenter() override;

    Handle<Image> _carIconImage;
};

/// Shows a `VehicleUpgradeCard`, which is for one of a vehicle's components.
class AbstractVehicleUpgradeCardButtonView : public AbstractUpgradableCardButtonView
{
public:
    AUTORYN_REFLECTED(AbstractVehicleUpgradeCardButtonView);

    void SetCarId(const std::string& carId);
    void SetUpgradeType(VehicleComponentType type);

private:
    std::string UnlockInfoKey(UnlockLabelTrigger trigger) const override;
    Ref<IPresenter> CreatePresenter() override;

    Handle<Image> _iconImage;
};

// clang-format off
class VehicleSaleInfoCardButtonView final : public AbstractVehicleSaleInfoCardButtonView {};
class VehicleSaleInfoCardCloneButtonView final : public AbstractVehicleSaleInfoCardButtonView {};
class VehicleSaleInfoCardUpgradeButtonView final : public AbstractVehicleSaleInfoCardButtonView {};
class VehicleUpgradeCardButtonView final : public AbstractVehicleUpgradeCardButtonView {};
class VehicleUpgradeCardCloneButtonView final : public AbstractVehicleUpgradeCardButtonView {};
class VehicleUpgradeCardUpgradeButtonView final : public AbstractVehicleUpgradeCardButtonView {};
// clang-format on
}

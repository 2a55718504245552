/*
 * Declares the card views for a vehicle's look: a base that writes the shared texts, and two
 * branches that add an upgrade icon or a tinted image. Each branch supplies its own presenter,
 * which fills the view through the public setters.
 */
#pragma once

#include "platform/base/Color.h"

#include "economy/garage/VehicleKind.h"
#include "presentation/cards/CardButtonView.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Presentation
{
/// A card that unlocks something of a vehicle's look.
class AbstractVehicleLookCardButtonView : public AbstractCardButtonView
{
public:
    AUTORYN_REFLECTED(AbstractVehicleLookCardButtonView);

    // Virtual because the visual upgrade branch also has to set its icon from the same three
    // values. The skin colour branch uses it unchanged and takes its tint separately.
    virtual void SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type);

private:
    Handle<LocalizedText> _upgradeNameTextLabel;
};

/// Shows a `VisualUpgradeCard`.
class AbstractVisualUpgradeCardButtonView : public AbstractVehicleLookCardButtonView
{
public:
    AUTORYN_REFLECTED(AbstractVisualUpgradeCardButtonView);

    void SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type) override;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Image> _iconImage;
};

/// Shows a `SkinColorCard`.
class AbstractSkinColorCardButtonView : public AbstractVehicleLookCardButtonView
{
public:
    AUTORYN_REFLECTED(AbstractSkinColorCardButtonView);

    /// Always drawn opaque.
    void SetColor(Color color);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Image> _colorImage;
};

// clang-format off
class VisualUpgradeCardButtonView final : public AbstractVisualUpgradeCardButtonView {};
// The final classes add no members; they exist as distinct types so that each can be registered
// and requested by itself.
class VisualUpgradeCardCloneButtonView final : public AbstractVisualUpgradeCardButtonView {};
class SkinColorCardButtonView final : public AbstractSkinColorCardButtonView {};
class SkinColorCardCloneButtonView final : public AbstractSkinColorCardButtonView {};
// clang-format on
}

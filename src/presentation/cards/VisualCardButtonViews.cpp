/*
 * Connects two kinds of card model, for visual upgrades and for skin colours, to the views that
 * draw them. A view makes its own presenter in CreatePresenter, and the presenter's SetViewFields
 * reads the card and pushes its count, vehicle and upgrade back through the view's setters. The
 * setters turn those ids into text keys, sprites and scales. The describe blocks tie the widget
 * handles that the setters write through to field names.
 */
#include "presentation/cards/VisualCardButtonViews.h"

#include "economy/garage/VehicleSkin.h"
#include "economy/garage/cards/Cards.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/cards/CardButtonPresenter.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Presentation
{
namespace
{
class BaseVisualUpgradeCardButtonPresenter final
    : public AbstractCardButtonPresenter<VisualUpgradeCard, AbstractVisualUpgradeCardButtonView>
{
    using AbstractCardButtonPresenter::AbstractCardButtonPresenter;

    void SetViewFields() override
    {
        AbstractCardButtonPresenter::SetViewFields();
        View().SetCardCount(Model()->Count());
        // A card with no upgrade still gets its count, while the texts and icon of the upgrade
        // stay as they were.
        if (const Ref<VehicleUpgrade> upgrade = Model()->Upgrade())
            View().SetUpgrade(upgrade->CarId(), upgrade->UpgradeId(), upgrade->GetUpgradeType());
    }
};

class BaseSkinColorCardButtonPresenter final : public AbstractCardButtonPresenter<SkinColorCard, AbstractSkinColorCardButtonView>
{
    using AbstractCardButtonPresenter::AbstractCardButtonPresenter;

    // Null when the card has no colour, and also when its colour has no skin, so callers test the
    // one result for both cases.
    Ref<VehicleSkin> Skin() const { return Model()->GetColor() ? Model()->GetColor()->GetVehicleSkin() : nullptr; }

    void SubscribeEvents() override
    {
        AbstractCardButtonPresenter::SubscribeEvents();
        // The skin is looked up once, at subscription, and its changes then redraw this card.
        if (const Ref<VehicleSkin> skin = Skin())
            RefreshOn(skin->VehicleUpgradeObjectChanged);
    }

    void SetViewFields() override
    {
        AbstractCardButtonPresenter::SetViewFields();
        View().SetCardCount(Model()->Count());
        const Ref<VehicleSkin> skin = Skin();
        if (!skin)
            return;

        // A skin was found, so the card's colour is known to be set and can be read again below.
        // If the template has no button colour for that index, the image keeps the colour it had.
        View().SetUpgrade(skin->CarId(), skin->UpgradeId(), skin->GetUpgradeType());
        // The colours are part of the skin's template, not of the model.
        if (const auto color = SkinUpgrade::FindButtonColor(skin->ResourcePath(), Model()->GetColor()->Index()))
            View().SetColor(*color);
    }
};
}

AUTORYN_DESCRIBE(AbstractVehicleLookCardButtonView, AbstractCardButtonView)
{
    type.Field("UpgradeNameTextLabel", &AbstractVehicleLookCardButtonView::_upgradeNameTextLabel);
}

AUTORYN_DESCRIBE(AbstractVisualUpgradeCardButtonView, AbstractVehicleLookCardButtonView)
{
    type.Field("IconImage", &AbstractVisualUpgradeCardButtonView::_iconImage);
}

AUTORYN_DESCRIBE(AbstractSkinColorCardButtonView, AbstractVehicleLookCardButtonView)
{
    type.Field("ColorImage", &AbstractSkinColorCardButtonView::_colorImage);
}

// The clone variants are registered under their own type names but take the fields described for
// the same base.
AUTORYN_REGISTER(VisualUpgradeCardButtonView, AbstractVisualUpgradeCardButtonView);
AUTORYN_REGISTER(VisualUpgradeCardCloneButtonView, AbstractVisualUpgradeCardButtonView);
AUTORYN_REGISTER(SkinColorCardButtonView, AbstractSkinColorCardButtonView);
AUTORYN_REGISTER(SkinColorCardCloneButtonView, AbstractSkinColorCardButtonView);

void AbstractVehicleLookCardButtonView::SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type)
{
    _titleTextLabel->SetSourceString(GarageKeyBuilder::BuildVehicleNameKey(carId));
    _upgradeNameTextLabel->SetSourceString(GarageKeyBuilder::BuildVehicleUpgradeTypeKey(type));
    // The name key needs both ids. If either is empty, the parameter is not written and an earlier
    // value is left in place.
    if (!carId.empty() && !upgradeId.empty())
        _descriptionTextLabel->AddParameter(TextParameters::Text1,
                                            GarageKeyBuilder::BuildVehicleUpgradeCardNameKey(carId, upgradeId, type));
}

void AbstractVisualUpgradeCardButtonView::SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type)
{
    AbstractVehicleLookCardButtonView::SetUpgrade(carId, upgradeId, type);
    // The sprite name joins both ids, so vehicle "a" with upgrade "b" asks for "a_b".
    _iconImage->SetSprite(SpriteManager::GetUpgradeIconSprite(type, carId + "_" + upgradeId));
    // Icon scale depends on the upgrade type, so it is set again with every sprite; otherwise a
    // view given another type would keep the previous scale.
    _iconImage->GetTransform().SetLocalScale(Vector3(UICardSettings::GetVisualUpgradeCardSettings(type).IconScaleMultiplier));
}

Ref<IPresenter> AbstractVisualUpgradeCardButtonView::CreatePresenter()
{
    return MakeRef<BaseVisualUpgradeCardButtonPresenter>(*this);
}

void AbstractSkinColorCardButtonView::SetColor(Color color)
{
    // The parameter is a copy, so forcing its alpha leaves the caller's colour untouched.
    color.A = 1.0f;
    _colorImage->SetColor(color);
}

Ref<IPresenter> AbstractSkinColorCardButtonView::CreatePresenter()
{
    return MakeRef<BaseSkinColorCardButtonPresenter>(*this);
}
}

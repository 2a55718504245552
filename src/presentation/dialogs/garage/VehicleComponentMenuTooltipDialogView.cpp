/*
 * Shows a tooltip for one vehicle component: its cards, the vehicle level that unlocks it, and
 * what its next upgrade adds to the vehicle. The presenter finds the component's view as the
 * target and fills the fields again whenever the component or its vehicle changes. The view passes
 * the level state to the animator as flags, and keeps its parameter rows between calls, adding
 * more only when they run short.
 */
#include "presentation/dialogs/garage/VehicleComponentMenuTooltipDialogView.h"

#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/garage/UpgradePreview.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/VehicleWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(VehicleComponentMenuTooltipDialogView, AbstractTooltipDialogView)
{
    using Self = VehicleComponentMenuTooltipDialogView;
    type.Field("RequiredCardsLabel", &Self::_requiredCardsLabel)
        .Field("RequiredVehicleLevelWidget", &Self::_requiredVehicleLevelWidget)
        .Field("VehicleUpgradeParametersRoot", &Self::_vehicleUpgradeParametersRoot)
        .Field("VehicleParameterRowPrefab", &Self::_vehicleParameterRowPrefab);
}

namespace
{
class VehicleComponentMenuTooltipDialogPresenter final
    : public AbstractTooltipDialogPresenter<VehicleComponent, VehicleComponentMenuTooltipDialogView>
{
    using AbstractTooltipDialogPresenter::AbstractTooltipDialogPresenter;

    // The target may be missing, which is why OnIsActiveChanged tests it before use.
    Handle<ITooltipTarget> GetTarget() override { return ViewFactory::GetView<ITooltipTarget>(Model()); }

    void SubscribeEvents() override
    {
        AbstractTooltipDialogPresenter::SubscribeEvents();
        VehicleComponent& component = *Model();
        // The vehicle's own level and parameters are followed as well, because the gains below are
        // measured against the whole vehicle and not the component alone.
        RefreshOn(component.Unlocked, component.Changed, component.Upgradable().CardsCollectedChanged,
                  component.Upgradable().LevelChanged, component.Vehicle()->Upgradable().LevelChanged,
                  component.Vehicle()->ParamsChanged);
    }

    void SetViewFields() override
    {
        AbstractTooltipDialogPresenter::SetViewFields();
        const auto& levels = Model()->Upgradable();
        View().SetLevelState(Model()->IsLocked(), levels.IsMaxLevel(), levels.RemainToNextLevel() == 0);
        View().SetCards(levels.CollectedAfterLastLevel(), levels.RequiredToNextLevel());
        View().SetVehicleParameters(Model()->Vehicle()->VehicleParams(), GetVehicleUpgradeParameters(*Model()));
        View().SetRequiredVehicleLevel(Model()->UnlockLevel(), Model()->Vehicle()->Upgradable().MaxLevel());
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractTooltipDialogPresenter::OnIsActiveChanged(isActive);
        const auto menu = ViewFactory::GetView<IVehicleComponentMenu>(Model()->Vehicle());
        // The menu is found by the vehicle and the button by the component. Nothing is asked of
        // the menu when the tooltip goes inactive.
        if (isActive && menu && GetTarget())
            menu->ShowVehicleComponentMenuButtonView(As<AbstractView>(GetTarget()));
    }
};
}

Ref<IPresenter> VehicleComponentMenuTooltipDialogView::CreatePresenter()
{
    return MakeRef<VehicleComponentMenuTooltipDialogPresenter>(*this);
}

void VehicleComponentMenuTooltipDialogView::SetLevelState(bool isLocked, bool isMaxLevel, bool hasAllCards)
{
    Saver().SetBool("IsLocked", isLocked);
    Saver().SetBool("IsMaxLevel", isMaxLevel);
    // Having all the cards counts only for a part that can be upgraded: a locked part with 10 of
    // 10 cards still gives false here.
    Saver().SetBool("IsWaitUpgrade", !isLocked && !isMaxLevel && hasAllCards);
}

void VehicleComponentMenuTooltipDialogView::SetCards(int collected, int required)
{
    _requiredCardsLabel->SetText(Format("{0}/{1}", collected, required));
}

void VehicleComponentMenuTooltipDialogView::SetRequiredVehicleLevel(int level, int maxLevel)
{
    _requiredVehicleLevelWidget->SetCurrentLevel(level);
    _requiredVehicleLevelWidget->SetMaxLevel(maxLevel);
    _requiredVehicleLevelWidget->SetIsWaitUpgrade(false);
}

void VehicleComponentMenuTooltipDialogView::SetVehicleParameters(const VehicleParameters& current,
                                                                 const VehicleParameters& upgraded)
{
    // Both the number of rows filled so far and the index of the next one, so it never exceeds the
    // size of the row list.
    std::size_t shown = 0;
    for (const auto& [type, scale] : VehicleParameters::ScaleVehicleParams())
    {
        // Both sides are whole numbers before the subtraction: 112 against 120 gives 8, while a
        // change too small to move the whole number gives 0 and gets no row.
        const std::int64_t gain = upgraded.GetCeilScaledParameter(type) - current.GetCeilScaledParameter(type);
        if (gain <= 0)
            continue;
        if (shown == _rows.size())
            _rows.push_back(Instantiate(_vehicleParameterRowPrefab, {.Parent = _vehicleUpgradeParametersRoot}));

        const SceneObject& row = *_rows[shown++];
        // The row prefab must have children with these three names and the matching components, as
        // each is used without a test.
        row.Find("Icon")->GetComponent<Image>()->SetSprite(SpriteManager::GetVehicleParameterIcon(type));
        row.Find("Name")->GetComponent<LocalizedText>()->SetSourceString(GarageKeyBuilder::BuildVehicleParameterNameKey(type));
        // Only gains above zero get here, so the first section of the format applies: 8 shows as
        // +8.
        row.Find("Value")->GetComponent<Label>()->SetText(ToText(gain, "+0;-0;0"));
    }

    // Rows left from an earlier call are hidden, not destroyed: with four rows and two gains, the
    // last two go off, and they come back when needed.
    for (std::size_t i = 0; i < _rows.size(); ++i)
        _rows[i]->SetActive(i < shown);
    UiTools::SetActive(_vehicleUpgradeParametersRoot, shown > 0);
}
}

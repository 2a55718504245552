/*
 * Fills a dialog about a freeride mission whose vehicle still needs upgrades. The presenter reads
 * the result of the mission's start check and the required car id, and the view turns them into a
 * title and a requirement line with counts, or keeps its general description. The same id picks
 * the vehicle for the level bar. Confirming and closing each post an event and change nothing in
 * the mission.
 */
#include "presentation/dialogs/garage/ConfirmGoToGarageUpgradesDialogView.h"

#include "control/events/MenuEvents.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(ConfirmGoToGarageUpgradesDialogView, AbstractConfirmDialogView)
{
    using Self = ConfirmGoToGarageUpgradesDialogView;
    type.Field("VehicleComponentUpgradedRequirementWidget", &Self::_vehicleComponentUpgradedRequirementWidget)
        .Field("TitleText", &Self::_titleText)
        .Field("DescriptionText", &Self::_descriptionText)
        .Field("VehicleSaleInfoLevelBarViewRoot", &Self::_vehicleSaleInfoLevelBarViewRoot)
        .Field("VehicleLevelBarTooltipTutorialTarget", &Self::_vehicleLevelBarTooltipTutorialTarget);
}

namespace
{
class ConfirmGoToGarageUpgradesDialogPresenter final
    : public AbstractConfirmDialogPresenter<IFreerideMission, ConfirmGoToGarageUpgradesDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    // A mission without config info gets the fallback id. Both the requirement text and the level
    // bar's vehicle lookup go through here, so they speak of the same car.
    std::string RequiredCarId() const
    {
        return Model()->ConfigMissionInfo() ? Model()->ConfigMissionInfo()->RequiredCarId() : "";
    }

    void Initialize() override
    {
        View().SetRequiredVehicleComponentUpgradedCondition(DataOf(Model()->CanStart()), RequiredCarId());
    }
    void SetViewFields() override { View().SetVehicleSaleInfoLevelBarView(_levelBarView.View()); }
    void ConfirmButtonClicked() override { Post<GarageUpgradesButtonClickEvent>(); }
    // The mission goes along with the event, so its menu tooltip can be shown for the same mission
    // again.
    void CloseButtonClicked() override { Post<ShowMissionMenuTooltipDialogControlEvent>(Model()); }

    ViewCache<VehicleSaleInfoLevelBarRequirementView> _levelBarView{
        this, [this] { return CurrentPlayer().GetGarage()->FindVehicle(RequiredCarId()); }};
};
}

Ref<IPresenter> ConfirmGoToGarageUpgradesDialogView::CreatePresenter()
{
    return MakeRef<ConfirmGoToGarageUpgradesDialogPresenter>(*this);
}

void ConfirmGoToGarageUpgradesDialogView::SetRequiredVehicleComponentUpgradedCondition(const Ref<ICommandData>& data,
                                                                                       const std::string& vehicleId)
{
    // Without the two counts the requirement's text would show its placeholders, so the description stays in its place.
    const auto upgrades = ComparisonOf(data);
    // An empty id leaves no vehicle name to fill in. The return comes before the title gets its
    // parameters and before the description is hidden.
    if (vehicleId.empty() || !upgrades)
        return UiTools::SetActive(_vehicleComponentUpgradedRequirementWidget, false);

    // With 3 upgrades fitted out of 5 required, Num1 is 3, Num2 is 5 and Num3, what is still to be
    // fitted, is 2. The title and the requirement share this set, so their figures agree.
    const TextParameters parameters = {{TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(vehicleId)},
                                       {TextParameters::Num1, upgrades->Current},
                                       {TextParameters::Num2, upgrades->Required},
                                       {TextParameters::Num3, upgrades->Required - upgrades->Current}};
    UiTools::SetActive(_descriptionText, false);
    _titleText->AddParameters(parameters);
    _vehicleComponentUpgradedRequirementWidget->SetContent(parameters, false, true);
}

void ConfirmGoToGarageUpgradesDialogView::SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoLevelBarViewRoot, view);
}
}

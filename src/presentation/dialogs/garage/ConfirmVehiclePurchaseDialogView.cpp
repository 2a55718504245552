/*
 * Offers a vehicle for purchase, with its preview, level bar, health and money bonus. The
 * presenter reaches the vehicle through the card of the purchase and pushes its values into the
 * view. The description has two forms, one counting the missions made for the vehicle and one
 * counting the finished places whose jobs it can drive, and one of them is chosen on each pass
 * over the fields. A confirmed purchase goes on to the base class only if the check at the press
 * allows it; otherwise the refusal is answered.
 */
#include "presentation/dialogs/garage/ConfirmVehiclePurchaseDialogView.h"

#include "economy/city/City.h"
#include "economy/config/WorldRecords.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/base/Strings.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/render/RenderTexture.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(ConfirmVehiclePurchaseDialogView, AbstractConfirmPurchaseDialogView)
{
    using Self = ConfirmVehiclePurchaseDialogView;
    type.Field("VehicleSaleInfoLevelBarViewRoot", &Self::_vehicleSaleInfoLevelBarViewRoot)
        .Field("TitleText", &Self::_titleText)
        .Field("VehicleNameLabel", &Self::_vehicleNameLabel)
        .Field("CarPreviewImage", &Self::_carPreviewImage)
        .Field("HealthParameterLabel", &Self::_healthParameterLabel)
        .Field("MoneyBonusParameterLabel", &Self::_moneyBonusParameterLabel)
        .Field("BuyCommandDataWidget", &Self::_buyCommandDataWidget);
}

namespace
{
/// The missions of all packs that are made for this vehicle.
std::int64_t GetUnlockMissionCount(const std::string& vehicleId)
{
    std::int64_t count = 0;
    for (const Ref<IMissionPack>& pack : CurrentPlayer().GetCity()->GetMissionPacks())
    {
        // The first mission stands for its whole pack. A pack that is empty, or whose first
        // mission has no config info, adds nothing.
        const MissionInfo* first = pack->Missions().empty() ? nullptr : pack->Missions().front()->ConfigMissionInfo();
        // Case is ignored, and a match adds all the pack's missions: matching packs of 10 and 8
        // missions give 18.
        if (first && ToLower(first->RequiredCarId()) == ToLower(vehicleId))
            count += pack->MissionsCount();
    }
    return count;
}

/// A vehicle that no pack requires drives the jobs of every finished place instead: the number of those places, or none for
/// a vehicle that a pack requires.
std::optional<std::int64_t> GetJobPlaceCount(const std::string& vehicleId)
{
    const std::vector<Ref<IMissionPack>> packs = CurrentPlayer().GetCity()->GetMissionPacks();
    // No value means that a pack requires the vehicle, which is not the same as zero, a vehicle of
    // no pack while no place is finished yet. This asks the pack for its vehicle rather than its
    // first mission, so a pack without missions can still match here.
    if (std::ranges::any_of(
            packs, [&](const Ref<IMissionPack>& pack) { return EqualsIgnoreCase(pack->GetRequiredVehicleId(), vehicleId); }))
        return std::nullopt;
    // Challenges are left out even when complete: of three complete packs, one of them a
    // challenge, two count.
    return std::ranges::count_if(packs, [](const Ref<IMissionPack>& pack) { return !pack->IsChallenge() && pack->IsComplete(); });
}

class ConfirmVehiclePurchaseDialogPresenter final
    : public AbstractConfirmPurchaseDialogPresenter<CardPurchase, ConfirmVehiclePurchaseDialogView>
{
    using AbstractConfirmPurchaseDialogPresenter::AbstractConfirmPurchaseDialogPresenter;

    // The purchase must be for a vehicle card, as the result of the cast is used at once. The
    // other methods here rely on that too.
    Ref<VehicleSaleInfo> GetVehicle() const { return As<VehicleCard>(Model()->Card())->Vehicle(); }

    void SubscribeEvents() override
    {
        AbstractConfirmPurchaseDialogPresenter::SubscribeEvents();
        // This event goes through the general refresh, while the two below rewrite only the health
        // and bonus labels.
        RefreshOn(GetVehicle()->Changed);
        Follow(GetVehicle()->ParamsChanged, [this] { ShowParameters(); });
        Follow(GetVehicle()->HealthChanged, [this] { ShowParameters(); });
    }

    void SetViewFields() override
    {
        AbstractConfirmPurchaseDialogPresenter::SetViewFields();
        const std::int64_t missions = GetUnlockMissionCount(GetVehicle()->Id());
        // Places are asked for only when no mission was counted. With 18 missions the text tells
        // of 18 missions; with none, no pack requiring the vehicle and 2 finished places, it tells
        // of 2 places; with none and a pack that requires it, it tells of 0 missions.
        const std::optional<std::int64_t> jobPlaces = missions == 0 ? GetJobPlaceCount(GetVehicle()->Id()) : std::nullopt;
        if (jobPlaces)
            View().SetJobPlaceCount(*jobPlaces);
        else
            View().SetUnlockMissionCount(missions);
        // Comes after the description's source string is chosen above, as it adds the vehicle's
        // name to that text too.
        View().SetCarId(GetVehicle()->Id());
        View().SetVehicleObjectPreviewView(_previewView.View());
        View().SetVehicleSaleInfoLevelBarView(_levelBarView.View());
        ShowParameters();
    }

    void ShowParameters()
    {
        View().SetHealthPoints(GetVehicle()->GetHealthPoints());
        View().SetBonusForLuxury(GetVehicle()->VehicleParams().GetCeilScaledParameter(VehicleParameterType::Luxury));
    }

    /// A refusal leaves the dialog up, so that the machine returns to it from the offer.
    void OnConfirmButtonClicked() override
    {
        // The check is made again at the press, and the refusal is answered with the same result
        // that was tested, since the variable is still in scope in the else branch.
        if (const Ref<ICommandData> data = DataOf(Model()->CanPurchase()); data->IsOk())
            AbstractConfirmPurchaseDialogPresenter::OnConfirmButtonClicked();
        else
            AnswerRefusedPurchase(Model(), data, GetVehicle());
    }

    ViewCache<VehicleObjectPreviewCloneView> _previewView{this, [this] { return GetVehicle(); }};
    ViewCache<VehicleSaleInfoLevelBarView> _levelBarView{this, [this] { return GetVehicle(); }};
};
}

Ref<IPresenter> ConfirmVehiclePurchaseDialogView::CreatePresenter()
{
    return MakeRef<ConfirmVehiclePurchaseDialogPresenter>(*this);
}

void ConfirmVehiclePurchaseDialogView::SetCanPurchase(const Ref<ICommandData>& data)
{
    AbstractConfirmPurchaseDialogView::SetCanPurchase(data);
    // Runs after the base class, so where both touch the confirm button, this call has the last
    // word.
    ShowCanBuy(*ConfirmButton(), _buyCommandDataWidget, data);
}

void ConfirmVehiclePurchaseDialogView::SetUnlockMissionCount(std::int64_t count)
{
    // The jobs text uses the same label and the same Num2, so the later of the two calls wins and
    // a caller should make just one of them.
    _descriptionText->SetSourceString("&dialogs.buyVehicle.text&");
    _descriptionText->AddParameter(TextParameters::Num2, count);
}

void ConfirmVehiclePurchaseDialogView::SetJobPlaceCount(std::int64_t count)
{
    _descriptionText->SetSourceString("&dialogs.buyVehicle.jobs&");
    _descriptionText->AddParameter(TextParameters::Num2, count);
}

void ConfirmVehiclePurchaseDialogView::SetVehicleObjectPreviewView(const Handle<VehicleObjectPreviewCloneView>& view)
{
    // Without a preview the image is switched off instead of showing an old or empty texture. The
    // view itself is placed under the dialog, and the image only shows the texture it renders.
    UiTools::SetActive(_carPreviewImage, static_cast<bool>(view));
    if (!view)
        return;
    UiTools::AddChild(this, view);
    _carPreviewImage->SetTexture(view->GetPreviewTexture());
}

void ConfirmVehiclePurchaseDialogView::SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoLevelBarViewRoot, view);
}

void ConfirmVehiclePurchaseDialogView::SetCarId(const std::string& carId)
{
    for (const Handle<LocalizedText>& text : {_titleText, _vehicleNameLabel, _descriptionText})
        text->AddParameter(TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(carId));
}

void ConfirmVehiclePurchaseDialogView::SetHealthPoints(int healthPoints)
{
    _healthParameterLabel->SetText(std::to_string(healthPoints));
}

void ConfirmVehiclePurchaseDialogView::SetBonusForLuxury(std::int64_t percent)
{
    // The value is already in percent and is not scaled here: 15 shows as 15%.
    _moneyBonusParameterLabel->SetText(Format("{0}%", percent));
}
}

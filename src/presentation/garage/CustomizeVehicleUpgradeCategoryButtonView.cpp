/*
 * Binds one category of a vehicle's looks to its button. The presenter reads the category and
 * pushes its state through the view's setters, again on each of the category's changes that it
 * listens to. A press goes the other way: it leaves as a posted event, and the view itself opens
 * nothing. The view holds no copy of the category's state.
 */
#include "presentation/garage/CustomizeVehicleUpgradeCategoryButtonView.h"

#include "control/events/MenuEvents.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
namespace
{
class CustomizeVehicleUpgradeCategoryButtonPresenter final
    : public AbstractPresenter<VehicleUpgradeCategory, CustomizeVehicleUpgradeCategoryButtonView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        VehicleUpgradeCategory& category = *Model();
        // Each value that SetViewFields reads and that can change needs its event here; without it
        // the button would show the old state until another of these events comes.
        RefreshOn(category.Changed, category.Unlocked, category.NewCountChanged, category.EnabledUpgradeChanged,
                  category.IsUseRandomChanged);
        Listen(View().SelectButton().ButtonClicked, [this] { Select(); });
    }

    void SetViewFields() override
    {
        const Ref<VehicleUpgrade>& mounted = Model()->EnabledUpgrade();
        // With nothing mounted the id is empty, but the car's id and the type are still passed, so
        // that the button keeps its caption and looks up an icon.
        View().SetUpgrade(Model()->CarId(), mounted ? mounted->UpgradeId() : "", Model()->GetUpgradeType());
        View().SetLocked(Model()->IsLocked());
        View().SetNewChildCount(Model()->NewCount());
        View().SetIsUseRandom(Model()->IsUseRandom());
    }

    void Select()
    {
        // The lock is read at the moment of the press. A locked button still answers, with a
        // warning message in place of the list.
        if (Model()->IsLocked())
            Post<WarningMessageEvent>(GarageKeyBuilder::BuildVehicleUpgradeCategorySelectButtonKey(
                CommandData::GetData(CommandStatus::VehicleUpgradeCategoryIsLocked)));
        else
            Post<UpgradeTypeButtonClickEvent>(Model()->GetUpgradeType());
    }
};
}

AUTORYN_DESCRIBE(CustomizeVehicleUpgradeCategoryButtonView, AbstractAnimatorView)
{
    using Self = CustomizeVehicleUpgradeCategoryButtonView;
    type.Field("SelectButton", &Self::_selectButton)
        .Field("IconImage", &Self::_iconImage)
        .Field("IsUseRandomImage", &Self::_isUseRandomImage);
}

Ref<IPresenter> CustomizeVehicleUpgradeCategoryButtonView::CreatePresenter()
{
    return MakeRef<CustomizeVehicleUpgradeCategoryButtonPresenter>(*this);
}

IButton& CustomizeVehicleUpgradeCategoryButtonView::SelectButton() const
{
    return *_selectButton;
}

void CustomizeVehicleUpgradeCategoryButtonView::SetUpgrade(const std::string& carId, const std::string& upgradeId,
                                                           UpgradeType type)
{
    GetObject().SetName(ToText(type));
    _selectButton->GetLocalizedText()->SetSourceString(GarageKeyBuilder::BuildVehicleUpgradeTypeKey(type));
    // The sprite's key joins both ids with an underscore: car "a" with upgrade "b" asks for "a_b",
    // and with nothing mounted for "a_".
    _iconImage->SetSprite(SpriteManager::GetUpgradeIconSprite(type, carId + "_" + upgradeId));
}

void CustomizeVehicleUpgradeCategoryButtonView::SetNewChildCount(int count)
{
    // A count of 0 turns the notification off instead of showing a zero.
    _selectButton->SetNotificationContent(count != 0, count);
}

void CustomizeVehicleUpgradeCategoryButtonView::SetIsUseRandom(bool isUseRandom)
{
    _isUseRandomImage->SetActive(isUseRandom);
}

void CustomizeVehicleUpgradeCategoryButtonView::SetLocked(bool isLocked)
{
    Saver().SetBool("IsLocked", isLocked);
}
}

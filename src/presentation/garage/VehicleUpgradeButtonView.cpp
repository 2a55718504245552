/*
 * Shows one visual upgrade as a button and asks for it to be mounted when pressed. The presenter
 * copies the upgrade's state to the view on each refresh, and a press ends in an event: a request
 * to mount, or a warning that says why not. Skins get extra treatment, as they can have a random
 * colour of their own besides the random choice of the whole category.
 */
#include "presentation/garage/VehicleUpgradeButtonView.h"

#include "control/events/MenuEvents.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleUpgradeButtonPresenter final : public AbstractPresenter<VehicleUpgrade, VehicleUpgradeButtonView>
{
    using AbstractPresenter::AbstractPresenter;

    // False for an upgrade that is not a skin, since the cast then gives null.
    bool HasRandomColor() const
    {
        const auto skin = As<VehicleSkin>(Model());
        return skin && skin->IsUseRandom();
    }

    void SubscribeEvents() override
    {
        VehicleUpgrade& upgrade = *Model();
        Listen(upgrade.Unlocked, [this] { View().SetActive(!Model()->IsLocked()); });
        RefreshOn(upgrade.Changed, upgrade.Unlocked, upgrade.EnabledChanged, upgrade.IsShowedChanged);
        // This event exists on skins alone, so it is subscribed apart from those shared by all
        // upgrades.
        if (const auto skin = As<VehicleSkin>(Model()))
            RefreshOn(skin->IsUseRandomChanged);
        Listen(View().EnableButton().ButtonClicked, [this] { Enable(); });
    }

    void SetViewFields() override
    {
        const VehicleUpgrade& upgrade = *Model();
        View().SetUpgrade(upgrade.CarId(), upgrade.UpgradeId(), upgrade.GetUpgradeType());
        View().SetLuxury(upgrade.UpgradeParams().Luxury);
        View().SetState(upgrade.IsEnabled(), upgrade.IsLocked());
        // The mark needs both: a locked upgrade carries none even though it has not been seen, and
        // gets it on being unlocked.
        View().SetNotificationActive(!upgrade.IsShowed() && !upgrade.IsLocked());
        View().SetIsUseRandom(HasRandomColor());
    }

    /// A mounted upgrade counts as seen once its button is.
    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // An upgrade that is not mounted stays unseen here, even when its button is on screen. The
        // change of IsShowed refreshes the view, which takes the mark away.
        if (isActive && Model()->IsEnabled())
            Model()->SetIsShowed(true);
    }

    void Enable()
    {
        // Random choice of the upgrade or of the skin's colour is enough for this warning. It does
        // not end the method, so a press may post it and then a refusal or the request as well.
        if (Model()->UpgradeCategory()->IsUseRandom() || HasRandomColor())
            Post<WarningMessageEvent>(DialogsKeyBuilder::BuildChangeVehicleUpgradeWarningUseRandomKey(Model()->GetUpgradeType()));

        // Locked is tested before mounted, so an upgrade that is both is refused as locked.
        if (Model()->IsLocked())
            Refuse(CommandStatus::VehicleUpgradeCategoryIsLocked);
        else if (Model()->IsEnabled())
            Refuse(CommandStatus::VehicleUpgradeIsAlreadyEnabled);
        else
            Post<EnableVehicleUpgradeControlEvent>(Model());
    }

    // The status is wrapped in command data because the key builder takes its reason in that form.
    static void Refuse(CommandStatus status)
    {
        Post<WarningMessageEvent>(GarageKeyBuilder::BuildVehicleUpgradeEnableButtonKey(CommandData::GetData(status)));
    }
};
}

AUTORYN_DESCRIBE(VehicleUpgradeButtonView, AbstractAnimatorView)
{
    using Self = VehicleUpgradeButtonView;
    type.Field("EnableButton", &Self::_enableButton)
        .Field("IconImage", &Self::_iconImage)
        .Field("LuxuryParameterLabel", &Self::_luxuryParameterLabel)
        .Field("IsUseRandomImage", &Self::_isUseRandomImage);
}

Ref<IPresenter> VehicleUpgradeButtonView::CreatePresenter()
{
    return MakeRef<VehicleUpgradeButtonPresenter>(*this);
}

IButton& VehicleUpgradeButtonView::EnableButton() const
{
    return *_enableButton;
}

void VehicleUpgradeButtonView::SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type)
{
    GetObject().SetName(upgradeId);
    // A name key needs both ids; if one is empty, the button keeps its former text.
    if (!carId.empty() && !upgradeId.empty())
        _enableButton->GetLocalizedText()->SetSourceString(GarageKeyBuilder::BuildVehicleUpgradeNameKey(carId, upgradeId));
    // The sprite's name joins both ids: "car1" and "skin2" give "car1_skin2". Unlike the text, the
    // icon is set even when an id is empty.
    _iconImage->SetSprite(SpriteManager::GetUpgradeIconSprite(type, carId + "_" + upgradeId));
}

void VehicleUpgradeButtonView::SetLuxury(std::int64_t luxury)
{
    // The format has a part each for positive, negative and zero: 15 becomes "+15", -3 becomes
    // "-3" and 0 stays "0" without a sign.
    _luxuryParameterLabel->SetText(ToText(luxury, "+0;-0;0"));
}

void VehicleUpgradeButtonView::SetState(bool isMounted, bool isLocked)
{
    Saver().SetBool("IsEnabled", isMounted);
    Saver().SetBool("IsLocked", isLocked);
}

void VehicleUpgradeButtonView::SetNotificationActive(bool active)
{
    // The flag alone decides whether the mark is up; the number passed with it is 0 in both cases.
    _enableButton->SetNotificationContent(active, 0);
}

void VehicleUpgradeButtonView::SetIsUseRandom(bool isUseRandom)
{
    _isUseRandomImage->SetActive(isUseRandom);
}
}

/*
 * Keeps one component's button in step with its model. The presenter refills the fields whenever
 * the component, its levels or its vehicle's levels change, and the view turns the values into
 * sprites, texts, stars and animator flags. A click changes nothing here: it is posted as a
 * control event that carries the component. The view remembers two card sprites, one for the
 * component and one for the vehicle, and the lock state picks between them, so the order in which
 * the fields are filled matters.
 */
#include "presentation/garage/VehicleComponentMenuButtonView.h"

#include "control/events/MenuEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/VehicleWidgets.h"

namespace Autoryn::Presentation
{
CardProgress GetCardProgress(const VehicleComponent& component)
{
    const ICardUpgradable& levels = component.Upgradable();
    // Only the three card figures switch to the vehicle while the component is locked; the level
    // and its maximum stay the component's own. If the vehicle has 3 of the 10 cards it needs, the
    // locked button reads 3/10.
    const ICardUpgradable& cards = component.IsLocked() ? component.Vehicle()->Upgradable() : levels;
    return {.Level = levels.CurrentLevelIndex(),
            .MaxLevel = levels.MaxLevel(),
            .Collected = cards.CollectedAfterLastLevel(),
            .Required = cards.RequiredToNextLevel(),
            .Remaining = cards.RemainToNextLevel()};
}

namespace
{
class VehicleComponentMenuButtonPresenter final : public AbstractPresenter<VehicleComponent, VehicleComponentMenuButtonView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        VehicleComponent& component = *Model();
        const ICardUpgradable& vehicleLevels = component.Vehicle()->Upgradable();
        // The vehicle's levels are watched as well because a locked button shows the vehicle's
        // cards, which can change without any event from the component.
        RefreshOn(component.Changed, component.Unlocked, component.SelectionChanged, component.Upgradable().CardsCollectedChanged,
                  component.Upgradable().LevelChanged, vehicleLevels.CardsCollectedChanged, vehicleLevels.LevelChanged);
        // The badge follows at once, also while the button is hidden.
        Listen(component.NewCountChanged, [this](int count) { View().SetNewChildCount(count); });
        Listen(View().SelectButton().ButtonClicked, [this] { Post<SelectVehicleComponentControlEvent>(Model()); });
    }

    void SetViewFields() override
    {
        View().SetComponentType(Model()->ComponentType());
        View().SetIsSelected(Model()->IsSelected());
        // Has to come before SetLocked, which reads the vehicle sprite stored by this call. The
        // other way round, a new locked button would show the component's card icon until the next
        // refresh.
        View().SetRequiredVehicleLevel(Model()->Vehicle()->Id(), Model()->UnlockLevel());
        View().SetLocked(Model()->IsLocked());
        View().SetCardProgress(GetCardProgress(*Model()));
        View().SetNewChildCount(Model()->NewCount());
    }
};
}

AUTORYN_DESCRIBE(VehicleComponentMenuButtonView, AbstractAnimatorView)
{
    using Self = VehicleComponentMenuButtonView;
    type.Field("SelectButton", &Self::_selectButton)
        .Field("IconImage", &Self::_iconImage)
        .Field("TooltipTarget", &Self::_tooltipTarget)
        .Field("LevelStarsWidget", &Self::_levelStarsWidget)
        .Field("CardProgressBar", &Self::_cardProgressBar)
        .Field("RequiredCardLabel", &Self::_requiredCardLabel)
        .Field("CardIconImage", &Self::_cardIconImage)
        .Field("RequiredVehicleLevelText", &Self::_requiredVehicleLevelText);
}

Ref<IPresenter> VehicleComponentMenuButtonView::CreatePresenter()
{
    return MakeRef<VehicleComponentMenuButtonPresenter>(*this);
}

IButton& VehicleComponentMenuButtonView::SelectButton() const
{
    return *_selectButton;
}

void VehicleComponentMenuButtonView::SetComponentType(VehicleComponentType type)
{
    GetObject().SetName(ToText(type));
    _iconImage->SetSprite(SpriteManager::GetComponentIconSprite(type));
    _selectButton->GetLocalizedText()->SetSourceString(GarageKeyBuilder::BuildVehicleComponentTypeKey(type));
}

void VehicleComponentMenuButtonView::SetIsSelected(bool isSelected)
{
    Saver().SetBool("IsSelected", isSelected);
}

void VehicleComponentMenuButtonView::SetLocked(bool isLocked)
{
    Saver().SetBool("IsLocked", isLocked);
    // Captured before this method first replaces the sprite. Taken later, it could be the
    // vehicle's icon, and the component's own would be lost.
    if (!_componentCardSprite)
        _componentCardSprite = _cardIconImage->GetSprite();
    // The cards counted below a padlock are the car's, so they show the car.
    _cardIconImage->SetSprite(isLocked && _vehicleCardSprite ? _vehicleCardSprite : _componentCardSprite);
}

void VehicleComponentMenuButtonView::SetRequiredVehicleLevel(const std::string& carId, int level)
{
    // Only stored here; SetLocked decides whether it is shown.
    _vehicleCardSprite = SpriteManager::GetCarIconSpriteById(carId);
    _requiredVehicleLevelText->AddParameters(
        {{TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(carId)}, {TextParameters::Num2, level}});
}

void VehicleComponentMenuButtonView::SetNewChildCount(int count)
{
    // A count of 0 passes false, and any other count passes true along with the number.
    _selectButton->SetNotificationContent(count != 0, count);
}

void VehicleComponentMenuButtonView::SetCardProgress(const CardProgress& progress)
{
    ShowLevelState(*this, progress);
    _levelStarsWidget->SetMaxLevel(progress.MaxLevel);
    _levelStarsWidget->SetCurrentLevel(progress.Level);
    // Waiting means that no cards remain to be collected. For a locked component these are the
    // vehicle's cards, as GetCardProgress has chosen them.
    _levelStarsWidget->SetIsWaitUpgrade(progress.Remaining == 0);
    _cardProgressBar->SetValue(progress.Share());
    _requiredCardLabel->SetText(Format("{0}/{1}", progress.Collected, progress.Required));
}

Handle<ITooltipTutorialTarget> VehicleComponentMenuButtonView::GetVehicleComponentLevelBarTooltipTutorialTarget() const
{
    const auto target = As<TooltipTutorialTargetWidget>(_levelStarsWidget->GetTooltipTutorialTarget());
    const Handle<Canvas> screen = RootCanvas();
    // Compares centre with centre, and strictly: stars exactly in the middle, or a view without a
    // root canvas, count as being on the right. With the screen's centre at 960, stars at 300 keep
    // an arrow scale of 1, and stars at 1200 get -1.
    const bool isOnTheLeft = screen && UiTools::GetCenterWorldPosition(_levelStarsWidget->GetRect()).x <
                                           UiTools::GetCenterWorldPosition(screen->GetRect()).x;
    // The arrow is set anew on each call, so its side follows where the stars are at that moment.
    target->ArrowNormalziedPosition = {0.5f, 0.85f};
    target->ArrowScale = {isOnTheLeft ? 1.0f : -1.0f, 1.0f, 1.0f};
    target->ArrowAngle = 0.0f;
    return target;
}

Vector3 VehicleComponentMenuButtonView::ScreenPosition() const
{
    // On a screen canvas the world is measured in pixels.
    const Vector3 position = _tooltipTarget->Position();
    // The depth is dropped, leaving a point in the plane of the screen.
    return {position.x, position.y, 0.0f};
}
}

#pragma once

#include "presentation/runtime/TooltipDialog.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Ui
{
class MaskProgressBar;
class QuantityParameterWidget;
}

namespace Autoryn::Presentation
{
/// An entry of a pack's menu.
class AbstractMissionsMenuButtonView : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(AbstractMissionsMenuButtonView);

    NotificationButton& SelectButton() const { return *_selectButton; }
    void SetIsSelected(bool isSelected);
    void SetIsLocked(bool isLocked);
    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

private:
    Handle<NotificationButton> _selectButton;
};

/// One mission: its number, a hint at its reward, and whether it is locked, new or done.
class MissionMissionsMenuButtonView final : public AbstractMissionsMenuButtonView, public ITooltipTarget
{
public:
    AUTORYN_REFLECTED(MissionMissionsMenuButtonView);

    Vector3 ScreenPosition() const override;
    /// `weight` runs from 0 for the pack's smallest reward to 1 for its largest.
    void SetNormalizedAwardWeight(float weight, bool containsExtraAward);
    void SetMissionIndex(int index);
    void SetRequiredCardId(std::string_view carId);
    void SetIsFinished(bool isFinished);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Image> _iconImage;
    Handle<Image> _extraAwardImage;
    Handle<Transform> _tooltipTarget;
};

AUTORYN_ENUM(EarnMissionsMenuButtonViewState, None, Job, WaitPurchase);

/// The last entry of a pack: the next vehicle, and how much of its price the player has earned.
class EarnMissionsMenuButtonView final : public AbstractMissionsMenuButtonView
{
public:
    AUTORYN_REFLECTED(EarnMissionsMenuButtonView);

    void SetViewState(EarnMissionsMenuButtonViewState state);
    void SetNextVehicleId(const std::string& carId);
    void SetNextVehicleHealthPoints(std::int64_t points, bool immediate);
    void SetNextVehicleBonusForLuxury(std::int64_t bonus, bool immediate);
    /// `held` is how many of the price's items the player has: more than the price once it is enough.
    void SetCanBuyNextVehicleCommandData(const Ref<ICommandData>& data, std::int64_t held);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;

    Handle<LocalizedText> _vehicleNameText;
    Handle<QuantityParameterWidget> _healthParameterWidget;
    Handle<QuantityParameterWidget> _moneyBonusParameterWidget;
    Handle<Image> _nextVehicleIcon;
    Handle<LocalizedText> _nextVehicleRequirementsLabel;
    Handle<SceneObject> _ownedLabel; // In its place while there is no price
    Handle<MaskProgressBar> _nextVehicleRequirementsProgressBar;
};
}

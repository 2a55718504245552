#pragma once

#include "core/commands/CommandData.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class LocalizedText;
class RequiredConditionWidget;
}

namespace Autoryn::Economy
{
class ConversionRule;
}

namespace Autoryn::Presentation
{
class ConversionRuleView;

/// Turns crystals into exactly the money that a command lacks, and runs that command; or starts a job to earn the money.
class AbstractOfferConvertCrystalsDialogView : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(AbstractOfferConvertCrystalsDialogView);

    IButton& EarnButton() const { return *_earnButton; }
    /// The answer of the refused command.
    void SetCanBuy(const Ref<ICommandData>& data);
    /// The answer of the conversion.
    void SetCanConvert(const Ref<ICommandData>& data);
    /// The crystals that go and the money that comes; none hides them.
    void SetConversionRule(const Ref<ConversionRule>& rule);

protected:
    Handle<LocalizedText> _titleText;

private:
    Handle<LocalizedText> _descriptionText;
    Handle<RequiredConditionWidget> _requiredItemConditionWidget;
    Handle<IButton> _earnButton;
    Handle<Transform> _conversionRuleViewRoot;
    Handle<ConversionRuleView> _conversionRuleView;
};

class GamePurchaseOfferConvertCrystalsDialogView final : public AbstractOfferConvertCrystalsDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};

class PizzaMissionOfferConvertCrystalsDialogView final : public AbstractOfferConvertCrystalsDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};

class VehicleSaleInfoOfferConvertCrystalsDialogView final : public AbstractOfferConvertCrystalsDialogView
{
public:
    void SetCardId(const std::string& carId);

private:
    Ref<IPresenter> CreatePresenter() override;
};

class VehicleUpgradeCategoryConvertCrystalsDialogView final : public AbstractOfferConvertCrystalsDialogView
{
public:
    void SetIsLocked(bool isLocked);

private:
    Ref<IPresenter> CreatePresenter() override;
};
}

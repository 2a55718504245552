#include "presentation/dialogs/offers/ConvertCrystalsDialogViews.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ConversionCommand.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/items/ConversionRuleView.h"
#include "presentation/world/WorldContainer.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractOfferConvertCrystalsDialogView, AbstractConfirmDialogView)
{
    using Self = AbstractOfferConvertCrystalsDialogView;
    type.Field("TitleText", &Self::_titleText)
        .Field("DescriptionText", &Self::_descriptionText)
        .Field("RequiredItemConditionWidget", &Self::_requiredItemConditionWidget)
        .Field("EarnButton", &Self::_earnButton)
        .Field("ConversionRuleViewRoot", &Self::_conversionRuleViewRoot);
}

AUTORYN_REGISTER(GamePurchaseOfferConvertCrystalsDialogView, AbstractOfferConvertCrystalsDialogView);
AUTORYN_REGISTER(PizzaMissionOfferConvertCrystalsDialogView, AbstractOfferConvertCrystalsDialogView);
AUTORYN_REGISTER(VehicleSaleInfoOfferConvertCrystalsDialogView, AbstractOfferConvertCrystalsDialogView);
AUTORYN_REGISTER(VehicleUpgradeCategoryConvertCrystalsDialogView, AbstractOfferConvertCrystalsDialogView);

namespace
{
// The command that lacks money. None once its model has been taken out of the game.

Ref<ICommand> RefusedCommandOf(const CardPurchase& purchase)
{
    return purchase.GetPurchaseCommand();
}

Ref<ICommand> RefusedCommandOf(const ComplexMission& mission)
{
    return mission.StartCommand();
}

Ref<ICommand> RefusedCommandOf(const VehicleSaleInfo& vehicle)
{
    return vehicle.GetCardPurchase()->GetPurchaseCommand();
}

Ref<ICommand> RefusedCommandOf(const VehicleComponent& component)
{
    return component.IsLocked() ? component.Vehicle()->GetUpgradeCommand() : component.GetUpgradeCommand();
}

// What the coins of a job are earned for, as the job's progress names it; empty where the dialog's title names nothing.

std::string PurposeOf(const CardPurchase&)
{
    return {};
}

std::string PurposeOf(const ComplexMission&)
{
    return {};
}

std::string PurposeOf(const VehicleSaleInfo& vehicle)
{
    return GarageKeyBuilder::BuildVehicleNameKey(vehicle.Id());
}

std::string PurposeOf(const VehicleComponent& component)
{
    return GarageKeyBuilder::BuildVehicleNameKey(component.CarId()) + " · " +
           GarageKeyBuilder::BuildVehicleComponentTypeKey(component.ComponentType());
}

/// A conversion for one refused command, at the rate of the moment.
class Conversion
{
public:
    explicit Conversion(const Ref<ICommand>& refused)
        : _command(MakeRef<ConversionCommand>(refused, ItemType::Money, ItemType::Crystal,
                                              ConfigHelper::LastSuccessConfig()->GetGlobalVariables().GemToCoinConversion(), 1))
    {
    }
    Conversion(const Conversion&) = delete;
    ~Conversion() { _command->Dispose(); }

    Ref<CommandResult> CanExecute() const { return _command->CanExecute(); }

private:
    Ref<ICommand> _command;
};

template <class TModel, class TView = AbstractOfferConvertCrystalsDialogView>
class OfferConvertCrystalsDialogPresenter : public AbstractConfirmDialogPresenter<TModel, TView>
{
    using Base = AbstractConfirmDialogPresenter<TModel, TView>;
    static constexpr bool IsPurchase = std::is_same_v<TModel, CardPurchase> || std::is_same_v<TModel, VehicleSaleInfo>;

public:
    using Base::Base;

protected:
    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        UpdateCommandForConversion();
        this->Listen(this->View().EarnButton().ButtonClicked, [this] {
            RequestHide(this->View(), HideDialogResult::None, [self = RefOf(this)] { self->EarnButtonClicked(); });
        });
    }

    void UnsubscribeEvents() override { _canBuyChanged.Disconnect(); }

    void Uninitialize() override
    {
        SetExchange(nullptr);
        Base::Uninitialize();
    }

    void SetViewFields() override
    {
        if (const Ref<ICommand> refused = GetForConversionCommand())
        {
            const Ref<ICommandData> canBuy = DataOf(refused->CanExecute());
            const Ref<ICommandData> canConvert = DataOf(Conversion(refused).CanExecute());
            this->View().SetCanBuy(canBuy);
            this->View().SetCanConvert(canConvert);
            SetExchange(ExchangeOf(canBuy, canConvert));
        }
    }

    /// The crystals that the conversion costs, for exactly the money that the command lacks.
    static Ref<ConversionRule> ExchangeOf(const Ref<ICommandData>& canBuy, const Ref<ICommandData>& canConvert)
    {
        const Ref<ItemQuantityCommandData> lacking = ShortfallOf(canBuy);
        const Ref<ItemQuantityCommandData> price = PriceOf(canConvert);
        if (!lacking || lacking->ItemType != ItemType::Money || !price || price->ItemType != ItemType::Crystal)
            return nullptr;
        return MakeRef<ConversionRule>(ItemQuantities{ItemQuantityFabric::GetItemQuantity(ItemType::Crystal, price->Total)},
                                       ItemQuantities{ItemQuantityFabric::GetItemQuantity(ItemType::Money, lacking->Delta)});
    }

    void SetExchange(const Ref<ConversionRule>& rule)
    {
        if (rule)
        {
            rule->Register(EntityContainer::Instance());
            rule->Initialize();
        }
        if (this->HasView())
            this->View().SetConversionRule(rule);
        if (const Ref<ConversionRule> old = std::exchange(_exchange, rule))
        {
            old->Uninitialize();
            old->Unregister(EntityContainer::Instance());
        }
    }

    void UpdateCommandForConversion()
    {
        if (const Ref<ICommand> refused = GetForConversionCommand())
            _canBuyChanged = refused->CanExecuteChanged.Connect(this, [this] { this->Refresh(); });
    }

private:
    Ref<ICommand> GetForConversionCommand() const { return RefusedCommandOf(*this->Model()); }

    void ConfirmButtonClicked() override
    {
        const Ref<ICommand> refused = GetForConversionCommand();
        if (!refused)
            return;
        const Conversion conversion(refused);
        const Ref<CommandResult> canConvert = conversion.CanExecute();
        if (!canConvert->IsOk())
            return ShowOffer(ItemType::Crystal, this->Model());

        // The confirmation that led here would otherwise come back for something that has been bought.
        if (IsPurchase)
        {
            GameEventSystem::Post<CloseDialogControlEvent>(DialogType::ConfirmVehiclePurchase);
            GameEventSystem::Post<CloseDialogControlEvent>(DialogType::ConfirmPurchase);
        }
        canConvert->Execute(true);
        refused->CanExecute()->Execute(false);
    }

    void EarnButtonClicked()
    {
        const Ref<ICommand> refused = GetForConversionCommand();
        const Ref<ItemQuantityCommandData> shortfall = refused ? ShortfallOf(DataOf(refused->CanExecute())) : nullptr;
        const bool isMoney = shortfall && shortfall->ItemType == ItemType::Money;
        const auto counter =
            MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, isMoney ? shortfall->Delta : 0);
        counter->SetPurpose(PurposeOf(*this->Model()));
        if (isMoney)
            counter->SetHeldAtStart(shortfall->Total - shortfall->Delta);
        CurrentPlayer().SetJobMoneyCounter(counter);
        WorldContainer::Instance().StartJob();
    }

    Connection _canBuyChanged;
    Ref<ConversionRule> _exchange;
};

class VehicleSaleInfoOfferConvertCrystalsDialogPresenter final
    : public OfferConvertCrystalsDialogPresenter<VehicleSaleInfo, VehicleSaleInfoOfferConvertCrystalsDialogView>
{
    using OfferConvertCrystalsDialogPresenter::OfferConvertCrystalsDialogPresenter;

    void SetViewFields() override
    {
        OfferConvertCrystalsDialogPresenter::SetViewFields();
        View().SetCardId(Model()->Id());
    }
};

class VehicleUpgradeCategoryOfferConvertCrystalsDialogPresenter final
    : public OfferConvertCrystalsDialogPresenter<VehicleComponent, VehicleUpgradeCategoryConvertCrystalsDialogView>
{
    using OfferConvertCrystalsDialogPresenter::OfferConvertCrystalsDialogPresenter;

    void SubscribeEvents() override
    {
        OfferConvertCrystalsDialogPresenter::SubscribeEvents();
        Listen(Model()->Unlocked, [this] {
            UpdateCommandForConversion();
            Refresh();
        });
    }

    void SetViewFields() override
    {
        OfferConvertCrystalsDialogPresenter::SetViewFields();
        View().SetIsLocked(Model()->IsLocked());
    }
};
}

void AbstractOfferConvertCrystalsDialogView::SetCanBuy(const Ref<ICommandData>& data)
{
    const Ref<ItemQuantityCommandData> price = PriceOf(data);
    for (const Handle<LocalizedText>& text : {_titleText, _descriptionText})
    {
        if (price)
            text->AddParameters({{TextParameters::Num1, price->Delta}, {TextParameters::Num2, price->Total}});
        else
            text->RemoveParameters({TextParameters::Num1, TextParameters::Num2});
    }
    if (!price)
        ShowPrice(_requiredItemConditionWidget, data);
}

void AbstractOfferConvertCrystalsDialogView::SetCanConvert(const Ref<ICommandData>& data)
{
    ShowPrice(_requiredItemConditionWidget, data);
    const Ref<ItemQuantityCommandData> price = PriceOf(data);
    for (const Handle<LocalizedText>& text : {_titleText, _descriptionText})
    {
        if (price)
            text->AddParameter(TextParameters::Num3, price->Total);
        else
            text->RemoveParameters({TextParameters::Num3});
    }
}

void AbstractOfferConvertCrystalsDialogView::SetConversionRule(const Ref<ConversionRule>& rule)
{
    if (_conversionRuleView)
        std::exchange(_conversionRuleView, nullptr)->DestroyView(false);
    if (!rule || !_conversionRuleViewRoot)
        return;
    _conversionRuleView = ViewFactory::GetOrCreateView<ConversionRuleView>(rule);
    UiTools::AddChild(_conversionRuleViewRoot, _conversionRuleView);
    _conversionRuleView->SetActive(true);
}

Ref<IPresenter> GamePurchaseOfferConvertCrystalsDialogView::CreatePresenter()
{
    return MakeRef<OfferConvertCrystalsDialogPresenter<CardPurchase>>(*this);
}

Ref<IPresenter> PizzaMissionOfferConvertCrystalsDialogView::CreatePresenter()
{
    return MakeRef<OfferConvertCrystalsDialogPresenter<ComplexMission>>(*this);
}

Ref<IPresenter> VehicleSaleInfoOfferConvertCrystalsDialogView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoOfferConvertCrystalsDialogPresenter>(*this);
}

void VehicleSaleInfoOfferConvertCrystalsDialogView::SetCardId(const std::string& carId)
{
    _titleText->SetSourceString(DialogsKeyBuilder::BuildVehicleSaleInfoOfferConvertCrystalsTitleTextKey(CommandData::Ok()));
    _titleText->AddParameter(TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(carId));
}

Ref<IPresenter> VehicleUpgradeCategoryConvertCrystalsDialogView::CreatePresenter()
{
    return MakeRef<VehicleUpgradeCategoryOfferConvertCrystalsDialogPresenter>(*this);
}

void VehicleUpgradeCategoryConvertCrystalsDialogView::SetIsLocked(bool isLocked)
{
    const CommandStatus status = isLocked ? CommandStatus::VehicleUpgradeCategoryIsLocked : CommandStatus::Ok;
    _titleText->SetSourceString(
        DialogsKeyBuilder::BuildVehicleUpgradeCategoryConvertCrystalsTitleKey(CommandData::GetData(status)));
}
}

/*
 * Shows a skin's colours as a row of swatches and passes on the player's choice. One presenter
 * serves the whole row and decides which swatches are visible; another serves a single swatch and
 * keeps its colour and mark in step with the skin. A press changes nothing directly but posts an
 * event with the colour, and the mark moves once the skin reports a new selected index.
 */
#include "presentation/garage/VehicleSkinColorViews.h"

#include "control/events/MenuEvents.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/base/Format.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleSkinColorPresenter final : public AbstractPresenter<VehicleUpgradeColor, AbstractVehicleSkinColorView>
{
    using AbstractPresenter::AbstractPresenter;

    // Each colour has to belong to a skin, as the result is used without a test.
    VehicleSkin& Skin() const { return *Model()->GetVehicleSkin(); }

    void SubscribeEvents() override
    {
        // Every swatch listens to the skin and not to its own colour, so the one that loses the
        // mark is refreshed as well as the one that gains it.
        RefreshOn(Skin().SelectedColorIndexChanged);
        Listen(View().SelectButton().ButtonClicked, [this] { Select(); });
    }

    void SetViewFields() override
    {
        View().GetObject().SetName(Format("Color{0}", Model()->Index()));
        View().SetIsSelected(Skin().SelectedColorIndex() == Model()->Index());
        // If no button colour is found for this index, the swatch keeps the colour it already has.
        if (const auto color = SkinUpgrade::FindButtonColor(Skin().ResourcePath(), Model()->Index()))
            View().SetColor(*color);
    }

    void Select()
    {
        // The warning does not stop the choice: with random colours on, both events are posted,
        // the warning first.
        if (Skin().IsUseRandom())
            Post<WarningMessageEvent>(DialogsKeyBuilder::BuildChangeVehicleUpgradeWarningUseRandomKey(Skin().GetUpgradeType()));
        Post<SelectSkinColorControlEvent>(Model());
    }
};

// Index 0 is the colour the skin comes in and has a view type of its own; 1 and above share the
// custom one. The entity has to be a colour, since the cast is used unchecked.
Handle<AbstractView> GetOrCreateVehicleSkinColorView(const Ref<IEntity>& color)
{
    if (As<VehicleUpgradeColor>(color)->Index() == 0)
        return ViewFactory::GetOrCreateView<VehicleSkinDefaultColorView>(color);
    return ViewFactory::GetOrCreateView<VehicleSkinCustomColorView>(color);
}

class VehicleUpgradeColorPresenter final : public AbstractPresenter<VehicleSkin, VehicleUpgradeColorView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed, Model()->VehicleUpgradeObjectChanged);
        // An unlock changes which swatches are visible, so each colour can refresh the row.
        for (const Ref<VehicleUpgradeColor>& color : Model()->Colors())
            RefreshOn(color->Unlocked);
        Listen(Model()->EnabledChanged, [this] { View().SetActive(Model()->IsEnabled()); });
    }

    void SetViewFields() override
    {
        View().SetActive(Model()->IsEnabled());
        // Locked colours keep their swatches, merely hidden, so an unlock needs no more than
        // switching one on.
        for (const Ref<VehicleUpgradeColor>& color : Model()->Colors())
            UiTools::SetActive(_viewColors.GetViewById(color->Id()), !color->IsLocked());
        View().SetVehicleSkinColorViews(_viewColors.ViewList());
    }

    // The list is typed by the abstract view, so it is given a function that picks the concrete
    // view for each colour.
    ViewCacheList<AbstractVehicleSkinColorView> _viewColors{
        this, [this] { return Model()->Colors(); }, {}, {}, GetOrCreateVehicleSkinColorView};
};
}

AUTORYN_DESCRIBE(AbstractVehicleSkinColorView, AbstractView)
{
    using Self = AbstractVehicleSkinColorView;
    type.Field("SelectButton", &Self::_selectButton).Field("SelectedMark", &Self::_selectedMark);
}

// Neither view adds fields to the base; they are registered apart because the factory is asked for
// each by its type.
AUTORYN_REGISTER(VehicleSkinDefaultColorView, AbstractVehicleSkinColorView);
AUTORYN_REGISTER(VehicleSkinCustomColorView, AbstractVehicleSkinColorView);

AUTORYN_DESCRIBE(VehicleUpgradeColorView, AbstractView)
{
    type.Field("ColorButtonsRoot", &VehicleUpgradeColorView::_colorButtonsRoot);
}

Ref<IPresenter> AbstractVehicleSkinColorView::CreatePresenter()
{
    return MakeRef<VehicleSkinColorPresenter>(*this);
}

IButton& AbstractVehicleSkinColorView::SelectButton() const
{
    return *_selectButton;
}

void AbstractVehicleSkinColorView::SetColor(const Color& color)
{
    _selectButton->SetContent({color.R, color.G, color.B});
}

void AbstractVehicleSkinColorView::SetIsSelected(bool isSelected)
{
    _selectedMark->SetActive(isSelected);
}

Ref<IPresenter> VehicleUpgradeColorView::CreatePresenter()
{
    return MakeRef<VehicleUpgradeColorPresenter>(*this);
}

void VehicleUpgradeColorView::SetVehicleSkinColorViews(const std::vector<Handle<AbstractVehicleSkinColorView>>& views)
{
    UiTools::AddChilds(_colorButtonsRoot, views);
}
}

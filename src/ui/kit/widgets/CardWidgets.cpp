/*
 * Slots that put a card's view under a root transform, with variants that add a size, a visibility
 * check, a tooltip, an advert mark or an animated swap. In the swap, cards pass through three
 * roots: new, shown and old. `SetCardView` queues a card and gives the animator the number that
 * wait; the animation calls `SwitchCards`, which moves one card on and writes the number again.
 * The icon settings at the end come from a resource, by upgrade type.
 */
#include "ui/kit/widgets/CardWidgets.h"

#include "core/commands/CommandData.h"
#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "platform/canvas/layout/LayoutElement.h"
#include "platform/scene/Resources.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(CardWidget, BaseWidget)
{
    type.Field("CardViewRoot", &CardWidget::_cardViewRoot);
}

AUTORYN_REGISTER(SuitcaseCardWidget, CardWidget);
AUTORYN_REGISTER(RouletteCardWidget, SuitcaseCardWidget);

AUTORYN_DESCRIBE(TapTooltipSuitcaseCardWidget, SuitcaseCardWidget)
{
    type.Field("TapTooltipWidget", &TapTooltipSuitcaseCardWidget::_tapTooltipWidget);
}

AUTORYN_DESCRIBE(AdCardWidget, SuitcaseCardWidget)
{
    type.Field("AdRoot", &AdCardWidget::_adRoot);
}

AUTORYN_DESCRIBE(SwitchCardWidget, CardWidget)
{
    type.Field("NewCardViewRoot", &SwitchCardWidget::_newCardViewRoot)
        .Field("OldCardViewRoot", &SwitchCardWidget::_oldCardViewRoot);
    type.Method("SwitchCardsStart", &SwitchCardWidget::SwitchCardsStart).Method("SwitchCards", &SwitchCardWidget::SwitchCards);
}

AUTORYN_DESCRIBE(VisualUpgradeCardSettings)
{
    type.Field("IconScaleMultiplier", &VisualUpgradeCardSettings::IconScaleMultiplier);
}

AUTORYN_DESCRIBE(UICardSettings)
{
    type.Field("Settings", &UICardSettings::_settings);
}

void CardWidget::SetCardView(const Handle<BaseWidget>& view)
{
    UiTools::AddChild(_cardViewRoot, view);
    // A view may bring a rotation of its own from where it was before; in the slot it starts from
    // none.
    if (view)
        view->GetTransform().SetLocalRotation({});
}

Vector2 SuitcaseCardWidget::GetSize() const
{
    // Axis 0 is the width and axis 1 the height, in the order in which `SetSize` takes them.
    return {Layout::SizeOf(GetRect(), 0).Preferred, Layout::SizeOf(GetRect(), 1).Preferred};
}

void SuitcaseCardWidget::SetSize(Vector2 size)
{
    LayoutElement& element = *GetObject().GetOrAddComponent<LayoutElement>();
    element.SetPreferredWidth(size.x);
    element.SetPreferredHeight(size.y);
}

void RouletteCardWidget::SetViewportRectTransform(const Handle<RectTransform>& viewport)
{
    _viewportRectTransfrom = viewport;
    UpdateVisibality();
}

void RouletteCardWidget::UpdateVisibality()
{
    // Checked once per call, so this must be called again after the card or the viewport has
    // moved. Without a viewport the card is hidden.
    UiTools::SetActive(_cardViewRoot,
                       _viewportRectTransfrom && UiTools::RectTransformIntersects(GetRect(), *_viewportRectTransfrom));
}

void TapTooltipSuitcaseCardWidget::SetTooltipActive(bool active)
{
    UiTools::SetActive(_tapTooltipWidget, active);
}

void AdCardWidget::SetCanApply(const Ref<Core::ICommandData>& data)
{
    using enum Core::CommandStatus;
    // Empty data leaves the mark as it was; a status other than these two hides it.
    if (data)
        UiTools::SetActive(_adRoot, data->GetCommandStatus() == RequiredOk || data->GetCommandStatus() == NotEnoughItems);
}

void SwitchCardWidget::SetCardView(const Handle<BaseWidget>& view)
{
    Transform* current = _cardViewRoot->ChildCount() > 0 ? &_cardViewRoot->Child(0) : nullptr;
    // An empty view does not clear this slot, and setting the card that is already shown starts no
    // animation.
    if (!view || current == &view->GetTransform())
        return;
    // The animated way needs a card to replace and an active object, since it is the animation
    // that calls `SwitchCards`. Otherwise the card is placed directly.
    if (current && GetObject().IsActiveInHierarchy())
    {
        UiTools::AddChild(_newCardViewRoot, view);
        Saver().SetInteger("SwitchCards", _newCardViewRoot->ChildCount());
        return;
    }
    // The shown card leaves first, because the root's first child is taken for the current card.
    UiTools::AddChild(_oldCardViewRoot, current);
    CardWidget::SetCardView(view);
}

void SwitchCardWidget::SwitchCardsStart()
{
    Economy::GameSounds::Play("CardSingle");
}

void SwitchCardWidget::SwitchCards()
{
    if (_newCardViewRoot->ChildCount() > 0)
    {
        if (_cardViewRoot->ChildCount() > 0)
            UiTools::AddChild(_oldCardViewRoot, _cardViewRoot->Child(0));
        UiTools::AddChild(_cardViewRoot, _newCardViewRoot->Child(0));
    }
    // Counted after the move: with two cards waiting, the first call writes 1 and the second 0,
    // which lets the animation end.
    Saver().SetInteger("SwitchCards", _newCardViewRoot->ChildCount());
}

VisualUpgradeCardSettings UICardSettings::GetVisualUpgradeCardSettings(Economy::UpgradeType type)
{
    if (const auto instance = Resources::Load<UICardSettings>("UICardSettings"))
        for (const Economy::UpgradeType key : {type, Economy::UpgradeType::None})
            if (instance->_settings.contains(key))
                return instance->_settings.at(key);
    // Reached when the resource cannot be loaded or has neither entry; the icon scale multiplier
    // is then 1.
    return {};
}
}

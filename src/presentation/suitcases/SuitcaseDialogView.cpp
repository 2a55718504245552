/*
 * Shows a suitcase being opened and its cards laid out in slots. The opening is a relay between
 * animator and box: DoOpenSuitcaseStart opens the lid, OnBoxOpened sets the trigger that lets the
 * animator go on, and DoShowCardsStart puts the box away. Cards and the answers about them arrive
 * separately and are kept, and the arrival of either fills the slots anew, so neither has to come
 * first.
 */
#include "presentation/suitcases/SuitcaseDialogView.h"

#include "core/commands/CommandData.h"
#include "economy/city/GameSounds.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "presentation/cards/CardButtonView.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "world/vehicles/effects/OpenableBox.h"

#include <algorithm>
#include <array>

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractSuitcaseDialogView, AbstractDialogView)
{
    using Self = AbstractSuitcaseDialogView;
    type.Field("TitleLabel", &Self::_titleLabel)
        .Field("DescriptionLabel", &Self::_descriptionLabel)
        .Field("CloseButton", &Self::_closeButton);
    type.Field("CardsRoot", &Self::_cardsRoot).Field("CardWidgetPrefab", &Self::_cardWidgetPrefab);
    type.Field("BoxPrefab", &Self::_boxPrefab)
        .Field("BoxImage", &Self::_boxImage)
        .Field("BoxPosition", &Self::_boxPosition)
        .Field("BoxCoats", &Self::_boxCoats)
        .Field("CardBacks", &Self::_cardBacks);
    type.Method("DoOpenSuitcaseStart", &Self::DoOpenSuitcaseStart).Method("DoShowCardsStart", &Self::DoShowCardsStart);
}

namespace
{
/// The parts of the box that take its colour: its shells, and the cards that stand in it.
constexpr std::array<std::string_view, 2> TintedNames = {"Shell", "Cards"};
}

void AbstractSuitcaseDialogView::OnCreated()
{
    AbstractDialogView::OnCreated();
    // A dialog without a box leaves _box empty, which is why the methods below check it before
    // use.
    if (!_boxPrefab)
        return;
    // The box stands in the world, and the dialog shows only the texture it is rendered to. It
    // starts inactive, and OnEnabled switches it on.
    _box = Instantiate(_boxPrefab, {.Position = _boxPosition, .Active = false});
    _boxImage->SetTexture(_box->GetRenderTexture());
    _boxOpened = _box->BoxOpened.Connect(this, &AbstractSuitcaseDialogView::OnBoxOpened);
}

void AbstractSuitcaseDialogView::OnEnabled()
{
    AbstractDialogView::OnEnabled();
    // Once the lid has been up the box stays off, even when the dialog is disabled and enabled
    // again.
    if (_box && !_isBoxOpen)
        _box->GetObject().SetActive(true);
}

void AbstractSuitcaseDialogView::OnDisabled()
{
    if (_box)
        _box->GetObject().SetActive(false);
    AbstractDialogView::OnDisabled();
}

void AbstractSuitcaseDialogView::OnDestroyed()
{
    // The box was created without the dialog as its parent, so it is destroyed here explicitly.
    if (_box)
        _box->GetObject().Destroy();
    AbstractDialogView::OnDestroyed();
}

void AbstractSuitcaseDialogView::SetPurchaseId(const std::string& id)
{
    // The backs are dealt with before the early return below, so that a dialog without a box, or
    // an id without a coat, still gets them.
    const auto back = _cardBacks.find(id);
    _cardBack = back == _cardBacks.end() ? std::string() : back->second;
    DressCardBacks();

    const auto coat = _boxCoats.find(id);
    if (!_box || coat == _boxCoats.end())
        return;
    // Inactive parts are included because the box may still be switched off when the id arrives.
    for (const Handle<Renderer>& renderer : _box->GetComponentsInChildren<Renderer>(Search::IncludeInactive))
        if (std::ranges::find(TintedNames, renderer->GetObject().Name()) != TintedNames.end())
            renderer->SetColor(coat->second);
}

void AbstractSuitcaseDialogView::SetBoxText(std::string text)
{
    if (_box)
        _box->SetText(std::move(text));
}

void AbstractSuitcaseDialogView::DoOpenSuitcaseStart()
{
    if (_box)
        _box->SetOpen(true);
    else
        Saver().SetTrigger("BoxOpened");
}

void AbstractSuitcaseDialogView::OnBoxOpened()
{
    // From here on DoShowCardsStart may hide the box, and OnEnabled no longer brings it back.
    _isBoxOpen = true;
    Saver().SetTrigger("BoxOpened");
}

IButton& AbstractSuitcaseDialogView::CloseButton() const
{
    return *_closeButton;
}

void AbstractSuitcaseDialogView::SetSuitcaseType(AwardType awardType, SuitcaseType suitcaseType)
{
    _titleLabel->SetSourceString(SuitcaseKeyBuilder::BuildSuitcaseTitleKey(awardType, suitcaseType));
    _descriptionLabel->SetSourceString(SuitcaseKeyBuilder::BuildSuitcaseDescriptionKey(awardType, suitcaseType));
}

void AbstractSuitcaseDialogView::SetCardViews(const CardViews& views)
{
    _cardViews = views;
    // The back may have been chosen before these views came, so they are dressed here; in the
    // other order SetPurchaseId does it. This overload is not virtual and touches only the cards
    // given to it.
    DressCardBacks(_cardViews);
    UpdateCardWidgets();
}

void AbstractSuitcaseDialogView::DressCardBacks() const
{
    DressCardBacks(_cardViews);
}

void AbstractSuitcaseDialogView::DressCardBacks(const CardViews& views) const
{
    for (const CardView& view : views)
        if (view)
            view->SetBackSprite(_cardBack);
}

void AbstractSuitcaseDialogView::SetCanApplyCards(const CardAnswers& answers)
{
    _canApplyCardsCommandData = answers;
    UpdateCardWidgets();
}

void AbstractSuitcaseDialogView::SetCanClose(const Ref<ICommandData>& data)
{
    Saver().SetTrigger(data->IsOk() ? "WaitHide" : "Select");
    // The opposite trigger is withdrawn, so that only the latest answer is pending if it changes
    // before the animator has acted on it: a refusal sets "Select", and a later Ok sets "WaitHide"
    // and takes "Select" back.
    Saver().ResetTrigger(data->IsOk() ? "Select" : "WaitHide");
    _closeButton->SetIsValid(data->IsOk());
}

bool AbstractSuitcaseDialogView::IsApplied(const Ref<ICommandData>& answer)
{
    return answer->GetCommandStatus() == CommandStatus::CardAlreadyApplied;
}

bool AbstractSuitcaseDialogView::IsInState(const std::string& name) const
{
    return Saver().GetAnimator().CurrentState().Is(name);
}

void AbstractSuitcaseDialogView::UpdateCardWidgets()
{
    const int count = static_cast<int>(_cardViews.size());
    // Slots are added but never removed. With 5 slots and 3 cards, nothing is created and the last
    // two are switched off below; with 6 cards one slot is added and all six are named again.
    if (_cardsRoot->ChildCount() < count)
    {
        while (_cardsRoot->ChildCount() < count)
            Instantiate(_cardWidgetPrefab, {.Parent = _cardsRoot});

        // The animator knows the slots by these names.
        for (int i = 0; i < count; ++i)
            _cardsRoot->Child(i).GetObject().SetName("Card" + std::to_string(i));
        // Comes after the naming, since the animator has to find the new slots by those names.
        Saver().Rebind();
    }

    for (int i = 0; i < _cardsRoot->ChildCount(); ++i)
    {
        Transform& slot = _cardsRoot->Child(i);
        if (i < count)
            PutIntoSlot(_cardViews[i], *slot.GetComponent<SuitcaseCardWidget>());
        slot.GetObject().SetActive(i < count);
    }
}

void AbstractSuitcaseDialogView::PutIntoSlot(const CardView& view, SuitcaseCardWidget& slot) const
{
    // Answers are found by view, not by position. A card whose answer has not come yet passes null
    // to its slot, and SetCanApplyCards fills it in later.
    const auto answer = std::ranges::find_if(_canApplyCardsCommandData, [&](const auto& entry) { return entry.first == view; });
    slot.SetCardView(view);
    slot.SetCanApply(answer == _canApplyCardsCommandData.end() ? nullptr : answer->second);
}

void AbstractSuitcaseDialogView::DoShowCardsStart()
{
    GameSounds::Play("CardShow");
    // The box goes only if its lid has been up; the sound plays with or without a box.
    if (_box && _isBoxOpen)
        _box->GetObject().SetActive(false);
}
}

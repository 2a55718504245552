#pragma once

#include "economy/player/awards/AwardType.h"
#include "presentation/runtime/LayerNames.h"
#include "ui/kit/views/AbstractDialogView.h"

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
class LocalizedText;
class SimpleButton;
class SuitcaseCardWidget;
}

namespace Autoryn::Presentation
{
class AbstractCardButtonView;

/// Lays a suitcase's cards out in slots. The first layer of its animator leads through the opening, and rests in "Select"
/// while a free pick is left and in "WaitHide" afterwards.
class AbstractSuitcaseDialogView : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(AbstractSuitcaseDialogView);

    using CardView = Handle<AbstractCardButtonView>;
    using CardViews = std::vector<CardView>;
    /// Whether each card may be picked.
    using CardAnswers = std::vector<std::pair<CardView, Ref<ICommandData>>>;

    IButton& CloseButton() const;
    virtual void SetSuitcaseType(AwardType awardType, SuitcaseType suitcaseType);
    virtual void SetCardViews(const CardViews& views);
    virtual void SetCanApplyCards(const CardAnswers& answers);
    void SetCanClose(const Ref<ICommandData>& data);

    /// Without the sound of a question.
    void ShowDialog() override { GetDialogWindow().ShowDialog(); }

protected:
    static bool IsApplied(const Ref<ICommandData>& answer);

    bool IsInState(const std::string& name) const;
    /// Whether the opening is over.
    virtual bool IsInSelectOrWaitHide() const { return IsInState("Select") || IsInState("WaitHide"); }
    virtual void UpdateCardWidgets();
    void PutIntoSlot(const CardView& view, SuitcaseCardWidget& slot) const;
    /// The animation calls it.
    virtual void DoOpenSuitcaseStart() {}

    Handle<LocalizedText> _descriptionLabel;
    Handle<Transform> _cardsRoot;
    Handle<SuitcaseCardWidget> _cardWidgetPrefab;
    CardViews _cardViews; // In the order on the screen
    CardAnswers _canApplyCardsCommandData;

private:
    void DoShowCardsStart();

    Handle<LocalizedText> _titleLabel;
    Handle<SimpleButton> _closeButton;
};
}

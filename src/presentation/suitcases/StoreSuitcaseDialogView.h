#pragma once

#include "platform/scene/Routine.h"
#include "presentation/suitcases/SuitcaseDialogView.h"
#include <optional>
#include <unordered_map>

namespace Autoryn
{
class FlowLayout;
}

namespace Autoryn::Ui
{
class AwardAdvertisementButton;
}

namespace Autoryn::Presentation
{
/// The pages of the description.
AUTORYN_ENUM(DescriptionLabelState, GetAwards, TakeYourCards, Close);

/// The free cards lie face down in a grid, and those that an advert would add in a row below. A card that becomes free flies
/// over into the grid.
class StoreSuitcaseDialogView final : public AbstractSuitcaseDialogView
{
public:
    AUTORYN_REFLECTED(StoreSuitcaseDialogView);

    IButton& AdvertisementButton() const;
    void SetSuitcaseType(AwardType awardType, SuitcaseType suitcaseType) override;
    void SetAwardCardViews(const CardViews& views);
    void SetDescriptionLabelState(DescriptionLabelState state);
    /// A suitcase of coins or crystals alone is not closed with words about cards.
    void SetHoldsCards(bool holdsCards);

    /// Spreads the cards evenly over one row, or two when they do not fit.
    int GetColumnCount(int cardCount) const;

private:
    using Slot = Handle<SuitcaseCardWidget>;

    struct Placement
    {
        Slot Current; // Empty until the card is first placed
        Slot Desired;
    };

    Ref<IPresenter> CreatePresenter() override;
    void UpdateCardWidgets() override;
    void DressCardBacks() const override;

    static Slot GetOrCreateCardWidget(Transform& root, const Slot& prefab, int index);
    Vector2 GetDefaultSize(const Slot& slot) const;
    void Settle(const CardView& view);
    void UpdateSlots();
    void RebuildLayouts();
    void PrepareFlight(const CardView& view, const Slot& flier);
    void UpdateFlight(const Placement& way, const Slot& flier, float time);
    Routine TriggerFlights();
    void SetDescription();
    /// The animation calls it.
    void DoGetAwardCardsComplete();

    Handle<Transform> _awardCardsRoot;
    Slot _awardCardWidgetPrefab;
    Handle<Transform> _movedCardsRoot;
    Slot _movedCardWidgetPrefab;
    Handle<AwardAdvertisementButton> _advertisementButton;
    Handle<FlowLayout> _cardsFlowLayoutGroup;
    int _maxColumnCount = 7;
    AwardType _awardType = AwardType::None;
    SuitcaseType _suitcaseType = SuitcaseType::Store;
    bool _holdsCards = true;

    std::optional<CardViews> _awardCardViews; // Nothing is placed until they have been given
    std::unordered_map<CardView, Placement> _placements;
    RoutineHandle _flightTrigger;
};
}

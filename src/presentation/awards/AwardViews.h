#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Label;
}

namespace Autoryn::Economy
{
class IAward;
}

namespace Autoryn::Presentation
{
class ItemQuantityView;

/// Lists what an award would pay. Awards that are being paid are shown by visualizers instead.
class AwardView : public AbstractView
{
};

/// A row for each quantity of an `ItemsAward`, in the order of the item types.
class ItemsAwardView : public AwardView
{
public:
    AUTORYN_REFLECTED(ItemsAwardView);

    void SetItemViews(const std::vector<Handle<ItemQuantityView>>& views);
    void SetIsExtra(bool isExtra);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _awardItemViewsRoot;
    Handle<Label> _isExtraLabel;
};

class MissionItemsAwardView : public ItemsAwardView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Keeps the award's own order.
class MissionInfoItemsAwardView final : public ItemsAwardView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Counts the free picks of a `SuitcaseAward`, not its suitcases.
class SuitcaseAwardView final : public MissionItemsAwardView
{
    Ref<IPresenter> CreatePresenter() override;
};

class MissionComplexAwardView final : public AwardView
{
public:
    AUTORYN_REFLECTED(MissionComplexAwardView);

    void SetAwardViews(const std::vector<Handle<AwardView>>& views);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _awardViewsRoot;
};

/// The view that lists a suitcase, items or complex award of a mission; none for any other. It serves as a view cache's creator.
Handle<AwardView> GetOrCreateMissionAwardView(const Ref<IEntity>& award);
}

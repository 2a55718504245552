#include "presentation/missions/CityMissionInfoView.h"

#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/settings/texts/TextFormatter.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/awards/AwardViews.h"
#include "presentation/bars/TiresHealthBarViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
namespace
{
class MissionInfoTimerView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(MissionInfoTimerView);

    void SetRemainTime(float seconds) const { _labelText->SetText(TextFormatter::FormatTimeMmSs(seconds)); }
    /// The clock stands still by the destination: it says so, with a sign of its own and a word under it.
    void SetHeld(bool held) const
    {
        UiTools::SetActive(_heldObject, held);
        UiTools::SetActive(_runningIcon, !held);
        UiTools::SetActive(_heldIcon, held);
    }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Label> _labelText;
    Handle<SceneObject> _heldObject; // The word under the clock while it is held
    Handle<SceneObject> _runningIcon;
    Handle<SceneObject> _heldIcon;
};

/// An element that holds one other view.
class MissionInfoHolderView : public AbstractView
{
public:
    void SetContent(const Handle<AbstractView>& view) { UiTools::AddChild(&GetTransform(), view); }
};

/// What a job pays, under a caption that says when it is paid: a ride on arrival, cargo as it is delivered.
class MissionInfoAwardView final : public MissionInfoHolderView
{
public:
    AUTORYN_REFLECTED(MissionInfoAwardView);

    void SetCaption(const std::string& key) const
    {
        if (_captionText)
            _captionText->SetSourceString("&" + key + "&");
    }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _captionText;
};

class MissionInfoTiresHealthView final : public MissionInfoHolderView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// An element shows while its mission runs.
template <class TView>
class MissionInfoPresenter : public AbstractPresenter<AbstractFreerideMission, TView>
{
public:
    using AbstractPresenter<AbstractFreerideMission, TView>::AbstractPresenter;

protected:
    virtual bool GetActive() const { return this->Model()->IsActive(); }
    void UpdateActive() { this->View().SetActive(GetActive()); }
    void SetViewFields() override { UpdateActive(); }

    void SubscribeEvents() override
    {
        this->Listen(this->Model()->MissionStarted, [this] { UpdateActive(); });
        this->Listen(this->Model()->MissionFinished, [this] { UpdateActive(); });
        this->RefreshOn(this->Model()->Changed);
    }
};

class MissionInfoTimerPresenter final : public MissionInfoPresenter<MissionInfoTimerView>
{
    using MissionInfoPresenter::MissionInfoPresenter;

    /// Near the destination the clock stands still, and stays in sight as it stopped: a clock that vanished by the box left the
    /// player with nothing that said how long was left, nor that it no longer ran. Held, it says so: a clock that only stopped
    /// at 0:13 for eight minutes of shuffling in the box told nobody that the time no longer ran out.
    bool GetActive() const override { return MissionInfoPresenter::GetActive() && !std::isinf(Model()->TimeLimit()); }

    void SubscribeEvents() override
    {
        MissionInfoPresenter::SubscribeEvents();
        Follow(Model()->MissionTimeChanged, [this] { View().SetRemainTime(Model()->RemainTime()); });
        Listen(Model()->IsNearToDestinationChanged, [this](bool held) { View().SetHeld(held); });
    }

    void SetViewFields() override
    {
        MissionInfoPresenter::SetViewFields();
        View().SetRemainTime(Model()->RemainTime());
        View().SetHeld(Model()->IsNearToDestination());
    }
};

/// The part of an award that pays money, before rounding.
Ref<ItemsAward> MoneyPartOf(const Ref<IAward>& award)
{
    if (const auto rounded = As<RoundedItemsAward>(award))
        return MoneyPartOf(rounded->BaseAward());
    if (!award || Is<ItemsAward>(award))
        return As<ItemsAward>(award);
    for (const Ref<ItemsAward>& part : AwardExtention::GetAwards<ItemsAward>(award))
        if (std::ranges::count(part->AwardItems(), ItemType::Money, &ItemQuantity::GetItemType) > 0)
            return MoneyPartOf(part);
    return nullptr;
}

class MissionInfoAwardPresenter final : public MissionInfoPresenter<MissionInfoAwardView>
{
    using MissionInfoPresenter::MissionInfoPresenter;

    void SetViewFields() override
    {
        MissionInfoPresenter::SetViewFields();
        View().SetCaption(Is<PickupMission>(Model())    ? "mission.pickup.pay"
                          : Is<ComplexMission>(Model()) ? "mission.pizza.pay"
                                                        : "mission.taxi.fare");
        View().SetContent(_award.View());
    }

    /// A tour pays pizza by pizza, the same for each: what one delivered brings, as it is paid, rounded, which is what the player
    /// sees come in. A ride's fare grows with the way driven, and so shows before it is rounded.
    Ref<ItemsAward> PayToCome() const
    {
        const auto tour = As<ComplexMission>(Model());
        if (!tour)
            return MoneyPartOf(Model()->MissionAward());
        if (tour->Missions().empty())
            return nullptr;
        const Ref<IAward> each = tour->Missions().front()->MissionAward();
        for (const Ref<RoundedItemsAward>& rounded : AwardExtention::GetAwards<RoundedItemsAward>(each))
            if (std::ranges::count(rounded->BaseAward()->AwardItems(), ItemType::Money, &ItemQuantity::GetItemType) > 0)
                return rounded;
        return MoneyPartOf(each);
    }

    ViewCache<MissionInfoItemsAwardView> _award{this, [this] { return PayToCome(); }};
};

class MissionInfoTiresHealthPresenter final : public MissionInfoPresenter<MissionInfoTiresHealthView>
{
    using MissionInfoPresenter::MissionInfoPresenter;

    void SetViewFields() override { View().SetContent(_bar.View()); }

    ViewCache<PlayerTiresHealthBarMissionInfoView> _bar{this, [] { return RefOf(&CurrentPlayer()); }};
};

Ref<IPresenter> MissionInfoTimerView::CreatePresenter()
{
    return MakeRef<MissionInfoTimerPresenter>(*this);
}

Ref<IPresenter> MissionInfoAwardView::CreatePresenter()
{
    return MakeRef<MissionInfoAwardPresenter>(*this);
}

Ref<IPresenter> MissionInfoTiresHealthView::CreatePresenter()
{
    return MakeRef<MissionInfoTiresHealthPresenter>(*this);
}

class CityMissionInfoPresenter final : public AbstractPresenter<City, CityMissionInfoView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(CurrentPlayer().GetPlayerDriftInfo()->CurrentDriftMissionChanged, Model()->MissionStarted,
                  Model()->MissionFinished);
        RegisterDisposable(GameInfo::GameStatusChanged().Connect(this, [this] { View().SetActive(GameInfo::IsInGame()); }));
    }

    void SetViewFields() override
    {
        View().AddMissionInfoView(_timer.View());
        View().AddMissionInfoView(_award.View());
        View().AddMissionInfoView(_tiresHealth.View());
        View().SetActive(GameInfo::IsInGame());
    }

    Ref<IMission> SelectedJob() const
    {
        const Ref<IMission>& mission = MissionSelection::Instance().Mission();
        return Model()->ActiveState() && !Is<ICampaignMission>(mission) ? mission : nullptr;
    }

    Ref<IMission> DriftMission() const
    {
        return Model()->ActiveState() ? CurrentPlayer().GetPlayerDriftInfo()->CurrentDriftMission() : nullptr;
    }

    /// A ride's fare, a load's pay and a pizza tour's: a cargo job or a tour would otherwise show only its clock, and nothing of
    /// what it pays until the coins came.
    Ref<IMission> PaidJob() const
    {
        const Ref<IMission> job = SelectedJob();
        return Is<TaxiMission>(job) || Is<PickupMission>(job) || Is<ComplexMission>(job) ? job : nullptr;
    }

    ViewCache<MissionInfoAwardView> _award{this, [this] { return PaidJob(); }};
    ViewCache<MissionInfoTimerView> _timer{this, [this] { return SelectedJob(); }};
    ViewCache<MissionInfoTiresHealthView> _tiresHealth{this, [this] { return DriftMission(); }};
};
}

AUTORYN_DESCRIBE(MissionInfoTimerView, AbstractView)
{
    type.Field("LabelText", &MissionInfoTimerView::_labelText).Field("HeldObject", &MissionInfoTimerView::_heldObject);
    type.Field("RunningIcon", &MissionInfoTimerView::_runningIcon).Field("HeldIcon", &MissionInfoTimerView::_heldIcon);
}

AUTORYN_DESCRIBE(MissionInfoAwardView, AbstractView)
{
    type.Field("CaptionText", &MissionInfoAwardView::_captionText);
}

AUTORYN_REGISTER(MissionInfoTiresHealthView, AbstractView);

AUTORYN_DESCRIBE(CityMissionInfoView, AbstractView)
{
    type.Field("MissionsInfoViewsRoot", &CityMissionInfoView::_missionsInfoViewsRoot);
}

Ref<IPresenter> CityMissionInfoView::CreatePresenter()
{
    return MakeRef<CityMissionInfoPresenter>(*this);
}

void CityMissionInfoView::AddMissionInfoView(const Handle<AbstractView>& view) const
{
    UiTools::AddChild(_missionsInfoViewsRoot, view);
}
}

#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
/// The HUD's panel about the running mission: a job's countdown, a ride's fare, and the tyres of a drift.
class CityMissionInfoView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(CityMissionInfoView);

    void AddMissionInfoView(const Handle<AbstractView>& view) const;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _missionsInfoViewsRoot;
};
}

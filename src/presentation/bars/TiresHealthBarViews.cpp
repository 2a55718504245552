/*
 * Shows the player's tyre health on a progress bar, in two registered views that share one
 * presenter. The presenter reads the health from the player's drift info and hands it to the view,
 * which passes it on to the widget.
 */
#include "presentation/bars/TiresHealthBarViews.h"

#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class PlayerTiresHealthBarPresenter final : public AbstractPresenter<Player, AbstractPlayerTiresHealthBarView>
{
    using AbstractPresenter::AbstractPresenter;

    void SetHealth(bool immediate) { View().SetHealth(Model()->GetPlayerDriftInfo()->TiresHealth(), immediate); }

    void Initialize() override { SetHealth(true); }

    void SubscribeEvents() override
    {
        Follow(Model()->GetPlayerDriftInfo()->TiresHealthChanged, [this] { SetHealth(false); });
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // Coming back into view sets the bar at once, so that it starts from the present health
        // and does not move there from the value it last showed. Changes that arrive through
        // TiresHealthChanged pass false instead.
        if (isActive)
            SetHealth(true);
    }
};
}

AUTORYN_DESCRIBE(AbstractPlayerTiresHealthBarView, AbstractView)
{
    type.Field("QuantityProgressBarWidget", &AbstractPlayerTiresHealthBarView::_quantityProgressBarWidget);
}

AUTORYN_REGISTER(PlayerTiresHealthBarView, AbstractPlayerTiresHealthBarView);
AUTORYN_REGISTER(PlayerTiresHealthBarMissionInfoView, AbstractPlayerTiresHealthBarView);

void AbstractPlayerTiresHealthBarView::SetHealth(float health, bool immediate)
{
    _quantityProgressBarWidget->ShowProgress(health, immediate);
}

Ref<IPresenter> AbstractPlayerTiresHealthBarView::CreatePresenter()
{
    return MakeRef<PlayerTiresHealthBarPresenter>(*this);
}
}

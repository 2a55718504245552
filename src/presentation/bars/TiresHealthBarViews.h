#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class QuantityProgressBarWidget;
}

namespace Autoryn::Presentation
{
/// How much is left of the player's tyres.
class AbstractPlayerTiresHealthBarView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractPlayerTiresHealthBarView);
    /// From 0 to 1.
    void SetHealth(float health, bool immediate);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<QuantityProgressBarWidget> _quantityProgressBarWidget;
};

/// In the tyre dialogs.
class PlayerTiresHealthBarView final : public AbstractPlayerTiresHealthBarView
{
};

/// In the HUD's mission panel.
class PlayerTiresHealthBarMissionInfoView final : public AbstractPlayerTiresHealthBarView
{
};
}

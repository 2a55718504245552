#pragma once

#include "presentation/runtime/LayerNames.h"
#include <optional>

namespace Autoryn::Ui
{
class LocalizedText;
class ProgressBar;
}

namespace Autoryn::Presentation
{
/// Covers the screen while a location loads, with a tip and a progress bar.
class LoadingWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(LoadingWindowView);

    /// True announces an advert and false follows one; without a value, any of the ordinary tips.
    void UpdateTip(std::optional<bool> forceAd = {});
    void SetLoadingProgress(float progress);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;

    Handle<LocalizedText> _tipLabel;
    Handle<ProgressBar> _progressBar;
};
}

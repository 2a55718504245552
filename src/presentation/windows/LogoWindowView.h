#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
/// The first screen. It offers nothing to set: the view only binds itself to the player.
class LogoWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(LogoWindowView);

private:
    Ref<IPresenter> CreatePresenter() override;
};
}

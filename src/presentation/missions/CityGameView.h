#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
/// Keeps a view of each mission that the selected vehicle is running, and of each item in the town.
class CityGameView final : public AbstractView
{
    Ref<IPresenter> CreatePresenter() override;
};
}

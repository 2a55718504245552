#pragma once

#include "presentation/windows/AbstractPagedWindowView.h"

namespace Autoryn::Presentation
{
/// For developers: the card of every visual upgrade, on a page for each vehicle.
class VisualCardsDebugWindowView final : public AbstractPagedWindowView
{
    Ref<IPresenter> CreatePresenter() override;
};
}

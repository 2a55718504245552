#pragma once

#include "core/geometry/Vector3g.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
/// An award that stands in the world, as its presenter sees it.
class AbstractAwardWorldHolderView : public AbstractView
{
public:
    virtual void SetPosition(Vector3g position, float angle) = 0;

private:
    Ref<IPresenter> CreatePresenter() override;
};
}

/*
 * Copies the holder's position and angle into its view whenever the presenter sets the view's
 * fields; it adds no subscription of its own, so moving the holder does not refresh the view
 * through this class.
 */
#include "presentation/awards/AbstractAwardWorldHolderView.h"

#include "economy/player/awards/AwardWorldHolder.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"

namespace Autoryn::Presentation
{
namespace
{
class AwardWorldHolderPresenter final : public AbstractPresenter<AwardWorldHolder, AbstractAwardWorldHolderView>
{
    using AbstractPresenter::AbstractPresenter;

    void SetViewFields() override { View().SetPosition(Model()->Position(), Model()->Angle()); }
};
}

AUTORYN_REGISTER(AbstractAwardWorldHolderView, AbstractView);

Ref<IPresenter> AbstractAwardWorldHolderView::CreatePresenter()
{
    return MakeRef<AwardWorldHolderPresenter>(*this);
}
}

#include "presentation/windows/LogoWindowView.h"

#include "platform/base/Describe.h"
#include "presentation/windows/WindowPresenter.h"

namespace Autoryn::Presentation
{
namespace
{
/// Binds the logo to the player, as every window is bound; the logo has nothing of the player to show.
class LogoWindowPresenter final : public AbstractWindowPresenter<LogoWindowView>
{
    using AbstractPresenter::AbstractPresenter;
};
}

AUTORYN_REGISTER(LogoWindowView, AbstractWindowView);

Ref<IPresenter> LogoWindowView::CreatePresenter()
{
    return MakeRef<LogoWindowPresenter>(*this);
}
}

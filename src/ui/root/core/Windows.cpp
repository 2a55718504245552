/*
 * Makes and removes what each screen shows. Enabling a window creates its content and, except for
 * the top panel, reports the screen to analytics; UiRoot calls the same create and destroy methods
 * when the player changes. One kind of window holds a view of the player, made from a class name,
 * and the other a copy of a template. The top panel listens for players itself while it is
 * enabled.
 */
#include "ui/root/core/Windows.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "economy/settings/analytics/AnalyticEvent.h"
#include "economy/settings/analytics/Analytics.h"
#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/DialogWindow.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/root/controls/HUDControlWidget.h"

namespace Autoryn::Ui
{
using namespace Economy;

AUTORYN_DESCRIBE(AbstractWindow, Component)
{
    type.Field("WindowDialogManager", &AbstractWindow::_windowDialogManager);
}

AUTORYN_DESCRIBE(AbstractViewContainerWindow, AbstractWindow)
{
    type.Field("ViewClass", &AbstractViewContainerWindow::_viewClass)
        .Field("WindowViewRoot", &AbstractViewContainerWindow::_windowViewRoot);
}

AUTORYN_DESCRIBE(BaseWindowWidget, AbstractWindow)
{
    type.Field("WidgetPrefabLink", &BaseWindowWidget::_widgetPrefabLink);
}

AUTORYN_REGISTER(CampaignMenuWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(CarsMenuWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(GarageMenuWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(HUDGameWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(LoadingMenuWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(PauseGameWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(SettingsMenuWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(StoreMenuWindow, AbstractViewContainerWindow);
AUTORYN_REGISTER(TopPanelWidget, AbstractViewContainerWindow);
AUTORYN_REGISTER(VisualCardsDebugWindow, AbstractViewContainerWindow);

Handle<AbstractView> GetOrCreateViewByName(const std::string& className, const Ref<IEntity>& model)
{
    if (const TypeInfo* type = TypeInfo::Find(className))
        return ViewFactory::GetOrCreateView(*type->CppType, model);
    Log::Error("There is no view class named \"{}\"", className);
    return nullptr;
}

void AbstractWindow::OnEnabled()
{
    CreateWindowView();
    Analytics::SendToAllPlatformEvent(AnalyticEvent("WindowShowed", {{"Window", GetObject().Name()}}));
}

void AbstractViewContainerWindow::CreateWindowView()
{
    // The factory may hand back the view that is already held, which is then kept. Otherwise the
    // old view is destroyed before the new one is added.
    const Handle<AbstractView> view = GetOrCreateViewByName(_viewClass, PlayerManager::Instance().GetPlayer());
    if (_windowView && _windowView != view)
        _windowView->DestroyView(true);
    _windowView = view;
    UiTools::AddChild(_windowViewRoot ? *_windowViewRoot : GetTransform(), view);
}

void AbstractViewContainerWindow::DestroyWindowView()
{
    // The field is emptied first, so WindowView() gives none while the view is being destroyed.
    if (const Handle<AbstractView> view = std::exchange(_windowView, nullptr))
        view->DestroyView(false);
}

void BaseWindowWidget::CreateWindowView()
{
    // Withdraws a destruction that is still waiting, so a visible window whose player is unloaded
    // and loaded again keeps its copy.
    _viewDestroyed = false;
    if (!_windowWidget && _widgetPrefabLink)
        _windowWidget = Instantiate(_widgetPrefabLink, {.Parent = this});
}

void BaseWindowWidget::DestroyWindowView()
{
    _viewDestroyed = true;
    // While the window is active only the flag is set, and OnDisabled destroys the copy later.
    if (_windowWidget && !GetObject().IsActiveInHierarchy())
        std::exchange(_windowWidget, nullptr)->Destroy();
}

void BaseWindowWidget::OnDisabled()
{
    if (_viewDestroyed && _windowWidget)
        std::exchange(_windowWidget, nullptr)->Destroy();
}

Handle<HUDControlWidget> HUDGameWindow::GetControl() const
{
    return WindowView() ? WindowView()->GetComponentInChildren<HUDControlWidget>(Search::IncludeInactive) : nullptr;
}

void TopPanelWidget::CreateWindowView()
{
    AbstractViewContainerWindow::CreateWindowView();
    PlayerViewCreated.Raise();
}

void TopPanelWidget::OnEnabled()
{
    // The base method is not called, which is why the panel sends no WindowShowed event. A player
    // loaded while the panel was disabled is picked up by this call.
    CreateWindowView();
    _playerLoaded = PlayerManager::PlayerLoaded().Connect(this, &TopPanelWidget::CreateWindowView);
}
}

#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn::Economy
{
class IEntity;
}

namespace Autoryn::Ui
{
class AbstractView;
class DialogWindow;
class HUDControlWidget;

/// The view of the class with that name, which lives in a layer above. An unknown name is logged and gives none.
Handle<AbstractView> GetOrCreateViewByName(const std::string& className, const Ref<Economy::IEntity>& model);

/// A fixed place in the interface's scene for one screen. It makes what it shows when it is enabled, or when asked to.
class AbstractWindow : public Component
{
public:
    AUTORYN_REFLECTED(AbstractWindow);

    void SetVisible(bool visible) { GetObject().SetActive(visible); }
    /// The parent of the dialogs that open over this screen. Several windows may share one.
    const Handle<DialogWindow>& WindowDialogManager() const { return _windowDialogManager; }

    virtual void CreateWindowView() = 0;
    virtual void DestroyWindowView() = 0;

protected:
    void OnEnabled() override;

private:
    Handle<DialogWindow> _windowDialogManager;
};

/// Holds a view of the player; the scene names the view's class.
class AbstractViewContainerWindow : public AbstractWindow
{
public:
    AUTORYN_REFLECTED(AbstractViewContainerWindow);

    const Handle<AbstractView>& WindowView() const { return _windowView; }

    void CreateWindowView() override;
    void DestroyWindowView() override;

private:
    std::string _viewClass;
    Handle<Transform> _windowViewRoot; // The window itself unless given
    Handle<AbstractView> _windowView;
};

/// Holds a copy of a template, which it destroys only while hidden.
class BaseWindowWidget final : public AbstractWindow
{
public:
    AUTORYN_REFLECTED(BaseWindowWidget);

    void CreateWindowView() override;
    void DestroyWindowView() override;

private:
    void OnDisabled() override;

    Handle<SceneObject> _widgetPrefabLink;
    Handle<SceneObject> _windowWidget;
    bool _viewDestroyed = false; // Asked for, and not yet done
};

// clang-format off
class CampaignMenuWindow final : public AbstractViewContainerWindow {};
class CarsMenuWindow final : public AbstractViewContainerWindow {};
class GarageMenuWindow final : public AbstractViewContainerWindow {};
class LoadingMenuWindow final : public AbstractViewContainerWindow {};
class PauseGameWindow final : public AbstractViewContainerWindow {};
class SettingsMenuWindow final : public AbstractViewContainerWindow {};
class StoreMenuWindow final : public AbstractViewContainerWindow {};
// clang-format on

class HUDGameWindow final : public AbstractViewContainerWindow
{
public:
    /// None while the HUD has no view.
    Handle<HUDControlWidget> GetControl() const;
};

/// Made only when it is shown: no loading step brings it.
class VisualCardsDebugWindow final : public AbstractViewContainerWindow
{
};

/// The bar over the menu windows. It follows the player by itself, and is not reported as a window.
class TopPanelWidget final : public AbstractViewContainerWindow
{
public:
    void CreateWindowView() override;

    Event<> PlayerViewCreated;

private:
    void OnEnabled() override;
    void OnDisabled() override { _playerLoaded.Disconnect(); }

    Connection _playerLoaded;
};
}

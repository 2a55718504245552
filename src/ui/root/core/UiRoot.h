#pragma once

#include "control/WindowType.h"
#include "platform/base/Stream.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Canvas;
class CanvasScaler;
}

namespace Autoryn::Economy
{
class GameSettings;
class IGameEvent;
}

namespace Autoryn::Ui
{
class AbstractWindow;
class DialogManager;
class FadeManager;
class GarageMenuWindow;
class HUDGameWindow;
class LoadManager;
class MessageManager;
class TopPanelWidget;

/// The root of the interface. It drives the game's state machines, shows one window at a time, hands out the back key and
/// answers the requests to reset and to quit.
class UiRoot final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(UiRoot);

    /// Throws when the interface's scene is not loaded.
    static UiRoot& Instance();
    static bool Exists();
    /// Raised when the root has been created, before its children are.
    static Event<>& Created();

    Canvas& GetCanvas() const { return *_canvas; }
    CanvasScaler& GetCanvasScaler() const { return *_canvasScaler; }
    DialogManager& DialogsManager() const { return *_dialogManager; }
    LoadManager& GetLoadManager() const { return *_loadManager; }
    FadeManager& GetFadeManager() const { return *_fadeManager; }
    MessageManager& GetMessageManager() const { return *_messageManager; }
    TopPanelWidget& GetTopPanelWidget() const { return *_topPanelWidget; }
    HUDGameWindow& GetHUDGameWindow() const;
    GarageMenuWindow& GetGarageMenuWindow() const;

    /// None for a value that names no window.
    Handle<AbstractWindow> GetWindowByType(Control::WindowType type) const;
    const Handle<AbstractWindow>& CurrentShownWindow() const { return _currentShownWindow; }
    std::optional<Control::WindowType> CurrentWindowType() const;
    void ShowWindow(const Handle<AbstractWindow>& window);
    void ShowWindow(Control::WindowType type) { ShowWindow(GetWindowByType(type)); }
    void CloseWindow() { ShowWindow(nullptr); }
    void SetTopPanelWidgetVisible(bool visible) const;

    /// None while the town is loaded.
    const Handle<SceneObject>& GarageScene() const { return _garageScene; }
    void CreateGarageScene();
    void DestroyGarageScene();
    /// Takes in the garage's vehicles, which outlive it.
    void SetVehicleShelter(Handle<Transform> shelter) { _vehicleShelter = std::move(shelter); }

    /// Sends a new player straight into the first mission, and any other to the garage.
    void StartGame(bool isNew) const;
    void DoResetProgress() const;
    void DoResetTutorial() const;
    void DoApplicationQuit() const;

    ObservableValue<int> DownloadingProgress; // Whole percent of the configuration's update

private:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    void OnGameEventAdded(const Ref<Economy::IGameEvent>& event) const;
    void OnSettingsLoaded(const Ref<Economy::GameSettings>& settings);
    void PassBackKey() const;

    std::map<Control::WindowType, Handle<AbstractWindow>> _windows;
    Handle<TopPanelWidget> _topPanelWidget;
    Handle<Canvas> _canvas;
    Handle<CanvasScaler> _canvasScaler;
    Handle<LoadManager> _loadManager;
    Handle<FadeManager> _fadeManager;
    Handle<MessageManager> _messageManager;
    Handle<DialogManager> _dialogManager;
    std::vector<Handle<SceneObject>> _dontDestroyObjects;

    Handle<AbstractWindow> _currentShownWindow;
    Handle<SceneObject> _garageScene;
    Handle<Transform> _vehicleShelter;
    Connections _connections;
    Connections _settingsConnections;
};
}

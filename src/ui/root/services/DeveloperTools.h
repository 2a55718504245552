#pragma once

#include "ui/root/services/ServiceScreens.h"

namespace Autoryn::Ui
{
/// Lists the developer options, by category.
class DeveloperPanel final : public ServiceScreen
{
public:
    AUTORYN_REFLECTED(DeveloperPanel);

    void Show() { Open(); }

private:
    void OnEnabled() override;
    void Fill();

    Handle<Transform> _rowsRoot;
    Handle<Label> _categoryPrefab;
    Handle<Label> _valuePrefab;
    Handle<SimpleButton> _actionPrefab;
};

/// The frame counter, which opens the developer panel when pressed, and the developer keys. Active only for developers.
class DeveloperTools final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(DeveloperTools);

    /// A screen that needs the corner in which the counter stands switches its button off.
    static void SetTriggerEnabled(bool enabled);

private:
    void OnEnabled() override;
    void OnUpdate() override;
    void CountFrames();

    Handle<Label> _fpsTextLabel;
    Handle<SimpleButton> _panelButton;
    Handle<DeveloperPanel> _panel;

    // Of the last read-out
    double _lastCountTime = 0.0;
    int _frames = 0;
};
}

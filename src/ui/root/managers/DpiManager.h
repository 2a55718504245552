#pragma once

#include "platform/base/Event.h"
#include "platform/base/Vector.h"
#include "platform/scene/Component.h"

namespace Autoryn::Ui
{
/// Measures the screen's density against that for which the interface is drawn.
class DpiManager final : public Component
{
public:
    AUTORYN_REFLECTED(DpiManager);

    /// None when the scene has none.
    static Handle<DpiManager> Instance();

    float EditorDpi() const { return static_cast<float>(_editorDpi); }
    float BaseDpi() const { return static_cast<float>(_baseDPI); }
    /// Of the pixels that are drawn, which at a low graphics quality are larger than the screen's.
    float CurrentDpi() const;

    /// Canvas units that are as large on this screen as one pixel is at the base density.
    float ScaleFactor() const { return _scaleFactor; }
    Vector2 BaseScreenResolution() const { return _baseScreenResolution; }
    Vector2 CurrentScreenResolution() const { return _currentScreenResolution; }
    static float GetCanvasScaleFactor();
    /// In inches.
    static Vector2 GetPhysicalSize(Vector2 resolution, float dpi) { return resolution / dpi; }

    Event<> ScaleFactorChanged;
    Event<> BaseScreenPhysicalSizeChanged;
    Event<> CurrentScreenPhysicalSizeChanged;

private:
    void OnCreated() override;
    void OnStart() override { Refresh(); }
    void OnAfterFrame() override { Refresh(); }
    void Refresh();

    int _editorDpi = 96; // For which the drag threshold is given
    int _baseDPI = 326;
    int _fallbackDpi = 96; // For a screen that reports none

    float _scaleFactor = 0.0f;
    Vector2 _baseScreenResolution;
    Vector2 _currentScreenResolution;
};
}

/*
 * Keeps the screen's density and resolutions up to date and tells listeners when they change.
 * Refresh runs at the start and after each frame, compares the new values with the stored ones and
 * raises an event for each that differs. It reads the canvas from UiRoot, which must exist by
 * then.
 */
#include "ui/root/managers/DpiManager.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/canvas/Canvas.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "ui/root/core/UiRoot.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::Ui
{
namespace
{
Global<Handle<DpiManager>> instance;

template <class T>
void Change(T& member, const T& value, const Event<>& changed)
{
    // The member is written before the event is raised, so listeners read the new value.
    if (std::exchange(member, value) != value)
        changed.Raise();
}
}

AUTORYN_DESCRIBE(DpiManager, Component)
{
    type.Field("EditorDpi", &DpiManager::_editorDpi)
        .Field("BaseDpi", &DpiManager::_baseDPI)
        .Field("FallbackDpi", &DpiManager::_fallbackDpi);
}

Handle<DpiManager> DpiManager::Instance()
{
    if (!*instance)
        *instance = Scene::Instance().FindComponent<DpiManager>();
    return *instance;
}

void DpiManager::OnCreated()
{
    *instance = this;
}

float DpiManager::CurrentDpi() const
{
    // The graphics quality lowers the render scale only while the camera's effects are off.
    const float dpi = Screen::Dpi() * Screen::RenderScale();
    return dpi == 0.0f ? static_cast<float>(_fallbackDpi) : dpi;
}

float DpiManager::GetCanvasScaleFactor()
{
    return UiRoot::Instance().GetCanvas().ScaleFactor();
}

void DpiManager::Refresh()
{
    // At 652 dpi, a canvas factor of 2 and a base of 326 the result is 1.
    Change(_scaleFactor, CurrentDpi() / GetCanvasScaleFactor() / BaseDpi(), ScaleFactorChanged);
    Change(_baseScreenResolution, UiRoot::Instance().GetCanvasScaler().ReferenceResolution(), BaseScreenPhysicalSizeChanged);
    Change(_currentScreenResolution, Screen::Size(), CurrentScreenPhysicalSizeChanged);
}
}

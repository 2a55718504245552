/*
 * Sizes or scales widgets by what DpiManager has measured. While enabled, a widget marks its
 * layout dirty on the manager's change events, and the layout code then asks the virtual
 * GetScaleFactor for the factor of an axis. Subclasses differ in that factor and in whether it
 * goes into the local scale or the reported size.
 */
#include "ui/root/managers/DpiWidgets.h"

#include "platform/base/Describe.h"
#include "ui/root/managers/DpiManager.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(AbstractDpiWidget, BaseWidget);
AUTORYN_REGISTER(PhysicalDpiSizeWidget, DpiSizeWidget);

AUTORYN_DESCRIBE(DpiScaleWidget, AbstractDpiWidget)
{
    type.Field("BaseScale", &DpiScaleWidget::_baseScale);
}

AUTORYN_DESCRIBE(CustomDpiScaleWidget, DpiScaleWidget)
{
    type.Field("MatchWidthOrHeight", &CustomDpiScaleWidget::_matchWidthOrHeight);
}

AUTORYN_DESCRIBE(DpiSizeWidget, AbstractDpiWidget)
{
    type.Field("BaseSize", &DpiSizeWidget::_baseSize)
        .Field("Width", &DpiSizeWidget::_width)
        .Field("Height", &DpiSizeWidget::_heigth);
}

namespace
{
/// None before the manager has measured anything.
Handle<DpiManager> Measures()
{
    const Handle<DpiManager> manager = DpiManager::Instance();
    // The scale factor starts at 0, which would shrink widgets to nothing; until it is positive,
    // callers fall back to a factor of 1.
    return manager && manager->ScaleFactor() > 0.0f ? manager : nullptr;
}
}

float AbstractDpiWidget::GetScaleFactor(int) const
{
    return Measures() ? Measures()->ScaleFactor() : 1.0f;
}

void AbstractDpiWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    MarkLayoutDirty();
    if (const Handle<DpiManager> manager = DpiManager::Instance())
        for (const Event<>* changed :
             {&manager->ScaleFactorChanged, &manager->BaseScreenPhysicalSizeChanged, &manager->CurrentScreenPhysicalSizeChanged})
            _whileEnabled += changed->Connect([this] { MarkLayoutDirty(); });
}

void AbstractDpiWidget::OnDisabled()
{
    MarkLayoutDirty();
    BaseWidget::OnDisabled();
}

void AbstractDpiWidget::OnParentChanged()
{
    if (IsActiveAndEnabled())
        MarkLayoutDirty();
}

void DpiScaleWidget::ApplyLayout(int axis)
{
    Vector3 scale = GetTransform().LocalScale();
    // Starts from _baseScale and not from the present scale, so repeated passes do not multiply
    // up.
    scale[axis] = _baseScale[axis] * GetScaleFactor(axis);
    GetTransform().SetLocalScale(scale);
}

float CustomDpiScaleWidget::GetScaleFactor(int) const
{
    const Handle<DpiManager> manager = Measures();
    if (!manager)
        return 1.0f;
    const Vector2 ratio = manager->CurrentScreenResolution() / manager->BaseScreenResolution();
    // Blending logarithms treats doubling and halving as equal opposites: ratios of 2 and 0.5 at a
    // match of 0.5 give 1, before the canvas factor is divided out.
    return std::exp2(Lerp(std::log2(ratio.x), std::log2(ratio.y), _matchWidthOrHeight)) / DpiManager::GetCanvasScaleFactor();
}

LayoutSize DpiSizeWidget::GetLayoutSize(int axis) const
{
    const bool isScaled = axis == 0 ? _width : _heigth;
    return {0.0f, _baseSize[axis] * (isScaled ? GetScaleFactor(axis) : 1.0f), 0.0f};
}

float PhysicalDpiSizeWidget::GetScaleFactor(int axis) const
{
    const Handle<DpiManager> manager = Measures();
    if (!manager)
        return 1.0f;
    // Compares inches: 1170 pixels at 390 dpi are 3 inches and 652 at 326 are 2, so the factor is
    // 1.5.
    return DpiManager::GetPhysicalSize(manager->CurrentScreenResolution(), manager->CurrentDpi())[axis] /
           DpiManager::GetPhysicalSize(manager->BaseScreenResolution(), manager->BaseDpi())[axis];
}
}

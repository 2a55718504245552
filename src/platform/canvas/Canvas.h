#pragma once

#include "platform/base/Enum.h"
#include "platform/canvas/CanvasComponent.h"

namespace Autoryn
{
AUTORYN_ENUM(CanvasSpace, Screen, World);

/// Draws the graphics below it, in hierarchy order, and lets pointers hit them.
/// An outermost screen canvas covers the screen over everything else; a world canvas is drawn by the cameras that see its layer.
/// A canvas inside another is drawn in its place there, unless it overrides the sorting: then it is drawn by its own order and
/// escapes the masks around it. Disabling a canvas hides all that is below it.
class Canvas : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(Canvas);

    CanvasSpace Space() const { return _space; }
    void SetSpace(CanvasSpace space) { _space = space; }
    /// Higher orders are drawn later.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverridesSorting() const { return _overridesSorting; }
    void SetOverridesSorting(bool overrides) { _overridesSorting = overrides; }

    bool IsRoot() const;
    /// Screen pixels per canvas unit, as the outermost canvas's scaler has it.
    float ScaleFactor() const;
    /// The screen, in pixels.
    Rect PixelRect() const;

    /// Sizes an outermost screen canvas to the screen. It happens by itself every frame.
    void FitToScreen();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    CanvasSpace _space = CanvasSpace::Screen;
    int _sortingOrder = 0;
    bool _overridesSorting = false;
    bool _wasUpright = false;
};

/// Scales the screen canvas on its object so that the reference resolution just fits; the canvas grows along the other axis.
/// A screen taller than wide is that many units across instead, when an upright width is set: fitting the whole reference
/// width into it would leave a thumb's control and a line of text too small for either.
class CanvasScaler : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(CanvasScaler);

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    /// 0 for none.
    float UprightWidth() const { return _uprightWidth; }
    void SetUprightWidth(float width) { _uprightWidth = width; }
    float ScaleFor(Vector2 screenSize) const;

private:
    Vector2 _referenceResolution{1280.0f, 720.0f};
    float _uprightWidth = 0.0f;
};

/// Fades, greys and shuts off everything on and below its object.
class CanvasGroup : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(CanvasGroup);

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    /// When false, controls are still hit but do not react.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// When false, pointers pass through.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IsGray() const { return _isGray; }
    void SetGray(bool gray) { _isGray = gray; }

private:
    void AddTo(CanvasNode& node) override;

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _isGray = false;
};

/// Cuts what is below its object to its rectangle, for drawing and for pointers. It does not cut the object's own graphic.
class Mask : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(Mask);

    /// Rounds the corners; half the size or more makes a square mask a circle.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }

private:
    void AddTo(CanvasNode& node) override;

    float _cornerRadius = 0.0f;
};

/// Makes the object's rectangle take pointers though nothing is drawn there.
class HitArea : public CanvasComponent
{
    void AddTo(CanvasNode& node) override;
};
}

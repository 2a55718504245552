#pragma once

#include "core/geometry/Rect2g.h"
#include "platform/base/Event.h"
#include "platform/base/Geometry.h"

namespace Autoryn::Ui
{
class IActivatable : public virtual Object
{
public:
    virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;
};

/// Where and how a tutorial's arrow points at something, in world space.
class ITooltipTutorialTarget : public virtual Object
{
public:
    virtual Core::Rect2g GetVisibleRect2g() const = 0;
    virtual Vector3 GetArrowPosition() const = 0;
    virtual Vector3 GetArrowScale() const = 0;
    virtual float GetArrowAngle() const = 0; // Degrees
};

class ITutorialTarget : public virtual Object
{
public:
    virtual Handle<ITooltipTutorialTarget> GetTooltipTutorialTarget() = 0;
};

class IButton : public virtual IActivatable, public virtual ITutorialTarget
{
public:
    /// Only the look: a button that is not valid can still be clicked, and its owner then says why not.
    virtual bool IsValid() const = 0;
    virtual void SetIsValid(bool valid) = 0;
    virtual bool IsPrepare() const = 0;
    virtual void SetIsPrepare(bool prepare) = 0;

    Event<> ButtonClicked;
};

/// Mirrors itself when the driving controls are flipped.
class IFlipableWidget : public virtual Object
{
public:
    virtual bool FlipHorizontal() const = 0;
    virtual void SetFlipHorizontal(bool flip) = 0;
    virtual bool FlipVertical() const = 0;
    virtual void SetFlipVertical(bool flip) = 0;
};

/// A view that the back key can reach. The topmost one that is enabled gets it.
class ICanProcessAndroidBackButtonView : public virtual Object
{
public:
    virtual void OnAndroidBackButtonClick() { AndroidBackButtonClicked.Raise(); }

    Event<> AndroidBackButtonClicked;
};
}

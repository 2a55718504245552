/*
 * Declares a button that is shown at an offset or hidden, and that reports clicks with a button
 * handle.
 */
#pragma once

#include "platform/base/Event.h"
#include "platform/base/Vector.h"

namespace Autoryn::World
{
/// A button that floats over its object.
class IWorldButton : public virtual Object
{
public:
    static constexpr char TemplatePath[] = "ui/world/Button";

    virtual void Show(const Vector3& offset) = 0;
    virtual void Hide() = 0;

    Event<Handle<IWorldButton>> OnButtonClick;
};
}

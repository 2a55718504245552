#pragma once

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/base/Vector.h"

namespace Autoryn::World
{
/// A text that follows a world object on the screen.
class IWorldLabel : public virtual Object
{
public:
    virtual void ShowText(const std::string& text, const Color& color, const Vector3& offset) = 0;
    virtual void HideText() = 0;
};
}

#pragma once

#include "platform/base/Reflection.h"

namespace Autoryn
{
/// What a surface is made of. It is a resource, such as "physics/Asphalt", and is told from others by identity.
/// Two touching surfaces use the mean of their values.
class PhysicMaterial final : public virtual Object
{
public:
    AUTORYN_REFLECTED(PhysicMaterial);

    static constexpr float DefaultFriction = 0.6f;

    float DynamicFriction = DefaultFriction;
    float StaticFriction = DefaultFriction;
    float Bounciness = 0.0f;
};
}

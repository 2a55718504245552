/*
 * Keeps the scene's list of lights in step with those enabled, and holds the one Lighting.
 */
#include "platform/render/Light.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/render/detail/RenderScene.h"

namespace Autoryn
{
namespace
{
Global<Lighting> lighting;
}

AUTORYN_DESCRIBE(Light, Component)
{
    type.Field("Kind", &Light::Kind)
        .Field("Color", &Light::Tint)
        .Field("Intensity", &Light::Intensity)
        .Field("Range", &Light::Range)
        .Field("CastsShadows", &Light::CastsShadows)
        .Field("ShadowStrength", &Light::ShadowStrength);
}

Light::~Light()
{
    // A light destroyed while enabled must not leave its pointer in the list; erasing one already
    // gone does nothing.
    Light::OnDisabled();
}

void Light::OnEnabled()
{
    RenderScene::Instance().Lights.push_back(this);
}

void Light::OnDisabled()
{
    // Taking a light out must not create the scene.
    if (RenderScene* scene = RenderScene::IfCreated())
        std::erase(scene->Lights, this);
}

Lighting& Lighting::Instance()
{
    return *lighting;
}
}

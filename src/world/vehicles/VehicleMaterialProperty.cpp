/*
 * Keeps one property block and hands it to each listed renderer. A setter changes one value in the
 * block and then calls UpdateRenderers, while AddRenderer gives a newcomer the values set so far.
 */
#include "world/vehicles/VehicleMaterialProperty.h"

#include "platform/base/Describe.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(VehicleMaterialProperty, Component)
{
    type.Field("Renderers", &VehicleMaterialProperty::_renderers);
}

void VehicleMaterialProperty::SetColor(const Color& color)
{
    _properties.SetColor("_Color", color);
    UpdateRenderers();
}

void VehicleMaterialProperty::SetSecondColor(const Color& color)
{
    _properties.SetColor("_SecondColor", color);
    UpdateRenderers();
}

void VehicleMaterialProperty::SetDirtiness(float dirtiness)
{
    _properties.SetFloat("_Dirtiness", dirtiness);
    UpdateRenderers();
}

void VehicleMaterialProperty::SetReflectionRotation(const Matrix4& rotation)
{
    _properties.SetMatrix("_Rotation", rotation);
    UpdateRenderers();
}

// Listeners are told before the block is applied, so they can still change the renderer's
// material. Adding a renderer twice lists it twice, and RemoveRenderer takes out one entry.
void VehicleMaterialProperty::AddRenderer(const Handle<Renderer>& renderer)
{
    RendererAdded.Raise(renderer);
    _renderers.push_back(renderer);
    renderer->SetProperties(_properties);
}

void VehicleMaterialProperty::AddRenderers(const std::vector<Handle<Renderer>>& renderers)
{
    for (const Handle<Renderer>& renderer : renderers)
        AddRenderer(renderer);
}

void VehicleMaterialProperty::AddRenderersInTransform(const Transform& root)
{
    AddRenderers(root.GetComponentsInChildren<Renderer>(Search::IncludeInactive));
}

// The handle is a copy so that an element of Renderers() can be passed: after the erase a
// reference to it would name the next renderer.
void VehicleMaterialProperty::RemoveRenderer(Handle<Renderer> renderer)
{
    if (const auto listed = std::find(_renderers.begin(), _renderers.end(), renderer); listed != _renderers.end())
        _renderers.erase(listed);
    renderer->Properties().Clear();
}

// Copied as well, or passing Renderers() would shrink the list under the loop.
void VehicleMaterialProperty::RemoveRenderers(std::vector<Handle<Renderer>> renderers)
{
    for (const Handle<Renderer>& renderer : renderers)
        RemoveRenderer(renderer);
}

void VehicleMaterialProperty::RemoveRenderersInTransform(const Transform& root)
{
    RemoveRenderers(root.GetComponentsInChildren<Renderer>(Search::IncludeInactive));
}

void VehicleMaterialProperty::UpdateRenderers()
{
    // Renderers that no longer exist are skipped but stay listed.
    for (const Handle<Renderer>& renderer : _renderers)
        if (renderer)
            renderer->SetProperties(_properties);
}
}

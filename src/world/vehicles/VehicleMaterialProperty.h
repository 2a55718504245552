#pragma once

#include "platform/render/Renderer.h"

namespace Autoryn::World
{
/// Gives all parts of a vehicle the same paint, dirt and reflection without copies of their materials.
class VehicleMaterialProperty final : public Component
{
public:
    AUTORYN_REFLECTED(VehicleMaterialProperty);

    const PropertyBlock& Properties() const { return _properties; }
    void SetColor(const Color& color);
    void SetSecondColor(const Color& color);
    void SetDirtiness(float dirtiness);
    void SetReflectionRotation(const Matrix4& rotation);

    const std::vector<Handle<Renderer>>& Renderers() const { return _renderers; }
    void AddRenderer(const Handle<Renderer>& renderer);
    void AddRenderers(const std::vector<Handle<Renderer>>& renderers);
    /// Inactive ones too.
    void AddRenderersInTransform(const Transform& root);
    /// It shows its material's own values again.
    void RemoveRenderer(Handle<Renderer> renderer);
    void RemoveRenderers(std::vector<Handle<Renderer>> renderers);
    void RemoveRenderersInTransform(const Transform& root);
    void UpdateRenderers();

    Event<Handle<Renderer>> RendererAdded; // Before it joins the list

private:
    std::vector<Handle<Renderer>> _renderers;
    PropertyBlock _properties;
};
}

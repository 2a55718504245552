#pragma once

#include "platform/base/Color.h"
#include "platform/canvas/CanvasComponent.h"

#include <memory>

namespace Autoryn
{
class CanvasMesh;
struct CanvasLook;

/// Base of what a canvas draws; an object has at most one. It keeps its triangles until something changes.
class Graphic : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(Graphic);

    Graphic();
    ~Graphic() override;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { SetLookProperty(_color, color); }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }
    /// Whether pointers hit the rectangle or pass through it.
    bool IsRaycastTarget() const { return _isRaycastTarget; }
    void SetRaycastTarget(bool isTarget) { _isRaycastTarget = isTarget; }

    /// The triangles in world space, tinted and cut. The same object for as long as they stay the same.
    std::shared_ptr<const CanvasMesh> PlacedMesh(const CanvasLook& look, const Matrix4& worldToCanvas);

protected:
    /// Builds the triangles in the object's own space.
    virtual void BuildMesh(CanvasMesh& mesh) = 0;
    /// Runs before each drawing, for a graphic that depends on something which does not tell it of changes.
    virtual void CheckSources() {}

    void OnEnabled() override;
    void OnDisabled() override;

    void MarkMeshDirty() { _isMeshDirty = true; }

    /// Stores a value that the triangles depend on. False when it is the same.
    template <class T>
    bool SetLookProperty(T& member, const T& value)
    {
        if (member == value)
            return false;
        member = value;
        MarkMeshDirty();
        return true;
    }

private:
    struct Cache;

    void AddTo(CanvasNode& node) override;

    Color _color = Colors::White;
    bool _isRaycastTarget = true;
    bool _isMeshDirty = true;
    std::unique_ptr<Cache> _cache;
};
}

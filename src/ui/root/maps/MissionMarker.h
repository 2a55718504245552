#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Vector.h"

namespace Autoryn
{
class SpriteRenderer;
class SceneObject;
class Sprite;
class Transform;
}

namespace Autoryn::Ui
{
/// A flat icon in the map's scene, over the object that it marks.
class MissionMarker
{
public:
    // With the small and with the big sprite. At scale 1, a hundred units of a sprite are a metre.
    static constexpr float SmallScale = 60.0f;
    static constexpr float BigScale = 30.0f;

    explicit MissionMarker(Transform& parent);

    const Handle<SceneObject>& Target() const { return _target; }

    void Attach(const Handle<SceneObject>& target, Ref<Sprite> smallSprite, Ref<Sprite> bigSprite, bool isBig, int sortingOrder);
    void Detach();
    void SetSize(bool isBig) const;
    /// Shows the icon while the target is active, at the target's place.
    void Follow() const;

private:
    Handle<SpriteRenderer> _marker;
    Handle<SceneObject> _target;
    Ref<Sprite> _smallSprite;
    Ref<Sprite> _bigSprite;
};
}

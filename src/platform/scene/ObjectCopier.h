#pragma once

#include "platform/scene/SceneObject.h"

#include <span>
#include <unordered_map>

namespace Autoryn
{
/// Makes one copy of a tree of objects: first its shape, then the described fields, with links turned into the copy.
class ObjectCopier
{
public:
    /// The copy is still being built, so it gets no callbacks until `Release`.
    SceneObject& Copy(const SceneObject& original, Transform* parent, bool asTemplate);
    /// Lets finished trees come to life. All are active before the first callback.
    static void Release(std::span<SceneObject* const> objects);

    /// Marks an object that was written inside a template: each copy gets its own. Other `Ref` targets are shared.
    static void MarkEmbedded(const Ref<Object>& object);

private:
    SceneObject& CopyShape(const SceneObject& original, Transform* parent, bool asTemplate);
    void CopyFields(const Object& from, Object& to);
    void Redirect(const ValueType& type, void* value);
    void RedirectPointer(const ValueType& type, void* pointer);

    std::unordered_map<const Object*, Object*> _copies;
    std::vector<std::pair<const Component*, Component*>> _components;
    std::vector<Ref<Object>> _embeddedCopies;
};
}

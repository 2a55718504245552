/*
 * Copies object trees in two passes. CopyShape first makes all objects and components and notes
 * each original with its twin in _copies; CopyFields then assigns the values and redirects
 * pointers that still lead into the original. The copy stays in its building state until Release,
 * which Instantiate calls once parent, pose and activity are set. Objects marked as embedded are
 * copied along with the references that hold them, while other outside targets stay shared.
 */
#include "platform/scene/ObjectCopier.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

namespace Autoryn
{
namespace
{
// Objects that belong to the field that refers to them. The weak references do not keep them
// alive, so entries of dead objects stay until a sweep.
struct EmbeddedObjects
{
    std::unordered_map<const Object*, WeakRef<Object>> Known;
    size_t NextSweep = 256;
};

Global<EmbeddedObjects> embedded;

bool IsEmbedded(const Object* object)
{
    const auto found = embedded->Known.find(object);
    // A new object may get the address of a dead one, so finding the address is not enough: the
    // entry must still be alive.
    return found != embedded->Known.end() && found->second;
}

bool MayHoldPointers(const ValueType& type)
{
    switch (type.Kind)
    {
    case ValueKind::Optional:
    case ValueKind::List:
    // A container can hold pointers only if its elements can, so a list of lists of numbers is
    // ruled out here without visiting it.
    case ValueKind::Map: return MayHoldPointers(type.Element());
    case ValueKind::Record:
    case ValueKind::Reference:
    case ValueKind::Link: return true;
    default: return false;
    }
}
}

SceneObject& ObjectCopier::Copy(const SceneObject& original, Transform* parent, bool asTemplate)
{
    // The copy joins its parent only when its shape is whole: the parent may lie inside the original.
    SceneObject& copy = CopyShape(original, nullptr, asTemplate);
    try
    {
        // Fields wait until the whole tree has its twins, since a field may point to a component
        // that comes later in the tree.
        for (const auto& [from, to] : _components)
            CopyFields(*from, *to);
    }
    catch (...)
    {
        // The half-filled copy is already in the scene, so it has to be taken out before the error
        // goes on.
        copy.DestroyNow();
        throw;
    }
    copy.GetTransform().Link(parent);
    return copy;
}

void ObjectCopier::Release(std::span<SceneObject* const> objects)
{
    // Components are refreshed only after every object in the span has finished building, so that
    // no lifecycle change runs while a neighbour is unfinished.
    std::vector<Component*> affected;
    for (SceneObject* object : objects)
    {
        const Transform* parent = object->GetTransform().ParentOrNull();
        object->FinishBuilding();
        // An object without a parent counts as having an active one.
        object->SpreadActivity(!parent || parent->GetObject().IsActiveInHierarchy(), affected);
    }
    for (Component* component : affected)
        component->RefreshLifecycle();
    for (const SceneObject* object : objects)
        if (const Transform* parent = object->GetTransform().ParentOrNull())
            parent->GetObject().Notify(&Component::OnChildrenChanged);
}

void ObjectCopier::MarkEmbedded(const Ref<Object>& object)
{
    auto& known = embedded->Known;
    if (known.size() >= embedded->NextSweep)
    {
        std::erase_if(known, [](const auto& entry) { return !entry.second; });
        // The limit grows by what survived, so sweeps get rarer as more objects live. If 56 of the
        // first 256 remain, the next sweep comes at 312 entries.
        embedded->NextSweep += known.size();
    }
    // Assignment also replaces an entry that a dead object left at the same address.
    known[object.Get()] = object;
}

SceneObject& ObjectCopier::CopyShape(const SceneObject& original, Transform* parent, bool asTemplate)
{
    SceneObject& copy = Scene::Instance().Add(original._name, parent);
    copy._building = true;
    copy._template = asTemplate;
    copy._activeSelf = original._activeSelf;
    copy._layer = original._layer;
    copy._components.reserve(original._components.size());

    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to._localPosition = from._localPosition;
    to._localRotation = from._localRotation;
    to._localScale = from._localScale;
    _copies.emplace(&original, &copy);
    _copies.emplace(&from, &to);

    for (const Ref<Component>& component : original._components)
    {
        // Add has already given the copy its transform, which was filled in by hand above;
        // attaching another would make two.
        if (component.Get() == &from)
            continue;
        const TypeInfo* type = TypeOf(*component);
        // Such a component is left out of the copy and the rest goes on. It gets no twin in
        // _copies.
        if (!type || !type->Create)
        {
            Log::Error("{} on {} cannot be copied: it is not described", ClassName(*component), original.Path());
            continue;
        }
        const Ref<Component> twin = As<Component>(type->Create());
        twin->_enabled = component->_enabled;
        copy.Attach(twin);
        _copies.emplace(component.Get(), twin.Get());
        _components.emplace_back(component.Get(), twin.Get());
    }

    for (const Transform* child : from._children)
        CopyShape(child->GetObject(), &to, asTemplate);
    return copy;
}

void ObjectCopier::CopyFields(const Object& from, Object& to)
{
    const void* const source = AddressOf(from);
    void* const target = AddressOf(to);
    for (const FieldInfo& field : TypeOf(from)->Fields)
    {
        // Fields whose type cannot be assigned keep the value that the new object was created
        // with.
        if (!field.Type->Assign)
            continue;
        field.Read(source, [&](const void* original) {
            field.Modify(target, [&](void* value) {
                // Assign also copies pointers as they are, so for a moment the copy refers to the
                // original's parts. Redirect must therefore come second, and it works on the copy
                // alone.
                field.Type->Assign(value, original);
                Redirect(*field.Type, value);
            });
        });
    }
}

void ObjectCopier::Redirect(const ValueType& type, void* value)
{
    if (!MayHoldPointers(type))
        return;
    // Goes down through containers and records until it meets a pointer: for a list of records
    // with a link, it visits each element, then its fields, then the link.
    if (type.Kind == ValueKind::Reference || type.Kind == ValueKind::Link)
        RedirectPointer(type, value);
    else if (type.Kind != ValueKind::Record)
        type.ForEach(value, [&](const void*, const void* element) { Redirect(type.Element(), const_cast<void*>(element)); });
    else if (const TypeInfo* record = type.Class())
        for (const FieldInfo& field : record->Fields)
            if (MayHoldPointers(*field.Type))
                field.Modify(value, [&](void* member) { Redirect(*field.Type, member); });
}

void ObjectCopier::RedirectPointer(const ValueType& type, void* pointer)
{
    const Object* target = type.GetObject(pointer);
    if (!target)
        return;
    // A target inside the copied tree has a twin, and the pointer moves to it. An embedded object
    // gets its own copy on the first reference. Whatever is left keeps its target, so original and
    // copy share it.
    if (const auto copy = _copies.find(target); copy != _copies.end())
        type.SetObject(pointer, copy->second);
    else if (type.Kind == ValueKind::Reference && IsEmbedded(target))
    {
        // A Ref of its own, not a reference into _embeddedCopies, because CopyFields can lead back
        // here and add to that list.
        const Ref<Object> twin = _embeddedCopies.emplace_back(TypeOf(*target)->Create());
        // Noted before its fields are copied: a second reference then finds the same twin, and
        // embedded objects that refer to each other do not recurse for ever.
        _copies.emplace(target, twin.Get());
        // Marked as well, so that a later copy of this copy gets its own again.
        MarkEmbedded(twin);
        CopyFields(*target, *twin);
        type.SetObject(pointer, twin.Get());
    }
}

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Placement& placement)
{
    SceneObject& copy = ObjectCopier().Copy(*original, nullptr, false);
    Transform& transform = copy.GetTransform();
    try
    {
        transform.SetParent(placement.Parent, false);
    }
    catch (...)
    {
        copy.DestroyNow();
        throw;
    }
    if (placement.Position)
        transform.SetPosition(*placement.Position);
    if (placement.Rotation)
        transform.SetRotation(*placement.Rotation);
    // Set before Release, so that the first lifecycle refresh already sees the wanted state.
    if (placement.Active)
        copy.SetActive(*placement.Active);
    ObjectCopier::Release(std::array{&copy});
    return &copy;
}

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Vector3& position, const Quaternion& rotation,
                                ParentLink parent)
{
    return Instantiate(original, {parent, position, rotation});
}

Handle<Component> InstantiateComponent(const Component& original, const Placement& placement)
{
    const auto& siblings = original.GetObject().Components();
    const auto sameClass = [&](const Ref<Component>& other) { return typeid(*other) == typeid(original); };
    // Finds the twin by its rank among components of exactly the same class, as CopyShape keeps
    // their order. For the second of two colliders the count is 1: the first match lowers it to 0
    // and the second is returned.
    auto earlierOfClass = std::count_if(siblings.begin(), std::find(siblings.begin(), siblings.end(), &original), sameClass);
    for (const Ref<Component>& component : Instantiate(&original.GetObject(), placement)->Components())
        if (sameClass(component) && earlierOfClass-- == 0)
            return component;
    // Reached when the copy has no such component, for example because CopyShape skipped it; the
    // copied object itself remains.
    return {};
}
}

#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Reflection.h"
#include "platform/base/Vector.h"

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Autoryn
{

class Component;
class SceneObject;
class Transform;

/// Whether a search through the hierarchy enters inactive objects.
enum class Search
{
    ActiveOnly,
    IncludeInactive
};

/// A parent as an argument: an object or any of its components, by reference, pointer or handle, or `nullptr`.
class ParentLink
{
public:
    ParentLink() = default;
    ParentLink(std::nullptr_t) {}
    ParentLink(const SceneObject& object);
    ParentLink(const Component& component);
    template <class T>
    ParentLink(T* parent) : ParentLink(parent ? ParentLink(*parent) : ParentLink())
    {
    }
    template <class T>
    ParentLink(const Handle<T>& parent) : ParentLink(parent.Get())
    {
    }

    Transform* Get() const { return _transform; }

private:
    Transform* _transform = nullptr;
};

/// A named node of the scene with a transform and components. The scene owns it; hold it by `Handle`.
/// A template is a tree of objects that never becomes active and exists to be looked at and copied.
class SceneObject final : public virtual Object
{
public:
    AUTORYN_REFLECTED(SceneObject);

    static Handle<SceneObject> Create(std::string name, ParentLink parent = {}, bool active = true);
    static Handle<SceneObject> CreateTemplate(std::string name);

    SceneObject();
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down, joined by "/".
    std::string Path() const;

    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    /// True when this object and all its ancestors are active.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    bool IsTemplate() const { return _template; }
    /// Grows whenever an object that is not being built gets a new parent, or a component joins or leaves one. While it
    /// stays the same, so does what a search among an object's ancestors finds, for an object that is neither a
    /// template nor being built or destroyed (see HasSettledAncestry).
    static std::uint64_t HierarchyVersion();
    bool HasSettledAncestry() const { return !_template && !_building && !_dying; }
    /// Lets this object's root outlive a scene that is loaded alone.
    void KeepAcrossScenes();

    /// Destroys the object with its children at the end of the frame.
    void Destroy();
    void DestroyAfter(float scaledSeconds);
    /// Destroys it inside this call. Handles read as empty only after the end of the frame, so its own callback may do it.
    void DestroyNow();
    /// True from the call of `Destroy` on.
    bool IsDoomed() const { return _doomed; }

    Transform& GetTransform() const { return *_transform; }
    /// The descendant at a path of child names such as "Body/Wheel"; ".." steps up.
    Handle<SceneObject> Find(std::string_view path) const;

    /// On an active object, `OnCreated` and `OnEnabled` run inside the call.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args)
    {
        Ref<T> component = MakeRef<T>(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    /// Adds a component that was made and filled beforehand.
    void Attach(const Ref<Component>& component);
    template <class T>
    Handle<T> GetOrAddComponent()
    {
        Handle<T> component = GetComponent<T>();
        return component ? component : AddComponent<T>();
    }

    /// The transform comes first, the others in the order in which they were added.
    const std::vector<Ref<Component>>& Components() const { return _components; }

    // `T` is a component class or an interface. Searches start with this object and go depth-first.
    template <class T>
    Handle<T> GetComponent() const
    {
        return First<T>(Reach::Self, Search::IncludeInactive);
    }
    template <class T>
    Handle<T> GetComponentInChildren(Search search = Search::ActiveOnly) const
    {
        return First<T>(Reach::Children, search);
    }
    template <class T>
    Handle<T> GetComponentInParent(Search search = Search::ActiveOnly) const
    {
        return First<T>(Reach::Parents, search);
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const
    {
        return Every<T>(Reach::Self, Search::IncludeInactive);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const
    {
        return Every<T>(Reach::Children, search);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInParent(Search search = Search::ActiveOnly) const
    {
        return Every<T>(Reach::Parents, search);
    }
    Handle<Component> GetComponent(const TypeInfo& type) const;

    /// Calls the described method of that name on every component that has one. False when none has.
    bool Send(std::string_view method);

private:
    friend class Component;
    friend class ObjectCopier;
    friend class TemplateBuilder;
    friend class Scene;
    friend class Transform;

    static void HierarchyChanged();

    enum class Reach
    {
        Self,
        Children,
        Parents
    };
    /// Returns true to end the search.
    using Visitor = bool (*)(Object& component, void* result);

    bool Visit(Reach reach, Search search, Visitor visitor, void* result) const;

    template <class T>
    Handle<T> First(Reach reach, Search search) const
    {
        T* found = nullptr;
        Visit(
            reach, search,
            [](Object& component, void* result) { return (*static_cast<T**>(result) = dynamic_cast<T*>(&component)) != nullptr; },
            &found);
        return found;
    }

    template <class T>
    std::vector<Handle<T>> Every(Reach reach, Search search) const
    {
        std::vector<Handle<T>> found;
        Visit(
            reach, search,
            [](Object& component, void* result) {
                if (T* match = dynamic_cast<T*>(&component))
                    static_cast<std::vector<Handle<T>>*>(result)->emplace_back(match);
                return false;
            },
            &found);
        return found;
    }

    void RefreshActivity();
    void SpreadActivity(bool parentActive, std::vector<Component*>& affected);
    void Notify(void (Component::*notice)());
    void FinishBuilding();

    std::string _name;
    std::vector<Ref<Component>> _components;
    Transform* _transform = nullptr;
    std::list<Ref<SceneObject>>::iterator _sceneEntry;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _template = false;
    bool _building = false; ///< Being copied or loaded: it gets no callbacks yet.
    bool _keptAcrossScenes = false;
    bool _doomed = false;
    bool _dying = false; ///< Its destruction has begun.
    bool _dead = false;  ///< Its destruction is over.
};

/// Where and how a copy comes into the scene.
struct Placement
{
    ParentLink Parent;
    std::optional<Vector3> Position;    ///< In the world; without it the original's local position is kept.
    std::optional<Quaternion> Rotation; ///< Likewise.
    std::optional<bool> Active;         ///< Without it the copy is active when the original is.
};

/// Copies a template or a live object with its children and described fields. References inside the tree point into the
/// copy. `OnCreated` and `OnEnabled` of an active copy run inside the call.
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Placement& placement = {});
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Vector3& position, const Quaternion& rotation,
                                ParentLink parent = {});
/// Copies the component's object and returns the matching component of the copy.
Handle<Component> InstantiateComponent(const Component& original, const Placement& placement);
template <class T>
requires std::is_base_of_v<Component, T> Handle<T> Instantiate(const Handle<T>& original, const Placement& placement = {})
{
    return dynamic_cast<T*>(InstantiateComponent(*original, placement).Get());
}

} // namespace Autoryn

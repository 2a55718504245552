/*
 * Turns template JSON into objects in two passes. BuildShape creates the root, then ApplyNode
 * walks the keys: children, components and plain properties take effect at once, while component
 * fields are only queued in _pending. FillFields works through that queue, in portions if the
 * caller wants, and FinishTemplate or FinishScene ends the build, so the calls have to come in
 * that order. The queue holds pointers into the JSON, so the ContentFile must outlive the last
 * FillFields.
 */
#include "platform/scene/TemplateBuilder.h"

#include "platform/base/Strings.h"
#include "platform/scene/ObjectCopier.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <map>

namespace Autoryn
{
namespace
{
// Tells [[1, 2, 90], [3, 4, 0]], a list of spots, from [1, 2, 90], a single spot. Only the first
// item is looked at, and an empty array is not a list.
bool IsSpotList(const Json& json)
{
    return json.IsArray() && json.Size() > 0 && json.Items().front().IsArray();
}

/// A spot is x, z and a heading.
void PlaceAt(Transform& transform, const Vector3& spot)
{
    // The spot [3, 5, 90] gives x = 3, z = 5 and a turn of 90 about y. The height stays as it was,
    // but any tilt about x or z is lost.
    transform.SetLocalPosition({spot[0], transform.LocalPosition().y, spot[1]});
    transform.SetLocalEulerAngles({0.0f, spot[2], 0.0f});
}

// The highest number a range may end with. Ranges start at 0 or above, so one range makes at most
// 1001 children, though several in one key multiply.
constexpr int MaxRepeats = 1000;

// An upper-case first letter marks a component, which keeps these keys apart from properties such
// as "position".
bool IsComponentKey(std::string_view key)
{
    return !key.empty() && key[0] >= 'A' && key[0] <= 'Z';
}

/// "Script#3" is the third Script of its object, wherever it stands among the keys: the keys of one component type
/// are applied in the order of their numbers, each keeping its place among the keys of other kinds.
void PutComponentsInNumberOrder(std::vector<std::pair<const std::string*, const Json*>>& members)
{
    // A key without a number counts as the first of its type, so "Script" sorts before "Script#2".
    const auto number = [](std::string_view key) {
        const size_t mark = key.find('#');
        return mark == std::string_view::npos ? 1 : TryParseInt(key.substr(mark + 1)).value_or(0);
    };
    // The first loop only enters the types that have a numbered key somewhere; the others need no
    // sorting. The second then collects the places of all keys of those types, the unnumbered ones
    // included.
    std::map<std::string_view, std::vector<size_t>> spotsByType;
    for (size_t index = 0; index < members.size(); ++index)
        if (const std::string_view key = *members[index].first; IsComponentKey(key) && key.find('#') != std::string_view::npos)
            spotsByType[key.substr(0, key.find('#'))];
    if (spotsByType.empty())
        return;
    for (size_t index = 0; index < members.size(); ++index)
        if (const std::string_view key = *members[index].first; IsComponentKey(key))
            if (const auto spots = spotsByType.find(key.substr(0, key.find('#'))); spots != spotsByType.end())
                spots->second.push_back(index);
    for (const auto& [type, spots] : spotsByType)
    {
        std::vector<std::pair<const std::string*, const Json*>> ofType;
        for (const size_t spot : spots)
            ofType.push_back(members[spot]);
        // With the keys "Script#2", "Light", "Script", the Script places are 0 and 2. Sorting puts
        // "Script" in place 0 and "Script#2" in place 2, while "Light" stays in place 1.
        std::ranges::stable_sort(ofType, {}, [&](const auto& member) { return number(*member.first); });
        for (size_t index = 0; index < spots.size(); ++index)
            members[spots[index]] = ofType[index];
    }
}

struct Shorthand
{
    std::string_view Component;
    std::string_view Field;
};

/// Filled before `main` starts.
std::map<std::string_view, Shorthand>& Shorthands()
{
    // A static inside the function exists as soon as the first TemplateShorthand needs it,
    // whatever the order in which other source files set up their globals.
    static std::map<std::string_view, Shorthand> shorthands;
    return shorthands;
}

/// Moves the object, and the descendants that shared its layer, to another.
void SpreadLayer(SceneObject& object, int from, int to)
{
    // A descendant on a different layer stops the walk, so nothing below it changes either.
    if (object.Layer() != from || from == to)
        return;
    object.SetLayer(to);
    for (const Transform* child : object.GetTransform().Children())
        SpreadLayer(child->GetObject(), from, to);
}
}

// The map keeps views, not copies, so all three texts must live as long as the program, as
// literals do. Registering a key again replaces its earlier meaning.
TemplateShorthand::TemplateShorthand(std::string_view key, std::string_view component, std::string_view field)
{
    Shorthands()[key] = {component, field};
}

TemplateBuilder::TemplateBuilder(const ContentFile& file, bool asTemplate) : ContentReader(file), _asTemplate(asTemplate) {}

// After FinishTemplate _root is empty and nothing happens here. After FinishScene it still holds
// the root, now without its children, which is then destroyed.
TemplateBuilder::~TemplateBuilder()
{
    if (_root && !_root->_dying)
        _root->DestroyNow();
}

SceneObject& TemplateBuilder::BuildShape(const std::string& name, const Json& node)
{
    _place.Enter(name, [&] {
        const Json& expanded = Expand(node);
        // _root is set before the node is applied, so that the destructor can clean up if a key
        // further down fails.
        _root = &CreateObject(name, FindBase(expanded), nullptr);
        ApplyNode(*_root, expanded);
    });
    return *_root;
}

// Continues where the last call stopped, since _filled outlives the call. Entries that are skipped
// count towards the limit too.
float TemplateBuilder::FillFields(size_t count)
{
    for (; _filled < _pending.size() && count > 0; ++_filled, --count)
    {
        const PendingFields& pending = _pending[_filled];
        // A later key may have removed the component, or its object may be going away, after the
        // entry was queued.
        if (!pending.Target || pending.Target->GetObject().IsDoomed())
            continue;
        _scope = &pending.Target->GetObject();
        _place.Enter(fmt::format("{}:{}", _scope->Path(), pending.Key), [&] {
            if (pending.Field)
                ReadField(*pending.Value, *pending.Field, AddressOf(*pending.Target));
            else
                ReadMembers(*pending.Value, *TypeOf(*pending.Target), AddressOf(*pending.Target));
        });
    }
    // An empty queue counts as done, which also avoids dividing by zero.
    return _filled == _pending.size() ? 1.0f : static_cast<float>(_filled) / static_cast<float>(_pending.size());
}

void TemplateBuilder::FinishTemplate()
{
    // Emptying _root first takes the object out of the destructor's reach.
    std::exchange(_root, nullptr)->FinishBuilding();
}

std::vector<Handle<SceneObject>> TemplateBuilder::FinishScene()
{
    std::vector<SceneObject*> roots;
    // The list is copied because SetParent takes each child out of the original during the loop.
    // The children keep their local values as they leave the root.
    for (Transform* child : std::vector(_root->GetTransform().Children()))
    {
        child->SetParent(nullptr, false);
        roots.push_back(&child->GetObject());
    }
    // All children are detached before the whole group is handed over in one call.
    ObjectCopier::Release(roots);
    return {roots.begin(), roots.end()};
}

SceneObject& TemplateBuilder::CreateObject(std::string name, const Json* base, Transform* parent)
{
    SceneObject* object = nullptr;
    if (base)
    {
        const SceneObject& original = FindTemplate(base->AsString());
        // The base may have its shape but not yet its fields. This happens when a field of A links
        // to B while B names A as its base; a copy made now would lack those fields.
        if (original._building)
            Fail("\"{}\" cannot be a base here: it links to this template", base->AsString());
        object = &ObjectCopier().Copy(original, parent, _asTemplate);
        object->SetName(std::move(name));
    }
    else
    {
        object = &Scene::Instance().Add(std::move(name), parent);
        // While this flag is set, Transform::SetParent moves the object without telling any
        // component.
        object->_building = true;
        object->_template = _asTemplate;
    }
    // An object on layer 0 takes the layer of its parent. One whose base put it on another layer
    // keeps that.
    if (parent)
        SpreadLayer(*object, 0, parent->GetObject().Layer());
    return *object;
}

// A node that is just a string is itself the base; otherwise the "base" key names it. Null means
// that the object starts empty.
const Json* TemplateBuilder::FindBase(const Json& node) const
{
    const Json* base = node.IsString() ? &node : nullptr;
    if (node.IsObject())
        ForEachMember(node, [&](const std::string& key, const Json& value) {
            if (key == "base")
                base = &Expand(value);
        });
    return base;
}

void TemplateBuilder::ApplyNode(SceneObject& object, const Json& node)
{
    // A constant that leads back to itself would nest without end, so the depth is what gives it
    // away.
    if (_place.Depth() > Json::MaxDepth)
        Fail("a constant contains itself");
    // A bool only switches the object on or off. A string has done its work in CreateObject, as
    // the base.
    if (node.IsBool())
        object.SetActive(node.AsBool());
    else if (!node.IsString())
    {
        std::vector<std::pair<const std::string*, const Json*>> members;
        ForEachMember(node, [&](const std::string& key, const Json& value) { members.emplace_back(&key, &value); });
        PutComponentsInNumberOrder(members);
        for (const auto& [key, value] : members)
        {
            const bool isChild = key->starts_with('/');
            // For a child the bool counts as 1 and cuts off the leading slash; for other keys it
            // is 0 and cuts nothing.
            _place.Enter(std::string_view(*key).substr(isChild), [&] {
                if (isChild)
                    ApplyChildren(object, std::string_view(*key).substr(1), Expand(*value));
                else if (IsComponentKey(*key))
                    ApplyComponent(object, *key, Expand(*value));
                else if (*key != "base")
                    ApplyProperty(object, *key, *value);
            });
        }
    }
}

void TemplateBuilder::ApplyProperty(SceneObject& object, const std::string& key, const Json& value)
{
    Transform& transform = object.GetTransform();
    // Hands Read a copy of the current value to write over, so the setter is called once with the
    // result.
    const auto over = [&](auto current) {
        Read(value, current);
        return current;
    };

    if (key == "position")
        transform.SetLocalPosition(over(transform.LocalPosition()));
    else if (key == "rotation")
        transform.SetLocalRotation(over(transform.LocalRotation()));
    else if (key == "at")
    {
        // With a list of spots, ApplyChild has placed the object already.
        if (!IsSpotList(value))
            PlaceAt(transform, over(Vector3()));
    }
    else if (key == "scale")
        transform.SetLocalScale(over(transform.LocalScale()));
    else if (key == "active")
        object.SetActive(Expand(value).AsBool());
    else if (key == "name")
        object.SetName(Expand(value).AsString());
    else if (key == "layer")
        SpreadLayer(object, object.Layer(), FindLayer(Expand(value).AsString()));
    else if (key == "order")
    {
        const int index = Expand(value).AsInt();
        const Transform* parent = transform.ParentOrNull();
        // Negative numbers count from the end: with 4 siblings, -1 becomes 3, the last place.
        // SetSiblingIndex clamps whatever is still out of range, so -6 becomes -2 and then 0.
        transform.SetSiblingIndex(index < 0 && parent ? parent->ChildCount() + index : index);
    }
    else if (const auto shorthand = Shorthands().find(key); shorthand != Shorthands().end())
    {
        // The component is added now if it is missing, but its field waits in the queue like those
        // of a full component key.
        Component& component = GetOrAddComponent(object, shorthand->second.Component);
        const FieldInfo* field = TypeOf(component)->FindField(shorthand->second.Field);
        if (!field)
            Fail("{} has no field \"{}\"", shorthand->second.Component, shorthand->second.Field);
        _pending.push_back({&component, &value, field, key});
    }
    else
        Fail("unknown key \"{}\"", key);
}

// Null removes the component at once, a bool enables or disables it, and anything else queues its
// fields. The last two add the component if the object lacks it.
void TemplateBuilder::ApplyComponent(SceneObject& object, std::string_view key, const Json& value)
{
    if (value.IsNull())
    {
        Component* component = FindComponent(object, key);
        if (!component)
            Fail("there is no such component to remove");
        component->DestroyComponentNow();
    }
    else if (value.IsBool())
        GetOrAddComponent(object, key).SetEnabled(value.AsBool());
    else
        _pending.push_back({&GetOrAddComponent(object, key), &value, nullptr, key});
}

// Expands the first range in the key and calls itself for the rest, so "Lamp{1..3}" gives Lamp1,
// Lamp2 and Lamp3, and "A{1..2}{1..2}" gives four children. Each of them gets the same node.
void TemplateBuilder::ApplyChildren(SceneObject& parent, std::string_view key, const Json& node)
{
    const size_t open = key.find('{');
    if (open == std::string_view::npos)
        return ApplyChild(parent, key, node);

    const size_t close = key.find('}', open);
    const size_t dots = key.find("..", open);
    // In "Lamp{1..3}" the brace opens at 4, the dots start at 6 and the brace closes at 9, which
    // leaves "1" and "3". Without dots before the closing brace there is no first number, and
    // without a first number no last one.
    const auto first = dots < close ? TryParseInt(key.substr(open + 1, dots - open - 1)) : std::nullopt;
    const auto last =
        first && close != std::string_view::npos ? TryParseInt(key.substr(dots + 2, close - dots - 2)) : std::nullopt;
    // Testing last is enough to know that first holds a number as well. A range that runs
    // backwards passes and makes nothing.
    if (!last || *first < 0 || *last > MaxRepeats)
        Fail("expected a range such as {{1..5}}");
    for (int number = *first; number <= *last; ++number)
        ApplyChildren(parent, fmt::format("{}{}{}", key.substr(0, open), number, key.substr(close + 1)), node);
}

void TemplateBuilder::ApplyChild(SceneObject& ancestor, std::string_view key, const Json& node)
{
    // Only the final part of a path may be new: for "Arm/Hand", Arm must exist already and Hand is
    // found or created in it.
    const size_t slash = key.rfind('/');
    const bool isDeep = slash != std::string_view::npos;
    const Handle<SceneObject> parent = ancestor.Find(isDeep ? key.substr(0, slash) : "");
    if (!parent)
        Fail("there is no child \"{}\"", key.substr(0, slash));

    const std::string_view name = isDeep ? key.substr(slash + 1) : key;
    if (name.empty() || name == "." || name == "..")
        Fail("a child needs a name");
    // A name with a number, such as "Lamp#2", never matches an existing child. It makes another
    // one called "Lamp", so that one JSON object can hold several children of the same name.
    const size_t mark = name.find('#');
    Handle<SceneObject> child = mark == std::string_view::npos ? parent->Find(name) : nullptr;
    if (node.IsNull() || node.IsBool())
    {
        if (!child)
            Fail("there is no such child");
        if (node.IsNull())
            return child->DestroyNow();
    }

    // Each spot gets an object of its own, even if a child of that name exists.
    if (const Json* spots = node.Find("at"); spots && IsSpotList(*spots))
    {
        for (const Json& spot : spots->Items())
        {
            Vector3 place;
            Read(spot, place);
            SceneObject& copy = CreateObject(std::string(name.substr(0, mark)), FindBase(node), &parent->GetTransform());
            // Placed before the other keys are applied, so that they can still adjust the copy.
            PlaceAt(copy.GetTransform(), place);
            ApplyNode(copy, node);
        }
        return;
    }

    // A node with a base replaces the child of that name; one without changes the child it finds.
    if (const Json* base = FindBase(node); base || !child)
    {
        const Handle<SceneObject> replaced = child;
        child = &CreateObject(std::string(name.substr(0, mark)), base, &parent->GetTransform());
        if (replaced)
        {
            // The new child starts out last. Replacing B in A, B, C first gives A, new, B, C, and
            // destroying B then leaves the new child in its place.
            child->GetTransform().SetSiblingIndex(replaced->GetTransform().SiblingIndex());
            replaced->DestroyNow();
        }
    }
    ApplyNode(*child, node);
}

Component& TemplateBuilder::GetOrAddComponent(SceneObject& object, std::string_view key)
{
    if (Component* component = FindComponent(object, key))
        return *component;
    const TypeInfo& type = ComponentClass(key);
    if (!type.Create)
        Fail("a {} cannot be created", type.Name);
    if (const size_t mark = key.find('#'); mark != std::string_view::npos)
    {
        const auto held = std::ranges::count_if(
            object.Components(), [&](const Ref<Component>& component) { return typeid(*component) == *type.CppType; });
        // Numbers may not skip: with one Script on the object, "Script#3" fails because 3 > 1 + 1,
        // while "Script#2" adds the second.
        if (const int wanted = TryParseInt(key.substr(mark + 1)).value_or(0); wanted > held + 1)
            Fail("\"{}\" has no \"{}#{}\" before it", key, key.substr(0, mark), wanted - 1);
    }
    const Ref<Component> component = As<Component>(type.Create());
    object.Attach(component);
    return *component;
}
}

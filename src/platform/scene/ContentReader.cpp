/*
 * Reads content files into objects and adds shorthand notations to what ObjectReader offers: "$"
 * constants, "with" mix-ins, paths in place of pointers and short forms for some values.
 * ReadCustom is the hub: it handles the values that have such a notation, often by rewriting them
 * and calling Read again, and returns false for the rest. Constants come from the file itself or
 * from the shared set, and object paths are resolved from the current scope outwards. Errors in
 * the content end in Fail with a message that names the offending text.
 */
#include "platform/scene/ContentReader.h"

#include "platform/base/Color.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/ObjectCopier.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
namespace
{
/// Deeper constants and mix-ins are taken to be circular.
constexpr int MaxIndirections = 32;
constexpr size_t MaxValueDepth = 2 * Json::MaxDepth;

struct SharedConstants
{
    SharedConstants()
    {
        for (const std::string& file : Resources::ListFiles("constants", ".json"))
        {
            Json members = Json::ParseContent(*Resources::ReadFile(file), file);
            // The names share one space across the files, so a repeat is an error and the outcome
            // does not depend on the order of the files.
            for (auto& [name, value] : members.Members())
                if (!Values.emplace(name, std::move(value)).second)
                    Fail("{}: the constant \"{}\" is defined twice", file, name);
        }
    }

    // The transparent comparison lets Constant search with a string_view without building a
    // string.
    std::map<std::string, Json, std::less<>> Values;
};

Global<SharedConstants> sharedConstants;

// A doubled dollar is an escape: "$red" names a constant, while "$$red" is the plain text "$red".
bool NamesConstant(const Json& json)
{
    return json.IsString() && json.AsString().starts_with('$') && !json.AsString().starts_with("$$");
}

std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator)
{
    // Splits at the first separator: "a/b/c" gives "a" and "b/c". Without a separator the head is
    // the whole text, and the min keeps substr within range, so the rest is empty.
    const std::string_view head = text.substr(0, text.find(separator));
    return {head, text.substr(std::min(head.size() + 1, text.size()))};
}

// Moves the member out and removes it, so that what stays in the object no longer has it. A
// missing key yields an empty object, which can be searched like a filled one.
Json Take(Json& object, std::string_view key)
{
    Json* member = object.Find(key);
    Json value = member ? std::move(*member) : Json::MakeObject();
    if (member)
        object.Remove(key);
    return value;
}

/// Looks for `name`/`rest` anywhere in the subtree, leaving out a branch that has been searched already.
void CollectNamed(const Transform& at, const Transform* searched, std::string_view name, std::string_view rest,
                  std::vector<SceneObject*>& found)
{
    if (at.GetObject().Name() == name)
        if (const Handle<SceneObject> match = at.GetObject().Find(rest))
            found.push_back(match.Get());
    // The search goes on below a match, so equal names at different depths are both found. The
    // searched branch can only be a direct child of the starting point, hence the null further
    // down.
    for (const Transform* child : at.Children())
        if (child != searched)
            CollectNamed(*child, nullptr, name, rest, found);
}
}

// Path has to be declared before Root, and Root before Constants and Templates, as members are
// initialised in the order of declaration and each of these uses an earlier one.
ContentFile::ContentFile(std::string path, std::string_view text)
    : Path(std::move(path)), Root(Json::ParseContent(text, Path + ".json")), Constants(Take(Root, "constants")),
      Templates(Take(Root, "templates"))
{
}

// Filled before main starts.
std::map<std::type_index, ContentNotation::Function>& ContentNotation::All()
{
    // Built on first use, so that Add works from static initialisers in whatever order they run.
    static std::map<std::type_index, Function> all;
    return all;
}

void ContentNotation::Add(const std::type_info& type, Function read)
{
    All()[type] = std::move(read);
}

// Tells whether the type has a notation of its own; if not, the value is untouched and the caller
// goes on. The function receives the JSON with a constant already replaced.
bool ContentNotation::Read(ContentReader& reader, const Json& json, const std::type_info& type, void* value)
{
    const auto found = All().find(type);
    if (found != All().end())
        found->second(reader, reader.Expand(json), value);
    return found != All().end();
}

ContentReader::ContentReader(const ContentFile& file) : ObjectReader(file.Path + ".json"), _file(file) {}

const Json& ContentReader::Constant(std::string_view name) const
{
    // The file's own constant hides a shared one of the same name.
    if (const Json* own = _file.Constants.Find(name))
        return *own;
    const auto shared = sharedConstants->Values.find(name);
    if (shared == sharedConstants->Values.end())
        Fail("unknown constant \"${}\"", name);
    return shared->second;
}

const Json& ContentReader::Expand(const Json& json) const
{
    const Json* value = &json;
    // Follows a chain such as "$a" to "$b" to 5 and gives back the 5 without copying. It looks at
    // the value itself, not at constants inside an array or object.
    for (int depth = 0; NamesConstant(*value); ++depth)
    {
        if (depth == MaxIndirections)
            Fail("the constant \"{}\" is circular", json.AsString());
        value = &Constant(std::string_view(value->AsString()).substr(1));
    }
    return *value;
}

// Visits the mix-ins first and the object's own members last. A reader that overwrites therefore
// lets the object win over its mix-ins, and a later mix-in over an earlier one. A "with" that is
// not an array counts as a list of one.
void ContentReader::ForEachMember(const Json& json, FunctionRef<void(const std::string&, const Json&)> visit, int depth) const
{
    if (depth == MaxIndirections)
        Fail("\"with\" is circular");
    if (const Json* mixins = json.Find("with"))
        for (const Json& mixin : mixins->IsArray() ? std::span(mixins->Items()) : std::span(mixins, 1))
            ForEachMember(Expand(mixin), visit, depth + 1);
    for (const auto& [key, value] : json.Members())
        if (key != "with")
            visit(key, value);
}

SceneObject& ContentReader::FindTemplate(std::string_view path) const
{
    // A template of this file goes before a resource of the same path: in the file "levels/one",
    // "crate" becomes "levels/one#crate".
    return *Resources::RequireTemplate(_file.Templates.Has(path) ? fmt::format("{}#{}", _file.Path, path) : std::string(path));
}

const TypeInfo& ContentReader::ComponentClass(std::string_view key)
{
    const std::string_view name = SplitAt(key, '#').first;
    const TypeInfo* type = TypeInfo::Find(name);
    if (!type || !type->DerivesFrom(typeid(Component)))
        Fail("unknown component \"{}\"", name);
    return *type;
}

// "Light#2" is the second component of exactly that class, and null if there is none. Plain
// "Light" takes the first of exactly that class and otherwise falls back on GetComponent. A number
// that does not parse becomes 0 and is refused.
Component* ContentReader::FindComponent(const SceneObject& object, std::string_view key)
{
    const TypeInfo& type = ComponentClass(key);
    const std::string_view number = SplitAt(key, '#').second;
    int wanted = number.empty() ? 1 : TryParseInt(number).value_or(0);
    if (wanted < 1)
        Fail("\"{}\" is no component number", number);
    // The count goes down only at a component of the right class, because && stops before it
    // otherwise.
    for (const Ref<Component>& component : object.Components())
        if (typeid(*component) == *type.CppType && --wanted == 0)
            return component.Get();
    return number.empty() ? object.GetComponent(type).Get() : nullptr;
}

int ContentReader::FindLayer(const std::string& name)
{
    const int layer = LayerTable::Find(name);
    if (layer < 0)
        Fail("unknown layer \"{}\"", name);
    return layer;
}

bool ContentReader::ReadCustom(const Json& json, const ValueType& type, void* value)
{
    // Catches a constant whose array or object holds the constant again. Expand cannot see that,
    // since it follows direct names only.
    if (_place.Depth() > MaxValueDepth)
        Fail("a constant contains itself");
    if (json.IsString() && json.AsString().starts_with('$'))
        return ReadConstant(json.AsString(), type, value);

    // A registered notation goes before the general forms in ReadRecord.
    if (type.Kind == ValueKind::Record)
        return ContentNotation::Read(*this, json, *type.CppType, value) || ReadRecord(json, type, value);
    if (json.IsString() && (type.Kind == ValueKind::Link || type.Kind == ValueKind::Reference))
        ReadPointer(json.AsString(), type, value);
    else if (json.IsString() && type.Kind == ValueKind::List)
        Read(Json::MakeArray({json}), type, value);
    else if (*type.CppType == typeid(Quaternion) && json.IsArray() && json.Size() == 3)
    {
        // Three numbers are angles; an array of another length does not come here.
        Vector3 angles;
        Read(json, angles);
        *static_cast<Quaternion*>(value) = FromEuler(angles);
    }
    else if (type.Kind == ValueKind::Floats && json.IsArray() && std::ranges::any_of(json.Items(), NamesConstant))
    {
        // Expanded items no longer name constants, so the second Read does not end up in this
        // branch again.
        Json numbers = Json::MakeArray();
        for (const Json& item : json.Items())
            numbers.Add(Expand(item));
        Read(numbers, type, value);
    }
    else
        return false;
    return true;
}

bool ContentReader::ReadConstant(const std::string& text, const ValueType& type, void* value)
{
    // Drops one dollar, so "$$5" is stored as "$5". A type that cannot be set from text gives
    // false.
    if (text.starts_with("$$"))
        return type.SetText && type.SetText(value, std::string_view(text).substr(1));

    // "$red/0.5" reads the colour "$red" and then replaces its alpha by 0.5. A constant with a
    // slash in its name can therefore not be reached this way.
    const auto [name, opacity] = SplitAt(text, '/');
    Read(Expand(Json(name)), type, value);
    if (!opacity.empty())
    {
        const auto alpha = TryParseFloat(opacity);
        if (!alpha || *type.CppType != typeid(Color))
            Fail("\"{}\" is not a colour with an opacity", text);
        static_cast<Color*>(value)->A = *alpha;
    }
    return true;
}

bool ContentReader::ReadRecord(const Json& json, const ValueType& type, void* value)
{
    if (*type.CppType == typeid(LayerMask))
    {
        // The names apply from left to right: ["all", "-Water"] is every layer but Water, whereas
        // ["-Water", "all"] is all of them. A single string works too, as a list of one.
        std::vector<std::string> names;
        Read(json, names);
        LayerMask& mask = *static_cast<LayerMask*>(value) = {};
        for (const std::string& name : names)
            if (name.starts_with('-'))
                mask = mask & ~LayerMask::Of(FindLayer(name.substr(1)));
            else
                mask = mask | (name == "all" ? LayerMask::All() : LayerMask::Of(FindLayer(name)));
    }
    else if (!json.IsArray())
        return false;
    else
    {
        // An array fills the fields by position, in the order of the type's description. A shorter
        // one leaves the remaining fields as they were, so reordering fields changes what existing
        // content means.
        const TypeInfo& record = DeclaredClass(type);
        if (json.Size() > record.Fields.size())
            Fail("a {} has only {} fields", record.Name, record.Fields.size());
        for (size_t i = 0; i < json.Size(); ++i)
            ReadField(json[i], record.Fields[i], value);
    }
    return true;
}

void ContentReader::ReadMembers(const Json& json, const TypeInfo& type, void* self)
{
    if (ContentNotation::Read(*this, json, *type.CppType, self))
        return;
    // A field may be visited more than once, by a mix-in and by the object itself. A name without
    // a field fails, so a misspelt one does not pass unnoticed.
    ForEachMember(json, [&](const std::string& name, const Json& member) {
        if (const FieldInfo* field = type.FindField(name))
            ReadField(member, *field, self);
        else if (name != "$type")
            Fail("{} has no field \"{}\"", type.Name, name);
    });
}

Ref<Object> ContentReader::ReadObject(const Json& json, const ValueType& declared)
{
    // A link points at an object that exists elsewhere, so it cannot be written out in place.
    if (declared.Kind == ValueKind::Link)
        Fail("expected the name of an object");
    Ref<Object> object = ObjectReader::ReadObject(json, declared);
    ObjectCopier::MarkEmbedded(object);
    return object;
}

void ContentReader::ReadPointer(const std::string& path, const ValueType& type, void* pointer)
{
    const TypeInfo* described = type.Class();
    // Scene objects and components are sought in the scene. A class without a description counts
    // as a scene type too, unless a loader exists for it.
    const bool inScene = *type.ClassType == typeid(SceneObject) ||
                         (described ? described->DerivesFrom(typeid(Component)) : !Resources::HasLoader(*type.ClassType));
    // A reference to any other type is loaded as a resource, with the whole text as its path.
    if (type.Kind == ValueKind::Reference && !inScene)
    {
        type.SetObject(pointer, Resources::Require(*type.ClassType, path).Get());
        return;
    }

    // "@crate:Light#2" splits into the template "@crate" and the component key "Light#2".
    const auto [objectPath, componentKey] = SplitAt(path, ':');
    SceneObject& object = objectPath.starts_with('@') ? FindTemplate(objectPath.substr(1)) : FindObject(objectPath);
    // Without a component key the object itself is taken if the type accepts it, otherwise its
    // first component that the type accepts.
    Object* target = nullptr;
    if (!componentKey.empty())
        target = FindComponent(object, componentKey);
    else if (type.Accepts(&object))
        target = &object;
    else
        for (const Ref<Component>& component : object.Components())
            if (!target && type.Accepts(component.Get()))
                target = component.Get();
    if (!target || !type.SetObject(pointer, target))
        Fail("\"{}\" has no {}", path, ClassName(*type.ClassType));
}

SceneObject& ContentReader::FindObject(std::string_view path) const
{
    // Without a scope there is no object to start from, so templates are all that can be named.
    if (!_scope)
        Fail("\"{}\" is no template: the path of one starts with \"@\"", path);
    // "/" starts at the root of the scope's tree and "." at the scope itself. Neither is searched
    // for by name further out.
    if (path.starts_with('/') || path.starts_with('.'))
    {
        const Handle<SceneObject> found =
            path.starts_with('/') ? _scope->GetTransform().Root().GetObject().Find(path.substr(1)) : _scope->Find(path);
        if (found)
            return *found;
    }
    else
    {
        const auto [name, rest] = SplitAt(path, '/');
        const Transform* searched = nullptr;
        // Climbs from the scope to the root, so the nearest match wins. At each step a direct path
        // goes first, then a search of the whole subtree without the branch just left, which had
        // no match.
        for (const Transform* at = &_scope->GetTransform(); at; searched = at, at = at->ParentOrNull())
        {
            if (const Handle<SceneObject> direct = at->GetObject().Find(path))
                return *direct;
            std::vector<SceneObject*> found;
            CollectNamed(*at, searched, name, rest, found);
            // Two matches at the same step are refused, so that the order of the children does not
            // decide.
            if (found.size() > 1)
                Fail("\"{}\" could be {} or {}", path, found[0]->Path(), found[1]->Path());
            if (!found.empty())
                return *found[0];
        }
    }
    Fail("there is no object \"{}\"", path);
}
}

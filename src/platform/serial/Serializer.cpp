/*
 * Writes graphs of described objects as Json and reads them back with tracked objects still
 * shared. The writer spells such an object out where it first meets it and puts a "$ref" where it
 * meets it again; since it learns only later which objects need an "$id", it leaves marks and
 * settles them in a second pass. The reader builds on ObjectReader and resolves ids as it goes, so
 * an object must be defined before it is referred to. Serializer::Write and Read use a new writer
 * or reader for each call and return its failures in a SerialResult.
 */
#include "platform/serial/Serializer.h"

#include "platform/base/Strings.h"
#include "platform/serial/ObjectReader.h"

namespace Autoryn
{
namespace
{
constexpr std::string_view TypeKey = "$type";
constexpr std::string_view IdKey = "$id";
constexpr std::string_view RefKey = "$ref";
constexpr std::string_view ContentKey = "$content";
/// Marks where an "$id" may be wanted later. It is not valid UTF-8, so no real key equals it.
constexpr std::string_view PendingIdKey = "\xFF";
}

/// One call of Serializer::Write.
class GraphWriter
{
public:
    explicit GraphWriter(const Serializer& serializer) : _serializer(serializer) {}

    Json WriteRoot(const ValueType& type, const void* value)
    {
        Json json = WriteAt({}, type, value);
        SettleIds(json);
        return json;
    }

private:
    Json WriteAt(std::string_view step, const ValueType& type, const void* value)
    {
        Json json;
        _place.Enter(step, [&] {
            // Never write what the parser would refuse. A step can open two levels: a map entry and its value.
            if (_place.Depth() > Json::MaxDepth / 2)
                Fail("the value is nested too deeply");
            json = Write(type, value);
        });
        return json;
    }

    Json Write(const ValueType& type, const void* value)
    {
        switch (type.Kind)
        {
        case ValueKind::Bool: return type.GetInteger(value) != 0;
        case ValueKind::Integer: return type.GetInteger(value);
        case ValueKind::Float: return *static_cast<const float*>(value);
        case ValueKind::Double: return *static_cast<const double*>(value);
        case ValueKind::String:
        case ValueKind::Text: return type.IsNumber ? Json::Parse(type.GetText(value)) : Json(type.GetText(value));
        case ValueKind::Enum: return type.Enum().NameOf(static_cast<int>(type.GetInteger(value)));
        case ValueKind::Floats: return WriteFloats(std::span(static_cast<const float*>(value), type.FloatCount));
        case ValueKind::Optional: return WriteOptional(type, value);
        case ValueKind::List: return WriteList(type, value);
        case ValueKind::Map: return WriteMap(type, value);
        case ValueKind::Record: return WriteMembers(Description(*type.ClassType), value, nullptr);
        case ValueKind::Reference:
        case ValueKind::Link: return WriteObject(type.GetObject(value), *type.ClassType);
        }
        return {};
    }

    static Json WriteFloats(std::span<const float> parts)
    {
        constexpr std::string_view names = "xyzw";
        Json json;
        // The first Set or Add turns the null into an object or an array: two parts give {"x": 1,
        // "y": 2}, five or more give an array.
        for (size_t i = 0; i < parts.size(); ++i)
            parts.size() <= names.size() ? json.Set(names.substr(i, 1), parts[i]) : json.Add(parts[i]);
        return json;
    }

    Json WriteOptional(const ValueType& type, const void* optional)
    {
        Json json;
        type.ForEach(optional, [&](const void*, const void* element) { json = Write(type.Element(), element); });
        return json;
    }

    Json WriteList(const ValueType& type, const void* list)
    {
        Json json = Json::MakeArray();
        type.ForEach(list, [&](const void*, const void* element) {
            json.Add(WriteAt(std::to_string(json.Size()), type.Element(), element));
        });
        return json;
    }

    Json WriteMap(const ValueType& type, const void* map)
    {
        // Only text can name a member, so other keys give an array of objects with "Key" and
        // "Value". ReadMap accepts both forms.
        const bool hasTextKeys = type.Key().Kind == ValueKind::String || type.Key().Kind == ValueKind::Enum;
        Json json = hasTextKeys ? Json::MakeObject() : Json::MakeArray();
        type.ForEach(map, [&](const void* key, const void* element) {
            Json keyJson = WriteAt("Key", type.Key(), key);
            // The step is a view into keyJson, which must live until WriteAt returns. In the other
            // branch Add hands out a reference into json, so nothing may be added to json while
            // the element is written.
            if (hasTextKeys)
                json.Members().push_back({keyJson.AsString(), WriteAt(keyJson.AsString(), type.Element(), element)});
            else
                json.Add(Json::MakeObject({{"Key", std::move(keyJson)}})).Set("Value", WriteAt("Value", type.Element(), element));
        });
        return json;
    }

    Json WriteMembers(const TypeInfo& type, const void* self, const Object* object)
    {
        Json::Object members;
        for (const FieldInfo& field : Serializer::MembersOf(type))
        {
            // One refusal leaves the member out. A record has no object to show to the processors,
            // so object is null and its fields are written without asking.
            const auto writes = [&](const auto& processor) { return processor->WritesMember(*object, field); };
            if (object && !std::ranges::all_of(_serializer._processors, writes))
                continue;
            field.Read(self, [&](const void* value) {
                members.push_back(
                    {std::string(field.Key.empty() ? field.Name : field.Key), WriteAt(field.Name, *field.Type, value)});
            });
        }
        return members;
    }

    Json WriteObject(Object* object, const std::type_info& declared)
    {
        if (!object)
            return {};
        // Looked up before the processors are asked, so BeforeWrite runs once for a tracked object
        // that it accepts. One that it refuses is not recorded and is asked about again at the
        // next meeting.
        if (const auto met = _indices.find(object); met != _indices.end())
            return Json::MakeObject({{std::string(RefKey), IdOf(met->second)}});
        if (!std::ranges::all_of(_serializer._processors, [&](const auto& processor) { return processor->BeforeWrite(*object); }))
            return {};

        const SerialConverter* converter = _serializer.FindConverter(typeid(*object));
        // An untracked object is written in full each time it is met.
        const bool isTracked = !converter || converter->IsTracked();
        const size_t index = _met.size();
        if (isTracked)
        {
            // Recorded before its members are written, so a member that leads back here becomes a
            // "$ref" instead of an endless recursion.
            _indices.emplace(object, index);
            _met.push_back({object, {}});
        }

        Json json =
            converter ? converter->Write(*object) : WriteMembers(Description(typeid(*object)), AddressOf(*object), object);
        // The class is written only when the declared one does not tell it, except that a
        // converter always leaves its name.
        if (converter)
            json.Set(TypeKey, converter->FullName());
        else if (typeid(*object) != declared)
            json.Set(TypeKey, TypeOf(*object)->FullName);
        // Must stay the last Set on this object: SettleIds looks for the mark only at the end.
        if (isTracked)
            json.Set(PendingIdKey, index);
        return json;
    }

    static const TypeInfo& Description(const std::type_info& type)
    {
        const TypeInfo* info = TypeInfo::Find(type);
        if (!info)
            Fail("the class {} has no description", ClassName(type));
        return *info;
    }

    // Ids count in the order of first reference, not of meeting. If A, B and C are met and C is
    // referred to before A, C gets "0", A gets "1" and B stays without one.
    const std::string& IdOf(size_t index)
    {
        if (_met[index].Id.empty())
            _met[index].Id = std::to_string(_nextId++);
        return _met[index].Id;
    }

    /// Turns the marks of the objects that were referred to into "$id" members and drops the others.
    void SettleIds(Json& json) const
    {
        if (json.IsArray())
            for (Json& item : json.Items())
                SettleIds(item);
        if (!json.IsObject())
            return;

        Json::Object& members = json.Members();
        if (!members.empty() && members.back().Key == PendingIdKey)
        {
            // The id lives in _met, so the reference survives pop_back, but the index must be read
            // before the mark goes.
            const std::string& id = _met[members.back().Value.AsLong()].Id;
            members.pop_back();
            if (!id.empty())
                members.push_back({std::string(IdKey), id});
        }
        for (JsonMember& member : members)
            SettleIds(member.Value);
    }

    struct MetObject
    {
        Ref<Object> KeepAlive; // A getter may hand out a temporary, whose address must not be used again
        std::string Id;        // Empty until something refers to it
    };

    const Serializer& _serializer;
    SerialPlace _place{{}};
    std::unordered_map<const Object*, size_t> _indices;
    std::vector<MetObject> _met;
    int _nextId = 0;
};

/// One call of Serializer::Read.
class GraphReader final : public ObjectReader
{
public:
    GraphReader(const Serializer& serializer, const TypeInfo* rootClass, SerialResult& result)
        : _serializer(serializer), _rootClass(rootClass), _result(result)
    {
    }

private:
    bool ReadCustom(const Json& json, const ValueType& type, void* value) override
    {
        // References and links resolve "$ref" in ReadOrShare. An optional passes the same json on
        // to its element, where this check runs again by the element's kind.
        if (type.Kind == ValueKind::Reference || type.Kind == ValueKind::Link || type.Kind == ValueKind::Optional)
            return false;
        if (json.Has(RefKey))
            Fail("only objects can be shared");
        // {"$content": 5} is read as a plain 5. Read comes back here, so the inner value may be
        // wrapped too.
        const Json* content = json.Find(ContentKey);
        if (content)
            Read(*content, type, value);
        return content != nullptr;
    }

    // Goes by the fields of the class, not by the members of the file: unknown members are
    // ignored, and a field without a member keeps its value.
    void ReadMembers(const Json& json, const TypeInfo& type, void* self) override
    {
        if (!json.IsObject())
            Fail("expected an object for {}, found {}", type.Name, json.KindName());
        for (const FieldInfo& field : Serializer::MembersOf(type))
        {
            // With Key "a" and Name "b", "a" wins; "b" is tried only when "a" is absent, and not
            // at all if the field is KeyOnly.
            const Json* member = field.Key.empty() ? nullptr : json.Find(field.Key);
            if (!member && !field.KeyOnly)
                member = json.Find(field.Name);
            if (member)
                ReadField(*member, field, self);
        }
    }

    /// Code walks what an object owns recursively, so "$ref" must not tie a loop or an endless chain of owners.
    Ref<Object> ReadObject(const Json& json, const ValueType& declared) override
    {
        // Starts the count afresh for this object and folds it back into its owner's afterwards.
        // If A owns B and B owns C, C ends with 0, B with 1 and A with 2. A link owns nothing, so
        // it leaves the owner's count as it was.
        const int ownersHeight = std::exchange(_height, 0);
        const Ref<Object> object = ReadOrShare(json, declared);
        if (declared.Kind == ValueKind::Link)
            _height = ownersHeight;
        else if (_height >= Json::MaxDepth)
            Fail("an object owns itself, or its owners are nested too deeply");
        else
            _height = std::max(ownersHeight, _height + 1);
        return object;
    }

    Ref<Object> ReadOrShare(const Json& json, const ValueType& declared)
    {
        // Only the first object read can take the root class; it is cleared at once so that nested
        // objects do not.
        const TypeInfo* untaggedClass = std::exchange(_rootClass, nullptr);
        if (const Json* id = json.Find(RefKey))
        {
            const auto defined = _defined.find(id->AsString());
            if (defined == _defined.end())
                Fail("no object has the id \"{}\"", id->AsString());
            // A finished object brings its real height; one that is still being read brings
            // MaxDepth, which makes an owning reference fail but lets a link through.
            _height = defined->second.Height;
            return defined->second.Value;
        }

        const Json* tag = json.Find(TypeKey);
        if (const auto* converter =
                tag ? _serializer.FindConverter(tag->AsString()) : _serializer.FindConverter(*declared.ClassType))
            return Define(json, converter->Read(json), 0);

        const TypeInfo& type = tag             ? TaggedClass(tag->AsString(), declared)
                               : untaggedClass ? *untaggedClass
                                               : DeclaredClass(declared);
        // Defined before its members are read, because they may link back to it.
        const Ref<Object> object = Define(json, Create(type, declared), Json::MaxDepth);
        ReadMembers(json, type, AddressOf(*object));
        const auto keeps = [&](const auto& processor) { return processor->AfterRead(*object); };
        // Defines the id again, now with the real height in place of MaxDepth. If a processor
        // refuses the object, the entry becomes null, and a later "$ref" gives null too.
        return Define(json, std::ranges::all_of(_serializer._processors, keeps) ? object : nullptr, _height);
    }

    const TypeInfo& TaggedClass(const std::string& name, const ValueType& declared)
    {
        if (const TypeInfo* type = TypeInfo::Find(name))
            return *type;
        const TypeInfo* declaredClass = declared.Class();
        // An unknown class costs only a warning if the declared class can be created in its place.
        if (!declaredClass || !declaredClass->Create)
            Fail("unknown class \"{}\"", name);
        _result.Warnings.push_back(_place.Describe(fmt::format("unknown class \"{}\" is read as {}", name, declaredClass->Name)));
        return *declaredClass;
    }

    Ref<Object> Define(const Json& json, Ref<Object> object, int height)
    {
        // An id that occurs again replaces the earlier entry.
        if (const Json* id = json.Find(IdKey))
            _defined[id->AsString()] = {object, height};
        return object;
    }

    struct Definition
    {
        Ref<Object> Value;
        int Height = 0;
    };

    const Serializer& _serializer;
    const TypeInfo* _rootClass;
    SerialResult& _result;
    std::unordered_map<std::string, Definition> _defined;
    int _height = 0; // The longest chain of owned objects so far below the one that is being read
};

void SerialResult::Merge(const SerialResult& other)
{
    Warnings.insert(Warnings.end(), other.Warnings.begin(), other.Warnings.end());
    Failures.insert(Failures.end(), other.Failures.begin(), other.Failures.end());
}

std::string SerialResult::Messages() const
{
    // With no failures and one warning the joined text is a line feed and the warning, so the ends
    // are trimmed.
    return Trim(Join(Failures, "\n") + "\n" + Join(Warnings, "\n"));
}

SerialResult Serializer::Write(const ValueType& type, const void* value, Json& json) const
{
    SerialResult result;
    try
    {
        // json is assigned only once the whole graph is written, so a failure leaves its old
        // value.
        json = GraphWriter(*this).WriteRoot(type, value);
    }
    catch (const SerialError& error)
    {
        result.Failures.push_back(error.what());
    }
    return result;
}

SerialResult Serializer::Read(const Json& json, const ValueType& type, void* value, const TypeInfo* rootClass) const
{
    SerialResult result;
    try
    {
        // A failure may leave value partly filled, while warnings gathered before it stay in
        // result.
        GraphReader(*this, rootClass, result).Read(json, type, value);
    }
    catch (const SerialError& error)
    {
        result.Failures.push_back(error.what());
    }
    return result;
}

const SerialConverter* Serializer::FindConverter(const std::type_info& type) const
{
    // Compares the exact class, so a converter does not serve derived classes.
    const auto found = std::ranges::find_if(_converters, [&](const auto& converter) { return converter->Class() == type; });
    return found == _converters.end() ? nullptr : found->get();
}

const SerialConverter* Serializer::FindConverter(std::string_view fullName) const
{
    const auto found =
        std::ranges::find_if(_converters, [&](const auto& converter) { return converter->FullName() == fullName; });
    return found == _converters.end() ? nullptr : found->get();
}
}

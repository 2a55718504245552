/*
 * Walks a Json value and its type description side by side and stores the result through untyped
 * pointers. Fields and elements pass through ReadAt, which notes the step for messages, offers the
 * value to ReadCustom and otherwise leaves it to ReadBuiltIn. That picks by kind, and containers
 * come back to ReadAt for their elements. Classes go through ReadObject and ReadMembers, which a
 * derived reader may replace. A failure is thrown, and what was stored before it stays.
 */
#include "platform/serial/ObjectReader.h"

#include "platform/base/Color.h"
#include "platform/base/Strings.h"

namespace Autoryn
{
namespace
{
// Only text for a non-finite number is taken, such as "NaN"; "1.5" goes on to AsDouble, which
// throws because it is a string.
double ReadReal(const Json& json)
{
    // JSON has no non-finite numbers, so those are written as text.
    if (json.IsString())
        if (const auto number = TryParseDouble(json.AsString()); number && !std::isfinite(*number))
            return *number;
    return json.AsDouble();
}

void ReadInteger(int64_t number, const ValueType& type, void* value)
{
    if (!type.SetInteger(value, number))
        Fail("{} is out of range", number);
}

void ReadEnum(const Json& json, const ValueType& type, void* value)
{
    if (json.IsInteger())
        return ReadInteger(json.AsLong(), type, value);
    // A value without a name is written as its number.
    const std::string& name = json.AsString();
    // Names come before numbers: "7" is parsed as a number only when the enum knows no such name.
    std::optional<int> number = type.Enum().Parse(name);
    if (!number)
        number = TryParseInt(name);
    if (!number)
        Fail("\"{}\" is not a {}", name, type.Enum().Name());
    ReadInteger(*number, type, value);
}

void ReadText(const std::string& text, const ValueType& type, void* value)
{
    // Text that is no colour still gets a chance with SetText, which a type may lack.
    if (const auto color = *type.CppType == typeid(Color) ? Color::Parse(text) : std::nullopt)
        *static_cast<Color*>(value) = *color;
    else if (!type.SetText || !type.SetText(value, text))
        Fail("\"{}\" is not a {}", text, ClassName(*type.CppType));
}

void ReadFloats(const Json& json, const ValueType& type, void* value)
{
    const std::span parts(static_cast<float*>(value), type.FloatCount);
    if (json.IsString())
        ReadText(json.AsString(), type, value);
    else if (json.IsNumber())
        std::ranges::fill(parts, json.AsFloat());
    else if (json.IsObject())
    {
        for (const auto& [key, part] : json.Members())
        {
            // The remainder maps both sets of names to the same parts: "b" stands at 6 and gives
            // part 2. With three parts, "w" and "a" give 3 and are refused.
            const size_t index = key.size() == 1 ? std::string_view("xyzwrgba").find(key[0]) : std::string_view::npos;
            if (index == std::string_view::npos || index % 4 >= parts.size())
                Fail("a {} has no part \"{}\"", ClassName(*type.CppType), key);
            parts[index % 4] = static_cast<float>(ReadReal(part));
        }
    }
    else
    {
        // Trailing parts may be left out, like the alpha of a colour.
        const Json::Array& items = json.Items();
        // One item is refused, since a single number for all parts is written without an array.
        // Parts beyond the items keep their values.
        if (items.size() < 2 || items.size() > parts.size())
            Fail("expected {} numbers, found {}", parts.size(), items.size());
        std::ranges::transform(items, parts.begin(), [](const Json& item) { return static_cast<float>(ReadReal(item)); });
    }
}
}

void ObjectReader::Read(const Json& json, const ValueType& type, void* value)
{
    ReadAt({}, json, type, value);
}

void ObjectReader::ReadField(const Json& json, const FieldInfo& field, void* self)
{
    _place.Enter(field.Name, [&] { field.Modify(self, [&](void* value) { Read(json, *field.Type, value); }); });
}

void ObjectReader::ReadFields(const Json& json, const TypeInfo& type, void* self)
{
    // The empty step adds nothing to the path but makes errors from ReadMembers carry the place.
    _place.Enter({}, [&] { ReadMembers(json, type, self); });
}

void ObjectReader::ReadMembers(const Json& json, const TypeInfo& type, void* self)
{
    for (const auto& [name, member] : json.Members())
    {
        // "$type" is meant for ReadObject, so it is passed over here unless the class has a field
        // of that name.
        if (const FieldInfo* field = type.FindField(name))
            ReadField(member, *field, self);
        else if (name != "$type")
            Fail("{} has no field \"{}\"", type.Name, name);
    }
}

Ref<Object> ObjectReader::ReadObject(const Json& json, const ValueType& declared)
{
    const Json* tag = json.Find("$type");
    const TypeInfo* type = tag ? TypeInfo::Find(tag->AsString()) : &DeclaredClass(declared);
    if (!type)
        Fail("unknown class \"{}\"", tag->AsString());
    Ref<Object> object = Create(*type, declared);
    ReadMembers(json, *type, AddressOf(*object));
    return object;
}

Ref<Object> ObjectReader::Create(const TypeInfo& type, const ValueType& declared)
{
    if (!type.Create)
        Fail("a {} cannot be created", type.Name);
    Ref<Object> object = type.Create();
    // Accepts looks at an instance, so a class that does not fit is found only after creation.
    if (!declared.Accepts(object.Get()))
        Fail("a {} is not a {}", type.Name, ClassName(*declared.ClassType));
    return object;
}

const TypeInfo& ObjectReader::DeclaredClass(const ValueType& declared)
{
    const TypeInfo* type = declared.Class();
    if (!type)
        Fail("the class {} has no description", ClassName(*declared.ClassType));
    return *type;
}

void ObjectReader::ReadAt(std::string_view step, const Json& json, const ValueType& type, void* value)
{
    _place.Enter(step, [&] {
        if (!ReadCustom(json, type, value))
            ReadBuiltIn(json, type, value);
    });
}

void ObjectReader::ReadBuiltIn(const Json& json, const ValueType& type, void* value)
{
    switch (type.Kind)
    {
    // AsBool refuses numbers, so 1 is no substitute for true.
    case ValueKind::Bool: ReadInteger(json.AsBool(), type, value); break;
    case ValueKind::Integer: ReadInteger(json.AsLong(), type, value); break;
    case ValueKind::Float: *static_cast<float*>(value) = static_cast<float>(ReadReal(json)); break;
    case ValueKind::Double: *static_cast<double*>(value) = ReadReal(json); break;
    case ValueKind::String: *static_cast<std::string*>(value) = json.IsNull() ? "" : json.AsString(); break;
    // A number is turned back into text, so 5 and "5" read alike.
    case ValueKind::Text: ReadText(json.IsNumber() ? json.Dump() : json.AsString(), type, value); break;
    case ValueKind::Enum: ReadEnum(json, type, value); break;
    case ValueKind::Floats: ReadFloats(json, type, value); break;
    case ValueKind::List: ReadList(json, type, value); break;
    case ValueKind::Map: ReadMap(json, type, value); break;
    case ValueKind::Optional:
        type.Clear(value);
        if (!json.IsNull())
            Read(json, type.Element(), type.Append(value));
        break;
    case ValueKind::Record:
        // Null leaves the record as it was, whereas a list or map is emptied by it.
        if (!json.IsNull())
            ReadMembers(json, DeclaredClass(type), value);
        break;
    case ValueKind::Reference:
    case ValueKind::Link:
        if (const Ref<Object> object = json.IsNull() ? nullptr : ReadObject(json, type); !type.SetObject(value, object.Get()))
            Fail("a {} is not a {}", ClassName(*object), ClassName(*type.ClassType));
        break;
    }
}

void ObjectReader::ReadList(const Json& json, const ValueType& type, void* list)
{
    type.Clear(list);
    if (json.IsNull())
        return;
    const Json::Array& items = json.Items();
    // Each address from Append is used up before the next Append, so it need not outlive growth of
    // the list.
    for (size_t i = 0; i < items.size(); ++i)
        ReadAt(std::to_string(i), items[i], type.Element(), type.Append(list));
}

void ObjectReader::ReadMap(const Json& json, const ValueType& type, void* map)
{
    type.Clear(map);
    if (json.IsArray())
    {
        // Both names are required, because operator[] throws on an absent member.
        for (size_t i = 0; i < json.Size(); ++i)
            ReadEntry(std::to_string(i), json[i]["Key"], json[i]["Value"], type, map);
    }
    else if (!json.IsNull())
    {
        // Member names are text: "12" is parsed into the integer 12, while other kinds of key are
        // read from a string.
        const bool hasNumberKeys = type.Key().Kind == ValueKind::Integer;
        for (const auto& [key, element] : json.Members())
            ReadEntry(key, hasNumberKeys ? Json::Parse(key) : Json(key), element, type, map);
    }
}

void ObjectReader::ReadEntry(std::string_view step, const Json& key, const Json& element, const ValueType& type, void* map)
{
    // The key is read into a temporary first, because Insert needs it to make room for the
    // element. Both reads use one step, so errors in either name the same entry.
    type.Key().WithTemporary([&](void* keyValue) {
        ReadAt(step, key, type.Key(), keyValue);
        ReadAt(step, element, type.Element(), type.Insert(map, keyValue));
    });
}
}

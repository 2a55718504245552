/*
 * Holds a JSON value, gives checked access to it and prints it as text. The As functions, Items
 * and Members throw a JsonError that tells what was expected and what was found, and the Get
 * functions build on them with a fallback for members that are absent. Objects are lists of
 * members, so they keep their order and may hold a key twice. Printing walks the tree with a
 * Printer that gathers the text.
 */
#include "platform/serial/Json.h"

#include "platform/base/Strings.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace Autoryn
{
namespace
{
/// The double nearest to the float's shortest decimal form, so that 0.1f prints as 0.1.
double Widen(float value)
{
    if (!std::isfinite(value))
        return value;
    char buffer[32];
    double widened = value;
    // 0.1f is written as "0.1" and read back as the double 0.1, where a plain cast would give
    // 0.10000000149011612.
    std::from_chars(buffer, std::to_chars(buffer, std::end(buffer), value).ptr, widened);
    // Used only if it narrows to the very same float, so no precision is lost.
    return static_cast<float>(widened) == value ? widened : value;
}

// Appends to one string while it descends; the depth serves only for indentation. Take moves the
// text out, so it is called once, at the end.
class Printer
{
public:
    explicit Printer(bool pretty) : _pretty(pretty) {}

    std::string Take() { return std::move(_text); }

    void Print(const Json& value, int depth)
    {
        switch (value.Kind())
        {
        case JsonKind::Null: _text += "null"; break;
        case JsonKind::Boolean: _text += value.AsBool() ? "true" : "false"; break;
        case JsonKind::Integer: _text += std::to_string(value.AsLong()); break;
        case JsonKind::Real: PrintReal(value.AsDouble()); break;
        case JsonKind::String: PrintString(value.AsString()); break;
        case JsonKind::Array: PrintSequence('[', value.Items(), ']', depth); break;
        case JsonKind::Object: PrintSequence('{', value.Members(), '}', depth); break;
        }
    }

private:
    // Lets PrintSequence treat the members of an object like the items of an array.
    void Print(const JsonMember& member, int depth)
    {
        PrintString(member.Key);
        _text += _pretty ? ": " : ":";
        Print(member.Value, depth);
    }

    template <class T>
    void PrintSequence(char open, const std::vector<T>& elements, char close, int depth)
    {
        _text += open;
        for (const T& element : elements)
        {
            // Only the first element has the address of the data, so the comma goes before all
            // others.
            if (&element != elements.data())
                _text += ',';
            BreakLine(depth + 1);
            Print(element, depth + 1);
        }
        // An empty sequence stays on one line, as [] or {}.
        if (!elements.empty())
            BreakLine(depth);
        _text += close;
    }

    void BreakLine(int depth)
    {
        if (_pretty)
            _text.append(1, '\n').append(static_cast<size_t>(depth) * 4, ' ');
    }

    void PrintReal(double value)
    {
        // JSON has no such numbers, so they are written as strings.
        if (!std::isfinite(value))
            return PrintString(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        const std::string digits = fmt::format("{}", value);
        _text += digits;
        // Keeps a real apart from an integer: 2.0 is formatted as "2" and becomes "2.0", while
        // "1e+20" stays as it is.
        if (digits.find_first_of(".e") == std::string::npos)
            _text += ".0";
    }

    void PrintString(std::string_view text)
    {
        // The two strings go together by position: the tab is at 6, and so is its letter 't'.
        constexpr std::string_view escaped = "\"\\\b\f\n\r\t";
        constexpr std::string_view escapeLetters = "\"\\bfnrt";
        _text += '"';
        for (size_t offset = 0; offset < text.size();)
        {
            const char32_t symbol = Utf8::Next(text, offset);
            // Besides choosing what is copied as it is, this leads to a search by the low byte
            // alone. The test for 0x80 there keeps U+010A, whose low byte is that of a line feed,
            // from being printed as one.
            if (symbol >= 0x20 && symbol < 0x80 && symbol != '"' && symbol != '\\')
                _text += static_cast<char>(symbol);
            else if (const size_t at = escaped.find(static_cast<char>(symbol)); symbol < 0x80 && at != escaped.npos)
                _text.append(1, '\\').append(1, escapeLetters[at]);
            else if (symbol <= 0xFFFF)
                PrintUnit(symbol);
            else
            {
                // Symbols above 0xFFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600,
                // whose upper bits 0x3D give d83d and whose lower ten bits 0x200 give de00.
                PrintUnit(0xD800 + ((symbol - 0x10000) >> 10));
                PrintUnit(0xDC00 + (symbol & 0x3FF));
            }
        }
        _text += '"';
    }

    void PrintUnit(uint32_t unit) { _text += fmt::format("\\u{:04x}", unit); }

    bool _pretty;
    std::string _text;
};

/// Reads an optional member, naming it in the error.
template <class T, class Reader>
T ReadMember(const Json& object, std::string_view key, T fallback, Reader read)
{
    const Json* member = object.Find(key);
    try
    {
        // The fallback is for an absent member only; one that is present but null goes to the
        // reader, which throws.
        return member ? (member->*read)() : fallback;
    }
    catch (const JsonError& error)
    {
        throw JsonError(fmt::format("\"{}\": {}", key, error.what()));
    }
}
} // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : _value(value) {}
Json::Json(int64_t value) : _value(value) {}
Json::Json(float value) : _value(Widen(value)) {}
Json::Json(double value) : _value(value) {}
// Without this one, a string literal would convert to bool.
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(std::string_view value) : _value(std::string(value)) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(Array items) : _value(std::move(items)) {}
Json::Json(Object members) : _value(std::move(members)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// By value, so that a value may be replaced by one of its own children.
Json& Json::operator=(Json other) noexcept
{
    _value = std::move(other._value);
    return *this;
}

Json Json::MakeArray(Array items)
{
    return Json(std::move(items));
}

Json Json::MakeObject()
{
    return Json(Object());
}

Json Json::MakeObject(Object members)
{
    return Json(std::move(members));
}

std::string Json::Dump(bool pretty) const
{
    Printer printer(pretty);
    printer.Print(*this, 0);
    return printer.Take();
}

std::string_view Json::KindName() const
{
    // In the order of the variant's alternatives, since its index picks the name.
    constexpr std::string_view names[] = {"null", "boolean", "integer", "number", "string", "array", "object"};
    return names[_value.index()];
}

void Json::ThrowExpected(std::string_view expected) const
{
    // Arrays and objects are only named, as their text could be long; other values are shown, cut
    // to 60.
    const std::string found = IsArray() || IsObject() ? fmt::format("an {}", KindName()) : Utf8::Truncate(Dump(), 60);
    throw JsonError(fmt::format("expected {}, found {}", expected, found));
}

bool Json::AsBool() const
{
    if (!IsBool())
        ThrowExpected("true or false");
    return std::get<bool>(_value);
}

int Json::AsInt() const
{
    const int64_t value = AsLong();
    // Refuses what the cast would change, such as 3000000000.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        ThrowExpected("a 32-bit integer");
    return static_cast<int>(value);
}

int64_t Json::AsLong() const
{
    if (IsInteger())
        return std::get<int64_t>(_value);
    const double value = AsDouble();
    // Beyond this range the cast would be undefined. Written as a negation so that NaN, which
    // fails every comparison, is refused too.
    if (!(std::abs(value) < 0x1p63))
        ThrowExpected("a 64-bit integer");
    // Drops the fraction: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int64_t>(value);
}

float Json::AsFloat() const
{
    return static_cast<float>(AsDouble());
}

// Takes integers as well; those beyond 2^53 may be rounded.
double Json::AsDouble() const
{
    if (!IsNumber())
        ThrowExpected("a number");
    return IsInteger() ? static_cast<double>(std::get<int64_t>(_value)) : std::get<double>(_value);
}

const std::string& Json::AsString() const
{
    if (!IsString())
        ThrowExpected("a string");
    return std::get<std::string>(_value);
}

const Json::Array& Json::Items() const
{
    if (!IsArray())
        ThrowExpected("an array");
    return std::get<Array>(_value);
}

Json::Array& Json::Items()
{
    if (!IsArray())
        ThrowExpected("an array");
    return std::get<Array>(_value);
}

const Json::Object& Json::Members() const
{
    if (!IsObject())
        ThrowExpected("an object");
    return std::get<Object>(_value);
}

Json::Object& Json::Members()
{
    if (!IsObject())
        ThrowExpected("an object");
    return std::get<Object>(_value);
}

size_t Json::Size() const
{
    // Anything else, a string included, has size 0.
    return IsArray() ? Items().size() : IsObject() ? Members().size() : 0;
}

const Json* Json::Find(std::string_view key) const
{
    // Not an error, so the Get functions return their fallback for a value that is no object.
    if (!IsObject())
        return nullptr;
    // From the end: where outside text repeats a key, the last one counts.
    const Object& members = Members();
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping
    // round.
    for (size_t i = members.size(); i-- > 0;)
        if (members[i].Key == key)
            return &members[i].Value;
    return nullptr;
}

Json* Json::Find(std::string_view key)
{
    return const_cast<Json*>(static_cast<const Json*>(this)->Find(key));
}

const Json& Json::operator[](std::string_view key) const
{
    if (const Json* member = Find(key))
        return *member;
    if (IsObject())
        throw JsonError(fmt::format("the member \"{}\" is missing", key));
    ThrowExpected(fmt::format("an object with the member \"{}\"", key));
}

const Json& Json::operator[](size_t index) const
{
    // Index 2 of two items reports "expected at least 3 items, found 2". A value that is no array
    // throws in Items.
    if (index >= Items().size())
        throw JsonError(fmt::format("expected at least {} items, found {}", index + 1, Size()));
    return Items()[index];
}

bool Json::GetBool(std::string_view key, bool fallback) const
{
    return ReadMember(*this, key, fallback, &Json::AsBool);
}

int Json::GetInt(std::string_view key, int fallback) const
{
    return ReadMember(*this, key, fallback, &Json::AsInt);
}

float Json::GetFloat(std::string_view key, float fallback) const
{
    return ReadMember(*this, key, fallback, &Json::AsFloat);
}

std::string Json::GetString(std::string_view key, std::string_view fallback) const
{
    return ReadMember(*this, key, std::string(fallback), &Json::AsString);
}

// Null turns into an object, and any other kind throws in Members. The returned reference holds
// only until the members change, as adding one may move them all.
Json& Json::Set(std::string_view key, Json value)
{
    if (IsNull())
        _value = Object();
    if (Json* member = Find(key))
        return *member = std::move(value);
    Members().push_back({std::string(key), std::move(value)});
    return Members().back().Value;
}

bool Json::Remove(std::string_view key)
{
    // Removes every member with the key; otherwise an earlier duplicate would come to light in
    // Find.
    return IsObject() && std::erase_if(Members(), [&](const JsonMember& member) { return member.Key == key; }) > 0;
}

Json& Json::Add(Json item)
{
    // Lets an array be built from a default value; a kind other than null or array throws in
    // Items.
    if (IsNull())
        _value = Array();
    return Items().emplace_back(std::move(item));
}

bool Json::operator==(const Json& other) const
{
    // Integer 1 equals real 1.0, although the variant holds them as different types. Array items
    // are compared by this operator too, so [1] equals [1.0].
    if (IsNumber() && other.IsNumber() && Kind() != other.Kind())
        return AsDouble() == other.AsDouble();
    return _value == other._value;
}
} // namespace Autoryn

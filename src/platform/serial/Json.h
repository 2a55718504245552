#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Autoryn
{
/// Malformed JSON text, or a value that is not of the kind asked for.
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class JsonKind
{
    Null,
    Boolean,
    Integer,
    Real,
    String,
    Array,
    Object,
};

struct JsonMember;

/// A JSON value. Objects keep their members in written order. Copies are deep.
class Json
{
public:
    using Array = std::vector<Json>;
    using Object = std::vector<JsonMember>;

    /// Deeper text is refused, so that code may walk a parsed value recursively.
    static constexpr int MaxDepth = 200;

    Json();
    Json(std::nullptr_t);
    Json(bool value);
    Json(int64_t value);
    /// Prints with the fewest digits that read back as the same float.
    Json(float value);
    Json(double value);
    Json(const char* value);
    Json(std::string_view value);
    Json(std::string value);
    Json(Array items);
    Json(Object members);
    template <std::integral T>
    Json(T value) : Json(static_cast<int64_t>(value))
    {
    }

    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json MakeArray(Array items = {});
    /// For example `Json::MakeObject({{"x", 1}, {"name", "Taxi"}})`.
    static Json MakeObject();
    static Json MakeObject(Object members);

    /// Throws JsonError, naming `source` (a file name, say), line and column. Raw line feeds in strings are accepted.
    static Json Parse(std::string_view text, std::string_view source = {});
    /// For hand-written files: also accepts comments, and refuses a key that an object repeats.
    static Json ParseContent(std::string_view text, std::string_view source);

    /// ASCII text: other characters become "\uxxxx". Non-finite numbers become "NaN", "Infinity" and "-Infinity", quoted.
    std::string Dump(bool pretty = false) const;

    JsonKind Kind() const { return static_cast<JsonKind>(_value.index()); }
    std::string_view KindName() const;
    bool IsNull() const { return Kind() == JsonKind::Null; }
    bool IsBool() const { return Kind() == JsonKind::Boolean; }
    bool IsInteger() const { return Kind() == JsonKind::Integer; }
    bool IsNumber() const { return Kind() == JsonKind::Integer || Kind() == JsonKind::Real; }
    bool IsString() const { return Kind() == JsonKind::String; }
    bool IsArray() const { return Kind() == JsonKind::Array; }
    bool IsObject() const { return Kind() == JsonKind::Object; }

    // Each throws JsonError on a value of another kind. Numbers convert to each other, towards zero and within range.
    bool AsBool() const;
    int AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& Items() const;
    Array& Items();
    const Object& Members() const;
    Object& Members();

    /// The number of items or members; 0 for any other kind.
    size_t Size() const;

    /// Null when the member is absent or this is not an object.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// Throws JsonError when the member or item is absent.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](size_t index) const;

    // An optional member: the fallback when it is absent, JsonError when it is of another kind.
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    /// Replaces the member where it stands, or adds it at the end, and returns it. A null value becomes an object first.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    /// Appends an item and returns it. A null value becomes an array first.
    Json& Add(Json item);

    bool operator==(const Json& other) const;

private:
    [[noreturn]] void ThrowExpected(std::string_view expected) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> _value;
};

struct JsonMember
{
    std::string Key;
    Json Value;

    bool operator==(const JsonMember&) const = default;
};
} // namespace Autoryn

#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares an enum class with its name table, at namespace scope. A value is a whole number, `1 << n`, an earlier name, or
/// several of those joined by `|`.
#define AUTORYN_ENUM(Name, ...) AUTORYN_ENUM_WITH_TABLE(Name, false, __VA_ARGS__)

/// The same for a set of bits, with `|`, `&`, `~`, HasFlag and HasAnyFlag.
#define AUTORYN_FLAGS(Name, ...)                                                                                                 \
    AUTORYN_ENUM_WITH_TABLE(Name, true, __VA_ARGS__);                                                                            \
    constexpr Name operator|(Name a, Name b)                                                                                     \
    {                                                                                                                            \
        return Name(int(a) | int(b));                                                                                            \
    }                                                                                                                            \
    constexpr Name operator&(Name a, Name b)                                                                                     \
    {                                                                                                                            \
        return Name(int(a) & int(b));                                                                                            \
    }                                                                                                                            \
    constexpr Name operator~(Name a)                                                                                             \
    {                                                                                                                            \
        return Name(~int(a));                                                                                                    \
    }                                                                                                                            \
    constexpr Name& operator|=(Name& a, Name b)                                                                                  \
    {                                                                                                                            \
        return a = a | b;                                                                                                        \
    }                                                                                                                            \
    constexpr Name& operator&=(Name& a, Name b)                                                                                  \
    {                                                                                                                            \
        return a = a & b;                                                                                                        \
    }                                                                                                                            \
    constexpr bool HasFlag(Name value, Name all)                                                                                 \
    {                                                                                                                            \
        return (value & all) == all;                                                                                             \
    }                                                                                                                            \
    constexpr bool HasAnyFlag(Name value, Name any)                                                                              \
    {                                                                                                                            \
        return int(value & any) != 0;                                                                                            \
    }                                                                                                                            \
    static_assert(true)

#define AUTORYN_ENUM_WITH_TABLE(Name, isFlags, ...)                                                                              \
    enum class Name : int                                                                                                        \
    {                                                                                                                            \
        __VA_ARGS__                                                                                                              \
    };                                                                                                                           \
    constexpr ::Autoryn::EnumDeclaration DeclarationOf(Name)                                                                     \
    {                                                                                                                            \
        return {#Name, #__VA_ARGS__, isFlags};                                                                                   \
    }                                                                                                                            \
    static_assert(true)

namespace Autoryn
{
struct EnumDeclaration
{
    std::string_view Name;
    std::string_view Body;
    bool IsFlags;
};

/// The names and values of one enum, in order of declaration.
class EnumTable
{
public:
    struct Entry
    {
        std::string_view Name;
        int Value;
    };

    explicit EnumTable(const EnumDeclaration& declaration);

    std::string_view Name() const { return _name; }
    bool IsFlags() const { return _isFlags; }
    const std::vector<Entry>& Entries() const { return _entries; }
    bool IsDefined(int value) const;

    /// The value's name; for other flag combinations the names wholly contained, joined by ","; otherwise the number.
    std::string NameOf(int value) const;

    /// Reads a name, or for flags several joined by ",". Numbers are not names.
    std::optional<int> Parse(std::string_view text, bool ignoreCase = false) const;

private:
    int Evaluate(std::string_view expression) const;

    std::string_view _name;
    bool _isFlags;
    std::vector<Entry> _entries;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value)
{
    DeclarationOf(value);
};

template <NamedEnum E>
const EnumTable& EnumTableOf()
{
    static const EnumTable table(DeclarationOf(E()));
    return table;
}

template <NamedEnum E>
std::string EnumName(E value)
{
    return EnumTableOf<E>().NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false)
{
    const auto value = EnumTableOf<E>().Parse(text, ignoreCase);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues()
{
    std::vector<E> values;
    for (const auto& entry : EnumTableOf<E>().Entries())
        values.push_back(static_cast<E>(entry.Value));
    return values;
}
}

/// Enums print by name.
template <Autoryn::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view>
{
    auto format(E value, format_context& context) const
    {
        return formatter<std::string_view>::format(Autoryn::EnumName(value), context);
    }
};

/*
 * Turns a game event into an analytic event by walking the reflected fields of its class. Each
 * field value goes through ToAnalyticValue, which picks a plain number, a text or a short
 * description by the kind of the type; records call it again for their members, so nesting is
 * followed. A value that is absent adds no parameter.
 */
#include "economy/core/entities/IEntity.h"
#include "economy/core/events/GameEvent.h"
#include "economy/settings/analytics/AnalyticEvent.h"

#include <optional>

namespace Autoryn::Economy
{
namespace
{
std::optional<AnalyticValue> ToAnalyticValue(const ValueType& type, const void* value);

// Gives an object's class and, for an entity, its id, but none of its fields, so references
// between objects are not followed and cannot loop.
std::string DescribeObject(const Object& object)
{
    const auto* entity = As<IEntity>(&object);
    return entity ? ClassName(object) + " Id=" + entity->Id() : ClassName(object);
}

/// For example "{X:1 Y:0 Z:2.5}".
std::string DescribeRecord(const ValueType& type, const void* record)
{
    if (!type.Class())
        return ClassName(*type.CppType);
    // Members without a value are left out: with an empty text in Y, the example above becomes
    // "{X:1 Z:2.5}".
    std::vector<std::string> members;
    for (const FieldInfo& field : type.Class()->Fields)
        field.Read(record, [&](const void* value) {
            if (const auto member = ToAnalyticValue(*field.Type, value))
                members.push_back(
                    std::visit([&](const auto& shown) { return fmt::format("{}:{}", field.Name, shown); }, *member));
        });
    return fmt::format("{{{}}}", fmt::join(members, " "));
}

/// Nothing for an absent value.
std::optional<AnalyticValue> ToAnalyticValue(const ValueType& type, const void* value)
{
    switch (type.Kind)
    {
    case ValueKind::Bool: return type.GetInteger(value) != 0;
    case ValueKind::Integer: return type.GetInteger(value);
    case ValueKind::Float: return static_cast<double>(*static_cast<const float*>(value));
    case ValueKind::Double: return *static_cast<const double*>(value);
    case ValueKind::Enum: return type.Enum().NameOf(static_cast<int>(type.GetInteger(value)));
    case ValueKind::Record: return DescribeRecord(type, value);
    case ValueKind::String:
    case ValueKind::Text:
        if (std::string text = type.GetText(value); !text.empty())
            return text;
        return std::nullopt;
    case ValueKind::Reference:
    case ValueKind::Link:
        if (const Object* object = type.GetObject(value))
            return DescribeObject(*object);
        return std::nullopt;
    case ValueKind::Optional:
    {
        // Stays empty when there is no element to visit, or when the element itself has no value.
        std::optional<AnalyticValue> held;
        type.ForEach(value, [&](const void*, const void* element) { held = ToAnalyticValue(type.Element(), element); });
        return held;
    }
    default: return ClassName(*type.CppType);
    }
}
}

Ref<AnalyticEvent> AbstractGameEvent::CreateAnalyticEvent() const
{
    // An event without a description of its own has only the members of this class to report.
    const TypeInfo* own = TypeOf(*this);
    const TypeInfo& type = own ? *own : *TypeInfo::Find(typeid(AbstractGameEvent));
    // Fields are read relative to the class that describes them. For the event's own class that
    // address may differ from this, which points to the AbstractGameEvent part.
    const void* self = own ? AddressOf(*this) : this;

    const auto report = MakeRef<AnalyticEvent>(own ? own->Name : ClassName(*this));
    for (const FieldInfo& field : type.Fields)
        field.Read(self, [&](const void* value) {
            if (const auto parameter = ToAnalyticValue(*field.Type, value))
                report->AddParameter(std::string(field.Name), *parameter);
        });
    return report;
}
}

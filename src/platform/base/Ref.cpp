/*
 * Turns type information into short readable names, and backs the references' error reports and
 * their recovery of shared ownership from a raw pointer.
 */
#include "platform/base/Ref.h"

#include "platform/base/Error.h"

#include <cxxabi.h>

namespace Autoryn
{
Object::~Object() = default;

std::string ClassName(const std::type_info& type)
{
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    const std::string name = readable ? readable.get() : type.name();
    // Searching back from the first '<' ignores scopes inside template arguments:
    // "a::Box<b::Item>" becomes "Box<b::Item>".
    const auto scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string ClassName(const Object& object)
{
    return ClassName(typeid(object));
}

void Detail::ThrowEmpty(const char* accessor)
{
    std::string_view target = accessor;
    // Cuts the type out of the function signature and drops the closing bracket: "[T = Foo]" gives
    // "Foo".
    if (const auto start = target.find("T = "); start != std::string_view::npos)
        target = target.substr(start + 4, target.size() - start - 5);
    Fail("Empty reference to {}", target);
}

std::shared_ptr<const Object> Detail::Owner(const Object* object)
{
    auto owner = object->weak_from_this().lock();
    if (!owner)
        Fail("{} has no owner: it is being constructed or destroyed, or was not made by MakeRef", ClassName(*object));
    return owner;
}
}

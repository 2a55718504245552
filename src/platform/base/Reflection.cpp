/*
 * Gathers the class descriptions registered at start-up into one table, then answers look-ups and
 * member access from it. Registrations link themselves into a list, and the first look-up builds
 * the Registry from that list. Building a class builds its described bases first and copies their
 * members into it, so a later search needs only one list. Each inherited member carries the
 * upcasts that lead from the object to the base that declared it, and these are applied before the
 * member is reached.
 */
#include "platform/base/Reflection.h"

#include "platform/base/Error.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Autoryn
{
namespace
{
// Constant-initialised to null before any constructor runs, so registrations in different source
// files can link themselves in whatever order they start.
const Detail::TypeRegistration* firstRegistration = nullptr;

std::string QualifiedName(const std::type_info& type)
{
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    return readable ? readable.get() : type.name();
}

/// Adds a base's members behind those inherited so far. A name that is already there is a diamond or an override.
template <class Member>
void Inherit(std::vector<Member>& into, const std::vector<Member>& from, Detail::Upcast upcast)
{
    // Works on copies, because the base's own description must keep its shorter paths.
    for (Member member : from)
    {
        // The new step goes in front, as the path is walked from the derived class. If C derives
        // from B and B from A, a field of A has an empty path in A, B-to-A in B, and C-to-B then
        // B-to-A in C. A null upcast marks the class's own members.
        if (upcast)
            member.Path.insert(member.Path.begin(), upcast);
        // The later member replaces the earlier one in its old position: inheriting x, y and then
        // adding an own x leaves x, y with the own x.
        if (const auto same = std::ranges::find(into, member.Name, &Member::Name); same != into.end())
            *same = std::move(member);
        else
            into.push_back(std::move(member));
    }
}

template <class Member>
const Member* FindByName(const std::vector<Member>& members, std::string_view name)
{
    const auto found = std::ranges::find(members, name, &Member::Name);
    return found == members.end() ? nullptr : &*found;
}

struct Registry
{
    Registry()
    {
        // All registrations must be indexed before the first Build, which looks up bases that may
        // come later in the list.
        for (auto* registration = firstRegistration; registration; registration = registration->Next)
            Registrations.emplace(registration->Type, registration);
        for (auto* registration = firstRegistration; registration; registration = registration->Next)
            All.push_back(Build(registration->Type));
        // Of two classes with one name, such as a nested one, the name finds the first by their qualified names, whatever
        // order the libraries were loaded in.
        std::ranges::stable_sort(All, [](const TypeInfo* a, const TypeInfo* b) {
            return a->Name != b->Name ? a->Name < b->Name : QualifiedName(*a->CppType) < QualifiedName(*b->CppType);
        });
        for (const TypeInfo* info : All)
        {
            // emplace keeps the entry already there, which is why the sort must come first. The
            // keys are views into the TypeInfo's strings, so these must not change afterwards.
            ByName.emplace(info->Name, info);
            ByName.emplace(info->FullName, info);
            ByAddress.emplace(info->CppType, info);
        }
    }

    const TypeInfo* Build(const std::type_info& type)
    {
        // The class may already have been built as a base of an earlier one.
        if (const auto built = ByType.find(type); built != ByType.end())
            return &built->second;
        const auto registration = Registrations.find(type);
        if (registration == Registrations.end())
            return nullptr;

        // References to unordered_map elements survive rehashing, so `info` stays valid while the
        // recursive calls below add more types. A container that moves its elements would break
        // this.
        TypeInfo& info = ByType[type];
        info.CppType = &type;
        info.Name = ClassName(type);
        Detail::TypeRegistration::BaseCasts bases;
        registration->second->Builder(info, bases);
        if (info.FullName.empty())
            info.FullName = info.Name;

        // The class's own members are set aside so that inherited ones come first in the list and
        // own ones, added last, win over a base's member of the same name.
        const auto ownFields = std::exchange(info.Fields, {});
        const auto ownMethods = std::exchange(info.Methods, {});
        for (const auto& [baseType, upcast] : bases)
        {
            // A base without a description is still recorded, so DerivesFrom finds it, but it adds
            // no members or further bases.
            info.Bases.push_back(baseType);
            if (const TypeInfo* base = Build(*baseType))
            {
                info.Bases.insert(info.Bases.end(), base->Bases.begin(), base->Bases.end());
                Inherit(info.Fields, base->Fields, upcast);
                Inherit(info.Methods, base->Methods, upcast);
            }
        }
        Inherit(info.Fields, ownFields, nullptr);
        Inherit(info.Methods, ownMethods, nullptr);
        return &info;
    }

    std::unordered_map<std::type_index, const Detail::TypeRegistration*> Registrations;
    std::unordered_map<std::type_index, TypeInfo> ByType;
    std::unordered_map<const std::type_info*, const TypeInfo*> ByAddress; // Spares hashing the name
    std::unordered_map<std::string_view, const TypeInfo*> ByName;
    std::vector<const TypeInfo*> All;
};

const Registry& Types()
{
    // Built by the first caller, with other threads waiting. A Builder must not look up types,
    // since that would re-enter this initialisation.
    static const Registry registry;
    return registry;
}
}

const TypeInfo* ValueType::Class() const
{
    return ClassType ? TypeInfo::Find(*ClassType) : nullptr;
}

void* MemberInfo::Declarer(const void* self) const
{
    void* object = const_cast<void*>(self);
    // Each upcast takes the address the previous one returned, as a base may lie at a different
    // address from the derived object. `self` must therefore point to the class whose TypeInfo
    // held the member.
    for (const Detail::Upcast upcast : Path)
        object = upcast(object);
    return object;
}

void* FieldInfo::Address(void* self) const
{
    return Locate ? Locate(Accessor, Declarer(self)) : nullptr;
}

void FieldInfo::Read(const void* self, FunctionRef<void(const void*)> action) const
{
    // A field with a location lends its own storage; a property goes through Access, with write
    // false so that nothing is set back.
    if (Locate)
        action(Locate(Accessor, Declarer(self)));
    else
        Access(Accessor, Declarer(self), false, action);
}

void FieldInfo::Modify(void* self, FunctionRef<void(void*)> action) const
{
    // Here the action changes a located field in place, while Access is told to write the value
    // back.
    if (Locate)
        action(Locate(Accessor, Declarer(self)));
    else
        Access(Accessor, Declarer(self), true, action);
}

void MethodInfo::Invoke(void* self, void* argument) const
{
    // The default argument lives only as long as the WithTemporary call, so the method is called
    // inside it. A method without a parameter is passed the argument as it came.
    if (Parameter && !argument)
        Parameter->WithTemporary([&](void* fallback) { Call(Accessor, Declarer(self), fallback); });
    else
        Call(Accessor, Declarer(self), argument);
}

const TypeInfo* TypeInfo::Find(std::string_view name)
{
    const auto found = Types().ByName.find(name);
    return found == Types().ByName.end() ? nullptr : found->second;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type)
{
    const Registry& types = Types();
    // The address is the quick way. One type can have several type_info objects across shared
    // libraries, so a miss falls back to comparing the types themselves.
    if (const auto found = types.ByAddress.find(&type); found != types.ByAddress.end())
        return found->second;
    const auto found = types.ByType.find(type);
    return found == types.ByType.end() ? nullptr : &found->second;
}

const std::vector<const TypeInfo*>& TypeInfo::All()
{
    return Types().All;
}

bool TypeInfo::DerivesFrom(const std::type_info& base) const
{
    // A class counts as derived from itself. type_info objects are compared by value, not by
    // address.
    return *CppType == base || std::ranges::any_of(Bases, [&](const std::type_info* own) { return *own == base; });
}

bool TypeInfo::DerivesFrom(std::string_view baseName) const
{
    return Name == baseName || std::ranges::any_of(Bases, [&](const std::type_info* own) {
               const TypeInfo* base = Find(*own);
               // Compares short class names, not full names; an undescribed base has its name
               // worked out from its C++ type.
               return base ? base->Name == baseName : ClassName(*own) == baseName;
           });
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const
{
    return FindByName(Fields, name);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const
{
    return FindByName(Methods, name);
}

// Puts itself at the head of the list and is kept by address, so it must live as long as the list
// is used.
Detail::TypeRegistration::TypeRegistration(const std::type_info& type, Build build)
    : Type(type), Builder(build), Next(std::exchange(firstRegistration, this))
{
}

// The reference lasts only until the next field is added, which may move the vector. The name and
// type are not copied, so both must outlive the description.
FieldInfo& Detail::AddField(std::vector<FieldInfo>& fields, std::string_view name, const ValueType& type,
                            const Accessor& accessor)
{
    FieldInfo& field = fields.emplace_back();
    field.Name = name;
    field.Type = &type;
    field.Accessor = accessor;
    return field;
}

// Here too the reference is good only until the next method is added, and the name's text must
// outlive the description.
MethodInfo& Detail::AddMethod(TypeInfo& info, std::string_view name, const Accessor& accessor)
{
    MethodInfo& method = info.Methods.emplace_back();
    method.Name = name;
    method.Accessor = accessor;
    return method;
}

void Detail::AddBase(TypeRegistration::BaseCasts& bases, const std::type_info& base, Upcast upcast)
{
    bases.emplace_back(&base, upcast);
}
}

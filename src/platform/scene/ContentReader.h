#pragma once

#include "platform/scene/SceneObject.h"
#include "platform/serial/ObjectReader.h"

#include <functional>
#include <map>
#include <typeindex>

namespace Autoryn
{
/// A parsed template, scene or settings file. Any thread may make one.
struct ContentFile
{
    ContentFile(std::string path, std::string_view text);

    std::string Path; ///< The resource path, without extension.
    Json Root;        ///< Without the two members below.
    Json Constants;
    Json Templates;
};

/// Reads fields as content files write them: with constants, resources by path and links by object name.
/// docs/templates.md has the notation.
class ContentReader : public ObjectReader
{
public:
    explicit ContentReader(const ContentFile& file);

    /// The value of a "$name", or else the value itself.
    const Json& Expand(const Json& json) const;
    /// Visits the members of an object, those that its "with" brings in first.
    void ForEachMember(const Json& json, FunctionRef<void(const std::string& key, const Json& value)> visit, int depth = 0) const;
    /// Names that step in the errors of the action.
    void Within(std::string_view step, FunctionRef<void()> action) { _place.Enter(step, action); }

protected:
    /// A template of this file by its bare name, or any by its path.
    SceneObject& FindTemplate(std::string_view path) const;
    /// The component that a key such as "BoxCollider" or "BoxCollider#2" names; null when the object has none.
    static Component* FindComponent(const SceneObject& object, std::string_view key);
    static const TypeInfo& ComponentClass(std::string_view key);
    static int FindLayer(const std::string& name);

    bool ReadCustom(const Json& json, const ValueType& type, void* value) override;
    void ReadMembers(const Json& json, const TypeInfo& type, void* self) override;
    Ref<Object> ReadObject(const Json& json, const ValueType& declared) override;

    SceneObject* _scope = nullptr; ///< The object whose fields are being read: links start from it.

private:
    const Json& Constant(std::string_view name) const;
    bool ReadConstant(const std::string& text, const ValueType& type, void* value);
    bool ReadRecord(const Json& json, const ValueType& type, void* value);
    void ReadPointer(const std::string& path, const ValueType& type, void* pointer);
    SceneObject& FindObject(std::string_view path) const;

    const ContentFile& _file;
};

/// Gives a record or a component a notation of its own, in place of its fields. Define one at namespace scope.
class ContentNotation
{
public:
    template <class T>
    ContentNotation(void (*read)(ContentReader&, const Json&, T&))
    {
        Add(typeid(T),
            [read](ContentReader& reader, const Json& json, void* value) { read(reader, json, *static_cast<T*>(value)); });
    }

    /// False when the class has no notation.
    static bool Read(ContentReader& reader, const Json& json, const std::type_info& type, void* value);

private:
    using Function = std::function<void(ContentReader&, const Json&, void*)>;

    static void Add(const std::type_info& type, Function read);
    static std::map<std::type_index, Function>& All();
};
}

#pragma once

#include "platform/scene/ContentReader.h"

namespace Autoryn
{
/// Turns the JSON of a template or a scene into objects. The whole shape is built before any field is read, so that a
/// link can name an object further down the file.
class TemplateBuilder final : public ContentReader
{
public:
    TemplateBuilder(const ContentFile& file, bool asTemplate);
    /// Destroys what was built unless it has been finished.
    ~TemplateBuilder() override;

    SceneObject& BuildShape(const std::string& name, const Json& node);
    /// Reads the fields of that many components at most. Returns the share that is done, from 0 to 1.
    float FillFields(size_t count = SIZE_MAX);

    void FinishTemplate();
    /// The children of the root become roots themselves and come to life.
    std::vector<Handle<SceneObject>> FinishScene();

private:
    struct PendingFields
    {
        Handle<Component> Target;
        const Json* Value;
        const FieldInfo* Field; ///< Null when the value holds several fields.
        std::string_view Key;
    };

    SceneObject& CreateObject(std::string name, const Json* base, Transform* parent);
    const Json* FindBase(const Json& node) const;
    void ApplyNode(SceneObject& object, const Json& node);
    void ApplyProperty(SceneObject& object, const std::string& key, const Json& value);
    void ApplyComponent(SceneObject& object, std::string_view key, const Json& value);
    void ApplyChildren(SceneObject& parent, std::string_view key, const Json& node);
    void ApplyChild(SceneObject& parent, std::string_view key, const Json& node);
    Component& GetOrAddComponent(SceneObject& object, std::string_view key);

    Handle<SceneObject> _root;
    std::vector<PendingFields> _pending;
    size_t _filled = 0;
    bool _asTemplate;
};
}

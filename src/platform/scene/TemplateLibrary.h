#pragma once

#include "platform/scene/ContentReader.h"

#include <map>

namespace Autoryn
{
/// Builds each template on first use and keeps it.
class TemplateLibrary
{
public:
    static TemplateLibrary& Instance();

    Handle<SceneObject> Load(std::string_view path);
    std::vector<std::string> List(std::string_view folder);

private:
    const ContentFile* Open(std::string_view path);
    Handle<SceneObject> Find(std::string_view path);
    Handle<SceneObject> Build(const ContentFile& file, std::string_view part);

    std::map<std::string, ContentFile, std::less<>> _files;
    std::map<std::string, Handle<SceneObject>> _built; ///< By "file#part"; empty while its shape is being built.
    std::map<std::string, Handle<SceneObject>, std::less<>> _byPath;
};
}

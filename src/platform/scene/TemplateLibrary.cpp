/*
 * Finds templates by path and builds them when they are first asked for. Load looks in _byPath,
 * then lets Find choose between a JSON file, a part of one and a plain resource; Open keeps the
 * parsed files and Build the finished objects. Building can lead back here for other templates, so
 * _built also serves to notice a template that needs itself.
 */
#include "platform/scene/TemplateLibrary.h"

#include "platform/base/Global.h"
#include "platform/scene/Resources.h"
#include "platform/scene/TemplateBuilder.h"

namespace Autoryn
{
namespace
{
constexpr std::string_view Extension = ".json";

Global<TemplateLibrary> library;
}

TemplateLibrary& TemplateLibrary::Instance()
{
    return *library;
}

Handle<SceneObject> TemplateLibrary::Load(std::string_view path)
{
    // An object that has been destroyed or is about to be is looked up again.
    if (const auto known = _byPath.find(path); known != _byPath.end() && known->second && !known->second->IsDoomed())
        return known->second;
    const Handle<SceneObject> found = Find(path);
    if (found)
        _byPath[std::string(path)] = found;
    return found;
}

// Opens every file in the folder but builds none of the templates.
std::vector<std::string> TemplateLibrary::List(std::string_view folder)
{
    std::vector<std::string> paths;
    for (const std::string& name : Resources::ListFiles(folder, Extension))
    {
        const ContentFile& file = *Open(name);
        if (file.Root.Size() > 0)
            paths.push_back(file.Path);
        for (const JsonMember& member : file.Templates.Members())
            paths.push_back(file.Path + "/" + member.Key);
    }
    return paths;
}

const ContentFile* TemplateLibrary::Open(std::string_view path)
{
    if (path.ends_with(Extension))
        path.remove_suffix(Extension.size());
    if (const auto known = _files.find(path); known != _files.end())
        return &known->second;
    const auto text = Resources::ReadFile(fmt::format("{}{}", path, Extension));
    // A file that is not there leaves no entry, so the next call tries again. Map entries do not
    // move, so the pointer stays good as more files are added.
    return text ? &_files.try_emplace(std::string(path), std::string(path), *text).first->second : nullptr;
}

// For "props/lamp" the file of that name comes first, if it has a root, then the part "lamp" of
// the file "props", and last a resource.
Handle<SceneObject> TemplateLibrary::Find(std::string_view path)
{
    if (const ContentFile* file = Open(path); file && file->Root.Size() > 0)
        return Build(*file, {});
    if (const size_t split = path.find_last_of("/#"); split != std::string_view::npos)
        if (const ContentFile* file = Open(path.substr(0, split)); file && file->Templates.Has(path.substr(split + 1)))
            return Build(*file, path.substr(split + 1));
    return Resources::Load<SceneObject>(path);
}

Handle<SceneObject> TemplateLibrary::Build(const ContentFile& file, std::string_view part)
{
    const std::string name(part.empty() ? std::string_view(file.Path).substr(file.Path.rfind('/') + 1) : part);
    // The empty entry goes in before building starts. If the shape asks for itself as a base, the
    // call ends up here again and finds it still empty.
    const auto [entry, isNew] = _built.try_emplace(fmt::format("{}#{}", file.Path, part));
    if (!isNew)
    {
        if (!entry->second)
            Fail("the template \"{}\" of {}.json is part of its own base", name, file.Path);
        return entry->second;
    }

    try
    {
        TemplateBuilder builder(file, true);
        // From here on a field may link to this very template, because the entry is set before the
        // fields are read.
        entry->second = &builder.BuildShape(name, part.empty() ? file.Root : file.Templates[part]);
        builder.FillFields();
        builder.FinishTemplate();
    }
    catch (...)
    {
        // The builder is gone by now and has destroyed its objects. Without the erase, the next
        // request would find the leftover entry instead of building anew.
        _built.erase(entry);
        throw;
    }
    return entry->second;
}
}

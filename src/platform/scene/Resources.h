#pragma once

#include "platform/scene/SceneObject.h"

#include <filesystem>
#include <functional>
#include <typeindex>

namespace Autoryn
{

/// What a loader is asked for. The path "Sprites/Icons#coin" has the part "coin".
struct ResourceRequest
{
    std::string Path; ///< Without extension and part.
    std::string Part; ///< Empty for the whole file.
    std::filesystem::path File;
};

/// Teaches `Resources` a kind of file. Define one at namespace scope in the class's .cpp:
///
///     const ResourceLoader TextureLoader(typeid(Texture), {".ktx"}, &LoadTexture);
///
/// The function throws for a damaged file and returns none for an unknown part. A loader for `SceneObject` returns a
/// tree made with `SceneObject::CreateTemplate`, which templates can then name as their base. A loader without
/// extensions serves names that have no file, such as "Quad"; it is asked last, with an empty `File`.
class ResourceLoader
{
public:
    using Function = std::function<Ref<Object>(const ResourceRequest&)>;
    /// Loads in two halves: the first touches nothing but the whole file and may run on any thread, which lets
    /// `Resources::ReadAhead` run it on a worker; the second, which it returns, makes the resource on the main thread.
    using Reader = std::function<std::function<Ref<Object>()>(const ResourceRequest&)>;

    ResourceLoader(const std::type_info& type, std::vector<std::string> extensions, Function load);
    ResourceLoader(const std::type_info& type, std::vector<std::string> extensions, Reader read);
};

/// Lets a lower-case key of a template's object stand for one field of one component. Define one at namespace scope:
///
///     const TemplateShorthand RectKey("rect", "RectTransform", "Place");
class TemplateShorthand
{
public:
    TemplateShorthand(std::string_view key, std::string_view component, std::string_view field);
};

/// Content by path, relative to the content folders; the extension may be left out. Main thread only, but for the file functions.
class Resources
{
public:
    /// Later folders overlay earlier ones. They start as the content folder and the baked folder.
    static void SetFolders(std::vector<std::filesystem::path> folders);
    static void AddFolder(std::filesystem::path folder);

    /// The shared, cached resource; none when there is no such file. Throws, naming the file, when it is faulty.
    /// A described class without a loader is read from "PATH.json" as the fields of a component are.
    template <class T>
    static Ref<T> Load(std::string_view path)
    {
        return As<T>(Load(typeid(T), path));
    }
    static Ref<Object> Load(const std::type_info& type, std::string_view path);
    /// As `Load`, but a missing resource throws too.
    template <class T>
    static Ref<T> Require(std::string_view path)
    {
        return As<T>(Require(typeid(T), path));
    }
    static Ref<Object> Require(const std::type_info& type, std::string_view path);

    /// The template in "PATH.json"; "Ui/Kit/Button" may also be the template "Button" of "Ui/Kit.json".
    /// See docs/templates.md.
    static Handle<SceneObject> LoadTemplate(std::string_view path);
    static Handle<SceneObject> RequireTemplate(std::string_view path);

    /// The paths of all templates in the folder's JSON files.
    static std::vector<std::string> ListTemplates(std::string_view folder);

    /// A whole file that was read ahead, by the type of its resource and the file's path.
    using ReadAheadKey = std::pair<std::type_index, std::string>;
    /// Starts reading on workers the files that these resource paths name (a part after "#" stands for its whole file),
    /// where their loader is a `Reader` and the resource is neither held nor on its way. The first `Load` of one takes
    /// what was read, waiting for it if need be, so no file is read twice. Any thread. Returns the files it started,
    /// for `ForgetReadAhead`.
    static std::vector<ReadAheadKey> ReadAhead(const std::vector<std::string>& paths);
    /// Gives up what was read ahead for these files and never asked for.
    static void ForgetReadAhead(const std::vector<ReadAheadKey>& files);

    static bool HasLoader(const std::type_info& type);
    /// Forgets the resources that nobody else holds, and gives the memory that frees back to the system.
    static void ReleaseUnused();

    // These take the file's name with its extension.
    static std::optional<std::filesystem::path> FindFile(std::string_view file);
    static std::optional<std::string> ReadFile(std::string_view file);
    /// Every file under the folder that ends in the extension, as sorted resource paths with the extension.
    static std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension);
};

} // namespace Autoryn

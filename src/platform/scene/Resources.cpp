/*
 * Turns a type and a content path into a shared resource, kept in two caches for each type. A
 * request first tries the weak cache by spelling, then the registered loaders, whose results are
 * held strongly under the file that was found, so that two spellings of one file share one object.
 * Workers can run the first half of a load early; its result waits in a table until the main
 * thread takes it and finishes the resource. The caches have no lock of their own, while the
 * folder list and the read-ahead table each have one, since other threads reach them.
 */
#include "platform/scene/Resources.h"

#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Residency.h"
#include "platform/io/Files.h"
#include "platform/scene/ContentReader.h"
#include "platform/scene/TemplateLibrary.h"

#include <future>
#include <mutex>

namespace Autoryn
{
namespace fs = std::filesystem;

namespace
{
struct Loader
{
    const std::type_info* Type;
    std::vector<std::string> Extensions;
    ResourceLoader::Function Load;
    ResourceLoader::Reader Read; ///< For the loaders that may read ahead.
};

/// Filled before `main` starts.
std::vector<Loader>& Loaders()
{
    // Being local to the function, the list is built on first use, so a `ResourceLoader` at
    // namespace scope can register in whatever order the .cpp files are initialised.
    static std::vector<Loader> loaders;
    return loaders;
}

struct ContentFolders
{
    ContentFolders()
    {
        std::error_code unknown;
        // An executable at /opt/game/bin/run gives the home /opt/game, and so the folders
        // /opt/game/content and /opt/game/baked.
        const fs::path home = fs::read_symlink("/proc/self/exe", unknown).parent_path().parent_path();
        Paths = {home / "content", home / "baked"};
    }

    std::vector<fs::path> Paths;
};

std::mutex foldersLock;
Global<ContentFolders> folders;

// Hands out a copy, so that searching the disk needs no lock and a change of folders cannot
// disturb a search under way.
std::vector<fs::path> Folders()
{
    const std::scoped_lock lock(foldersLock);
    return folders->Paths;
}

struct TypeCache
{
    std::map<std::string, Ref<Object>> ByFile;                  ///< One entry for each resource.
    std::map<std::string, WeakRef<Object>, std::less<>> ByPath; ///< However it was spelt.
};

Global<std::unordered_map<std::type_index, TypeCache>> caches;

/// Paths can come from a downloaded configuration: none may leave the content folders.
bool StaysInside(const fs::path& path)
{
    // Joining a folder with a rooted path can drop the folder, so rooted paths are refused. So is
    // every path with a `..` step, even "a/../b", which would end up inside.
    return !path.has_root_path() && std::ranges::none_of(path, [](const fs::path& step) { return step == ".."; });
}

using AheadKey = Resources::ReadAheadKey;

/// A file read on a worker, and what is left to make of it on the main thread. An error travels as its message, to be
/// thrown again there.
struct AheadResult
{
    std::function<Ref<Object>()> Make;
    std::string Error;
};

// A key is never in both: `ReadAhead` adds to `Pending` only what is in neither, and
// `TakeReadAhead` moves it across under one lock.
struct AheadState
{
    std::map<AheadKey, std::shared_future<AheadResult>> Pending; ///< Read or being read, and not yet asked for.
    std::set<AheadKey> Claimed;                                  ///< Held, or being loaded on the main thread.
};

// Workers start reading ahead, so the state is no Global, and is only touched under the lock.
std::mutex aheadLock;
AheadState ahead;

/// Lets what was read ahead go with the other globals. The main thread's functions below create it.
struct AheadReset
{
    ~AheadReset()
    {
        const std::scoped_lock lock(aheadLock);
        ahead = {};
    }
};
Global<AheadReset> aheadReset;

/// What a worker read for the file, if it read it; then or else the file is claimed, so that no worker starts on it.
std::optional<std::shared_future<AheadResult>> TakeReadAhead(const AheadKey& key)
{
    static_cast<void>(*aheadReset);
    const std::scoped_lock lock(aheadLock);
    // Claimed even if nothing was pending. With a gap between claiming and taking, `ReadAhead`
    // could queue a file that the main thread is about to load itself.
    ahead.Claimed.insert(key);
    auto node = ahead.Pending.extract(key);
    return node ? std::optional(std::move(node.mapped())) : std::nullopt;
}

// For a load that gave nothing or threw, and so left no cache entry: the file may be read ahead
// again.
void Unclaim(const AheadKey& key)
{
    const std::scoped_lock lock(aheadLock);
    ahead.Claimed.erase(key);
}

// Looks in the cache by file, then takes a worker's result if there is one, and otherwise calls
// the loader here. Only a resource that was really made is cached, so a failed or empty load is
// tried again on the next request.
Ref<Object> LoadOnce(const std::type_info& type, const ResourceRequest& request, const ResourceLoader::Function& load,
                     bool mayReadAhead = false)
{
    // The part "coin" of /c/Icons.ktx gets the key "/c/Icons.ktx#coin", the whole file
    // "/c/Icons.ktx#". A name without a file, such as "Quad", gets "Quad#".
    const std::string key = (request.File.empty() ? request.Path : request.File.string()) + "#" + request.Part;
    // A loader may load further resources before this one is stored. The reference stays valid, as
    // neither map moves its elements when others are added.
    auto& known = (*caches)[type].ByFile;
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    const AheadKey aheadKey(type, key);
    // `ReadAhead` deals in whole files only, so a request for a part or without a file has nothing
    // to take or to claim.
    const bool mayBeAhead = mayReadAhead && request.Part.empty() && !request.File.empty();
    try
    {
        Ref<Object> resource;
        if (const auto readAhead = mayBeAhead ? TakeReadAhead(aheadKey) : std::nullopt)
        {
            // Blocks until the worker has finished, if it is still reading.
            const AheadResult& result = readAhead->get();
            if (!result.Error.empty())
                Fail("{}", result.Error);
            resource = result.Make();
        }
        else
            resource = load(request);
        if (resource)
            known[key] = resource;
        else if (mayBeAhead)
            Unclaim(aheadKey);
        return resource;
    }
    catch (const std::exception& error)
    {
        if (mayBeAhead)
            Unclaim(aheadKey);
        // An error that already names the path goes on unchanged, which also keeps nested calls
        // from adding the same prefix twice. Otherwise "bad number" for "Ui/Kit" in a .json file
        // becomes "Ui/Kit.json: bad number".
        if (std::string_view(error.what()).find(request.Path) != std::string_view::npos)
            throw;
        Fail("{}{}: {}", request.Path, request.File.extension().string(), error.what());
    }
}

/// The file that `LoadFile` would give the loader for this name, if there is one.
std::optional<ResourceRequest> FindRequest(const Loader& loader, std::string_view name, std::string_view part)
{
    for (const std::string& extension : loader.Extensions)
    {
        // With the extension ".ktx", both "Icons" and "Icons.ktx" give the path "Icons" and look
        // for "Icons.ktx".
        const std::string path(name.ends_with(extension) ? name.substr(0, name.size() - extension.size()) : name);
        if (auto file = Resources::FindFile(path + extension))
            return ResourceRequest{path, std::string(part), std::move(*file)};
    }
    return std::nullopt;
}

// Goes on to the next extension when a file is missing or its loader returns none. An exception
// ends the search instead, so a damaged file is not hidden by another one.
Ref<Object> LoadFile(const Loader& loader, std::string_view name, std::string_view part)
{
    for (const std::string& extension : loader.Extensions)
    {
        const std::string path(name.ends_with(extension) ? name.substr(0, name.size() - extension.size()) : name);
        if (const auto file = Resources::FindFile(path + extension))
            if (Ref<Object> resource =
                    LoadOnce(*loader.Type, {path, std::string(part), *file}, loader.Load, loader.Read != nullptr))
                return resource;
    }
    return nullptr;
}

// Makes an object through its type description and fills it from JSON. A part names a member of
// the file's root; if there is no such member, the result is none.
Ref<Object> LoadDescribed(const TypeInfo& type, const ResourceRequest& request)
{
    const ContentFile file(request.Path, Autoryn::ReadFile(request.File));
    const Json* fields = request.Part.empty() ? &file.Root : file.Root.Find(request.Part);
    if (!fields)
        return nullptr;
    Ref<Object> resource = type.Create();
    ContentReader(file).ReadFields(*fields, type, AddressOf(*resource));
    return resource;
}

// Asks the loaders with files first, then those without extensions, and last tries a described
// class as JSON. The first resource found wins.
Ref<Object> LoadUncached(const std::type_info& type, std::string_view path)
{
    const std::string_view name = path.substr(0, path.find('#'));
    // "Icons#coin" splits into "Icons" and "coin". Without a "#" the name is the whole path, and
    // `min` keeps the start at its end, so the part is empty rather than out of range.
    const std::string_view part = path.substr(std::min(name.size() + 1, path.size()));

    for (const Loader& loader : Loaders())
        if (*loader.Type == type)
            if (Ref<Object> resource = LoadFile(loader, name, part))
                return resource;
    for (const Loader& loader : Loaders())
        if (*loader.Type == type && loader.Extensions.empty())
            if (Ref<Object> resource = LoadOnce(type, {std::string(name), std::string(part)}, loader.Load))
                return resource;

    const TypeInfo* described = TypeInfo::Find(type);
    // The JSON fallback is for types that have no loader at all: once one is registered, its
    // answer of none is final. Scene objects are excluded even when they are described.
    if (Resources::HasLoader(type) || type == typeid(SceneObject) || !described || !described->Create)
        return nullptr;
    const auto load = [described](const ResourceRequest& request) { return LoadDescribed(*described, request); };
    return LoadFile({&type, {".json"}, load}, name, part);
}
}

ResourceLoader::ResourceLoader(const std::type_info& type, std::vector<std::string> extensions, Function load)
{
    Loaders().push_back({&type, std::move(extensions), std::move(load), nullptr});
}

ResourceLoader::ResourceLoader(const std::type_info& type, std::vector<std::string> extensions, Reader read)
{
    // Without a read-ahead the two halves simply run one after the other in the calling thread.
    // Keeping `Read` as well is what marks the loader as fit for `ReadAhead`.
    Loaders().push_back({&type, std::move(extensions), [read](const ResourceRequest& request) { return read(request)(); }, read});
}

void Resources::SetFolders(std::vector<fs::path> paths)
{
    const std::scoped_lock lock(foldersLock);
    folders->Paths = std::move(paths);
}

void Resources::AddFolder(fs::path folder)
{
    const std::scoped_lock lock(foldersLock);
    folders->Paths.push_back(std::move(folder));
}

Ref<Object> Resources::Load(const std::type_info& type, std::string_view path)
{
    auto& known = (*caches)[type].ByPath;
    // The entry may outlive its resource, so the link is tested too; a dead one leads to a fresh
    // load, which overwrites it.
    if (const auto found = known.find(path); found != known.end() && found->second)
        return found->second.Lock();
    Ref<Object> resource = LoadUncached(type, path);
    if (resource)
        known[std::string(path)] = resource;
    return resource;
}

Ref<Object> Resources::Require(const std::type_info& type, std::string_view path)
{
    Ref<Object> resource = Load(type, path);
    if (!resource)
        Fail("there is no {} \"{}\"", ClassName(type), path);
    return resource;
}

Handle<SceneObject> Resources::LoadTemplate(std::string_view path)
{
    return TemplateLibrary::Instance().Load(path);
}

Handle<SceneObject> Resources::RequireTemplate(std::string_view path)
{
    Handle<SceneObject> found = LoadTemplate(path);
    if (!found)
        Fail("there is no template \"{}\"", path);
    return found;
}

std::vector<std::string> Resources::ListTemplates(std::string_view folder)
{
    return TemplateLibrary::Instance().List(folder);
}

std::vector<Resources::ReadAheadKey> Resources::ReadAhead(const std::vector<std::string>& paths)
{
    // Several parts of one file shrink to one name here: "Icons#coin" and "Icons#gem" both leave
    // "Icons". The views point into `paths`, so the workers get strings of their own in the
    // request.
    std::set<std::string_view> names;
    for (const std::string& path : paths)
        if (const std::string_view name = std::string_view(path).substr(0, path.find('#')); !name.empty())
            names.insert(name);

    std::vector<ReadAheadKey> started;
    for (const Loader& loader : Loaders())
    {
        if (!loader.Read)
            continue;
        for (std::string_view name : names)
        {
            std::optional<ResourceRequest> request = FindRequest(loader, name, {});
            if (!request)
                continue;
            // Must be spelt exactly as `LoadOnce` spells the key of a whole file, with the closing
            // "#", or the result would never be found.
            AheadKey key(*loader.Type, request->File.string() + "#");
            const auto reading = std::make_shared<std::promise<AheadResult>>();
            {
                const std::scoped_lock lock(aheadLock);
                if (ahead.Claimed.contains(key) || ahead.Pending.contains(key))
                    continue;
                // Entered before the work is posted, so that a `Load` right after this call finds
                // the future and waits instead of reading the file again.
                ahead.Pending.emplace(key, reading->get_future().share());
            }
            started.push_back(std::move(key));
            // The pointer to the reader stays good because the list of loaders is complete before
            // `main` and does not grow afterwards.
            Workers::Post([reading, request = std::move(*request), read = &loader.Read] {
                AheadResult result;
                try
                {
                    result.Make = (*read)(request);
                }
                catch (const std::exception& error)
                {
                    result.Error = error.what();
                }
                reading->set_value(std::move(result));
            });
        }
    }
    return started;
}

void Resources::ForgetReadAhead(const std::vector<ReadAheadKey>& files)
{
    static_cast<void>(*aheadReset);
    // Declared outside the locked block, so that the results, which may hold whole files, are
    // freed after the lock is released. A worker still reading shares the promise and can finish
    // undisturbed.
    std::vector<std::shared_future<AheadResult>> dropped;
    {
        const std::scoped_lock lock(aheadLock);
        for (const ReadAheadKey& file : files)
            if (auto node = ahead.Pending.extract(file))
                dropped.push_back(std::move(node.mapped()));
    }
}

bool Resources::HasLoader(const std::type_info& type)
{
    return std::ranges::any_of(Loaders(), [&](const Loader& loader) { return *loader.Type == type; });
}

void Resources::ReleaseUnused()
{
    // Letting one resource go can free those that it held.
    std::vector<AheadKey> forgotten;
    for (size_t released = 1; released > 0;)
    {
        released = 0;
        for (auto& [type, cache] : *caches)
            released += std::erase_if(cache.ByFile, [&, &type = type](const auto& entry) {
                // A count of 1 is the cache's own share. If a material holds a texture, the first
                // pass may free only the material, the next one the texture, and a pass that frees
                // nothing ends the loop.
                if (entry.second.Shared().use_count() > 1)
                    return false;
                // The same type and key under which `LoadOnce` claimed the file. Unless the claim
                // goes too, it could never be read ahead again.
                forgotten.emplace_back(type, entry.first);
                return true;
            });
    }
    {
        const std::scoped_lock lock(aheadLock);
        for (const AheadKey& key : forgotten)
            ahead.Claimed.erase(key);
    }
    // A link to a dead resource still holds its share of the bookkeeping, and would keep it in the middle of freed pages
    // until the same path is asked for again. With the trim, for the growth over missions, `tools/figures missions`.
    for (auto& [type, cache] : *caches)
        std::erase_if(cache.ByPath, [](const auto& entry) { return !entry.second; });
    Residency::TrimNow();
}

std::optional<fs::path> Resources::FindFile(std::string_view file)
{
    if (!StaysInside(file))
        return std::nullopt;
    const auto roots = Folders();
    std::error_code ignored;
    // Searched from the back, so that the folder added last wins: at the start, baked comes before
    // content.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        if (fs::path path = *root / file; fs::is_regular_file(path, ignored))
            return path;
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(std::string_view file)
{
    const auto path = FindFile(file);
    return path ? std::optional(Autoryn::ReadFile(*path)) : std::nullopt;
}

std::vector<std::string> Resources::ListFiles(std::string_view folder, std::string_view extension)
{
    if (!StaysInside(folder))
        return {};
    // The set sorts the paths and lists a file once even if several folders have it.
    std::set<std::string> files;
    std::error_code missing;
    // With the error code, a root that lacks the folder gives an empty range instead of an
    // exception.
    for (const fs::path& root : Folders())
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, missing))
            if (entry.is_regular_file() && entry.path().string().ends_with(extension))
                files.insert(entry.path().lexically_relative(root).generic_string());
    return {files.begin(), files.end()};
}
}

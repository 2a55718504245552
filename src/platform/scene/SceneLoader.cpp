/*
 * Turns a scene file into live objects, either inside one call or spread over frames. Both ways
 * parse the file, build the shape, fill the fields and pass through `Enter`, which unloads the old
 * scene if asked and finishes the new one. In the background, a worker parses while the `Run`
 * routine waits a frame and then for the load before it, and steps the `Build` routine by hand.
 * `LoaderState` holds the newest load, which links the loads into a queue, and the current scene's
 * name.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/io/Files.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateBuilder.h"

#include <future>

namespace Autoryn
{
namespace
{
// Work is measured out by count and by frame, never by the clock, so that a run repeats.
constexpr int FramesForParsing = 1;
constexpr size_t ComponentsPerFrame = 400;
constexpr float ProgressWhenParsed = 0.1f;
constexpr float ProgressWhenBuilt = 0.9f;

struct LoaderState
{
    std::string CurrentName;
    WeakRef<SceneLoad> NewestLoad;
};

Global<LoaderState> state;

std::string PathOf(std::string_view name)
{
    if (name.ends_with(".json"))
        name.remove_suffix(5);
    // "Cave.json" and "Cave" both give "Scenes/Cave", while "Levels/Cave" stays as it is. Callers
    // add ".json" again for the file lookup.
    return name.find('/') == std::string_view::npos ? fmt::format("Scenes/{}", name) : std::string(name);
}

ContentFile Parse(const std::string& path, const std::optional<std::filesystem::path>& file)
{
    if (!file)
        Fail("there is no scene \"{}\"", path);
    return ContentFile(path, ReadFile(*file));
}

/// The scene's text and the files that were started on as it was parsed.
struct Parsed
{
    ContentFile File;
    std::vector<Resources::ReadAheadKey> ReadAhead;
};

/// The strings that may be resource paths: those with a "/" in them.
void CollectPaths(const Json& json, std::vector<std::string>& paths)
{
    if (json.IsString() && json.AsString().find('/') != std::string::npos)
        paths.push_back(json.AsString());
    else if (json.IsArray())
        for (const Json& item : json.Items())
            CollectPaths(item, paths);
    else if (json.IsObject())
        for (const JsonMember& member : json.Members())
            CollectPaths(member.Value, paths);
}

Parsed ParseAndReadAhead(const std::string& path, const std::optional<std::filesystem::path>& file)
{
    Parsed parsed{Parse(path, file), {}};
    std::vector<std::string> paths;
    for (const Json* part : {&parsed.File.Root, &parsed.File.Constants, &parsed.File.Templates})
        CollectPaths(*part, paths);
    parsed.ReadAhead = Resources::ReadAhead(paths);
    return parsed;
}

std::vector<Handle<SceneObject>> Enter(TemplateBuilder& builder, std::string_view name, SceneLoadMode mode)
{
    // The new scene is parsed and filled by now, so an error in those steps is thrown before the
    // old scene is touched. `Unload` goes through `Roots`, which leaves out objects still marked
    // as being built.
    if (mode == SceneLoadMode::Alone)
    {
        Scene::Instance().Unload();
        state->CurrentName = name;
    }
    return builder.FinishScene();
}
}

struct SceneLoader::Background
{
    // The parameters are taken by value because the coroutine goes on after its caller's
    // expressions are gone.
    static Routine Build(Ref<SceneLoad> load, std::future<Parsed> parsing, std::string name, SceneLoadMode mode)
    {
        // Blocks if the worker is not done yet, so the frame on which building starts does not
        // depend on its speed. An error from the worker is thrown again here and caught by `Run`.
        Parsed parsed = parsing.get();
        load->_readAhead = std::move(parsed.ReadAhead);
        const ContentFile& file = parsed.File;
        TemplateBuilder builder(file, false);
        builder.BuildShape("", file.Root);
        // A scene with fewer components than a frame's share is built in one frame.
        for (float done = builder.FillFields(ComponentsPerFrame); done < 1.0f; done = builder.FillFields(ComponentsPerFrame))
            co_yield Lerp(ProgressWhenParsed, ProgressWhenBuilt, done);
        load->_roots = Enter(builder, name, mode);
    }

    static Routine Run(Ref<SceneLoad> load, WeakRef<SceneLoad> earlier, std::string name, SceneLoadMode mode)
    {
        std::future<Parsed> parsing = StartParsing(PathOf(name));
        co_await Wait::Frames(FramesForParsing);
        // The earlier load's own routine holds a reference to it, so the weak one here does not go
        // empty while that routine still runs.
        while (earlier && !earlier->IsDone())
            co_await Wait::NextFrame();

        Routine building = Build(load, std::move(parsing), name, mode);
        // `Build` is stepped here so that an exception marks the load as failed. A throw leaves
        // `goesOn` true, which is why `_failed` is tested as well.
        for (bool goesOn = true; goesOn && !load->_failed;)
        {
            load->_failed = !Guarded([&] { goesOn = building.Step(); });
            load->_progress = building.Progress();
            if (goesOn && !load->_failed)
                co_await Wait::NextFrame();
        }
        // What the scene named is held by now; what a failed build never asked for goes.
        Resources::ForgetReadAhead(std::exchange(load->_readAhead, {}));
        load->_progress = 1.0f;
        // Set before the event, so that a handler of `Completed` already finds the load done; a
        // failed load gets here too.
        load->_done = true;
        load->Completed.Raise();
    }

    static std::future<Parsed> StartParsing(const std::string& path)
    {
        // The file is looked up on the calling thread, and only reading and parsing go to the
        // worker. A `packaged_task` cannot be copied; the shared pointer lets the lambda that is
        // posted be copied.
        const auto task = std::make_shared<std::packaged_task<Parsed()>>(
            [path, file = Resources::FindFile(path + ".json")] { return ParseAndReadAhead(path, file); });
        std::future<Parsed> result = task->get_future();
        Workers::Post([task] { (*task)(); });
        return result;
    }
};

std::vector<Handle<SceneObject>> SceneLoader::Load(std::string_view name, SceneLoadMode mode)
{
    const std::string path = PathOf(name);
    const ContentFile file = Parse(path, Resources::FindFile(path + ".json"));
    TemplateBuilder builder(file, false);
    builder.BuildShape("", file.Root);
    builder.FillFields();
    return Enter(builder, name, mode);
}

Ref<SceneLoad> SceneLoader::LoadInBackground(std::string_view name, SceneLoadMode mode)
{
    const Ref<SceneLoad> load = MakeRef<SceneLoad>();
    // The exchange hands the previous newest load to `Run` as the one to wait for. The first step
    // runs inside this call, so parsing is posted before it returns.
    Scene::Instance().StartRoutine(Background::Run(load, std::exchange(state->NewestLoad, load), std::string(name), mode));
    return load;
}

bool SceneLoader::Exists(std::string_view name)
{
    return Resources::FindFile(PathOf(name) + ".json").has_value();
}

const std::string& SceneLoader::CurrentName()
{
    return state->CurrentName;
}
}

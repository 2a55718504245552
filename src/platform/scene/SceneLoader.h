#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{

enum class SceneLoadMode
{
    Alone, ///< Replaces every object that is not kept across scenes.
    Additive,
};

/// A scene on its way in. Dropping it does not cancel the load.
class SceneLoad final : public virtual Object
{
public:
    float Progress() const { return _progress; }
    /// True once the objects have been created, or the load has failed and the error has been logged.
    bool IsDone() const { return _done; }
    bool HasFailed() const { return _failed; }
    const std::vector<Handle<SceneObject>>& Roots() const { return _roots; }

    Event<> Completed;

private:
    friend class SceneLoader;

    std::vector<Handle<SceneObject>> _roots;
    std::vector<Resources::ReadAheadKey> _readAhead;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
};

/// Loads the resource "Scenes/NAME.json"; a name with a "/" in it is a whole resource path.
class SceneLoader
{
public:
    /// Loads inside the call and returns the scene's roots; throws when the file is missing or faulty.
    static std::vector<Handle<SceneObject>> Load(std::string_view name, SceneLoadMode mode = SceneLoadMode::Alone);
    /// Parses on a worker, where the files that the scene names are read ahead too, and builds over the next frames.
    /// Loads complete in the order in which they were asked for.
    static Ref<SceneLoad> LoadInBackground(std::string_view name, SceneLoadMode mode = SceneLoadMode::Alone);
    static bool Exists(std::string_view name);
    /// The scene last loaded alone.
    static const std::string& CurrentName();

private:
    struct Background;
};

} // namespace Autoryn

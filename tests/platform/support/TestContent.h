#pragma once

#include "platform/io/Files.h"
#include "platform/scene/Resources.h"

#include <fstream>

namespace Autoryn::Testing
{
/// Lays a temporary folder over the game's content.
class TestContent
{
public:
    TestContent() { Attach(); }

    /// Needed again after the globals have been reset.
    void Attach() const { Resources::AddFolder(_folder.Path()); }

    void Write(std::string_view file, std::string_view text) const
    {
        const std::filesystem::path path = _folder.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    /// Writes a template and makes a copy of it.
    Handle<SceneObject> Spawn(std::string_view json, const Placement& placement = {})
    {
        const std::string name = "Spawned" + std::to_string(++_spawned);
        Write(name + ".json", json);
        return Instantiate(Resources::RequireTemplate(name), placement);
    }

private:
    TemporaryFolder _folder;
    int _spawned = 0;
};
}

/*
 * Loads the table of quality levels when the shared state is constructed, then hands out an
 * editable copy of the chosen level. The functions of Quality all work on that one state. Edits go
 * to the copy, so the table keeps the loaded values.
 */
#include "platform/render/Quality.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
struct QualityTable : virtual Object
{
    AUTORYN_REFLECTED(QualityTable);

    std::vector<QualitySettings> Levels;
    int DefaultLevel = 0;
};

AUTORYN_DESCRIBE(QualityTable)
{
    type.Field("Levels", &QualityTable::Levels).Field("DefaultLevel", &QualityTable::DefaultLevel);
}

struct State
{
    State()
    {
        const Ref<QualityTable> table = Resources::Load<QualityTable>("quality");
        if (table && !table->Levels.empty())
            Levels = table->Levels;
        Select(table ? table->DefaultLevel : 0);
    }

    void Select(int level)
    {
        // With three levels, 7 becomes 2 and -1 becomes 0.
        const int chosen = Clamp(level, 0, static_cast<int>(Levels.size()) - 1);
        // Choosing the present level again is not counted. A default level other than 0 already
        // counts as one change during construction.
        if (std::exchange(Level, chosen) != chosen)
            ++Changes;
        // Copied even when the level stays the same, which discards edits made through Current.
        Current = Levels[static_cast<std::size_t>(Level)];
    }

    // Starts with one default level, and an empty table does not replace it, so the clamp above
    // has a valid range.
    std::vector<QualitySettings> Levels{QualitySettings()};
    int Level = 0;
    int Changes = 0;
    QualitySettings Current;
};
Global<State> state;
}

AUTORYN_DESCRIBE(QualitySettings)
{
    type.Field("Shadows", &QualitySettings::Shadows)
        .Field("ShadowDistance", &QualitySettings::ShadowDistance)
        .Field("ShadowMapSize", &QualitySettings::ShadowMapSize)
        .Field("StableShadows", &QualitySettings::StableShadows)
        .Field("AntiAliasing", &QualitySettings::AntiAliasing)
        .Field("TextureLimit", &QualitySettings::TextureLimit)
        .Field("DetailRange", &QualitySettings::DetailRange);
}

int Quality::LevelCount()
{
    return static_cast<int>(state->Levels.size());
}
int Quality::Level()
{
    return state->Level;
}
void Quality::SetLevel(int level)
{
    state->Select(level);
}
QualitySettings& Quality::Current()
{
    return state->Current;
}
int Quality::LevelChanges()
{
    return state->Changes;
}
}

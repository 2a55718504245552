/*
 * Turns the current graphics settings into tooltip rows, each a label key and a value key. Bloom
 * and resolution come from the quality manager's preset, while shadows, textures and antialiasing
 * are read from the engine. Numeric settings are scaled onto the levels up to Ultra, and switches
 * become Enabled or Disabled.
 */
#include "presentation/settings/QualityDescription.h"

#include "economy/settings/texts/KeyBuilders.h"
#include "platform/render/Quality.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include <algorithm>
#include <bit>
#include <cmath>

namespace Autoryn::Presentation
{
namespace
{
using Parameter = Economy::QualitySettingsParameter;
using Value = Economy::QualitySettingsParameterValue;
using World::GraphicsQualityManager;

/// From VeryLow to Ultra.
Value LevelOf(float value, float min, float max)
{
    // Values outside the range count as its nearer end. The two ends must differ, or the division
    // has no meaning, and the cast needs the levels to be numbered without gaps from 0 to Ultra.
    return static_cast<Value>(RoundToInt(Clamp01((value - min) / (max - min)) * static_cast<float>(Value::Ultra)));
}

Value OnOrOff(bool on)
{
    return on ? Value::Enabled : Value::Disabled;
}

/// Shadows are rated by their kind times their resolution. The engine casts one kind, hard shadows from the sun, and its
/// resolutions run from a map of 512 texels (low) by doublings to one of 4096 (very high).
Value ShadowLevel(const QualitySettings& engine)
{
    if (!engine.Shadows)
        return Value::Disabled;
    constexpr float hardShadows = 1.0f; // Of off 0, hard only 1 and all 2
    constexpr float allShadows = 2.0f;
    constexpr float coarsestMap = 512.0f;
    constexpr float finestResolution = 3.0f;
    // Counts doublings above 512, to the nearest whole one: 1024 gives 1 and 4096 gives 3. The
    // floor of 1 keeps log2 away from zero; such a size gives -9, which is clamped to 0.
    const float resolution =
        Clamp(std::round(std::log2(static_cast<float>(std::max(engine.ShadowMapSize, 1)) / coarsestMap)), 0.0f, finestResolution);
    // Hard shadows can reach only half the scale: a 4096 map gives 3 of 6, and a 2048 map 2 of 6.
    return LevelOf(hardShadows * resolution, 0.0f, allShadows * finestResolution);
}

Ui::GroupTextTooltipWidget::RowData Row(Parameter parameter, Value value)
{
    using namespace Economy::SettingsKeyBuilder;
    return {{BuildQualitySliderTooltipLabelKey(parameter), {}}, {BuildQualitySliderTooltipValueKey(value), {}}};
}
}

std::vector<Ui::GroupTextTooltipWidget::RowData> DescribeCurrentQuality()
{
    constexpr float mostMipmapsSkipped = 3.0f;
    const Handle<GraphicsQualityManager> manager = GraphicsQualityManager::Instance();
    // With no manager, the bloom and resolution rows describe default settings.
    const GraphicsQualityManager::Settings preset = manager ? manager->CurrentSettings() : GraphicsQualityManager::Settings();
    const QualitySettings& engine = Quality::Current();
    // The texture limit counts skipped mipmaps, so it is turned round: 0 skipped gives 3 of 3, 1
    // gives 2 of 3, and 3 or more gives the lowest level. An antialiasing value of 0 or 1 reads as
    // Disabled.
    return {
        Row(Parameter::Bloom, OnOrOff(preset.IsBloomEffectEnabled)),
        Row(Parameter::Shadows, ShadowLevel(engine)),
        Row(Parameter::TextureResolution,
            LevelOf(mostMipmapsSkipped - static_cast<float>(engine.TextureLimit), 0.0f, mostMipmapsSkipped)),
        Row(Parameter::Antialiasing, OnOrOff(engine.AntiAliasing > 1)),
        Row(Parameter::Resolution, LevelOf(preset.ResolutionMultiplier, GraphicsQualityManager::RESOLUTION_MULTIPLIER_MIN,
                                           GraphicsQualityManager::RESOLUTION_MULTIPLIER_MAX)),
    };
}
}

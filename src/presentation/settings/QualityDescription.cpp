#include "presentation/settings/QualityDescription.h"

#include "economy/settings/texts/KeyBuilders.h"
#include "platform/render/Quality.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include <bit>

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
    return static_cast<Value>(RoundToInt(Clamp01((value - min) / (max - min)) * static_cast<float>(Value::Ultra)));
}

Value OnOrOff(bool on)
{
    return on ? Value::Enabled : Value::Disabled;
}

Value ShadowLevel(const QualitySettings& engine)
{
    constexpr float coarsestMap = 512.0f;
    constexpr float doublings = 3.0f;
    return engine.Shadows ? LevelOf(std::log2(static_cast<float>(engine.ShadowMapSize) / coarsestMap), 0.0f, doublings)
                          : Value::Disabled;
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
    const GraphicsQualityManager::Settings preset = manager ? manager->CurrentSettings() : GraphicsQualityManager::Settings();
    const QualitySettings& engine = Quality::Current();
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

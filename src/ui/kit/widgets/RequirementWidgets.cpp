/*
 * Fills the widgets that show what a mission, a purchase or a command asks for; whether it is met
 * is decided by the caller and passed in as a flag. The mission widgets each fill their own extra
 * part and then pass the shared text, images and visibility to
 * MissionRequirementWidget::SetContent. The condition widgets look up a key in shared settings to
 * get a sprite and a colour, then let a virtual UpdateLabel write the quantity in its own form.
 * CommandDataWidget sits on top and turns a command's data into such a key and quantity.
 */
#include "ui/kit/widgets/RequirementWidgets.h"

#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/VehicleKind.h"
#include "economy/player/items/ItemType.h"
#include "economy/settings/texts/TextFormatter.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/VehicleWidgets.h"

namespace Autoryn::Ui
{
using namespace Economy;

AUTORYN_DESCRIBE(MissionRequirementWidget, BaseWidget)
{
    using Self = MissionRequirementWidget;
    type.Field("NormalImage", &Self::_normalImage)
        .Field("CompletedImage", &Self::_completedImage)
        .Field("TextLabel", &Self::_textLabel);
}

AUTORYN_DESCRIBE(MissionLevelRequirementWidget, MissionRequirementWidget)
{
    type.Field("LevelStarWidget", &MissionLevelRequirementWidget::_levelStarWidget);
}

AUTORYN_DESCRIBE(MissionRequirementProgressWidget, MissionRequirementWidget)
{
    type.Field("ProgressLabel", &MissionRequirementProgressWidget::_progressLabel);
}

AUTORYN_DESCRIBE(MissionVehicleComponentUpgradedRequirementWidget, MissionRequirementWidget)
{
    using Self = MissionVehicleComponentUpgradedRequirementWidget;
    type.Field("VehicleSaleInfoLevelBarViewRoot", &Self::_vehicleSaleInfoLevelBarViewRoot)
        .Field("VehicleLevelLabel", &Self::_vehicleLevelLabel);
}

AUTORYN_DESCRIBE(MissionRequiredItemSettings)
{
    using Self = MissionRequiredItemSettings;
    type.Field("Key", &Self::Key).Field("PositiveSprite", &Self::PositiveSprite).Field("NegativeSprite", &Self::NegativeSprite);
    type.Field("PositiveTextColor", &Self::PositiveTextColor).Field("NegativeTextColor", &Self::NegativeTextColor);
}

AUTORYN_DESCRIBE(RequiredItemSettings)
{
    type.Field("MissionRequiredItemSettingsList", &RequiredItemSettings::MissionRequiredItemSettingsList);
}

AUTORYN_DESCRIBE(RequiredConditionWidget, BaseWidget)
{
    using Self = RequiredConditionWidget;
    type.Field("IconImage", &Self::_iconImage).Field("QuantityLabel", &Self::_quantityLabel);
    type.Field("RequiredItemSettings", &Self::_requiredItemSettings);
}

// These two add no fields of their own, so they are registered without a description.
AUTORYN_REGISTER(RequiredCardsConditionWidget, RequiredConditionWidget);
AUTORYN_REGISTER(RequiredTimeConditionWidget, RequiredConditionWidget);

AUTORYN_DESCRIBE(RequiredRankConditionWidget, RequiredConditionWidget)
{
    type.Field("RankLabel", &RequiredRankConditionWidget::_rankLabel);
}

AUTORYN_DESCRIBE(CommandDataWidget, BaseWidget)
{
    type.Field("RequiredConditionWidget", &CommandDataWidget::_requiredConditionWidget)
        .Field("LocalizedText", &CommandDataWidget::_localizedText);
}

// The label and both images are used without a check, so they must be assigned. Exactly one of the
// images is enabled, and the object is switched on or off last, once its content is in place.
void MissionRequirementWidget::SetContent(const TextParameters& parameters, bool complete, bool active)
{
    _textLabel->AddParameters(parameters);
    _normalImage->SetEnabled(!complete);
    _completedImage->SetEnabled(complete);
    GetObject().SetActive(active);
}

void MissionLevelRequirementWidget::SetContent(const TextParameters& parameters, bool complete, bool active)
{
    // Levels of -1 fail the test for both being above 0, so a call without levels hides the stars.
    SetContent(-1, -1, parameters, complete, active);
}

void MissionLevelRequirementWidget::SetContent(int requiredLevel, int maxLevel, const TextParameters& parameters, bool complete,
                                               bool active)
{
    UiTools::SetActive(_levelStarWidget, requiredLevel > 0 && maxLevel > 0);
    // The star widget is filled even while hidden, so it must be assigned even where no levels are
    // ever given.
    _levelStarWidget->SetCurrentLevel(requiredLevel);
    _levelStarWidget->SetMaxLevel(maxLevel);
    _levelStarWidget->SetIsWaitUpgrade(false);
    // The qualified call runs the shared part directly; the override of the same name would come
    // back here with levels of -1.
    MissionRequirementWidget::SetContent(parameters, complete, active);
}

void MissionRequirementProgressWidget::SetContent(const TextParameters& parameters, bool complete, bool active)
{
    // The progress line and the main text get the same parameters, and each takes what its own
    // text uses.
    _progressLabel->AddParameters(parameters);
    UiTools::SetActive(_progressLabel, !complete);
    MissionRequirementWidget::SetContent(parameters, complete, active);
}

void MissionVehicleComponentUpgradedRequirementWidget::SetContent(const TextParameters& parameters, bool complete, bool active)
{
    // A call without a level bar passes an empty handle through the same path, so the level label
    // and the shared part are still filled.
    SetContent(parameters, nullptr, complete, active);
}

void MissionVehicleComponentUpgradedRequirementWidget::SetContent(const TextParameters& parameters,
                                                                  const Handle<BaseWidget>& levelBarView, bool complete,
                                                                  bool active)
{
    UiTools::AddChild(_vehicleSaleInfoLevelBarViewRoot, levelBarView);
    // When the caller gives no second number, the level reads "0" and does not keep the text of an
    // earlier call.
    _vehicleLevelLabel->SetText(
        parameters.contains(TextParameters::Num2) ? TextParameters::LocalizeString(TextParameters::Num2, parameters) : "0");
    MissionRequirementWidget::SetContent(parameters, complete, active);
}

// The steps depend on their order: UpdateIcon runs first, as an argument, so its colour is ready
// for the label and the test for a sprite below sees the icon of this call. A quantity of -1 is
// still written to the label, which is then hidden.
void RequiredConditionWidget::SetContent(const std::string& key, std::int64_t quantity, bool positive)
{
    UpdateLabel(quantity, UpdateIcon(key, positive));
    UiTools::SetActive(_iconImage, _iconImage && _iconImage->GetSprite());
    UiTools::SetActive(_quantityLabel, quantity >= 0);
}

// The settings object must be assigned. If a key is listed twice, the first entry wins.
Color RequiredConditionWidget::UpdateIcon(const std::string& key, bool positive)
{
    const auto& all = _requiredItemSettings->MissionRequiredItemSettingsList;
    const auto found = std::ranges::find(all, key, &MissionRequiredItemSettings::Key);
    // An unknown key gets the default look: no sprite name, with white text when met and red when
    // not.
    const MissionRequiredItemSettings look = found == all.end() ? MissionRequiredItemSettings() : *found;
    // An entry without a negative sprite keeps its positive one when the requirement is not met,
    // so the colour alone tells the difference.
    if (_iconImage)
        _iconImage->SetSpriteName(positive || look.NegativeSprite.empty() ? look.PositiveSprite : look.NegativeSprite);
    return positive ? look.PositiveTextColor : look.NegativeTextColor;
}

void RequiredConditionWidget::UpdateLabel(std::int64_t quantity, const Color& color)
{
    _quantityLabel->SetText(std::to_string(quantity));
    _quantityLabel->SetColor(color);
}

// Takes only the icon from the settings: the returned colour is dropped and the label keeps its
// own. With 3 collected of 10 it reads "3/10". UpdateLabel and the hiding rules of the base are
// not used on this path.
void RequiredCardsConditionWidget::SetContent(const std::string& key, std::int64_t collected, std::int64_t required,
                                              bool positive)
{
    UpdateIcon(key, positive);
    _quantityLabel->SetText(fmt::format("{}/{}", collected, required));
}

// The rank goes into a localized text as its first number, so the words around it come from the
// translation. The quantity label gets no text here.
void RequiredRankConditionWidget::UpdateLabel(std::int64_t rank, const Color& color)
{
    _rankLabel->AddParameter(TextParameters::Num1, rank);
    _rankLabel->TextComponent().SetColor(color);
}

void RequiredTimeConditionWidget::UpdateLabel(std::int64_t seconds, const Color& color)
{
    // A float holds whole seconds exactly up to 16,777,216, about 194 days; longer times may be
    // rounded.
    _quantityLabel->SetText(TextFormatter::FormatTimeHhMmSs(static_cast<float>(seconds)));
    _quantityLabel->SetColor(color);
    // Here the icon takes the text's colour as well, so both change together when the requirement
    // is met or not.
    if (_iconImage)
        _iconImage->SetColor(color);
}

// Shows one of the two children and hides the other. If the data is neither a price nor a vehicle
// requirement, the fixed text stays as it is and the condition widget is not filled.
void CommandDataWidget::SetCommandData(const Ref<ICommandData>& data)
{
    const auto price = As<ItemQuantityCommandData>(data);
    const auto vehicle = As<IncorrectVehicleCommandData>(data);
    UiTools::SetActive(_localizedText, !price && !vehicle);
    UiTools::SetActive(_requiredConditionWidget, price || vehicle);
    // The enum's name serves as the settings key, so an entry must be spelled just like the
    // enumerator to be found.
    if (price)
        _requiredConditionWidget->SetContent(EnumName(price->ItemType), price->Total, data->IsOk());
    else if (vehicle)
        _requiredConditionWidget->SetContent(EnumName(vehicle->RequiredVehicleKind), -1, data->IsOk());
}
}

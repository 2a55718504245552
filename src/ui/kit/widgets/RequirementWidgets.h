#pragma once

#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Color.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Image;
class Label;
class Sprite;
}

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
class LocalizedText;
class LevelStarsWidget;

/// One line of what a mission asks for. The caller has judged it; the widget only shows it.
class MissionRequirementWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(MissionRequirementWidget);
    virtual void SetContent(const Economy::TextParameters& parameters, bool complete, bool active);

private:
    Handle<Image> _normalImage;
    Handle<Image> _completedImage;
    Handle<LocalizedText> _textLabel;
};

/// With a row of stars, which shows only when both levels are above 0.
class MissionLevelRequirementWidget final : public MissionRequirementWidget
{
public:
    AUTORYN_REFLECTED(MissionLevelRequirementWidget);
    void SetContent(const Economy::TextParameters& parameters, bool complete, bool active) override;
    void SetContent(int requiredLevel, int maxLevel, const Economy::TextParameters& parameters, bool complete, bool active);

private:
    Handle<LevelStarsWidget> _levelStarWidget;
};

/// With a line of progress, until it is complete.
class MissionRequirementProgressWidget final : public MissionRequirementWidget
{
public:
    AUTORYN_REFLECTED(MissionRequirementProgressWidget);
    void SetContent(const Economy::TextParameters& parameters, bool complete, bool active) override;

private:
    Handle<LocalizedText> _progressLabel;
};

/// With a vehicle's level bar, and the level given as "#NUM2#".
class MissionVehicleComponentUpgradedRequirementWidget final : public MissionRequirementWidget
{
public:
    AUTORYN_REFLECTED(MissionVehicleComponentUpgradedRequirementWidget);
    void SetContent(const Economy::TextParameters& parameters, bool complete, bool active) override;
    void SetContent(const Economy::TextParameters& parameters, const Handle<BaseWidget>& levelBarView, bool complete,
                    bool active);

private:
    Handle<Transform> _vehicleSaleInfoLevelBarViewRoot;
    Handle<Label> _vehicleLevelLabel;
};

/// How one requirement looks when it is met and when it is not.
struct MissionRequiredItemSettings
{
    AUTORYN_REFLECTED(MissionRequiredItemSettings);

    std::string Key;
    std::string PositiveSprite;
    std::string NegativeSprite; // The positive one unless set
    Color PositiveTextColor = Colors::White;
    Color NegativeTextColor{1.0f, 0.0f, 0.0f};
};

struct RequiredItemSettings final : virtual Object
{
    AUTORYN_REFLECTED(RequiredItemSettings);

    std::vector<MissionRequiredItemSettings> MissionRequiredItemSettingsList;
};

/// An icon and a number, such as a price, in the look that the settings give its key.
class RequiredConditionWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(RequiredConditionWidget);
    /// A negative quantity hides the number.
    virtual void SetContent(const std::string& key, std::int64_t quantity, bool positive);

protected:
    /// Returns the colour that goes with the icon.
    Color UpdateIcon(const std::string& key, bool positive);
    virtual void UpdateLabel(std::int64_t quantity, const Color& color);

    Handle<Image> _iconImage;
    Handle<Label> _quantityLabel;

private:
    Ref<RequiredItemSettings> _requiredItemSettings;
};

class RequiredCardsConditionWidget final : public RequiredConditionWidget
{
public:
    void SetContent(const std::string& key, std::int64_t quantity, bool positive) override
    {
        SetContent(key, quantity, 0, positive);
    }
    void SetContent(const std::string& key, std::int64_t collected, std::int64_t required, bool positive);
};

class RequiredRankConditionWidget final : public RequiredConditionWidget
{
public:
    AUTORYN_REFLECTED(RequiredRankConditionWidget);

private:
    void UpdateLabel(std::int64_t rank, const Color& color) override;

    Handle<LocalizedText> _rankLabel;
};

/// Its quantity is in seconds.
class RequiredTimeConditionWidget final : public RequiredConditionWidget
{
    void UpdateLabel(std::int64_t seconds, const Color& color) override;
};

/// Shows the price or the kind of vehicle that a command asks for, or else a fixed text.
class CommandDataWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(CommandDataWidget);
    void SetCommandData(const Ref<Core::ICommandData>& data);

private:
    Handle<RequiredConditionWidget> _requiredConditionWidget;
    Handle<LocalizedText> _localizedText;
};
}

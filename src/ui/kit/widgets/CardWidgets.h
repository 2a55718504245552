#pragma once

#include "economy/garage/VehicleKind.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
/// A slot for one card view.
class CardWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(CardWidget);
    virtual void SetCardView(const Handle<BaseWidget>& view);

protected:
    Handle<Transform> _cardViewRoot;
};

/// A slot that a layout sizes.
class SuitcaseCardWidget : public CardWidget
{
public:
    Vector2 GetSize() const;
    void SetSize(Vector2 size);
    virtual void SetCanApply(const Ref<Core::ICommandData>&) {}
};

/// Hides its card while it is outside the roulette's window.
class RouletteCardWidget final : public SuitcaseCardWidget
{
public:
    void SetViewportRectTransform(const Handle<RectTransform>& viewport);
    void UpdateVisibality();

private:
    Handle<RectTransform> _viewportRectTransfrom;
};

class TapTooltipSuitcaseCardWidget final : public SuitcaseCardWidget
{
public:
    AUTORYN_REFLECTED(TapTooltipSuitcaseCardWidget);
    void SetTooltipActive(bool active);

private:
    Handle<SceneObject> _tapTooltipWidget;
};

/// Marks a card that can be had for an advert.
class AdCardWidget final : public SuitcaseCardWidget
{
public:
    AUTORYN_REFLECTED(AdCardWidget);
    void SetCanApply(const Ref<Core::ICommandData>& data) override;

private:
    Handle<SceneObject> _adRoot;
};

/// Swaps cards through an animation, which runs while "SwitchCards", the number of cards that wait, is above 0.
class SwitchCardWidget final : public CardWidget
{
public:
    AUTORYN_REFLECTED(SwitchCardWidget);
    void SetCardView(const Handle<BaseWidget>& view) override;

private:
    // The animation calls these.
    void SwitchCardsStart();
    void SwitchCards();

    Handle<Transform> _newCardViewRoot;
    Handle<Transform> _oldCardViewRoot;
};

struct VisualUpgradeCardSettings
{
    AUTORYN_REFLECTED(VisualUpgradeCardSettings);

    float IconScaleMultiplier = 1.0f;
};

/// The resource "UICardSettings".
class UICardSettings final : public virtual Object
{
public:
    AUTORYN_REFLECTED(UICardSettings);
    /// The type's own, or else those of `None`, or else the defaults.
    static VisualUpgradeCardSettings GetVisualUpgradeCardSettings(Economy::UpgradeType type);

private:
    std::map<Economy::UpgradeType, VisualUpgradeCardSettings> _settings;
};
}

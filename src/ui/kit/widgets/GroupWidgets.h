#pragma once

#include "economy/garage/VehicleKind.h"
#include "economy/settings/texts/KeyStates.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Label;
class ScrollArea;
}

namespace Autoryn::Ui
{
class LocalizedText;

/// A titled list of views.
class ViewGroupWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(ViewGroupWidget);

    void SetTitleText(const std::string& source);

    template <class Views>
    void SetViews(const Views& views)
    {
        AddViews({views.begin(), views.end()});
    }

protected:
    virtual void AddViews(const std::vector<Handle<BaseWidget>>& views);

    Handle<Transform> _viewsRoot;

private:
    Handle<LocalizedText> _titleLabel;
};

/// A group of the store's offers, which hides when it has none.
class StoreGroupWidget : public ViewGroupWidget
{
    void AddViews(const std::vector<Handle<BaseWidget>>& views) override;
};

/// The store's cards, with the time until the next ones. Its animator gets the state's name as a trigger.
class CardsStoreGroupWidget final : public StoreGroupWidget
{
public:
    AUTORYN_REFLECTED(CardsStoreGroupWidget);

    /// Whether the group has been scrolled into sight since it was enabled.
    bool IsShowed() const { return _isShowed; }
    void SetIsShowed(bool showed);
    void SetWidgetState(Economy::CardsStoreGroupWidgetState state);
    void SetGenerationCardsTimeRemain(float seconds);
    /// A line under the title, with the car's name for #TEXT1#; an empty source hides it.
    void SetNote(const std::string& source, const std::string& carId);

    Event<bool> IsShowedChanged;

private:
    void OnEnabled() override;
    void OnAfterFrame() override;

    Handle<Label> _generationCardsTimeRemainLabel;
    Handle<LocalizedText> _noteText;
    Economy::CardsStoreGroupWidgetState _state{};
    bool _isShowed = false;
};

/// The vehicles of one kind, with the count of those that are unlocked.
class VehicleGroupWidget final : public ViewGroupWidget
{
public:
    AUTORYN_REFLECTED(VehicleGroupWidget);

    void SetVehicleKind(Economy::VehicleKind kind);
    void SetUnlockedVehicleCount(int count);
    void SetVehicleCount(int count);
    void ResetScroll();

private:
    Handle<Label> _unlockedVehicleCountLabel;
    Handle<ScrollArea> _scrollRect;
    int _vehicleCount = 0;
    int _unlockedVehicleCount = 0;
};
}

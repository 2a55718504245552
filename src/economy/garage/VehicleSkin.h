#pragma once

#include "economy/garage/VehicleUpgrade.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy
{
class VehicleSkin;

class VehicleUpgradeColor : public AbstractEntity, public ILockable, public IShowable, public NewBadge
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeColor);

    explicit VehicleUpgradeColor(int index = 0) : _index(index) {}

    /// The colour's index on the model.
    int Index() const { return _index; }
    /// Not saved: the configuration sets it.
    Ref<VehicleSkin> GetVehicleSkin() const { return _vehicleSkin.Lock(); }
    void SetVehicleSkin(const Ref<VehicleSkin>& skin);

    bool IsLocked() const override { return _isLocked; }
    bool Unlock() override;
    bool IsShowed() const override { return _isShowed; }
    void SetIsShowed(bool isShowed) override;
    int GetNewCount() const override { return !_isLocked && !_isShowed ? 1 : 0; }

    /// The same index of equal skins.
    bool Equals(const VehicleUpgradeColor& other) const;

protected:
    void OnInitialize() override { UpdateNewCount(); }

private:
    bool _isLocked = true;
    bool _isShowed = false;
    int _index;
    WeakRef<VehicleSkin> _vehicleSkin;
};

/// A paint job, which comes in colours that are unlocked one by one.
class VehicleSkin : public VehicleUpgrade
{
public:
    AUTORYN_REFLECTED(VehicleSkin);

    Event<> SelectedColorChanged;
    Event<bool> IsUseRandomChanged;

    VehicleSkin() = default;
    VehicleSkin(std::string carId, std::string upgradeId, UpgradeType type);

    std::vector<Ref<VehicleUpgradeColor>>& Colors() { return _colors; }
    const std::vector<Ref<VehicleUpgradeColor>>& Colors() const { return _colors; }
    /// Empty before the first selection.
    const Ref<VehicleUpgradeColor>& SelectedColor() const { return _selectedColor; }
    void SetSelectedColor(Ref<VehicleUpgradeColor> color);

    bool IsUseRandom() const { return _isUseRandom; }
    void SetIsUseRandom(bool isUseRandom);
    /// Selects another unlocked colour, unseen ones first, if the choice is left to chance and there is one.
    bool ChooseRandom(Random& random);

    /// Also unlocks the first colour.
    bool Unlock() override;
    /// Whether all unlocked colours have been seen.
    bool IsShowed() const override;
    void SetIsShowed(bool isShowed) override;
    int GetNewCount() const override;

    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    void OnColorChanged();

    std::vector<Ref<VehicleUpgradeColor>> _colors;
    Ref<VehicleUpgradeColor> _selectedColor;
    bool _isUseRandom = false;
};
}

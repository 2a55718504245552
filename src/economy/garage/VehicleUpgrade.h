#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/NewBadge.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/VehicleParameters.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class VehicleUpgradeCategory;

/// A part that is mounted for its looks and a small gain in parameters.
class VehicleUpgrade : public AbstractEntity,
                       public ILockable,
                       public IConfigurable,
                       public IChangable,
                       public IShowable,
                       public NewBadge
{
public:
    AUTORYN_REFLECTED(VehicleUpgrade);

    Event<bool> EnabledChanged;
    Event<int> SelectedColorIndexChanged;
    Event<Handle<Object>> VehicleUpgradeObjectChanged;

    VehicleUpgrade() = default;
    VehicleUpgrade(std::string carId, std::string upgradeId, UpgradeType type);

    const std::string& CarId() const { return _carId; }
    const std::string& UpgradeId() const { return _upgradeId; }
    /// Looked up in the current player's garage.
    Ref<VehicleUpgradeCategory> UpgradeCategory() const;

    UpgradeType GetUpgradeType() const { return _upgradeType; }
    void SetUpgradeType(UpgradeType type) { _upgradeType = type; }
    /// The rank within its category.
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    const std::string& ResourcePath() const { return _resourcePath; }
    void SetResourcePath(std::string path) { _resourcePath = std::move(path); }
    const VehicleParameters& UpgradeParams() const { return _upgradeParams; }
    void SetUpgradeParams(const VehicleParameters& params) { _upgradeParams = params; }

    /// Mounted. Mounting it takes off the category's other upgrade.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool isEnabled);
    int SelectedColorIndex() const { return _selectedColorIndex; }
    void SetSelectedColorIndex(int index);
    /// Whatever shows it in the world; the economy only keeps the link for the views.
    const Handle<Object>& GetVehicleUpgradeObject() const { return _vehicleUpgradeObject; }
    void SetVehicleUpgradeObject(const Handle<Object>& object);

    bool IsLocked() const override { return _isLocked; }
    /// Without events, for a state that is carried over.
    void SetIsLocked(bool isLocked) { _isLocked = isLocked; }
    bool Unlock() override;
    bool IsShowed() const override { return _isShowed; }
    void SetIsShowed(bool isShowed) override;
    int GetNewCount() const override { return !_isLocked && !_isShowed ? 1 : 0; }

    /// The weight with which the card generator picks this upgrade.
    float CardSelectProbability() const;
    /// The same class, car and upgrade id.
    bool Equals(const VehicleUpgrade& other) const;

    void ApplyConfig(IConfig& config) override;

protected:
    void OnInitialize() override { UpdateNewCount(); }

    UpgradeType _upgradeType = UpgradeType::None;
    bool _isLocked = false;
    std::string _carId;
    std::string _upgradeId;
    bool _isEnabled = false;
    int _selectedColorIndex = 0;
    bool _isShowed = false;

private:
    int _level = 0;
    std::string _resourcePath;
    VehicleParameters _upgradeParams;
    Handle<Object> _vehicleUpgradeObject;
};
}

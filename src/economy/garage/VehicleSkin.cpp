/*
 * Keeps the state of a paint job and its colours: which are unlocked, which have been seen, and
 * which one is selected. A colour reports its unlocking and its new count to the skin through
 * OnColorChanged, which refreshes the skin's own badge and passes the change on. The selection is
 * held as an object and mirrored as an index in the base class, so both are changed together.
 */
#include "economy/garage/VehicleSkin.h"

#include "economy/core/RefLists.h"
#include "economy/garage/RandomLook.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(VehicleUpgradeColor, AbstractEntity, ILockable)
{
    type.FullName("Autoryn.Economy.Existing.VehicleUpgradeColor")
        .Saved("0", "IsLocked", &VehicleUpgradeColor::_isLocked)
        .Saved("3", "_isShowed", &VehicleUpgradeColor::_isShowed)
        .Saved("1", "Index", &VehicleUpgradeColor::_index)
        .Saved("2", "Id", &VehicleUpgradeColor::_id);
}

// These keys are separate from those of VehicleUpgrade, even for inherited fields: _isLocked is
// "3" here but "1" there.
AUTORYN_DESCRIBE(VehicleSkin, VehicleUpgrade)
{
    type.FullName("Autoryn.Economy.Existing.VehicleSkin")
        .Saved("0", "Colors", &VehicleSkin::_colors)
        .Saved("1", "_selectedColor", &VehicleSkin::_selectedColor)
        .Saved("b", "_isUseRandom", &VehicleSkin::_isUseRandom)
        .Saved("2", "UpgradeType", &VehicleSkin::_upgradeType)
        .Saved("3", "IsLocked", &VehicleSkin::_isLocked)
        .Saved("5", "CarId", &VehicleSkin::_carId)
        .Saved("6", "UpgradeId", &VehicleSkin::_upgradeId)
        .Saved("7", "_isEnabled", &VehicleSkin::_isEnabled)
        .Saved("8", "_selectedColorIndex", &VehicleSkin::_selectedColorIndex)
        .Saved("9", "_isShowed", &VehicleSkin::_isShowed)
        .Saved("a", "Id", &VehicleSkin::_id);
}

void VehicleUpgradeColor::SetVehicleSkin(const Ref<VehicleSkin>& skin)
{
    _vehicleSkin = skin;
}

bool VehicleUpgradeColor::Unlock()
{
    if (!std::exchange(_isLocked, false))
        return false;
    // The badge is updated first, so listeners of Unlocked already find the colour counted as new.
    UpdateNewCount();
    Unlocked.Raise();
    return true;
}

void VehicleUpgradeColor::SetIsShowed(bool isShowed)
{
    if (std::exchange(_isShowed, isShowed) == isShowed)
        return;
    UpdateNewCount();
    IsShowedChanged.Raise(isShowed);
}

bool VehicleUpgradeColor::Equals(const VehicleUpgradeColor& other) const
{
    // The skins are compared only when the indexes match; both colours then need a skin that is
    // still alive.
    return this == &other || (_index == other._index && _vehicleSkin->Equals(*other._vehicleSkin));
}

VehicleSkin::VehicleSkin(std::string carId, std::string upgradeId, UpgradeType type)
    : VehicleUpgrade(std::move(carId), std::move(upgradeId), type)
{
}

void VehicleSkin::SetSelectedColor(Ref<VehicleUpgradeColor> color)
{
    // Read before the move below, which leaves `color` empty.
    const int index = color->Index();
    if (_selectedColor && color->Equals(*_selectedColor))
        return;
    _selectedColor = std::move(color);
    SelectedColorChanged.Raise();
    // Comes last, so listeners of SelectedColorChanged still see the previous index.
    SetSelectedColorIndex(index);
}

void VehicleSkin::SetIsUseRandom(bool isUseRandom)
{
    if (std::exchange(_isUseRandom, isUseRandom) == isUseRandom)
        return;
    IsUseRandomChanged.Raise(isUseRandom);
    UpdateNewCount();
}

bool VehicleSkin::ChooseRandom(Random& random)
{
    const auto color = _isUseRandom ? PickRandomLook(_colors, _selectedColor, &VehicleUpgradeColor::Index, random) : nullptr;
    if (!color)
        return false;
    SetSelectedColor(color);
    // A colour that was picked counts as seen, so later picks prefer the remaining unseen ones.
    color->SetIsShowed(true);
    return true;
}

bool VehicleSkin::Unlock()
{
    if (!_colors.empty())
    {
        _colors.front()->Unlock();
        // Chance no longer picks the first colour, so the skin starts in it.
        if (!_selectedColor)
            SetSelectedColor(_colors.front());
    }
    // The colour is ready before the base class raises Unlocked. The result concerns the skin
    // alone: it is false if the skin was already open, even if its first colour was unlocked just
    // now.
    return VehicleUpgrade::Unlock();
}

bool VehicleSkin::IsShowed() const
{
    // Ignores the stored flag. Locked colours don't count, so a skin with none unlocked, or with
    // no colours, is reported as seen.
    return std::ranges::all_of(_colors, [](const auto& color) { return color->IsLocked() || color->IsShowed(); });
}

void VehicleSkin::SetIsShowed(bool isShowed)
{
    if (isShowed == IsShowed())
        return;
    // Iterates over a copy, because each call raises events whose handlers could alter the list.
    for (const auto& color : std::vector(_colors))
        if (!color->IsLocked())
            color->SetIsShowed(isShowed);

    // The answer has changed even where the stored flag has not, as when a colour was unlocked after the skin was seen.
    _isShowed = isShowed;
    UpdateNewCount();
    IsShowedChanged.Raise(isShowed);
    Change();
}

int VehicleSkin::GetNewCount() const
{
    // With three colours, two of them unlocked and one of those seen, the count is 1; it is 0
    // while the skin is locked or picks at random.
    return _isLocked || _isUseRandom ? 0 : SumOf(_colors, &VehicleUpgradeColor::GetNewCount);
}

void VehicleSkin::ApplyConfig(IConfig& config)
{
    config.Update(*this);

    // The model no longer has a colour that the configuration dropped.
    if (_selectedColor && std::ranges::count(_colors, _selectedColor) == 0)
    {
        _selectedColor.Reset();
        SetSelectedColorIndex(0);
    }
}

void VehicleSkin::CollectChildren(EntityList& children) const
{
    children.Add(_colors);
}

void VehicleSkin::OnInitialize()
{
    VehicleUpgrade::OnInitialize();
    for (const auto& color : _colors)
    {
        color->Initialize();
        // Connected after Initialize, so the count a colour sets up for itself does not reach
        // OnColorChanged.
        _connections += color->Unlocked.Connect(this, &VehicleSkin::OnColorChanged);
        _connections += color->NewCountChanged.Connect(this, &VehicleSkin::OnColorChanged);
    }
}

void VehicleSkin::OnColorChanged()
{
    // One unlock can arrive twice, through the new count and through Unlocked, so this must stay
    // harmless to repeat.
    UpdateNewCount();
    Change();
}
}

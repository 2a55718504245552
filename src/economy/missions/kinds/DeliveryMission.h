#pragma once

#include "economy/missions/AbstractFreerideMission.h"
#include "economy/player/items/ItemStorage.h"

namespace Autoryn::Economy
{
/// Takes items to one destination; in practice one stop of a pizza tour. As a storage it stands for its required items.
class DeliveryMission : public AbstractFreerideMission, public IItemStorage
{
public:
    AUTORYN_REFLECTED(DeliveryMission);

    using Requirements = LimitedItemStorage<ItemLimitedQuantity>;
    using ItemCounts = OrderedMap<ItemType, int64_t>;

    /// Adds the source's counts to the total.
    static void MergeRequirements(ItemCounts& total, const Requirements& source);
    /// NotEnoughItems for the first type of which the player has too few; otherwise RequiredOk with the first requirement.
    static Ref<ICommandData> CheckInventory(const ItemCounts& requirements);

    DeliveryMission();
    DeliveryMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& destination, const ItemQuantities& requiredItems,
                    MissionTerms terms = {});

    VehicleKind GetVehicleKind() const override { return VehicleKind::LightWeight; }
    FreerideMissionType GetFreerideMissionType() const override;
    /// Whatever the vehicle: that belongs to the tour.
    bool IsActive() const override { return GetMissionState() == MissionState::InProgress; }
    std::optional<Vector3g> TargetPosition() const override { return PositionOf(Destination()); }

    /// Each entry's maximum is the required count. A new delivery's entries are full.
    const Ref<Requirements>& RequiredItems() const { return _requiredItems; }
    /// Moves items in from the storage, by default the selected vehicle. False when it has too few or they do not fit.
    bool PutInStorage(const IItem& item, Ref<IItemStorage> from, int itemCount);

    using IItemStorage::Add;
    using IItemStorage::Remove;
    Connection RegisterChangeAction(ItemType type, ChangeAction action) override
    {
        return _requiredItems->RegisterChangeAction(type, std::move(action));
    }
    bool RemoveWhenEmpty() const override { return _requiredItems->RemoveWhenEmpty(); }
    void SetRemoveWhenEmpty(bool removeWhenEmpty) override { _requiredItems->SetRemoveWhenEmpty(removeWhenEmpty); }
    bool Add(const ItemQuantity& quantity) override { return _requiredItems->Add(quantity); }
    bool Remove(const ItemQuantity& quantity) override { return _requiredItems->Remove(quantity); }
    bool RemoveAll(ItemQuantities quantities) override { return _requiredItems->RemoveAll(std::move(quantities)); }
    void Clear() override { _requiredItems->Clear(); }
    int64_t CountOf(ItemType type) const override { return _requiredItems->CountOf(type); }
    bool HasItems(const ItemQuantities& required) const override { return _requiredItems->HasItems(required); }
    Ref<ItemQuantity> GetItemQuantityClone(ItemType type) const override { return _requiredItems->GetItemQuantityClone(type); }

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommand> CreateStartCommand() override;

private:
    Ref<Requirements> _requiredItems;
};
}

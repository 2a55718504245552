/*
 * Grants one object directly, by calling Purchase or Unlock on it, with no cost taken here. Both
 * awards lock their weak reference first, do nothing when the object is gone or already in the
 * wanted state, and post their optional event only after the change.
 */
#include "economy/player/awards/ObjectAwards.h"

#include "economy/core/events/GameEventSystem.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(PurchaseObjectAward, AbstractAward, IAward, AbstractEntity)
{
    // The event is not among the saved fields, so an award restored from them applies without
    // posting one.
    type.FullName("Autoryn.Economy.Award.PurchaseObjectAward")
        .Saved("0", "Bonus", &PurchaseObjectAward::_bonus)
        .Saved("1", "IsExtra", &PurchaseObjectAward::_isExtra)
        .Saved("3", "AwardType", &PurchaseObjectAward::_awardType)
        .Saved("4", "IsApplied", &PurchaseObjectAward::_isApplied)
        .Saved("2", "Id", &PurchaseObjectAward::_id);
}

AUTORYN_DESCRIBE(UnlockObjectAward, AbstractAward, IAward, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Award.UnlockObjectAward")
        .Saved("0", "Bonus", &UnlockObjectAward::_bonus)
        .Saved("1", "IsExtra", &UnlockObjectAward::_isExtra)
        .Saved("3", "AwardType", &UnlockObjectAward::_awardType)
        .Saved("4", "IsApplied", &UnlockObjectAward::_isApplied)
        .Saved("2", "Id", &UnlockObjectAward::_id);
}

PurchaseObjectAward::PurchaseObjectAward(const Ref<IPurchasable>& bonus, Ref<IPurchasedObjectEvent> event)
    : PurchaseObjectAward(AwardType::None, bonus, std::move(event))
{
}

PurchaseObjectAward::PurchaseObjectAward(AwardType type, const Ref<IPurchasable>& bonus, Ref<IPurchasedObjectEvent> event)
    : AbstractAward(type), _bonus(bonus), _purchasedObjectEvent(std::move(event))
{
}

bool PurchaseObjectAward::Equals(const IAward& other) const
{
    // The type test must come first: for another class && stops there, and the cast is never
    // reached.
    return typeid(other) == typeid(*this) && As<PurchaseObjectAward>(&other)->_bonus == _bonus;
}

void PurchaseObjectAward::ApplyAwardOnce()
{
    // One strong reference for the whole method, so the object cannot go away between the check
    // and the purchase.
    const auto bonus = Bonus();
    if (!bonus || bonus->IsPurchased())
        return;
    bonus->Purchase();
    if (_purchasedObjectEvent)
        GameEventSystem::Instance().AddEvent(_purchasedObjectEvent);
}

UnlockObjectAward::UnlockObjectAward(const Ref<ILockable>& bonus, Ref<IUnlockedObjectEvent> event)
    : UnlockObjectAward(AwardType::None, bonus, std::move(event))
{
}

UnlockObjectAward::UnlockObjectAward(AwardType type, const Ref<ILockable>& bonus, Ref<IUnlockedObjectEvent> event)
    : AbstractAward(type), _bonus(bonus), _unlockEvent(std::move(event))
{
}

void UnlockObjectAward::ApplyAwardOnce()
{
    const auto bonus = Bonus();
    // An object that is already purchased returns before the event, so a posted event stands for a
    // purchase made here.
    if (!bonus || !bonus->IsLocked())
        return;
    bonus->Unlock();
    if (_unlockEvent)
        GameEventSystem::Instance().AddEvent(_unlockEvent);
}
}

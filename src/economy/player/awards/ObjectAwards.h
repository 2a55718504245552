/*
 * Declares two awards that act on a single object instead of paying items: one purchases it, the
 * other unlocks it. The object is held weakly and the event strongly, so the award keeps its event
 * ready but not its target alive.
 */
#pragma once

#include "economy/core/Capabilities.h"
#include "economy/player/awards/IAward.h"

namespace Autoryn::Economy
{
class IPurchasedObjectEvent;
class IUnlockedObjectEvent;

/// Gives the player something that is otherwise bought.
class PurchaseObjectAward : public AbstractAward
{
public:
    AUTORYN_REFLECTED(PurchaseObjectAward);

    PurchaseObjectAward() = default;
    explicit PurchaseObjectAward(const Ref<IPurchasable>& bonus, Ref<IPurchasedObjectEvent> event = nullptr);
    PurchaseObjectAward(AwardType type, const Ref<IPurchasable>& bonus, Ref<IPurchasedObjectEvent> event = nullptr);

    // Null once the object is gone or Clear has run, so test the result before use.
    Ref<IPurchasable> Bonus() const { return _bonus.Lock(); }

    // The event stays, but it is not posted any more, since applying stops at a null Bonus().
    void Clear() override { _bonus.Reset(); }
    bool Equals(const IAward& other) const override;

protected:
    void ApplyAwardOnce() override;

private:
    WeakRef<IPurchasable> _bonus;
    Ref<IPurchasedObjectEvent> _purchasedObjectEvent; // Posted after the purchase
};

class UnlockObjectAward : public AbstractAward
{
public:
    AUTORYN_REFLECTED(UnlockObjectAward);

    UnlockObjectAward() = default;
    explicit UnlockObjectAward(const Ref<ILockable>& bonus, Ref<IUnlockedObjectEvent> event = nullptr);
    UnlockObjectAward(AwardType type, const Ref<ILockable>& bonus, Ref<IUnlockedObjectEvent> event = nullptr);

    Ref<ILockable> Bonus() const { return _bonus.Lock(); }

    void Clear() override { _bonus.Reset(); }

protected:
    void ApplyAwardOnce() override;

private:
    WeakRef<ILockable> _bonus;
    Ref<IUnlockedObjectEvent> _unlockEvent; // Posted after the unlock
};
}

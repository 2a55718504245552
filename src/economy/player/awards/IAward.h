#pragma once

#include "economy/core/entities/AbstractEntity.h"
#include "economy/player/awards/AwardType.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class IAward : public virtual IEntity
{
public:
    Event<Ref<IAward>> AwardApplied;

    virtual AwardType GetAwardType() const = 0;
    virtual void SetAwardType(AwardType type) = 0;
    /// Extra awards are shown apart from a mission's regular ones.
    virtual bool IsExtra() const = 0;
    virtual void SetIsExtra(bool isExtra) = 0;
    virtual bool IsApplied() const = 0;

    /// Pays once; later calls do nothing.
    virtual void ApplyAward() = 0;
    /// Leaves nothing to pay.
    virtual void Clear() = 0;
    /// Compares what is paid, where the kind of award defines that; otherwise identity.
    virtual bool Equals(const IAward& other) const { return this == &other; }
};

class AbstractAward : public AbstractEntity, public IAward
{
public:
    AwardType GetAwardType() const override { return _awardType; }
    void SetAwardType(AwardType type) override { _awardType = type; }
    bool IsExtra() const override { return _isExtra; }
    void SetIsExtra(bool isExtra) override { _isExtra = isExtra; }
    bool IsApplied() const override { return _isApplied; }
    void SetIsApplied(bool isApplied) { _isApplied = isApplied; }

    void ApplyAward() override;

protected:
    explicit AbstractAward(AwardType type = AwardType::None, bool isExtra = false) : _awardType(type), _isExtra(isExtra) {}

    virtual void ApplyAwardOnce() = 0;
    /// Runs the payment unless the award is applied or being applied, then marks and announces it.
    void PayOnce(FunctionRef<void()> pay);

    AwardType _awardType;
    bool _isExtra;
    bool _isApplied = false;

private:
    bool _isPaying = false;
};
}

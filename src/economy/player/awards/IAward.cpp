#include "economy/player/awards/IAward.h"

#include "platform/base/Global.h"

namespace Autoryn::Economy
{
void AbstractAward::ApplyAward()
{
    PayOnce([this] { ApplyAwardOnce(); });
}

void AbstractAward::PayOnce(FunctionRef<void()> pay)
{
    // Paying raises events whose listeners may drop this award, or apply it again.
    if (_isApplied || _isPaying)
        return;
    const Ref<IAward> self(this);
    _isPaying = true;
    const ScopeExit done([this] { _isPaying = false; });

    pay();
    _isApplied = true;
    AwardApplied.Raise(self);
}
}

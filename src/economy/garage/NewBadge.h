#pragma once

#include "platform/base/Event.h"

namespace Autoryn::Economy
{
/// The cached number on a "new" badge. Parents sum the numbers of their children.
class NewBadge
{
public:
    Event<int> NewCountChanged;

    int NewCount() const { return _newCount; }
    /// What the number should be now.
    virtual int GetNewCount() const = 0;

protected:
    ~NewBadge() = default;

    void UpdateNewCount()
    {
        const int count = GetNewCount();
        if (std::exchange(_newCount, count) != count)
            NewCountChanged.Raise(count);
    }

private:
    int _newCount = 0;
};
}

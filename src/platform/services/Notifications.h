#pragma once

#include "platform/base/Color.h"
#include "platform/base/DateTime.h"
#include "platform/base/Ref.h"

#include <map>

namespace Autoryn
{
struct Notification
{
    int Id = 0;
    TimeSpan Delay;
    std::string Title;
    std::string Message;
    std::string Ticker;
    bool Sound = true;
    bool Vibrate = true;
    bool Light = true;
    std::string SmallIcon;
    Color SmallIconColor;
    std::string LargeIcon;
};

/// Messages that the device shows later, also while the game is closed.
class INotifications : public virtual Object
{
public:
    virtual void Send(const Notification& notification) = 0;
    virtual bool IsPending(int id) const = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

/// Keeps the plan and writes it to a journal. Nothing is ever shown.
class LocalNotifications final : public INotifications
{
public:
    void Send(const Notification& notification) override;
    bool IsPending(int id) const override;
    void Cancel(int id) override;
    void CancelAll() override;

private:
    std::map<int, DateTime> _fireTimes;
};
}

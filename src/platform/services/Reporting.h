#pragma once

#include "platform/base/Ref.h"
#include "platform/serial/Json.h"

namespace Autoryn
{
class IAnalyticsService : public virtual Object
{
public:
    /// The channel names the receiver; the event is a JSON object in that receiver's form.
    virtual void Record(std::string_view channel, Json event) = 0;
};

/// Tells where an installation came from.
class IAttribution : public virtual Object
{
public:
    /// Each is empty when the service has none.
    virtual std::string InstallId() const = 0;
    virtual std::string MediaSource() const = 0;

    virtual void TrackLaunch() = 0;
    /// `values` is a JSON object of texts.
    virtual void TrackEvent(std::string_view name, Json values) = 0;
};

struct BugReport
{
    std::string Email;
    std::string Description;
};

class IBugReports : public virtual Object
{
public:
    /// Adds the recent log lines and the system information, leaving out what identifies the device.
    virtual void Send(const BugReport& report) = 0;
};

// The local defaults write to journals; see Journal.h.

class LocalAnalytics final : public IAnalyticsService
{
public:
    void Record(std::string_view channel, Json event) override;
};

class LocalAttribution final : public IAttribution
{
public:
    std::string InstallId() const override { return {}; }
    std::string MediaSource() const override { return {}; }
    void TrackLaunch() override { TrackEvent("launch", Json::MakeObject()); }
    void TrackEvent(std::string_view name, Json values) override;
};

class LocalBugReports final : public IBugReports
{
public:
    void Send(const BugReport& report) override;
};
}

#pragma once

#include "platform/base/Ref.h"

namespace Autoryn
{
class IAnalyticsService;
class IAttribution;
class IBugReports;
class INotifications;
class IObjectStore;
class IPurchaseStore;
class ISignIn;
class ISupportDesk;
class IVideoAds;

/// The outside services in use. Each starts as its local default, from which nothing leaves the machine; start-up and tests
/// may put another in its place. Main thread only, callbacks included.
struct Services
{
    static Services& Instance();

    Services();

    Ref<ISignIn> SignIn;
    Ref<IObjectStore> ObjectStore; // Empty unless one has been installed
    Ref<IVideoAds> VideoAds;
    Ref<IPurchaseStore> PurchaseStore;
    Ref<IAnalyticsService> Analytics;
    Ref<IAttribution> Attribution;
    Ref<INotifications> Notifications;
    Ref<IBugReports> BugReports;
    Ref<ISupportDesk> SupportDesk;
};
}

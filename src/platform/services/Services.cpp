/*
 * Holds the single set of services and fills it with local defaults. Instance returns a reference,
 * so a service replaced there is what later callers get.
 */
#include "platform/services/Services.h"

#include "platform/base/Global.h"
#include "platform/services/Notifications.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/Reporting.h"
#include "platform/services/SignIn.h"
#include "platform/services/SupportDesk.h"
#include "platform/services/VideoAds.h"

namespace Autoryn
{
namespace
{
Global<Services> instance;
}

Services& Services::Instance()
{
    return *instance;
}

// ObjectStore is left out and starts empty, so its users must check it first.
Services::Services()
    : SignIn(MakeRef<LocalSignIn>()), VideoAds(MakeRef<LocalVideoAds>()), PurchaseStore(MakeRef<UnavailablePurchaseStore>()),
      Analytics(MakeRef<LocalAnalytics>()), Attribution(MakeRef<LocalAttribution>()),
      Notifications(MakeRef<LocalNotifications>()), BugReports(MakeRef<LocalBugReports>()),
      SupportDesk(MakeRef<LocalSupportDesk>())
{
}
}

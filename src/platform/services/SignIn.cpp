/*
 * Takes the user from the settings in a task posted to the main thread.
 */
#include "platform/services/SignIn.h"

#include "platform/base/MainThread.h"
#include "platform/services/ServiceSettings.h"

namespace Autoryn
{
void LocalSignIn::Authenticate(std::function<void(bool success)> completed)
{
    MainThread::Post(this, [this, completed = std::move(completed)] {
        const ServiceSettings& settings = ServiceSettings::Current();
        _userId = settings.UserId;
        // Without a name the id stands in; without an id both are empty.
        _userName = _userId.empty() || settings.UserName.empty() ? _userId : settings.UserName;
        completed(IsAuthenticated());
    });
}
}

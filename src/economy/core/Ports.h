#pragma once

#include <functional>
#include <string>

namespace Autoryn
{
class Json;
}

namespace Autoryn::Economy
{
/// What the model needs of the layers above it, which fill these in. An empty function means that nobody is there.
struct Ports
{
    static Ports& Instance();

    /// The user of the last sign-in answer, to whom the cloud copy belongs.
    std::string AuthenticatedSocialLocalUserId;
    std::string AuthenticatedSocialLocalUserName;

    bool IsCloudStoreSet = false;
    /// Whether a save would now be uploaded.
    std::function<bool()> CanSavePlayer = [] { return false; };
    /// Gets the text of the slot each time it has been written.
    std::function<void(const std::string& slotText)> SavePlayerToCloud;
    /// Set once the cloud client has its analytics manager.
    std::function<void(const Json& event)> RecordCloudEvent;
    std::function<void(const std::string& message)> LeaveBreadCrumb;

    /// Tells the player that loading failed, and calls back later, when the sheet has closed, with whether a report was sent.
    std::function<void(const std::string& description, std::function<void(bool sent)> completed)> ShowBugReportSheet;
};
}

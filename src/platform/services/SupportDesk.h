#pragma once

#include "platform/base/Event.h"
#include "platform/serial/Json.h"

#include <deque>

namespace Autoryn
{
/// Answers the player's questions. Metadata and options are JSON objects.
class ISupportDesk : public virtual Object
{
public:
    virtual void SetUserIdentifier(std::string id) = 0;
    /// A lower-case ISO 639-1 code.
    virtual void SetLanguage(std::string language) = 0;
    virtual void UpdateMetadata(Json metadata) = 0;
    virtual void LeaveBreadCrumb(std::string message) = 0;

    virtual void ShowFaq(const Json& options) = 0;
    virtual void ShowConversation(const Json& options) = 0;

    /// The desk's notices: a name and its text.
    Event<std::string, std::string> Notified;
};

/// Has nobody to talk to, so both screens are the game's own help page. What it is told stays in memory.
class LocalSupportDesk final : public ISupportDesk
{
public:
    static constexpr size_t MaxBreadCrumbs = 100;

    void SetUserIdentifier(std::string id) override { UserIdentifier = std::move(id); }
    void SetLanguage(std::string language) override { Language = std::move(language); }
    void UpdateMetadata(Json metadata) override { Metadata = std::move(metadata); }

    void LeaveBreadCrumb(std::string message) override
    {
        if (BreadCrumbs.size() == MaxBreadCrumbs)
            BreadCrumbs.pop_front();
        BreadCrumbs.push_back(std::move(message));
    }

    void ShowFaq(const Json&) override { HelpPageRequested.Raise(false); }
    void ShowConversation(const Json&) override { HelpPageRequested.Raise(true); }

    /// The interface opens the help page on this. True when the player wanted a conversation, which the page must decline.
    Event<bool> HelpPageRequested;

    std::string UserIdentifier;
    std::string Language;
    Json Metadata;
    std::deque<std::string> BreadCrumbs; // Oldest first
};
}

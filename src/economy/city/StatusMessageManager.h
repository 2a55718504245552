#pragma once

#include "economy/config/WorldRecords.h"

#include <map>
#include <string>
#include <vector>

namespace Autoryn::Economy
{
/// Chooses the status message of a kind by a level between 0 and 1, and posts each once.
class StatusMessageManager
{
public:
    void SetMessageInfos(std::vector<StatusMessageInfo> rows);
    /// Posts the message of the lowest row at or above the level. True when something was posted.
    bool SetLevel(StatusMessageKind kind, float level);
    /// False when the message is empty or already the current one of its kind.
    bool SetMessage(StatusMessageKind kind, const std::string& messageType, float level);
    /// Lets the current message be posted again.
    void ResetMessage(StatusMessageKind kind) { _currentState.erase(kind); }

private:
    std::map<StatusMessageKind, std::string> _currentState;
    std::vector<StatusMessageInfo> _messages; // By ascending level
};
}

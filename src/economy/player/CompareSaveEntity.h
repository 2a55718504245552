#pragma once

#include "economy/core/entities/AbstractEntity.h"
#include "economy/player/RemotePlayerSave.h"
#include <functional>
#include <optional>

namespace Autoryn::Economy
{
/// The two saved games between which the player chooses.
class CompareSaveEntity final : public AbstractEntity
{
public:
    using RemoteInfo = QueryResult<RemotePlayerSave>;

    /// None until the cloud has answered.
    const std::optional<RemoteInfo>& RemotePlayerInfo() const { return _remotePlayerInfo; }
    void SetRemotePlayerInfo(RemoteInfo info)
    {
        _remotePlayerInfo = std::move(info);
        RemotePlayerInfoChanged.Raise();
    }

    PlayerMetaInfo LocalPlayerMetaInfo;
    Event<> RemotePlayerInfoChanged;

private:
    std::optional<RemoteInfo> _remotePlayerInfo;
};

/// The saved game that was chosen, until the choice is confirmed or taken back.
class PlayerMetaInfoEntity final : public AbstractEntity
{
public:
    PlayerMetaInfo MetaInfo;
    std::function<void()> OnConfirmButtonClicked;
};
}

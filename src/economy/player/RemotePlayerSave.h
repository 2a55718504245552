#pragma once

#include "economy/player/PlayerMetaInfo.h"
#include "economy/settings/texts/KeyStates.h"

namespace Autoryn::Economy
{
template <class T>
struct QueryResult
{
    bool Success() const { return LoadResult == CloudLoadResult::Success; }

    CloudLoadResult LoadResult = CloudLoadResult::None;
    T Data;
};

struct RemotePlayerSave
{
    std::string RawSaveData; // In the form of the save slot; empty when none was read
    PlayerMetaInfo MetaInfo;
};
}

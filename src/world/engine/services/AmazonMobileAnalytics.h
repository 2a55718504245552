#pragma once

#include "economy/player/RemotePlayerSave.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Stream.h"

namespace Autoryn
{
class IObjectStore;
}

namespace Autoryn::World
{
using Economy::CloudLoadResult;
using Economy::QueryResult;
using Economy::RemotePlayerSave;

/// The cloud client: it keeps one copy of the saved game for each signed-in player, and passes cloud analytics on.
/// No error of the store reaches a caller.
class AmazonMobileAnalytics final : public virtual Object
{
public:
    using SaveResult = QueryResult<RemotePlayerSave>;

    static constexpr char BucketName[] = "qv7k";

    static AmazonMobileAnalytics& Instance();

    /// Makes the store's client, if a store is set, and fills the economy's ports. Further calls do nothing.
    void Init();
    /// Whether there is a store to save to. Without one no cloud offer should be made.
    bool IsStoreSet() const;
    void OnFocusChanged(bool focused) const;

    std::string SocialLocalUserId() const;
    std::string SocialLocalUserName() const;
    bool HasInternetConnection() const { return _hasInternetConnection; }
    void SetHasInternetConnection(bool isOnline);

    // Both start at once. The stream gives one result, never inside the call, and completes. Callers set their own time-out.
    Stream<SaveResult> AuthenticateAndLoad();
    /// An empty path stands for SavePath.
    Stream<SaveResult> LoadPlayer(const std::string& path = {});

    std::string SavePath() const;
    OrderedMap<std::string, std::string> GetSavePostHeaders() const;
    bool CanSavePlayer() const;
    /// Uploads the slot's text if that is allowed.
    void SavePlayer(const std::string& slotText);

    /// Judges a text that was read from the store, with the metadata that came with it.
    static SaveResult BuildResult(const std::string& text, const OrderedMap<std::string, std::string>& metadata = {});
    /// Replaces the local game. Success, or SaveCorrupted with the local game untouched.
    CloudLoadResult ApplySave(const std::string& text);
    /// For developers: applies every stored save in turn, replacing the local game.
    void RunMigrationTest();

    bool SaveToCloud = true;

private:
    using Holder = ObservableValue<Ref<SaveResult>>;

    void OnAuthenticated(bool success, const Holder& holder);
    void Read(const std::string& path, const Holder& holder);
    void StartUpload(const std::string& slotText);
    void OnUploadEnded();
    /// Once a session, since every save would meet it again.
    void TellOfRefusal(const std::exception& error);

    bool _isInitialized = false;
    bool _hasInternetConnection = false;
    bool _isCloudCopyUnread = false; // A read is under way, failed or met a newer version: an upload could do harm
    Connections _reads;
    Connection _upload;
    bool _isUploading = false;
    bool _hasToldOfRefusal = false;
    std::optional<std::string> _nextUpload; // Waits its turn, so that an older save cannot overtake it
    Ref<Object> _migrationTest;
};
}

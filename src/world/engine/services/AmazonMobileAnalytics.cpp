/*
 * Moves the saved game between this device and an object store, and connects the economy's ports
 * to that store. A load goes through Read, BuildResult and Judge, and its verdict comes back
 * through a holder; replacing the local game is a separate step, ApplySave. A save enters at
 * SavePlayer, which runs one upload at a time and keeps only the newest waiting text. Loading and
 * saving share _isCloudCopyUnread, which bars uploads while the user's cloud copy is unknown or
 * comes from a newer game.
 */
#include "world/engine/services/AmazonMobileAnalytics.h"

#include "core/KestrovLogger.h"
#include "economy/core/Ports.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/MigrationManager.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/player/Player.h"
#include "platform/base/Format.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/io/Compression.h"
#include "platform/io/Preferences.h"
#include "platform/services/ObjectStore.h"
#include "platform/services/Reporting.h"
#include "platform/services/S3ObjectStore.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/services/SignIn.h"
#include "world/engine/services/MigrationTest.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
using SaveResult = AmazonMobileAnalytics::SaveResult;

Global<Ref<AmazonMobileAnalytics>> instance;

ISignIn& SignIn()
{
    return *Services::Instance().SignIn;
}

// The holder starts out null, which means no answer yet, so the filter drops that value and First
// ends the stream at the first real result. An answer set before the caller subscribes is still
// delivered, since the holder keeps it.
Stream<SaveResult> FirstResultOf(const ObservableValue<Ref<SaveResult>>& holder)
{
    return holder.AsStream()
        .Filter([](const Ref<SaveResult>& result) { return static_cast<bool>(result); })
        .First()
        .Map([](const Ref<SaveResult>& result) { return *result; })
        .ObserveOnMain();
}

Ref<SaveResult> ResultWithoutData(CloudLoadResult code)
{
    return MakeRef<SaveResult>(SaveResult{code, {}});
}

// Gives no sign of failure of its own. Judge and ApplySave turn a document away when they find no
// player record in it.
Json ParseSave(const std::string& text)
{
    Json document;
    PrefsPersistanceStorage::TryGetRawSavedFsData(text, "cloud save", document);
    return document;
}

/// Null when the document has none.
const Json* FindPlayerRecord(const Json& document)
{
    // The record's key depends on the persistence service; without one the suffix falls back to
    // "_Json". A record that is not a JSON object counts as absent.
    const Ref<PersistanceService>& service = EntityContainer::Instance().GetPersistanceService();
    const Json* record = document.Find(PlayerManager::PlayerID + (service ? service->JsonKey() : "_Json"));
    return record && record->IsObject() ? record : nullptr;
}

/// Whether the metadata, the player's record or the summary says that a newer game wrote the copy. They may disagree, as
/// when a newer game keeps the summary of an older one: the highest counts, since no upload may replace a newer game's.
bool IsNewerGame(const Json& document, const OrderedMap<std::string, std::string>& metadata)
{
    const std::string* stated = metadata.TryGet(KeysHolder::SaveVersionMetaname);
    // Metadata that is missing or not a number settles nothing, and the document is looked at
    // instead. Only a greater version is newer: if the current one were 7, a stated 7 would pass
    // and 8 would be refused.
    if (const std::optional<double> version = stated ? TryParseDouble(*stated) : std::nullopt;
        version && *version > MigrationManager::CurrentSaveVersion)
        return true;
    const Json* summaryRecord = document.Find(KeysHolder::PlayerMetaInfoKey);
    // The versions are taken from the raw JSON, under "0" in the summary and "i" in the player's
    // record, so a newer copy is recognised even if its layout can no longer be deserialized.
    const Json* summaryVersion = summaryRecord ? summaryRecord->Find("0") : nullptr;
    const Json* playerRecord = FindPlayerRecord(document);
    const Json* playerVersion = playerRecord ? playerRecord->Find("i") : nullptr;
    // A version too large to be read into the summary is still a newer game's.
    return std::ranges::any_of(std::array{summaryVersion, playerVersion},
                               [](const Json* version) { return version && MigrationManager::IsNewerVersion(*version); });
}

// The order of the checks decides the verdict: a newer game is reported before damage, because its
// data may look damaged to this one. In that first case the summary is left as it was passed in.
CloudLoadResult Judge(const Json& document, const OrderedMap<std::string, std::string>& metadata, PlayerMetaInfo& summary)
{
    const Json* summaryRecord = document.Find(KeysHolder::PlayerMetaInfoKey);
    if (IsNewerGame(document, metadata))
        return CloudLoadResult::HigherSaveVersion;
    // A summary that is present but unreadable means damage, while a missing one is accepted.
    if (summaryRecord && !JsonSerializer::TryDeserialize(*summaryRecord, summary))
        return CloudLoadResult::SaveCorrupted;
    if (summary.SaveVersion > MigrationManager::CurrentSaveVersion)
        return CloudLoadResult::HigherSaveVersion;
    if (!FindPlayerRecord(document))
        return CloudLoadResult::SaveCorrupted;
    // Without a summary there is no device to compare, so the copy counts as a plain success.
    // AnotherDevice is no failure of the data; it tells the caller that the copy was made
    // elsewhere.
    return !summaryRecord || summary.DeviceId == PlayerMetaInfo::DeviceIdCached() ? CloudLoadResult::Success
                                                                                  : CloudLoadResult::AnotherDevice;
}

/// None unless the player could be read and brought all the way up to the current version.
Ref<Player> ReadPlayer(const Json& record)
{
    try
    {
        // Comes before deserializing, so that a newer record is turned away and not read by the
        // rules of an older version. Whatever throws in this block ends as null.
        MigrationManager::RefuseNewerRecord(record);
        Ref<Player> player;
        // Deserializing can succeed and still leave a null player, and the migration needs an
        // object to work on.
        if (JsonSerializer::TryDeserialize(record, player) && player)
            MigrationManager::MigrateOrThrow(*player, record);
        return player;
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception("cloud save migrate player exception", error);
        return nullptr;
    }
}
}

AmazonMobileAnalytics& AmazonMobileAnalytics::Instance()
{
    if (!*instance)
        *instance = MakeRef<AmazonMobileAnalytics>();
    return **instance;
}

void AmazonMobileAnalytics::Init()
{
    // The flag is set before the work, and Read, SavePlayer and RunMigrationTest each call Init
    // themselves, so no caller has to do it first.
    if (std::exchange(_isInitialized, true))
        return;

    // A store that is already in place is kept, whatever the settings say.
    if (const CloudStoreSettings& store = ServiceSettings::Current().CloudStore;
        store.IsSet() && !Services::Instance().ObjectStore)
    {
        if (store.IsPlainHttp())
            Log::Warning("The cloud store {} is reached over plain HTTP: the bodies of requests are not signed, so anyone on "
                         "the way can read and change the saves. Use HTTPS.",
                         store.Endpoint);
        Services::Instance().ObjectStore = MakeRef<S3ObjectStore>(store);
    }

    Ports& ports = Ports::Instance();
    // This is a value taken once, here, whereas CanSavePlayer below is asked anew at each call.
    ports.IsCloudStoreSet = IsStoreSet();
    ports.CanSavePlayer = [] { return Instance().CanSavePlayer(); };
    ports.SavePlayerToCloud = [](const std::string& slotText) { Instance().SavePlayer(slotText); };
    ports.RecordCloudEvent = [](const Json& event) { Services::Instance().Analytics->Record("cloud", event); };
}

bool AmazonMobileAnalytics::IsStoreSet() const
{
    // Settings alone are enough, so the answer is right even before Init has made the client.
    return Services::Instance().ObjectStore || ServiceSettings::Current().CloudStore.IsSet();
}

void AmazonMobileAnalytics::OnFocusChanged(bool focused) const
{
    if (_isInitialized)
        Services::Instance().Analytics->Record("cloud", Json::MakeObject({{"session", focused ? "resume" : "pause"}}));
}

std::string AmazonMobileAnalytics::SocialLocalUserId() const
{
    return SignIn().UserId();
}

std::string AmazonMobileAnalytics::SocialLocalUserName() const
{
    return SignIn().UserName();
}

void AmazonMobileAnalytics::SetHasInternetConnection(bool isOnline)
{
    if (std::exchange(_hasInternetConnection, isOnline) != isOnline)
        KestrovLogger::Log("Has internet connection changed to " + ToText(isOnline));
}

Stream<SaveResult> AmazonMobileAnalytics::AuthenticateAndLoad()
{
    const Holder holder;
    // Skips the sign-in only if the user is still the one recorded by OnAuthenticated. After a
    // change of account the sign-in runs again and the new id is recorded.
    if (SignIn().IsAuthenticated() && SocialLocalUserId() == Ports::Instance().AuthenticatedSocialLocalUserId)
    {
        KestrovLogger::LogFormat("{0} already authenticated to GameCenter", Ports::Instance().AuthenticatedSocialLocalUserName);
        OnAuthenticated(true, holder);
    }
    else
        SignIn().Authenticate([self = WeakOf(this), holder](bool success) {
            // The sign-in may answer after this object is gone. Nothing is then read, and the
            // stream gets no result.
            if (!self)
                return;
            // The service's own state counts as well, so a failed attempt by a user who is signed
            // in anyway still leads to a load.
            const bool isSignedIn = success || SignIn().IsAuthenticated();
            KestrovLogger::LogFormat("{1} authenticate to GameCenter {0}successfully", isSignedIn ? "" : "not ",
                                     SignIn().UserName());
            self->OnAuthenticated(isSignedIn, holder);
        });
    return FirstResultOf(holder);
}

void AmazonMobileAnalytics::OnAuthenticated(bool success, const Holder& holder)
{
    // CanSavePlayer compares the current user with this id, so it has to be recorded at each
    // sign-in or uploads stay barred.
    Ports::Instance().AuthenticatedSocialLocalUserId = SocialLocalUserId();
    Ports::Instance().AuthenticatedSocialLocalUserName = SocialLocalUserName();
    // A failed sign-in stores an empty id, which replaces that of the previous user.
    Preferences::Instance().SetString(KeysHolder::SavePlayerToCloudPrefsKey, success ? SocialLocalUserId() : "");
    SaveToCloud = success;
    if (success)
        Read(SavePath(), holder);
    else
        holder.SetValue(ResultWithoutData(CloudLoadResult::NotAuthenticated));
}

Stream<SaveResult> AmazonMobileAnalytics::LoadPlayer(const std::string& path)
{
    const Holder holder;
    Read(path.empty() ? SavePath() : path, holder);
    return FirstResultOf(holder);
}

void AmazonMobileAnalytics::Read(const std::string& path, const Holder& holder)
{
    Init();
    KestrovLogger::Log("Getting player from : " + path);
    const Ref<IObjectStore> store = Services::Instance().ObjectStore;
    if (!store)
        return holder.SetValue(ResultWithoutData(CloudLoadResult::DataNotLoaded));

    // Decided before the request, since the user, and with it SavePath, may change before the
    // answer comes. Reading some other path leaves the bar on uploads alone.
    const bool isOwnCopy = path == SavePath();
    // Raised before the request: a save made while the read is under way could otherwise overwrite
    // the copy that is being fetched.
    _isCloudCopyUnread |= isOwnCopy;
    const auto onAnswer = [this, path, holder, isOwnCopy](const std::optional<StoredObject>& object) {
        SetHasInternetConnection(true);
        // Having no copy is an answer too. It lifts the bar, so a new player's first upload can go
        // out.
        _isCloudCopyUnread &= !isOwnCopy;
        if (!object)
            return holder.SetValue(ResultWithoutData(CloudLoadResult::NoDataExists));
        KestrovLogger::Log("Player successfully loaded from amazon: " + path);
        // The store holds raw bytes, while the rest of the code handles a save as Base64 text.
        // StartUpload does the reverse.
        const auto result = MakeRef<SaveResult>(BuildResult(ToBase64(object->Body), object->Metadata));
        // Every upload has this entry. Rubbish without it came from something on the way, and the copy itself may be good.
        const bool isFromElsewhere =
            result->LoadResult == CloudLoadResult::SaveCorrupted && !object->Metadata.contains(KeysHolder::SaveVersionMetaname);
        // Puts the bar back for a newer game or for foreign content. A damaged copy that does
        // carry the version entry leaves uploads open, so the next save replaces it.
        _isCloudCopyUnread |= isOwnCopy && (isFromElsewhere || result->LoadResult == CloudLoadResult::HigherSaveVersion);
        holder.SetValue(result);
    };
    // When a read of the user's own copy fails, _isCloudCopyUnread stays set, and no upload starts
    // until a later read of it is answered.
    _reads += store->Get(BucketName, path).Subscribe(onAnswer, [this, holder](const std::exception& error) {
        KestrovLogger::Exception("Exception when loading player from amazon ", error);
        TellOfRefusal(error);
        holder.SetValue(ResultWithoutData(CloudLoadResult::DataNotLoaded));
    });
}

SaveResult AmazonMobileAnalytics::BuildResult(const std::string& text, const OrderedMap<std::string, std::string>& metadata)
{
    // Begins with the worst verdict, so an exception while parsing or judging leaves
    // SaveCorrupted, with the text still attached.
    SaveResult result{CloudLoadResult::SaveCorrupted, {text, {}}};
    try
    {
        result.LoadResult = Judge(ParseSave(text), metadata, result.Data.MetaInfo);
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception("Player failed to load from amazon: ", error);
    }
    // Set after Judge, because deserializing the summary could overwrite it.
    result.Data.MetaInfo.MetaInfoType = PlayerMetaInfoType::Cloud;
    return result;
}

CloudLoadResult AmazonMobileAnalytics::ApplySave(const std::string& text)
{
    const Json document = ParseSave(text);
    const Json* record = FindPlayerRecord(document);
    // The player is read and migrated in full before anything local is touched, which is what lets
    // a bad save be refused without loss.
    const Ref<Player> player = record ? ReadPlayer(*record) : nullptr;
    if (!player)
        return CloudLoadResult::SaveCorrupted;

    // A save under way holds the game that is being replaced: once its write and upload ran, the local slot and the cloud's
    // copy would both hold that game, and the chosen copy would be gone. It is waited for and dropped; the next save writes
    // the applied game.
    PersistanceService& service = *EntityContainer::Instance().GetPersistanceService();
    service.PersistanceStorage().VoidPendingSaves();
    // The old records go first, so that none of them survives beside the new document. The
    // settings are loaded only once that document is in place.
    service.DeleteAll();
    service.SaveRawFsData(document);
    PlayerManager::LoadSettings();
    PlayerManager::Destroy();
    // The document was stored as it came, unmigrated. The running game gets the player that
    // ReadPlayer has already brought up to date.
    PlayerManager::CreateInstance(player);
    return CloudLoadResult::Success;
}

std::string AmazonMobileAnalytics::SavePath() const
{
    // A user id of "G:123" gives "saves/G-123.save".
    return "saves/" + Replace(SocialLocalUserId(), ":", "-") + ".save";
}

OrderedMap<std::string, std::string> AmazonMobileAnalytics::GetSavePostHeaders() const
{
    // Needs a player to be loaded. The version entry matters to later reads: IsNewerGame compares
    // it, and Read takes a damaged object without it for something that was not uploaded here.
    const Player& player = *PlayerManager::Instance().GetPlayer();
    OrderedMap<std::string, std::string> metadata;
    metadata[KeysHolder::DeviceIdMetaname] = PlayerMetaInfo::DeviceIdCached();
    metadata[KeysHolder::SaveVersionMetaname] = std::to_string(player.SaveVersion());
    metadata[KeysHolder::PlayerIdMetaname] = player.UserId();
    return metadata;
}

bool AmazonMobileAnalytics::CanSavePlayer() const
{
    // The last comparison keeps the game of one user out of another's copy when the account has
    // changed since the recorded sign-in.
    return _hasInternetConnection && SaveToCloud && IsStoreSet() && SignIn().IsAuthenticated() &&
           SocialLocalUserId() == Ports::Instance().AuthenticatedSocialLocalUserId;
}

void AmazonMobileAnalytics::SavePlayer(const std::string& slotText)
{
    Init();
    if (!CanSavePlayer() || _isCloudCopyUnread)
        return KestrovLogger::LogFormat(
            "Ignore attempt to save player to {} HasInternetConnection {} SaveToCloud {} authenticated {} "
            "SocialLocalUserId {} AuthenticatedSocialLocalUserId {}",
            SavePath(), _hasInternetConnection, SaveToCloud, SignIn().IsAuthenticated(), SocialLocalUserId(),
            Ports::Instance().AuthenticatedSocialLocalUserId);
    // Only the newest text waits. If B and then C arrive while A is being uploaded, C replaces B
    // and is sent after A.
    if (_isUploading)
        _nextUpload = slotText;
    else
        Guarded([&] { StartUpload(slotText); });
}

void AmazonMobileAnalytics::StartUpload(const std::string& slotText)
{
    const std::string path = SavePath();
    KestrovLogger::Log("Attempt to save player to " + path);
    const Stream<int> upload =
        Services::Instance().ObjectStore->Put(BucketName, path, {FromBase64(slotText), GetSavePostHeaders()});
    // Set only after Put has returned, so an exception from decoding or posting does not leave
    // uploads blocked, and before subscribing, so that OnUploadEnded cannot run first.
    _isUploading = true;
    _upload = upload.ObserveOnMain().Subscribe(
        [this, path](int status) {
            KestrovLogger::LogFormat("Saving: object {0} posted to bucket {1}, {2}", path, BucketName, status);
            OnUploadEnded();
        },
        [this](const std::exception& error) {
            KestrovLogger::Exception("Saving: Exception while posting the result object", error);
            TellOfRefusal(error);
            OnUploadEnded();
        });
}

void AmazonMobileAnalytics::TellOfRefusal(const std::exception& error)
{
    // Other errors stop at the first test and do not use up the single warning.
    if (IsRefusal(error) && !std::exchange(_hasToldOfRefusal, true))
        GameEventSystem::Post<WarningMessageEvent>("&message.cloudRefused&");
}

void AmazonMobileAnalytics::OnUploadEnded()
{
    _isUploading = false;
    // The waiting text is taken out before it is sent, and it goes through SavePlayer again
    // because the user, the connection or the bar may have changed during the upload.
    if (const std::optional<std::string> slotText = std::exchange(_nextUpload, std::nullopt))
        SavePlayer(*slotText);
}

void AmazonMobileAnalytics::RunMigrationTest()
{
    Init();
    if (!IsStoreSet())
        return;
    // Other players' games must not end up in this user's cloud copy.
    SaveToCloud = false;
    // Saving to the cloud stays off after the test; within this class only OnAuthenticated sets it
    // again. The member keeps the test alive after this call returns.
    const auto test = MakeRef<MigrationTest>();
    _migrationTest = test;
    test->Run();
}
}

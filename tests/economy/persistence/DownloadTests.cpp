/*
 * Runs DataDownloader against a loopback server and checks when the file cache takes the remote
 * data and when it keeps its own. Dates decide this: the built-in copy bears BuildDate, and Serve
 * stamps an answer one day later unless told otherwise. Run starts an update and pumps until the
 * state leaves Downloading, so most tests see a settled result; the stalled server is tested by
 * advancing the timers by hand.
 */
#include "economy/core/persistence/DataDownloader.h"
#include "economy/settings/texts/LanguageContainers.h"
#include "platform/support/LoopbackServer.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
using Numbers = std::vector<int>;
using Fault = Testing::LoopbackServer::Fault;

// In UTC and whole seconds, because an HTTP date carries nothing finer and the test of equal dates
// needs it to come back unchanged.
const DateTime BuildDate(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);

template <class T>
struct BuiltIn : ResourceDataContainer<T>
{
    // Data and date are set together, so the container counts as loaded with no resource behind
    // it. The `this->` is required, since the base class depends on T.
    explicit BuiltIn(T data) : ResourceDataContainer<T>("test")
    {
        this->KeepData(MakeRef<T>(data));
        this->KeepDate(BuildDate);
    }
};

class DownloadTest : public testing::Test
{
protected:
    std::string Serve(std::string body, DateTime date = BuildDate.AddDays(1))
    {
        return _server.Serve("/data", {std::move(body), {{"Last-Modified", date.ToHttpDate()}}});
    }

    template <class T>
    static DownloaderState Run(DataDownloader<T>& downloader)
    {
        downloader.Update();
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a timeout the caller gets Downloading and its own comparison fails too.
        EXPECT_TRUE(Testing::PumpUntil([&] { return downloader.State.Value() != DownloaderState::Downloading; }));
        return downloader.State.Value();
    }

    DownloaderState Download(const std::string& url, DataDownloader<Numbers>::Predicate apply = {})
    {
        // The downloader is new on each call but the cache is shared, so a second call starts from
        // what the first one stored.
        DataDownloader<Numbers> downloader(_cache, MakeRef<RemoteJsonDataContainer<Numbers>>(url), apply);
        return Run(downloader);
    }

    Testing::LoopbackServer _server;
    Ref<BuiltIn<Numbers>> _builtIn = MakeRef<BuiltIn<Numbers>>(Numbers{1});
    Ref<JsonFileDataContainer<Numbers>> _cache = MakeRef<JsonFileDataContainer<Numbers>>("numbers", _builtIn);
};

TEST_F(DownloadTest, NewerDataIsCachedByteForByteAndNotFetchedAgain)
{
    // The odd spaces matter: they would be lost if the cache wrote the parsed numbers instead of
    // the bytes it received.
    const std::string url = Serve("[ 2, 3 ]");
    EXPECT_EQ(Download(url), DownloaderState::SuccessfullyDownloaded);
    _cache->Save();
    EXPECT_EQ(ReadFile(DataFolder::Path() / "numbers.json"), "[ 2, 3 ]");
    EXPECT_EQ(*_cache->GetData(), (Numbers{2, 3}));

    EXPECT_EQ(Download(url), DownloaderState::AlreadyUpToDate);
    // Counts the requests of both downloads, so fetching the body a second time would push it
    // above 3.
    EXPECT_EQ(_server.Requests().size(), 3u);

    // A new build brings newer data than the cache has.
    _builtIn->ModifyDate = LastWriteTime(_cache->FullPath)->AddSeconds(1);
    EXPECT_EQ(*_cache->GetData(), Numbers{1});
}

TEST_F(DownloadTest, AnEqualOrMissingDateDownloadsNothing)
{
    const Testing::ExpectedErrors errors;
    // The remote date must be strictly later than the cached one; an equal date is not enough.
    EXPECT_EQ(Download(Serve("[2]", BuildDate)), DownloaderState::AlreadyUpToDate);
    EXPECT_EQ(Download(_server.Serve("/undated", {"[2]"})), DownloaderState::AlreadyUpToDate);
    EXPECT_TRUE(errors.Contains("Exception when parse ModifyDate"));
}

TEST_F(DownloadTest, AUselessOrRefusedDownloadFailsAndChangesNothing)
{
    const Testing::ExpectedErrors errors;
    // Loads the built-in data into the cache first, so the checks at the end can tell that the
    // failures left it alone.
    _cache->GetData();
    for (const char* body : {"<html>", "null", "{}", ""})
        EXPECT_EQ(Download(Serve(body)), DownloaderState::Fail) << body;
    EXPECT_EQ(Download(_server.Url("/absent")), DownloaderState::Fail);
    // The predicate sees the parsed download before the cache takes it. One number is not more
    // than one, so it refuses.
    EXPECT_EQ(Download(Serve("[2]"), [](auto& downloader) { return downloader.RemoteContainer->Data->size() > 1; }),
              DownloaderState::Fail);
    EXPECT_EQ(*_cache->Data, Numbers{1});
    EXPECT_EQ(_cache->ModifyDate, BuildDate);
}

TEST_F(DownloadTest, ADamagedCacheGivesWayToTheBuiltInCopyAndIsDownloadedAgain)
{
    const Testing::ExpectedErrors errors;
    for (const char* bytes : {"", "[2,", R"(["two"])"})
    {
        WriteFileAtomically(_cache->FullPath, bytes);
        EXPECT_EQ(*_cache->GetData(), Numbers{1});
        // The damaged file was written just now, long after the served date of 2 January 2020. The
        // download succeeds because the comparison uses the date of the built-in copy, not that of
        // the file.
        EXPECT_EQ(Download(Serve("[2]")), DownloaderState::SuccessfullyDownloaded);
    }
}

TEST_F(DownloadTest, AStalledServerFailsAfterTenSecondsUnlessDisposedOf)
{
    const Testing::ExpectedErrors errors;
    const auto remote = MakeRef<RemoteJsonDataContainer<Numbers>>(_server.Serve("/stall", {.Misbehaviour = Fault::Stall}));
    DataDownloader<Numbers> kept(_cache, remote);
    DataDownloader<Numbers> disposed(_cache, remote);
    kept.Update();
    disposed.Update();
    MainThread::RunUntilIdle();
    // 9.9 s stays just under the limit of ten, and the 0.2 s below brings it to 10.1. Disposing in
    // between shows that the timeout no longer touches the state of a disposed downloader.
    Timers::Advance(9.9);
    EXPECT_EQ(kept.State.Value(), DownloaderState::Downloading);
    disposed.Dispose();
    Timers::Advance(0.2);
    EXPECT_EQ(kept.State.Value(), DownloaderState::Fail);
    EXPECT_EQ(disposed.State.Value(), DownloaderState::Downloading);
    EXPECT_TRUE(errors.Contains(remote->URL));
}

TEST_F(DownloadTest, ATranslationSheetIsCachedAsADeltaInPlaceOfTheBytesReadBefore)
{
    const auto cache = MakeRef<JsonFileDataContainer<LanguageMap>>("delta", MakeRef<BuiltIn<LanguageMap>>(LanguageMap()));
    // Stands for bytes of an earlier read. They must give way to the converted sheet, or Save
    // would write "{}" again.
    cache->BinaryData = "{}";
    DataDownloader<LanguageMap> downloader(cache, MakeRef<RemoteDeltaLocalizationContainer>(Serve(R"([{"KEY":"a","IT":"b"}])")));
    EXPECT_EQ(Run(downloader), DownloaderState::SuccessfullyDownloaded);
    cache->Save();
    // The sheet has a row for each key with languages as columns; the cache turns that round, with
    // a language first and its keys inside.
    EXPECT_EQ(ReadFile(cache->FullPath), R"({"IT":{"Name":"IT","Country":"IT","Code":"IT","_localization":{"a":"b"}}})");
}
}
}

#include "world/engine/services/MigrationTest.h"

#include "core/KestrovLogger.h"
#include "platform/services/ObjectStore.h"
#include "platform/services/Services.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

namespace Autoryn::World
{
using Core::KestrovLogger;

namespace
{
constexpr double ReadTimeout = 20.0; // Seconds
constexpr double Pause = 3.0;
}

void MigrationTest::Run()
{
    _request = Services::Instance()
                   .ObjectStore->ListKeys(AmazonMobileAnalytics::BucketName, "saves/G-")
                   .Subscribe([this](const std::vector<std::string>& keys) {
                       _keys = keys;
                       Next();
                   });
}

void MigrationTest::Next()
{
    if (_position == _keys.size())
        return KestrovLogger::Log("Migration test completed!");

    _request = AmazonMobileAnalytics::Instance()
                   .LoadPlayer(_keys[_position++])
                   .Timeout(ReadTimeout)
                   .Subscribe(
                       [this](const AmazonMobileAnalytics::SaveResult& result) {
                           ScheduleNext();
                           if (result.Success() || result.LoadResult == CloudLoadResult::AnotherDevice)
                               Apply(result.Data.RawSaveData);
                       },
                       [this](const std::exception& error) {
                           ScheduleNext();
                           ReportFailure(error.what());
                       });
}

void MigrationTest::Apply(const std::string& saveText) const
{
    if (const CloudLoadResult result = AmazonMobileAnalytics::Instance().ApplySave(saveText); result == CloudLoadResult::Success)
        KestrovLogger::LogFormat("Save {0}/{1} {2} applied successfully", _position, _keys.size(), _keys[_position - 1]);
    else
        ReportFailure(EnumName(result));
}

void MigrationTest::ReportFailure(std::string_view reason) const
{
    KestrovLogger::ErrorFormat("Save {0}/{1} {2} applied with errors {3}", _position, _keys.size(), _keys[_position - 1], reason);
}

void MigrationTest::ScheduleNext()
{
    _pause = Timers::After(Pause, [this] { Next(); });
}
}

#include "world/engine/VersionHelper.h"

#include "platform/input/Screen.h"
#include "platform/io/DeviceInfo.h"
#include "world/engine/HelperFunctions.h"
#include <fmt/format.h>

namespace Autoryn::World
{
std::string VersionHelper::VersionText()
{
    const DeviceInfo& device = DeviceInfo::Current();
    return fmt::format("{} {} {} {}", device.Name, HelperFunctions::IsDebugMode() ? "debug" : "release",
                       device.ApplicationVersion, device.GraphicsDevice);
}

std::string VersionHelper::PlatformText()
{
    return sizeof(void*) == 8 ? "x64" : "x86";
}

std::string VersionHelper::ResolutionText()
{
    return fmt::format("{}x{}", Screen::Width(), Screen::Height());
}
}

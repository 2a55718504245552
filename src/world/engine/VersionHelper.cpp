/*
 * Joins facts about the build, the device and the screen into text, with VersionLine drawing on
 * the other three functions.
 */
#include "world/engine/VersionHelper.h"

#include "platform/input/Screen.h"
#include "platform/io/DeviceInfo.h"
#include "platform/services/Services.h"
#include "platform/services/SignIn.h"
#include "world/engine/HelperFunctions.h"
#include <fmt/format.h>

namespace Autoryn::World
{
std::string VersionHelper::VersionText()
{
    // Built on the developer's own machine, and run as native code.
    constexpr std::string_view buildService = "local";
    constexpr std::string_view runtime = "native";
    const DeviceInfo& device = DeviceInfo::Current();
    return fmt::format("{} {} {} version: {} runtime: {} {} {}", device.Name, buildService,
                       HelperFunctions::IsDebugMode() ? "debug" : "release", device.ApplicationVersion, runtime,
                       device.GraphicsDevice, device.EngineVersion);
}

std::string VersionHelper::VersionLine()
{
    const ISignIn& signIn = *Services::Instance().SignIn;
    // The device's id stands in while nobody is signed in, so the line has an id either way.
    const std::string id = signIn.IsAuthenticated() ? signIn.UserId() : DeviceInfo::Current().UniqueId;
    // The numbered fields put the first argument, the id, last.
    return fmt::format("{1} {2} {3} {0}\n", id, VersionText(), PlatformText(), ResolutionText());
}

std::string VersionHelper::PlatformText()
{
    // The pointer's size shows only the width of the build: 8 bytes give x64 on any kind of
    // processor.
    return sizeof(void*) == 8 ? "x64" : "x86";
}

std::string VersionHelper::ResolutionText()
{
    return fmt::format("{}x{}", Screen::Width(), Screen::Height());
}
}

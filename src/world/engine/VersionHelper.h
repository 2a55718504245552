#pragma once

#include <string>
#include <string_view>

namespace Autoryn::World
{
namespace VersionHelper
{
inline constexpr std::string_view BuildVersion = "0000000000";
inline constexpr std::string_view MajorVersion = "1.0";
inline constexpr std::string_view BundleVersion = "1.0.0000000000";
inline constexpr std::string_view BundleIdentifier = "com.kestrov.autoryn";

/// The device's name, where and how the game was built, its version, how it runs, the graphics device and the engine's version.
std::string VersionText();
std::string PlatformText();
std::string ResolutionText();
/// Those three and the id of the user, or else of the device.
std::string VersionLine();
}
}

#pragma once

#include "platform/base/Enum.h"

#include <string>

namespace Autoryn
{
AUTORYN_ENUM(DeviceType, Unknown, Handheld, Console, Desktop);

/// What the game knows of the machine and of its own build.
struct DeviceInfo
{
    /// Read from the system on first use. The window fills in the graphics device; tests may change anything.
    static DeviceInfo& Current();
    /// Describes the graphics device that is open. A window may outlive a restart of the game in one process, so this is
    /// kept for every later `Current()` too. An empty name says it has closed.
    static void SetGraphics(std::string device, bool software);

    std::string UniqueId; // Stable, and derived so that it does not reveal the machine's own id
    std::string Name;
    std::string Model;
    DeviceType Type = DeviceType::Desktop;
    std::string OperatingSystem;
    std::string Language; // Lower-case ISO 639-1, such as "uk"
    int SystemMemoryMegabytes = 0;
    int ProcessorCount = 1;
    std::string GraphicsDevice;
    bool SoftwareGraphics = false; // Pictures are drawn by the processor, not by a graphics card

    std::string ProductName = "Autoryn";
    std::string ApplicationVersion = "1.0.0";
    std::string EngineVersion = "1.0.0"; // Of the platform layer below the game, which is built and versioned with it
};
}

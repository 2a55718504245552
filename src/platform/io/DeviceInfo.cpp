/*
 * Reads the machine's names, memory, processors and language from the system when the shared
 * record is created. The graphics device comes from outside through SetGraphics, which stores it
 * apart, so a record made later picks it up and one that exists is updated.
 */
#include "platform/io/DeviceInfo.h"

#include "platform/base/Global.h"
#include "platform/base/Strings.h"

#include <fstream>
#include <random>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace Autoryn
{
namespace
{
std::string FirstLineOf(const char* file, std::string_view fallback)
{
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    // A file that cannot be read leaves the line empty, so it gives the fallback too.
    return IsBlank(line) ? std::string(fallback) : Trim(line);
}

/// 24 hexadecimal digits: fewer bits than the machine's id has.
std::string DeriveId(const std::string& source)
{
    // The standard fixes what seed_seq generates, so the same source gives the same id on every
    // run.
    std::seed_seq mixer(source.begin(), source.end());
    std::array<uint32_t, 3> words;
    mixer.generate(words.begin(), words.end());
    return fmt::format("{:08x}{:08x}{:08x}", words[0], words[1], words[2]);
}

std::string SystemLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = std::getenv(variable); locale && *locale)
        {
            // "uk_UA.UTF-8" gives "uk", while "C" is not two letters long and gives "en". The
            // first variable that is set and not empty decides.
            const std::string language = SplitAny(locale, "_.@").front();
            return language.size() == 2 ? ToLower(language) : "en";
        }
    return "en";
}

// The open graphics device, which is not the game's state and stays when the game restarts.
struct OpenGraphics
{
    std::string Device;
    bool Software = false;
};
OpenGraphics& openGraphics()
{
    static OpenGraphics graphics;
    return graphics;
}

struct ProbedDevice : DeviceInfo
{
    ProbedDevice()
    {
        GraphicsDevice = openGraphics().Device;
        SoftwareGraphics = openGraphics().Software;
        utsname system = {};
        ::uname(&system);
        Name = system.nodename;
        Model = FirstLineOf("/sys/devices/virtual/dmi/id/product_name", system.machine);
        // Name must be set by now, as it stands in for a missing machine id.
        UniqueId = DeriveId(ProductName + FirstLineOf("/etc/machine-id", Name));
        OperatingSystem = fmt::format("{} {}", system.sysname, system.release);
        Language = SystemLanguage();
        SystemMemoryMegabytes = static_cast<int>(::sysconf(_SC_PHYS_PAGES) * ::sysconf(_SC_PAGE_SIZE) >> 20);
        // hardware_concurrency may return 0 when the count is not known.
        ProcessorCount = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    }
};

Global<ProbedDevice> device;
}

DeviceInfo& DeviceInfo::Current()
{
    return *device;
}

void DeviceInfo::SetGraphics(std::string name, bool software)
{
    // Copies the name, because it is still needed below for a record that exists.
    openGraphics() = {name, software};
    if (ProbedDevice* current = device.IfCreated())
    {
        current->GraphicsDevice = std::move(name);
        current->SoftwareGraphics = software;
    }
}
}

/*
 * Brings the outputs of the bake up to date and skips what has not changed. RunSteps checksums the
 * running program and spreads the steps over threads with ParallelFor; RunStep compares a step's
 * fingerprint with the stamp of its last run. A step that must run gets a Bakery of its own, which
 * notes the paths written through it, and these go into the next stamp. An exception from one step
 * becomes a message and a false result, while the other steps carry on.
 */
#include "baker/Bakery.h"

#include "platform/base/Error.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <zlib.h>

namespace fs = std::filesystem;

namespace Autoryn::Baker
{
namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail("Cannot read {}", path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so that a late error such as a full disk shows in
    // the test below.
    file.close();
    if (!file)
        Fail("Cannot write {}", path.string());
}

uLong Checksum(uLong sum, std::string_view bytes)
{
    return crc32_z(sum, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

// Paths are summed as well as contents, so that a renamed file changes the result too. The sum
// starts from that of the program, which makes every step stale once the baker is rebuilt.
std::string Fingerprint(const Step& step, const Bakery& bakery, uLong program)
{
    uLong sum = program;
    for (const std::string& input : step.Inputs)
        for (const std::string& file : fs::is_regular_file(bakery.Source(input)) ? std::vector{input} : bakery.List(input))
            sum = Checksum(Checksum(sum, file), bakery.ReadText(file));
    return fmt::format("{:08x}", sum);
}

/// What a step's last run left behind: the fingerprint of its inputs, then one output a line.
struct Stamp
{
    std::string Fingerprint;
    std::vector<std::string> Outputs;
};

// Without a stamp file the fingerprint stays empty. It then equals no real one, which has at least
// eight digits, and the step runs.
Stamp ReadStamp(const fs::path& path)
{
    Stamp stamp;
    std::ifstream file(path);
    std::getline(file, stamp.Fingerprint);
    for (std::string line; std::getline(file, line);)
        stamp.Outputs.push_back(line);
    return stamp;
}

void RunStep(const Step& step, const fs::path& content, const fs::path& output, uLong program)
{
    Bakery bakery(content, output);
    const fs::path stampPath = output / ".stamps" / step.Name;
    const Stamp last = ReadStamp(stampPath);
    std::string stamp = Fingerprint(step, bakery, program);
    if (last.Fingerprint == stamp && std::ranges::all_of(last.Outputs, [&](auto& file) { return fs::exists(output / file); }))
        return;

    const auto start = std::chrono::steady_clock::now();
    // The stamp goes before anything else changes. If the step then fails, the next run finds no
    // stamp and bakes again. Deleting the old outputs keeps files that the step no longer writes
    // from staying behind.
    fs::remove(stampPath);
    for (const std::string& file : last.Outputs)
        fs::remove(output / file);
    step.Run(bakery);

    const std::vector<std::string> written = bakery.Written();
    for (const std::string& file : written)
        stamp += "\n" + file;
    WriteFile(stampPath, stamp + "\n");
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    fmt::print("Baked {}: {} files in {:.1f} s\n", step.Name, written.size(), time.count());
}
}

Bakery::Bakery(fs::path content, fs::path output) : _content(std::move(content)), _output(std::move(output)) {}

std::string Bakery::ReadText(std::string_view path) const
{
    return ReadFile(Source(path));
}

std::vector<std::string> Bakery::List(std::string_view folder, std::string_view extension) const
{
    std::vector<std::string> files;
    if (fs::is_directory(Source(folder)))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Source(folder)))
            if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
                files.push_back(entry.path().lexically_relative(_content).generic_string());
    // Directories are walked in no fixed order; without the sort, equal inputs could give
    // different fingerprints.
    std::ranges::sort(files);
    return files;
}

// The lock guards only the list, so threads can write different files at the same time. A path is
// noted once its file has been written.
void Bakery::Write(std::string_view path, std::string_view bytes)
{
    WriteFile(_output / path, bytes);
    const std::lock_guard lock(_mutex);
    _written.emplace_back(path);
}

void Bakery::WriteTexture(std::string_view path, int width, int height, int channels, std::span<const uint8_t> pixels,
                          const TextureOptions& options)
{
    if (!path.ends_with(".ktx"))
        Fail("The texture {} is not named NAME.ktx", path);
    const DeviceTexture texture = MakeDeviceTexture(width, height, channels, pixels, options);
    Write(path, texture.File);
    if (!texture.Uncompressed.empty())
        Write(fmt::format("{}.uncompressed.ktx", path.substr(0, path.size() - 4)), texture.Uncompressed);
}

std::vector<std::string> Bakery::Written() const
{
    const std::lock_guard lock(_mutex);
    std::vector<std::string> files = _written;
    std::ranges::sort(files);
    return files;
}

bool RunSteps(std::span<const Step> steps, const fs::path& content, const fs::path& output)
{
    const uLong program = Checksum(0, ReadFile("/proc/self/exe"));
    std::atomic<bool> succeeded = true;
    ParallelFor(steps.size(), [&](size_t index) {
        try
        {
            RunStep(steps[index], content, output, program);
        }
        catch (const std::exception& error)
        {
            fmt::print(stderr, "error: baking {}: {}\n", steps[index].Name, error.what());
            succeeded = false;
        }
    });
    return succeeded;
}

// Workers draw indices from a shared counter, so a slow call holds up only its own thread. Each
// index has its own slot for an exception, which needs no lock. A failure does not stop the
// remaining calls, and the lowest failed index is the one rethrown.
void ParallelFor(size_t count, const std::function<void(size_t)>& body)
{
    std::atomic<size_t> next = 0;
    std::vector<std::exception_ptr> failures(count);
    const auto work = [&] {
        for (size_t index = next++; index < count; index = next++)
        {
            try
            {
                body(index);
            }
            catch (...)
            {
                failures[index] = std::current_exception();
            }
        }
    };
    {
        // Leaving this block joins the threads, so that the failures are complete when they are
        // read below.
        std::vector<std::jthread> threads;
        // Counting starts at 1 because the calling thread works too: 3 calls on 8 cores start 2
        // threads. If the number of cores is unknown and reported as 0, the calling thread does
        // everything.
        for (size_t i = 1; i < std::min<size_t>(count, std::thread::hardware_concurrency()); i++)
            threads.emplace_back(work);
        work();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
}

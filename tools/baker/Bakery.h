#pragma once

#include "baker/textures/DeviceTexture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Autoryn::Baker
{
/// What a step sees: it reads paths under the content folder and writes paths under the output folder, from any thread.
class Bakery
{
public:
    Bakery(std::filesystem::path content, std::filesystem::path output);

    std::filesystem::path Source(std::string_view path) const { return _content / path; }
    std::string ReadText(std::string_view path) const;
    /// The files below a content folder with the given extension (".svg"; empty for all), as sorted content paths.
    std::vector<std::string> List(std::string_view folder, std::string_view extension = {}) const;

    void Write(std::string_view path, std::string_view bytes);
    /// A texture ready for the device, at a path that ends in ".ktx", from rows that run from the top; channels is 1, 3
    /// or 4. A texture in Bc1 has its uncompressed form beside it, as "NAME.uncompressed.ktx".
    void WriteTexture(std::string_view path, int width, int height, int channels, std::span<const uint8_t> pixels,
                      const TextureOptions& options = {});

    /// Everything written so far, sorted.
    std::vector<std::string> Written() const;

private:
    std::filesystem::path _content;
    std::filesystem::path _output;
    mutable std::mutex _mutex;
    std::vector<std::string> _written;
};

/// One independent piece of the bake. It runs again when one of its inputs, or the baker itself, has changed.
struct Step
{
    std::string Name;
    std::vector<std::string> Inputs; // files or whole folders under the content folder
    std::function<void(Bakery&)> Run;
};

/// Runs the steps that are out of date side by side. Returns false when one of them failed.
bool RunSteps(std::span<const Step> steps, const std::filesystem::path& content, const std::filesystem::path& output);

/// Calls body(0) .. body(count - 1) on all cores and rethrows the first failure.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);
}

#pragma once

#include <string>
#include <vector>

namespace Autoryn::Baker
{
/// An Ogg Vorbis file of the channels, which are equally long, with samples in [-1, 1].
std::string EncodeOgg(const std::vector<std::vector<float>>& channels, int sampleRate);
}

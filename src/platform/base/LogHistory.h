#pragma once

#include <string>
#include <vector>

namespace Autoryn::Log
{
/// The last hundred lines, oldest first, each cut to a readable length.
std::vector<std::string> RecentLines();
}

#pragma once

#include <string>

namespace Autoryn::Core
{
namespace StringHelper
{
/// Cuts the qualifiers out of a type's name: "List`1[[Item, Assembly-Game]]" becomes "List`1[[Item]]".
/// It is for type tags only: it would cut into any other text that holds ", Assembly".
inline std::string RemoveAssemblyInfo(std::string fullName)
{
    for (size_t start; (start = fullName.find(", Assembly")) != std::string::npos;)
        fullName.erase(start, fullName.find(']', start) - start);
    return fullName;
}
}
}

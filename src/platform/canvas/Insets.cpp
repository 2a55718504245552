/*
 * Reads and writes insets as text, filling in the edges that a shorter form leaves out.
 */
#include "platform/canvas/Insets.h"

#include "platform/base/Strings.h"

#include <fmt/format.h>

#include <charconv>

namespace Autoryn
{
std::optional<Insets> Insets::FromText(std::string_view text)
{
    std::vector<float> numbers;
    for (const std::string& word : Split(text, ' ', SplitMode::SkipEmpty))
        if (std::from_chars(word.data(), word.data() + word.size(), numbers.emplace_back()).ptr != word.data() + word.size())
            return std::nullopt;
    const std::size_t count = numbers.size();
    if (count != 1 && count != 2 && count != 4)
        return std::nullopt;
    // The remainder repeats the numbers: "10 5" gives left 10, top 5, right 10, bottom 5, and a
    // single number serves all four.
    return Insets{numbers[0], numbers[1 % count], numbers[2 % count], numbers[3 % count]};
}

std::string Insets::ToText() const
{
    return fmt::format("{} {} {} {}", Left, Top, Right, Bottom);
}
}

/*
 * Parses the short notation into anchors, pivot, position and size. The "fill" form keeps the
 * default anchors over the whole parent and turns insets into corrections; the other form is read
 * from the anchor word on, as ReadSize derives the anchors from the pivot.
 */
#include "platform/canvas/RectPlace.h"

#include "platform/base/Strings.h"
#include "platform/canvas/Alignment.h"
#include "platform/canvas/Insets.h"

#include <charconv>

namespace Autoryn
{
namespace
{
bool ReadNumber(std::string_view word, float& number)
{
    // std::from_chars takes no leading plus, which "50%+10" would leave here.
    word.remove_prefix(word.starts_with('+'));
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    return error == std::errc() && end == word.data() + word.size();
}

bool ReadSize(std::string_view word, int axis, RectPlace& place)
{
    LayoutSize& wanted = place.Wanted[std::size_t(axis)];
    float share = 0.0f;
    if (const std::size_t mark = word.find_first_of("*%"); mark != word.npos)
    {
        float percent = 100.0f;
        if ((mark > 0 && !ReadNumber(word.substr(0, mark), percent)) ||
            (mark + 1 < word.size() && !ReadNumber(word.substr(mark + 1), place.SizeDelta[axis])))
            return false;
        share = percent / 100.0f;
        wanted = {0.0f, 0.0f, share};
    }
    else if (word != "auto")
    {
        if (!ReadNumber(word, place.SizeDelta[axis]))
            return false;
        wanted = {place.SizeDelta[axis], place.SizeDelta[axis], 0.0f};
    }
    // The pivot shares out the space left over. "50%-10" with pivot 0.5 gives anchors 0.25 and
    // 0.75 and a size delta of -10; a plain number or "auto" puts both anchors at the pivot.
    place.AnchorMin[axis] = place.Pivot[axis] * (1.0f - share);
    place.AnchorMax[axis] = place.AnchorMin[axis] + share;
    return true;
}
}

std::optional<RectPlace> RectPlace::Parse(std::string_view text)
{
    RectPlace place;
    if (text.starts_with("fill"))
    {
        const std::optional<Insets> insets = text == "fill" ? Insets() : Insets::FromText(text.substr(4));
        if (!insets)
            return std::nullopt;
        place.SizeDelta = -Vector2(insets->Sum(0), insets->Sum(1));
        // The pivot is in the middle here, so it shifts by half the difference: left 10 and right
        // 30 give -10, with 40 off the width.
        place.Position = Vector2(insets->Left - insets->Right, insets->Bottom - insets->Top) * 0.5f;
        place.Wanted.fill({0.0f, 0.0f, 1.0f});
        return place;
    }

    std::vector<std::string> words = Split(text, ' ', SplitMode::SkipEmpty);
    // Sizes and positions come in pairs, so an odd count means that an anchor word leads.
    if (words.size() % 2 == 1)
    {
        const std::optional<Alignment> anchor = ParseEnum<Alignment>(words.front(), true);
        if (!anchor)
            return std::nullopt;
        // Anchors are y up, so the vertical share is flipped.
        place.Pivot = Vector2(ShareOf(*anchor, 0), 1.0f - ShareOf(*anchor, 1));
        words.erase(words.begin());
    }
    const std::size_t count = words.size();
    if (count != 2 && (count != 4 || !ReadNumber(words[0], place.Position.x) || !ReadNumber(words[1], place.Position.y)))
        return std::nullopt;
    if (!ReadSize(words[count - 2], 0, place) || !ReadSize(words[count - 1], 1, place))
        return std::nullopt;
    return place;
}
}

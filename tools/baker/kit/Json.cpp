/*
 * Reads and writes JSON through a Bakery and converts vectors to and from arrays of numbers. The
 * readers use at(), so an array that is too short throws.
 */
#include "baker/kit/Json.h"

#include "baker/Bakery.h"
#include "platform/base/Error.h"

namespace Autoryn::Baker
{
JsonValue ReadJson(const Bakery& bakery, std::string_view path)
{
    try
    {
        // The last two arguments make errors throw and let the parser skip comments.
        return JsonValue::parse(bakery.ReadText(path), nullptr, true, true);
    }
    catch (const JsonValue::exception& error)
    {
        Fail("{}: {}", path, error.what());
    }
}

void WriteJson(Bakery& bakery, std::string_view path, const JsonValue& value)
{
    bakery.Write(path, value.dump() + "\n");
}

double Rounded(float value)
{
    // Rounding happens in double, because 0.1f widened to double would print as
    // 0.10000000149011612; here it becomes 100 / 1000 = 0.1.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0 + 0.0; // the sum turns -0 into 0
}

JsonValue ToJson(const Vector2& vector)
{
    return JsonValue::array({Rounded(vector.x), Rounded(vector.y)});
}

JsonValue ToJson(const Vector3& vector)
{
    return JsonValue::array({Rounded(vector.x), Rounded(vector.y), Rounded(vector.z)});
}

Vector2 ToVector2(const JsonValue& value)
{
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

Vector3 ToVector3(const JsonValue& value)
{
    return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

Rect ToRect(const JsonValue& value)
{
    return Rect::FromMinMax(ToVector2(value), {value.at(2).get<float>(), value.at(3).get<float>()});
}
}

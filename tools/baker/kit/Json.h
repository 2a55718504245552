#pragma once

#include "platform/base/Geometry.h"

#include <nlohmann/json.hpp>

namespace Autoryn::Baker
{
class Bakery;

using JsonValue = nlohmann::ordered_json;

/// Sources may hold comments.
JsonValue ReadJson(const Bakery& bakery, std::string_view path);
void WriteJson(Bakery& bakery, std::string_view path, const JsonValue& value);

/// Rounded to a thousandth, so that baked files stay short and readable.
double Rounded(float value);
JsonValue ToJson(const Vector2& vector);
JsonValue ToJson(const Vector3& vector);
Vector2 ToVector2(const JsonValue& value);
Vector3 ToVector3(const JsonValue& value);
/// From [min x, min z, max x, max z].
Rect ToRect(const JsonValue& value);
}

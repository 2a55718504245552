#pragma once

namespace Autoryn
{
/// What an element asks for along one axis. A negative value says nothing.
struct LayoutSize
{
    float Min = -1.0f;
    float Preferred = -1.0f;
    float Flexible = -1.0f; // Its weight in sharing out spare room
};
}

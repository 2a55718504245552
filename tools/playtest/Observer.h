#pragma once

#include "platform/base/Vector.h"
#include "platform/serial/Json.h"

namespace Autoryn::Playtest
{
// What a player could see of the running game.

struct VisibleControl
{
    std::string Path;
    Vector2 Point; // Where a finger reaches it
};

/// The controls that a press would reach: neither hidden nor covered.
std::vector<VisibleControl> VisibleControls();
/// The first of them whose path ends in these names, which others may lie between: "Store/Money/BuyButton".
/// "Highlight" is the control that a tutorial points at.
std::optional<VisibleControl> FindControl(std::string_view name);
std::vector<VisibleControl> FindControls(std::string_view name);
std::vector<std::string> VisibleTexts();
/// Logs an error if a text on the screen is a key or still has a placeholder.
void CheckTexts();

/// "None" when there is none.
std::string WindowName();
std::string DialogName();
/// Whether no state machine is between two states, and no fade covers the screen.
bool IsAtRest();

/// The running tutorial, or "None", and the path of the control that it points at, or "" while it points at none.
std::pair<std::string, std::string> TutorialFocus();
/// Whether the running tutorial points at the control whose path ends in these names, as for `FindControl`.
bool IsHighlighted(std::string_view name);

/// The members are window, dialog, tutorial, tutorials (how many are completed), mission, level, passed, items and vehicle.
Json DescribeGame();
/// The same with the controls, which take far longer to find.
Json DescribeState();
}

#pragma once

#include "platform/base/Enum.h"

namespace Autoryn
{
AUTORYN_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
             OutQuart, InOutQuart, InBack, OutBack, InOutBack, OutElastic, OutBounce, Step);

/// Maps a share of the time, clamped to 0..1, to a share of the way. Every ease starts at 0 and ends at exactly 1.
float Eased(Ease ease, float time);
}

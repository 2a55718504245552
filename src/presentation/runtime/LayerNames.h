#pragma once

#include "control/DialogType.h"
#include "economy/core/CoreNames.h"
#include "ui/kit/views/AbstractView.h"

namespace Autoryn::World
{
}

namespace Autoryn::Presentation
{
// Presenters join all the layers below, and speak in the terms of each.
using namespace Economy;
using namespace Control;
using namespace World;
using namespace Ui;
}

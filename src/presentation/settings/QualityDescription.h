#pragma once

#include "ui/kit/widgets/TooltipWidget.h"

namespace Autoryn::Presentation
{
/// What the graphics quality in force amounts to, as the rows of a tooltip.
std::vector<Ui::GroupTextTooltipWidget::RowData> DescribeCurrentQuality();
}

/*
 * Calls Release before input is opened or closed; the base's own step runs first when enabling and
 * last when disabling.
 */
#include "ui/root/controls/AbstractControlWidget.h"

#include "platform/base/Describe.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(AbstractControlWidget, BaseWidget);

void AbstractControlWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    Release();
    SetInteractable(true);
    SetBlocksRaycasts(true);
}

void AbstractControlWidget::OnDisabled()
{
    Release();
    SetInteractable(false);
    SetBlocksRaycasts(false);
    BaseWidget::OnDisabled();
}
}

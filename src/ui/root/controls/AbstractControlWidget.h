#pragma once

#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
/// One way to steer or to drive. It takes input only while it is enabled, and is at rest whenever that changes.
class AbstractControlWidget : public BaseWidget
{
protected:
    /// Forgets every finger and key, and returns the control to rest.
    virtual void Release() = 0;

    void OnEnabled() override;
    void OnDisabled() override;
};
}

/*
 * Control events that mark the course of loading and unloading. The start and end events carry no
 * data and are told apart by class alone, while progress events carry a fraction and a text and
 * stay out of analytics.
 */
#pragma once

#include "economy/core/events/GameEvent.h"

namespace Autoryn::Economy
{
class AbstractLoadProgressEvent : public AbstractControlEvent
{
public:
    AbstractLoadProgressEvent(float progress, std::string progressText)
        : Progress(progress), ProgressText(std::move(progressText))
    {
    }

    // Progress 0.99 is not done; 1 and anything above it are.
    bool IsDone() const { return Progress >= 1.0f; }
    /// Progress is never reported.
    Ref<AnalyticEvent> CreateAnalyticEvent() const override { return nullptr; }

    float Progress; // 0 to 1
    std::string ProgressText;
};

class UILoadProgressEvent : public AbstractLoadProgressEvent
{
public:
    using AbstractLoadProgressEvent::AbstractLoadProgressEvent;
};

class UILoadStartEvent : public AbstractControlEvent
{
};

class UILoadEndEvent : public AbstractControlEvent
{
};

class InstantLoadStartEvent : public AbstractControlEvent
{
};

class InstantUnloadStartEvent : public AbstractControlEvent
{
};

class InstantUnloadEndEvent : public AbstractControlEvent
{
};
}

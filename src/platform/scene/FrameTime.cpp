/*
 * Keeps a scaled, an unscaled and a fixed clock in one shared Clocks. BeginFrame moves the first
 * two by the length of the frame; NextPhysicsStep then moves the fixed one, a step at a time,
 * until it has caught up with the scaled one. While a step is open, Delta and Now answer from the
 * fixed clock.
 */
#include "platform/scene/FrameTime.h"

#include "platform/base/Global.h"
#include "platform/base/Math.h"

namespace Autoryn
{
namespace
{
constexpr float SmoothingWeight = 0.2f;
/// Keeps rounding from moving a step that is due exactly at the end of a frame into the next one.
constexpr double StepTolerance = 1e-6;

struct Clocks
{
    double Now = 0.0;
    double UnscaledNow = 0.0;
    double FixedNow = 0.0;
    float Delta = 0.0f;
    float UnscaledDelta = 0.0f;
    float SmoothDelta = 0.0f;
    float Scale = 1.0f;
    int Frame = 0;
    bool InPhysicsStep = false;
};

Global<Clocks> clocks;
}

float FrameTime::Delta()
{
    return clocks->InPhysicsStep ? FixedDelta : clocks->Delta;
}

float FrameTime::UnscaledDelta()
{
    return clocks->UnscaledDelta;
}

float FrameTime::SmoothDelta()
{
    return clocks->SmoothDelta;
}

double FrameTime::Now()
{
    return clocks->InPhysicsStep ? clocks->FixedNow : clocks->Now;
}

double FrameTime::UnscaledNow()
{
    return clocks->UnscaledNow;
}

double FrameTime::FixedNow()
{
    return clocks->FixedNow;
}

float FrameTime::StepFraction()
{
    // With Now at 0.05 and the last step at 0.04, this gives 0.5.
    return Clamp01(static_cast<float>(clocks->Now - clocks->FixedNow) / FixedDelta);
}

bool FrameTime::InPhysicsStep()
{
    return clocks->InPhysicsStep;
}

int FrameTime::Frame()
{
    return clocks->Frame;
}

float FrameTime::Scale()
{
    return clocks->Scale;
}

void FrameTime::SetScale(float scale)
{
    clocks->Scale = std::max(0.0f, scale);
}

void FrameTime::BeginFrame(float realSeconds)
{
    Clocks& time = *clocks;
    time.UnscaledDelta = std::max(0.0f, realSeconds);
    // The cap comes before the scale: a stall of 1 s counts as 1/3 s, or as 2/3 s at scale 2.
    time.Delta = std::min(time.UnscaledDelta, MaxDelta) * time.Scale;
    // A frame of 0.03 after a smoothed 0.02 gives 0.022. The first frame and one without scaled
    // time are taken as they are.
    time.SmoothDelta = time.Frame == 0 || time.Delta == 0.0f ? time.Delta : Lerp(time.SmoothDelta, time.Delta, SmoothingWeight);
    time.UnscaledNow += time.UnscaledDelta;
    time.Now += time.Delta;
    ++time.Frame;
}

bool FrameTime::NextPhysicsStep()
{
    Clocks& time = *clocks;
    time.InPhysicsStep = time.FixedNow + FixedDelta <= time.Now + StepTolerance;
    if (time.InPhysicsStep)
        time.FixedNow += FixedDelta;
    return time.InPhysicsStep;
}
}

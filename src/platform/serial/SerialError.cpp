/*
 * Records the way into a document as a stack of steps and puts that place before the message of an
 * error.
 */
#include "platform/serial/SerialError.h"

#include "platform/base/Global.h"

namespace Autoryn
{
void SerialPlace::Enter(std::string_view step, FunctionRef<void()> action)
{
    _steps.push_back(step);
    const ScopeExit leave([this] { _steps.pop_back(); });
    try
    {
        action();
    }
    catch (const SerialError&)
    {
        // A deeper Enter has already added the place; describing it again would repeat it.
        throw;
    }
    catch (const std::exception& error)
    {
        // Describe runs before leave pops the step.
        throw SerialError(Describe(error.what()));
    }
}

std::string SerialPlace::Describe(std::string_view problem) const
{
    std::string path;
    for (const std::string_view step : _steps)
        if (!step.empty())
            path.append(path.empty() ? "" : ".").append(step);

    std::string text = _source.empty() ? "" : _source + ": ";
    return text.append(path).append(path.empty() ? "" : ": ").append(problem);
}
}

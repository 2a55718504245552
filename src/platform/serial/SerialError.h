#pragma once

#include "platform/base/Error.h"
#include "platform/base/FunctionRef.h"

#include <string>
#include <string_view>
#include <vector>

namespace Autoryn
{
/// A value that cannot be read or written. Its text starts with the place of the value.
class SerialError : public Error
{
public:
    using Error::Error;
};

/// The way from the root of a document to the value at hand, for messages.
class SerialPlace
{
public:
    explicit SerialPlace(std::string source) : _source(std::move(source)) {}

    /// Runs the action one step further down. Whatever it throws leaves as a SerialError that names the place.
    void Enter(std::string_view step, FunctionRef<void()> action);
    std::string Describe(std::string_view problem) const;
    size_t Depth() const { return _steps.size(); }

private:
    std::string _source;
    std::vector<std::string_view> _steps;
};
}

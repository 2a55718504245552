#pragma once

#include <fmt/format.h>

#include <stdexcept>

namespace Autoryn
{
/// The exception that our own code throws. The frame loop logs whatever escapes a callback and goes on.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void FailWith(fmt::string_view format, fmt::format_args args);

/// Throws an Error with the formatted text.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args)
{
    FailWith(format, fmt::make_format_args(args...));
}
}

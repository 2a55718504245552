#pragma once

#include "platform/base/FunctionRef.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string_view>

namespace Autoryn
{
enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error
};

/// Where every log line ends up. Any thread may write; writing never throws.
namespace Log
{
using Sink = std::function<void(LogLevel, std::string_view)>;

/// Replaces the sink, which is called under a lock, and returns the one before.
/// The first prints warnings and errors to standard error.
Sink SetSink(Sink sink);

void Write(LogLevel level, std::string_view text) noexcept;
void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) noexcept;
void Exception(const std::exception& exception) noexcept;

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args)
{
    WriteFormatted(LogLevel::Info, format, fmt::make_format_args(args...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args)
{
    WriteFormatted(LogLevel::Warning, format, fmt::make_format_args(args...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args)
{
    WriteFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
}
}

/// Runs the action and logs what it throws. False when it threw.
bool Guarded(FunctionRef<void()> action);
}

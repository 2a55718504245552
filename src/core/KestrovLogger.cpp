/*
 * Routes log lines to the current logger and keeps standard exceptions thrown by logging away from
 * the caller. The facade's calls end in `Write`, which looks up the replacement or else the
 * default logger; `RxLogger` filters by level, builds the line and hands it to the log sink on the
 * main thread. Formatting comes before the level filter, so a line that the default logger drops
 * has still been formatted.
 */
#include "core/KestrovLogger.h"

#include "platform/base/Global.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Core
{
namespace
{
Global<Ref<IKestrovLogger>> replacement;
}

RxLogger::RxLogger(std::string name, bool onlyErrorAndExceptions)
    : _name(std::move(name)), _onlyErrorAndExceptions(onlyErrorAndExceptions)
{
}

void RxLogger::Write(LogLevel level, std::string_view message, const Object* context) const
{
    if (_onlyErrorAndExceptions && level != LogLevel::Error)
        return;

    std::string line = fmt::format("[{}] {}", _name, message);
    if (context)
        line += fmt::format(" ({})", ClassName(*context));

    // The line is complete by now, so a posted task copies it and needs neither the caller's text
    // nor the context object.
    if (MainThread::IsCurrent())
        Log::Write(level, line);
    else
        MainThread::Post([level, line] { Log::Write(level, line); });
}

const IKestrovLogger& KestrovLogger::Instance()
{
    static const RxLogger standard(std::string(LoggerName), true);
    const Ref<IKestrovLogger>* logger = replacement.IfCreated();
    // Both tests are needed: the pointer covers a replacement that was never created, the
    // reference one that was set to empty.
    if (logger && *logger)
        return **logger;
    return standard;
}

void KestrovLogger::SetInstance(Ref<IKestrovLogger> logger)
{
    *replacement = std::move(logger);
}

void KestrovLogger::Write(LogLevel level, std::string_view message, const Object* context) noexcept
{
    try
    {
        Instance().Write(level, message, context);
    }
    catch (const std::exception&)
    {
        // A logger that fails has nowhere else to report to.
    }
}

void KestrovLogger::WriteFormatted(LogLevel level, const Object* context, fmt::string_view format, fmt::format_args args) noexcept
{
    try
    {
        Write(level, fmt::vformat(format, args), context);
    }
    catch (const std::exception&)
    {
        Write(level, {format.data(), format.size()}, context);
    }
}

void KestrovLogger::Log(std::string_view message, const Object* context) noexcept
{
    Write(LogLevel::Info, message, context);
}

void KestrovLogger::Info(std::string_view message, const Object* context) noexcept
{
    Write(LogLevel::Info, message, context);
}

void KestrovLogger::Warn(std::string_view message, const Object* context) noexcept
{
    Write(LogLevel::Warning, message, context);
}

void KestrovLogger::Error(std::string_view message, const Object* context) noexcept
{
    Write(LogLevel::Error, message, context);
}

void KestrovLogger::Exception(const std::exception& exception, const Object* context) noexcept
{
    Write(LogLevel::Error, exception.what(), context);
}

void KestrovLogger::Exception(std::string_view message, const std::exception& exception, const Object* context) noexcept
{
    try
    {
        // Callers often end their words with the separator already.
        const std::string_view words = message.substr(0, message.find_last_not_of(": ") + 1);
        // `Load failed: ` is cut to its first 11 characters, so the separator appears once in the
        // result. If the message is empty or holds only separators, the search returns `npos`, and
        // adding 1 wraps it to length 0.
        Write(LogLevel::Error, fmt::format("{}: {}", words, exception.what()), context);
    }
    catch (const std::exception&)
    {
        // The caller's words are given up here, since joining them is what failed.
        Write(LogLevel::Error, exception.what(), context);
    }
}
}

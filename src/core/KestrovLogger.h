/*
 * Gives the game one static entry point for logging and lets the logger behind it be exchanged.
 * The templates only pack their arguments; formatting happens in `WriteFormatted`, and the text
 * goes through `Write` to `Instance()`. `RxLogger` adds its name and the context's class, while
 * `NullLogger` discards everything.
 */
#pragma once

#include "platform/base/Log.h"
#include "platform/base/Ref.h"

#include <string>

namespace Autoryn::Core
{
// The facade calls `Write` on the calling thread and takes no lock, so an implementation has to
// cope with concurrent calls itself.
class IKestrovLogger : public virtual Object
{
public:
    /// The context is the object that the line is about, or null.
    virtual void Write(LogLevel level, std::string_view message, const Object* context) const = 0;
};

/// Passes lines on to the log sink, on the main thread.
class RxLogger : public IKestrovLogger
{
public:
    RxLogger(std::string name, bool onlyErrorAndExceptions);

    void Write(LogLevel level, std::string_view message, const Object* context) const override;

private:
    std::string _name;
    // When set, `Write` returns early for levels other than `Error`. Exceptions pass because the
    // facade logs them as `Error`.
    bool _onlyErrorAndExceptions;
};

// Setting it silences the facade altogether, errors included; an empty reference would bring the
// default back instead.
class NullLogger : public IKestrovLogger
{
public:
    void Write(LogLevel, std::string_view, const Object*) const override {}
};

/// The game's logging facade; any thread may call it. The default logger passes errors and exceptions only.
class KestrovLogger
{
public:
    static constexpr std::string_view LoggerName = "QV7K";

    // Do not keep the reference across a `SetInstance`, which may release the logger behind it.
    static const IKestrovLogger& Instance();
    /// Call it while no worker is running. Empty restores the default.
    static void SetInstance(Ref<IKestrovLogger> logger);

    // None of these throws: a format that does not fit its arguments is written as it stands.
    static void Log(std::string_view message, const Object* context = nullptr) noexcept;
    // Writes at the same level as `Log`, so a logger cannot tell the two apart.
    static void Info(std::string_view message, const Object* context = nullptr) noexcept;
    static void Warn(std::string_view message, const Object* context = nullptr) noexcept;
    static void Error(std::string_view message, const Object* context = nullptr) noexcept;
    static void Exception(const std::exception& exception, const Object* context = nullptr) noexcept;
    static void Exception(std::string_view message, const std::exception& exception, const Object* context = nullptr) noexcept;

    template <class... Args>
    static void LogFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        // `make_format_args` refers to the arguments instead of copying them; they live until this
        // call returns, and by then the text is built.
        WriteFormatted(LogLevel::Info, nullptr, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void InfoFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Info, nullptr, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void WarnFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Warning, nullptr, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void ErrorFormat(fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Error, nullptr, format, fmt::make_format_args(args...));
    }

    // The context comes first because the pack takes everything that follows the format.
    template <class... Args>
    static void LogFormatContext(const Object* context, fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Info, context, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void InfoFormatContext(const Object* context, fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Info, context, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void WarnFormatContext(const Object* context, fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Warning, context, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void ErrorFormatContext(const Object* context, fmt::format_string<Args...> format, Args&&... args)
    {
        WriteFormatted(LogLevel::Error, context, format, fmt::make_format_args(args...));
    }

private:
    static void Write(LogLevel level, std::string_view message, const Object* context) noexcept;
    // Takes the arguments with their types erased, so that formatting and its error handling exist
    // once and not in each instantiation.
    static void WriteFormatted(LogLevel level, const Object* context, fmt::string_view format, fmt::format_args args) noexcept;
};
}

// Preloaded into a program drawn with SDL and OpenGL, logs when each of its frames is presented, so that two programs can
// be timed by one clock from outside. Each frame appends a line to the file named by FRAMETIMER_LOG:
//     wall_ns cpu_ns peak_kb resident_kb
// the wall clock (CLOCK_REALTIME, to compare with the time at which the program was started), the CPU time of the whole
// process, its peak resident memory so far, and its resident memory now. A program without a display that finishes each
// frame with glFinish instead of a swap has those counted, until it swaps once. Each line is written whole at once, so a
// program that is killed keeps the lines before.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace
{
bool Swapped = false;

int LogFile()
{
    static const int file = [] {
        const char* path = std::getenv("FRAMETIMER_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

long ResidentKilobytes()
{
    static const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    static const long pageKilobytes = sysconf(_SC_PAGESIZE) / 1024;
    char text[96];
    const ssize_t length = file < 0 ? -1 : pread(file, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    text[length] = 0;
    long size = 0, resident = 0;
    return std::sscanf(text, "%ld %ld", &size, &resident) == 2 ? resident * pageKilobytes : 0;
}

long long Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void Presented()
{
    const int file = LogFile();
    if (file < 0)
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%lld %lld %ld %ld\n", Nanoseconds(CLOCK_REALTIME),
                                     Nanoseconds(CLOCK_PROCESS_CPUTIME_ID), usage.ru_maxrss, ResidentKilobytes());
    if (length > 0 && write(file, line, static_cast<size_t>(length)) < 0)
        return;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}

extern "C"
{
    struct SDL_Window;

    void SDL_GL_SwapWindow(SDL_Window* window)
    {
        static const auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
        if (next)
            next(window);
        Swapped = true;
        Presented();
    }

    void glFinish()
    {
        static const auto next = Next<void (*)()>("glFinish");
        if (next)
            next();
        if (!Swapped)
            Presented();
    }
}

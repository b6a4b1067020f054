// Preloaded into a program by launch_time_bench: at the program's first
// frame (its first SDL_UpdateWindowSurfaceRects or SDL_UpdateWindowSurface
// to return) it writes the CLOCK_MONOTONIC time in nanoseconds, as 8 bytes,
// to the file descriptor named by PCGAMES_FIRST_FRAME_FD and ends the
// program at once. Not part of any program.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

void first_frame_shown()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const char* fd = std::getenv("PCGAMES_FIRST_FRAME_FD");
    if (fd != nullptr) {
        const ssize_t written = write(std::atoi(fd), &ns, sizeof ns);
        (void)written;
    }
    _exit(0);
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count)
{
    using Update = int (*)(void*, const void*, int);
    static const Update update = real<Update>("SDL_UpdateWindowSurfaceRects");
    const int result = update(window, rects, count);
    first_frame_shown();
    return result;
}

int SDL_UpdateWindowSurface(void* window)
{
    using Update = int (*)(void*);
    static const Update update = real<Update>("SDL_UpdateWindowSurface");
    const int result = update(window);
    first_frame_shown();
    return result;
}
}

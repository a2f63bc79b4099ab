// Put in front of SDL with LD_PRELOAD by first_picture.sh: when the program shows its first
// picture that is not all black, writes how long after FIRST_PICTURE_START (nanoseconds of the
// real-time clock, taken just before the program was started) that was into FIRST_PICTURE_OUT,
// and ends the program.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

bool Lit(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return false;
    for (Uint32 p : pixels)
        if (p & 0xFFFFFFu) return true;
    return false;
}

}  // namespace

void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    const bool lit = Lit(renderer);
    real(renderer);
    if (!lit) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* start = std::getenv("FIRST_PICTURE_START");
    const char* out = std::getenv("FIRST_PICTURE_OUT");
    const long long startNs = start ? std::atoll(start) : 0;
    const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    if (std::FILE* f = std::fopen(out ? out : "/dev/stderr", "a")) {
        std::fprintf(f, "%.1f\n", static_cast<double>(nowNs - startNs) / 1e6);
        std::fclose(f);
    }
    _exit(0);
}

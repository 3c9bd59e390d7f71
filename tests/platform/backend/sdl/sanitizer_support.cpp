// Leak checking of the windowed tests: the X, D-Bus and GL client libraries that SDL loads keep
// allocations of their own until the process ends. They are pinned in memory (SDL unloads them
// at SDL_Quit, which would leave their frames unnamed) and their allocations are not reported;
// every allocation of ours still is.

#include <dlfcn.h>

#include <initializer_list>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FK_ASAN 1
#endif

#ifdef FK_ASAN
namespace {

const bool kPinned = [] {
  for (const char* lib : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                          "libXss.so.1", "libXfixes.so.3", "libxkbcommon.so.0", "libGLX_mesa.so.0", "libGL.so.1",
                          "libGLX.so.0", "libEGL.so.1", "libdbus-1.so.3", "libudev.so.1",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\nleak:libXext.so\nleak:libXcursor.so\nleak:libXi.so\nleak:libXrandr.so\n"
         "leak:libxkbcommon.so\nleak:libdbus-1.so\nleak:libGLX\nleak:libGL.so\nleak:libEGL.so\n"
         "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libglapi.so\nleak:libudev.so\n";
}
#endif

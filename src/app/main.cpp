#include "cli/command_line.h"
#include "cli/command_main.h"
#include "window_main.h"

#include <QtGlobal>

#include <cstdio>

#ifdef KM_WINDOW_MODULE
#include <dlfcn.h>

#include <filesystem>
#include <string>
#endif

namespace {

// Whether the window has a screen to open on. Qt ends a program whose platform it cannot
// reach with an abort; without any display at all a DJ gets a word and a way out instead.
// A platform named in QT_QPA_PLATFORM ("offscreen", say) is Qt's to judge.
bool display_expected()
{
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

#ifdef KM_WINDOW_MODULE
// Where the window's module is: in the module folder below the prefix when installed, beside
// the program when built. Found from the program's own place rather than by the loader's run path,
// which a sanitizer's dlopen takes from its own library instead of the program.
std::string window_module_path()
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!error) {
        for (const std::filesystem::path& place :
             {folder / KM_WINDOW_MODULE_DIR / KM_WINDOW_MODULE, folder / KM_WINDOW_MODULE}) {
            if (std::filesystem::is_regular_file(place, error)) {
                return place.lexically_normal().string();
            }
        }
    }
    return KM_WINDOW_MODULE;  // the run path's search, whose failure names what it missed
}
#endif

int run_window(int argc, char* argv[])
{
#ifdef KM_WINDOW_MODULE
    // The window and the widget libraries live in a module of their own, loaded only here, so
    // that a command never pays for loading them.
    void* module = dlopen(window_module_path().c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto window_main = module ? reinterpret_cast<decltype(&kestrine_mockup_window_main)>(
                                          dlsym(module, "kestrine_mockup_window_main"))
                                    : nullptr;
    if (!window_main) {
        const char* why = dlerror();
        std::fprintf(stderr, "kestrine-mockup: the window could not be loaded (%s)\n",
                     why ? why : "no reason given");
        return 1;
    }
    // Never unloaded: the window's static objects live until the process ends.
    return window_main(argc, argv);
#else
    return kestrine_mockup_window_main(argc, argv);
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
    // A command runs without the window, and so without a display.
    if (km::cli::wants_command_line(argc, argv)) {
        return km::cli::run_command_line(argc, argv);
    }
    if (!display_expected()) {
        std::fputs("kestrine-mockup: no display: use a command (see kestrine-mockup --help)\n",
                   stderr);
        return km::cli::usage_error;
    }
    return run_window(argc, argv);
}

#include "cli/command_line.h"
#include "cli/command_main.h"
#include "window_main.h"

#include <QtGlobal>

#include <cstdio>

#ifdef KM_WINDOW_MODULE
#include <dlfcn.h>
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

int run_window(int argc, char* argv[])
{
#ifdef KM_WINDOW_MODULE
    // The window and the widget libraries live in a module of their own, loaded only here, so
    // that a command never pays for loading them. It is found through the program's run
    // path: beside the program when built, in ../lib/kestrine-mockup when installed.
    void* module = dlopen(KM_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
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

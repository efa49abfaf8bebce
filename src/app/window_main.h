#pragma once

/// Runs the window until it closes and returns the process's exit status. Needs a display;
/// called once, from main, with main's arguments. Exported from the window's module under an
/// unmangled name, so that the program can find it there.
extern "C" int kestrine_mockup_window_main(int argc, char* argv[]);

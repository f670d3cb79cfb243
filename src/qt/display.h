// Whether there is a screen to show the window on, asked before Qt would abort without one.
#pragma once

// On Linux and the other X11 and Wayland systems: a DISPLAY or a WAYLAND_DISPLAY, or a platform
// chosen with QT_QPA_PLATFORM or the -platform argument. Windows and macOS always have one.
bool DisplayExpected(int argc, char* argv[]);

// What the program says when there is none, instead of Qt's abort and core dump.
inline constexpr char kNoDisplayMessage[] =
    "pipster needs a graphical desktop session: start it from the desktop, with ssh -X over a "
    "network, or under xvfb-run for a virtual screen.\n";

// Whether there is a screen to show the window on, asked before Qt would abort without one.
#pragma once

// On Linux and the other X11 and Wayland systems: whether a platform Qt will try may find its
// display. The platforms are the one named with -platform or --platform, else those listed in
// QT_QPA_PLATFORM (separated by ';', each with its options after ':', as Qt reads them), else X11
// and Wayland.
// X11 needs DISPLAY or -display, Wayland WAYLAND_DISPLAY, set and not empty; a platform that shows
// on no desktop (offscreen, vnc, ...) needs neither. Windows and macOS always have a screen.
bool DisplayExpected(int argc, char* argv[]);

// What the program says when there is none, instead of Qt's abort and core dump.
inline constexpr char kNoDisplayMessage[] =
    "pipster needs a graphical desktop session: start it from the desktop, with ssh -X over a "
    "network, or under xvfb-run (Debian package xvfb) for a virtual screen.\n";

// While it lives, a display that is named but cannot be reached (an X server gone, a stale
// DISPLAY) ends the program with kNoDisplayMessage and status 1 instead of Qt's abort; a platform
// that fails otherwise (not installed, misspelt) ends it with Qt's own words and status 1. What
// Qt says meanwhile is held back, and passed on by End() once the platform has started.
class DisplayStartWatch final {
public:
    DisplayStartWatch();
    ~DisplayStartWatch();
    DisplayStartWatch(const DisplayStartWatch&) = delete;
    DisplayStartWatch& operator=(const DisplayStartWatch&) = delete;

    void End();

private:
    bool watching_ = true;
};

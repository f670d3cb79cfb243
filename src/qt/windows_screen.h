// What Windows tells of its primary screen before Qt starts, and of a window's frame.
#pragma once

#include <qwindowdefs.h>
#include <QMargins>
#include <QSize>
#include <optional>

struct ScreenMetrics {
    double scale = 1;  // the desktop's scale there: its DPI over 96
    QSize workArea;    // the free area, without the task bar, in device pixels
    QSize frame;       // what a window's frame and title bar add to its client area there
};

std::optional<ScreenMetrics> PrimaryScreenMetrics();

// The frame Windows draws around a window's client area, in device pixels.
QMargins FrameMargins(WId window);

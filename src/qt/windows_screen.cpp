// Declarations of Windows 10, which pipster's manifest names.
#ifndef WINVER
#define WINVER 0x0A00
#endif
#include "qt/windows_screen.h"

// windows.h first: the other needs its types.
#include <windows.h>

#include <shellscalingapi.h>

std::optional<ScreenMetrics> PrimaryScreenMetrics() {
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == FALSE ||
        FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) {
        return std::nullopt;
    }
    // The frame of a resizable window with a title bar, as drawn at the screen's DPI.
    RECT frame{};
    if (AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpiX) == FALSE) {
        return std::nullopt;
    }
    return ScreenMetrics{
        .scale = dpiX / 96.0,
        .workArea = {info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top},
        .frame = {frame.right - frame.left, frame.bottom - frame.top}};
}

QMargins FrameMargins(WId window) {
    const auto handle = reinterpret_cast<HWND>(window);
    RECT frame{};
    RECT client{};
    POINT corner{0, 0};
    if (GetWindowRect(handle, &frame) == FALSE || GetClientRect(handle, &client) == FALSE ||
        ClientToScreen(handle, &corner) == FALSE) {
        return {};
    }
    return {corner.x - frame.left, corner.y - frame.top, frame.right - (corner.x + client.right),
            frame.bottom - (corner.y + client.bottom)};
}

/*
 * Clamps a window's frame to the screen's available area, then moves the window only if that
 * changes its corner.
 */
#include "qt/on_screen.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint PlaceOnScreen(const QRect& frame, const QRect& available) {
    // right() is the last pixel inside, hence the + 1: with available spanning 0 to 1919, a
    // 400-wide frame at 1800 moves to 1520.
    const int x = std::min(frame.left(), available.right() + 1 - frame.width());
    const int y = std::min(frame.top(), available.bottom() + 1 - frame.height());
    return {std::max(x, available.left()), std::max(y, available.top())};
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const QRect frame = window.frameGeometry();
    const QPoint place = PlaceOnScreen(frame, screen->availableGeometry());
    // A top-level window's position is its frame's.
    if (place != frame.topLeft()) window.move(place);
}

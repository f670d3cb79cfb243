#include "qt/on_screen.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#ifdef Q_OS_WIN
#include "qt/windows_screen.h"
#endif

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
    QRect frame = window.frameGeometry();
#ifdef Q_OS_WIN
    // The frame as Windows draws it, of which Qt may know only the title bar (under wine).
    const QMargins drawn = FrameMargins(window.winId());
    const qreal ratio = window.devicePixelRatioF();
    const auto logical = [ratio](int pixels) {
        return static_cast<int>(std::ceil(pixels / ratio));
    };
    frame = frame.united(
        window.geometry().marginsAdded(QMargins(logical(drawn.left()), logical(drawn.top()),
                                                logical(drawn.right()), logical(drawn.bottom()))));
#endif
    const QPoint place = PlaceOnScreen(frame, screen->availableGeometry());
    // A top-level window's position is its frame's, as Qt knows the frame.
    if (place != frame.topLeft()) window.move(window.pos() + (place - frame.topLeft()));
}

// Keeps a window within its screen's free area, where the place it asks for would cut it off.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner that puts FRAME within AVAILABLE: moved left and up only as far as it
// sticks out, and never past the area's own left and top edges (a window larger than the area
// keeps its title bar and first controls in view).
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);

// Moves a shown window back within its screen's free area, where it sticks out of it.
void KeepOnScreen(QWidget& window);

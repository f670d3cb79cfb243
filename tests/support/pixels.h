// Questions tests ask of a picture.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// The smallest rectangle holding every pixel that is not `colour`; null when there is none.
QRect AreaNotOf(const QImage& image, QRgb colour);
// Whether every pixel of `area` is `colour`.
bool AllPixels(const QImage& image, const QRect& area, QRgb colour);
// The smallest rectangle holding every pixel that differs between two pictures of one size.
QRect DifferingArea(const QImage& before, const QImage& after);
// A rectangle as a failure message shows it: "X,Y WxH".
QString Describe(const QRect& rect);

/*
 * Scans images pixel by pixel: AreaWhere unites the 1x1 rectangles of the pixels a predicate
 * marks, and each question about colour or difference is put as such a predicate.
 */
#include "pixels.h"

#include <functional>

namespace {

QRect AreaWhere(const QImage& image, const std::function<bool(int, int)>& marked) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (marked(x, y)) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

}  // namespace

QRect AreaNotOf(const QImage& image, QRgb colour) {
    return AreaWhere(image, [&](int x, int y) { return image.pixel(x, y) != colour; });
}

bool AllPixels(const QImage& image, const QRect& area, QRgb colour) {
    // An area reaching past the image fails here, before copy() could fill the missing part with
    // pixels of its own.
    return image.rect().contains(area) && AreaNotOf(image.copy(area), colour).isNull();
}

QString Describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRect DifferingArea(const QImage& before, const QImage& after) {
    return AreaWhere(before, [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); });
}

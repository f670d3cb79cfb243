#include "image_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "accessible_role.h"

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {
    SetAccessibleRole<ImageWidget, QAccessible::Graphic>();
}

QImageCanvas& ImageWidget::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<QImageCanvas>(width(), height());
        // The canvas covers the widget from now on, so the background under it need not be
        // painted first; that halves the cost of a repaint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return *canvas_;
}

void ImageWidget::ShowChanges() {
    if (canvas_) update(canvas_->TakeChangedRect());
}

void ImageWidget::paintEvent(QPaintEvent* event) {
    if (!canvas_) return;
    const QRect area = event->rect().intersected(canvas_->Image().rect());
    QPainter painter(this);
    painter.drawImage(area, canvas_->Image(), area);
}

#include "image_widget.h"

#include <QPaintEvent>
#include <QPainter>

QImageCanvas& ImageWidget::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<QImageCanvas>(width(), height());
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

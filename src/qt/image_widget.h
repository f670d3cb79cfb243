// The image control: shows its canvas at 1:1 from its top-left corner, once it has one.
#pragma once

#include <QWidget>
#include <memory>

#include "qimage_canvas.h"

class QPaintEvent;

// Until the canvas is first asked for, the widget paints nothing and its parent's background
// shows through. The canvas then takes the widget's size at that moment and keeps it for good.
// Assistive technologies see it as a graphic.
class ImageWidget final : public QWidget {
    Q_OBJECT

public:
    explicit ImageWidget(QWidget* parent = nullptr);

    bool HasCanvas() const { return canvas_ != nullptr; }
    // Creates the canvas, all black, on first use.
    QImageCanvas& Canvas();
    // Schedules a repaint of what was drawn on the canvas since the last call.
    void ShowChanges();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QImageCanvas> canvas_;
};

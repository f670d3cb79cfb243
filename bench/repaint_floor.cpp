// The floor for a tick in a real window: a bare Qt window that, once a second, repaints from its
// picture a rectangle the size of an average die ("die"), or an area the size of the drawing
// area ("area"), the way pipster's drawing area repaints from its canvas.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Surface final : public QWidget {
public:
    Surface() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture_.fill(Qt::darkBlue);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect(), picture_, event->rect());
    }

private:
    QImage picture_{1025, 572, QImage::Format_RGB32};
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool wholeArea = application.arguments().value(1) == QStringLiteral("area");
    Surface window;
    window.resize(1025, 572);
    window.show();
    const QRect repainted = wholeArea ? QRect(35, 56, 845, 480) : QRect(335, 256, 40, 40);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] { window.update(repainted); });
    timer.start(1000);
    return application.exec();
}

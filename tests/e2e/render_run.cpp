// Draws, off screen, the picture that a sequence of runs and clears leaves in a fresh pipster,
// so the real-window test can compare the screen with it pixel for pixel.
// Usage: render_run OUT.png|OUT.rgba STEP...  where STEP is "run:MAXSIDE:COUNT" or "clear".
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdio>

#include "core/form1.h"
#include "qt/qimage_canvas.h"
#include "qt/text_view.h"

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: render_run OUT.png run:MAXSIDE:COUNT|clear ...\n", stderr);
        return 2;
    }
    // The form's own handlers, "kocka" and "zmaz" clicked and the timer's ticks run at once.
    QImageCanvas canvas(form1::kImage1.place.width, form1::kImage1.place.height);
    std::int32_t P = 0;
    std::int32_t N = 0;
    TimerFlag Timer1;
    Form1Run run(P, N, Timer1);
    for (const QString& step : args.mid(2)) {
        const QStringList parts = step.split(u':');
        if (parts.size() == 1 && parts[0] == u"clear") {
            Form1Run::Button2Click(canvas);
        } else if (parts.size() == 3 && parts[0] == u"run") {
            run.Button1Click();
            // A run whose entries never lead to its end would never stop; the test uses none.
            for (int ticks = 0; Timer1.Enabled() && ticks < 10000; ++ticks) {
                run.Timer1Timer(canvas, {TextView(parts[1]), TextView(parts[2])});
            }
        } else {
            std::fprintf(stderr, "render_run: unknown step %s\n", qPrintable(step));
            return 2;
        }
    }
    // OUT.rgba gets the canvas's own bytes, as a browser's canvas holds them; any other name, an
    // image file of that kind.
    if (!args[1].endsWith(u".rgba")) return canvas.Image().save(args[1]) ? 0 : 1;
    QFile out(args[1]);
    const QImage& image = canvas.Image();
    const auto* bytes = static_cast<const char*>(static_cast<const void*>(image.constBits()));
    return out.open(QIODevice::WriteOnly) &&
                   out.write(bytes, image.sizeInBytes()) == image.sizeInBytes() && out.flush()
               ? 0
               : 1;
}

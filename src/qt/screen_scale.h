// The whole factor the window is drawn at, chosen before Qt starts: the desktop's own scale as Qt
// rounds it, lowered where the window would not fit its screen at that factor.
#pragma once

#include <QByteArray>
#include <QSize>
#include <Qt>

// The largest whole factor, no larger than `desktopScale` rounded as Qt rounds it (up from .75,
// else down), at which a client area of `client` device-independent pixels, with the frame that
// adds `frame` device pixels around it, fits `workArea` device pixels; 1 where none does. Whole,
// so that each pixel of the drawing area is a crisp block of screen pixels.
int WholeScale(double desktopScale, QSize client, QSize frame, QSize workArea);

// How Qt is told to draw at `factor` on a screen of `desktopScale`: by its rounding (which also
// keeps text at the desktop's own size, as Qt does wherever it rounds), and, where no rounding
// gives that factor, by one of its variables.
struct ScaleSetting {
    Qt::HighDpiScaleFactorRoundingPolicy rounding =
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor;
    QByteArray variable;  // empty where the rounding does it alone
    QByteArray value;
};
ScaleSetting SettingFor(double desktopScale, int factor);

// Has Qt draw the designed window at WholeScale on the primary screen; a scale the user set with
// Qt's own variables stands. Called before the QApplication is made. Windows tells the screen's
// scale and free area before Qt starts; elsewhere Qt's rounding alone decides.
void ChooseScale();

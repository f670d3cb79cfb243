/*
 * Turns the screen's scale and free area into Qt settings. ChooseScale gets a factor from
 * WholeScale, has SettingFor find the rounding policy or variable that yields it, and hands both
 * to Qt. Without screen metrics, the default setting goes through unchanged.
 */
#include "qt/screen_scale.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/form1.h"

#ifdef Q_OS_WIN
#include "qt/windows_screen.h"
#endif

namespace {

// The factor Qt makes of a scale under its RoundPreferFloor rounding.
int RoundedPreferringFloor(double scale) {
    const double whole = std::floor(scale);
    // 1.5 gives 1 and 1.75 gives 2; a scale below 0.75 would give 0, so 1 is the floor.
    return std::max(1, static_cast<int>(scale - whole < 0.75 ? whole : whole + 1));
}

int RoundedDown(double scale) { return std::max(1, static_cast<int>(std::floor(scale))); }

}  // namespace

int WholeScale(double desktopScale, QSize client, QSize frame, QSize workArea) {
    for (int factor = RoundedPreferringFloor(desktopScale); factor > 1; --factor) {
        // Only the client area grows with the factor, as the frame is already in device pixels:
        // 1000 wide at factor 2 with a frame of 16 needs 2016.
        if (client.width() * factor + frame.width() <= workArea.width() &&
            client.height() * factor + frame.height() <= workArea.height()) {
            return factor;
        }
    }
    return 1;
}

ScaleSetting SettingFor(double desktopScale, int factor) {
    if (factor == RoundedPreferringFloor(desktopScale)) return {};
    ScaleSetting setting;
    setting.rounding = Qt::HighDpiScaleFactorRoundingPolicy::Floor;
    // At 2.75, rounding gives 3 and Floor gives 2; a factor of 1 there needs the variable.
    if (factor == RoundedDown(desktopScale)) return setting;
    // Qt takes a screen's factor of 1 from its variable as no factor at all: off, then.
    if (factor == 1) {
        setting.variable = "QT_ENABLE_HIGHDPI_SCALING";
        setting.value = "0";
    } else {
        // The primary screen is Qt's first.
        setting.variable = "QT_SCREEN_SCALE_FACTORS";
        setting.value = QByteArray::number(factor);
    }
    return setting;
}

void ChooseScale() {
    ScaleSetting setting;
#ifdef Q_OS_WIN
    constexpr std::array kUsersOwn{"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                   "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"};
    const bool usersOwn = std::any_of(kUsersOwn.begin(), kUsersOwn.end(), [](const char* name) {
        // A variable set to an empty value counts as the user's too.
        return qEnvironmentVariableIsSet(name);
    });
    if (const std::optional<ScreenMetrics> screen = PrimaryScreenMetrics(); screen && !usersOwn) {
        const QSize client(form1::kClientWidth, form1::kClientHeight);
        setting = SettingFor(screen->scale,
                             WholeScale(screen->scale, client, screen->frame, screen->workArea));
    }
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(setting.rounding);
    if (!setting.variable.isEmpty()) qputenv(setting.variable.constData(), setting.value);
}

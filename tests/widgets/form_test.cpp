// The main window: its form, its timer, and what clicks and ticks do to the picture.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "form_setup.h"
#include "pixels.h"
#include "qt/application_identity.h"
#include "unit1.h"

namespace {

// Collects the region of every paint event a widget receives.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A font in which a label showing `text` asks for a size between `least` and `most`: DejaVu Sans
// at some size, its letters spaced closer or wider until the label's own metrics land there.
std::optional<QFont> FontWhereTextNeeds(const QString& text, QSize least, QSize most) {
    QLabel label(text);
    for (int quarterPoints = 16; quarterPoints <= 120; ++quarterPoints) {
        for (int hundredths = -400; hundredths <= 400; hundredths += 5) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSizeF(quarterPoints / 4.0);
            font.setLetterSpacing(QFont::AbsoluteSpacing, hundredths / 100.0);
            label.setFont(font);
            const QSize needed = label.sizeHint();
            if (needed.width() >= least.width() && needed.width() <= most.width() &&
                needed.height() >= least.height() && needed.height() <= most.height()) {
                return font;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        P = 0;
        N = 0;
    }

    void windowIsLaidOutAsDesigned() {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form.pos(), QPoint(268, 261));
        QCOMPARE(form.size(), QSize(1025, 572));

        struct Place {
            QWidget* control;
            QRect geometry;
        };
        const std::vector<Place> places = {
            {&form.Image1, {35, 56, 845, 480}},   {&form.Button1, {898, 56, 107, 38}},
            {&form.Button2, {898, 112, 106, 36}}, {&form.Edit1, {904, 180, 98, 23}},
            {&form.Edit2, {904, 258, 96, 23}},
        };
        for (const Place& place : places) QCOMPARE(place.control->geometry(), place.geometry);
        // Labels keep their places; their sizes follow the font (see the test below).
        QCOMPARE(form.Label1.pos(), QPoint(872, 208));
        QCOMPARE(form.Label2.pos(), QPoint(904, 288));

        QCOMPARE(form.Button1.text(), QStringLiteral("kocka"));
        QCOMPARE(form.Button2.text(), QStringLiteral("zmaz"));
        QCOMPARE(form.Label1.text(), QStringLiteral("najvacsia mozna dlzka strany"));
        QCOMPARE(form.Label2.text(), QStringLiteral("pocet kociek"));
        QVERIFY(form.Edit1.text().isEmpty());
        QVERIFY(form.Edit2.text().isEmpty());

        // The window can be resized, smaller than its controls too, and that moves nothing.
        const QRect label1 = form.Label1.geometry();
        form.resize(300, 200);
        QCOMPARE(form.size(), QSize(300, 200));
        form.resize(1400, 900);
        QCOMPARE(form.size(), QSize(1400, 900));
        for (const Place& place : places) QCOMPARE(place.control->geometry(), place.geometry);
        QCOMPARE(form.Label1.geometry(), label1);
    }

    // In the desktop's usual font the first label is wider than designed: it wraps within the
    // client area, off the drawing area, and pushes the second entry down where it needs to. A
    // font that fits the designed sizes gets them exactly.
    void labelsShowAllOfTheirTextWhateverTheFont_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("windowGrows");
        const auto font = [](int size, bool inPixels, bool bold) {
            QFont font(QStringLiteral("DejaVu Sans"));
            if (inPixels) {
                font.setPixelSize(size);
            } else {
                font.setPointSize(size);
            }
            font.setBold(bold);
            return font;
        };
        for (const int points : {9, 11, 13}) {
            QTest::addRow("%d pt", points) << font(points, false, false) << false;
        }
        for (const int points : {8, 11}) {
            QTest::addRow("%d pt bold", points) << font(points, false, true) << false;
        }
        for (const int pixels : {17, 20, 24}) {
            QTest::addRow("%d px", pixels) << font(pixels, true, false) << false;
        }
        // "najvacsia" alone is wider than the room beside the drawing area; at 64 px the column
        // is taller than the window as well.
        for (const int pixels : {32, 64}) {
            QTest::addRow("%d px", pixels) << font(pixels, true, false) << true;
        }
    }
    void labelsShowAllOfTheirTextWhateverTheFont() {
        QFETCH(QFont, font);
        QFETCH(bool, windowGrows);
        const QFont original = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        QApplication::setFont(font);
        TForm1 form;
        const QString problem = LabelTextProblem(form);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        if (windowGrows) {
            QVERIFY(form.width() > 1025);
            QVERIFY(form.height() >= 572);
        } else {
            QCOMPARE(form.size(), QSize(1025, 572));
        }
        QCOMPARE(form.Edit1.geometry(), QRect(904, 180, 98, 23));
        // A grown first label moves the second entry to just the gap below it, and the window
        // to just the gap below the second label, never less room and never more.
        const int belowLabel1 = form.Label1.geometry().bottom() + 1 + kLabelGap;
        const int belowLabel2 = form.Label2.geometry().bottom() + 1 + kLabelGap;
        QCOMPARE(form.Edit2.y(), std::max(form1::kEdit2.place.top, belowLabel1));
        QCOMPARE(form.Label2.y() - form.Edit2.y(),
                 form1::kLabel2.place.top - form1::kEdit2.place.top);
        QCOMPARE(form.height(), std::max(form1::kClientHeight, belowLabel2));
    }

    // Label1's designed place begins 8 pixels inside the drawing area: its text starts clear of
    // it, 4 pixels past its edge, even where the font fits the place.
    void labelsKeepTheirDesignedPlacesInAFontThatFits() {
        const QFont original = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
        TForm1 form;
        QCOMPARE(form.Label1.geometry(), QRect(872, 208, 152, 15));
        QCOMPARE(form.Label2.geometry(), QRect(904, 288, 67, 15));
        QCOMPARE(form.Edit2.geometry(), QRect(904, 258, 96, 23));
        QCOMPARE(form.Label1.contentsRect(), QRect(12, 0, 140, 15));
        QCOMPARE(form.Label2.contentsRect(), QRect(0, 0, 67, 15));
        QVERIFY(!form.Label1.wordWrap());
        const QString problem = LabelTextProblem(form);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The edges of a label's placing, each met by a font found from the label's own metrics:
    // text exactly as wide as the designed box, less Label1's indent off the drawing area, keeps
    // it (DejaVu's heights step past 15); text that outgrows the box only in height grows on one
    // line, and at exactly the room beside the drawing area (the window's width less the gap,
    // less the indent that keeps the text off the drawing area) it still does.
    void labelsAtTheEdgesOfTheirPlaces_data() {
        QTest::addColumn<int>("label");
        QTest::addColumn<QSize>("leastText");
        QTest::addColumn<QSize>("mostText");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("designedPlace");
        QTest::newRow("Label1 exactly as wide as designed")
            << 1 << QSize(140, 1) << QSize(140, 15) << 152 << true;
        QTest::newRow("Label2 exactly as wide as designed")
            << 2 << QSize(67, 1) << QSize(67, 15) << 67 << true;
        // 1025 - 4 - 872 = 149 of room, 12 of it the indent from the drawing area's edge (880 + 4).
        QTest::newRow("Label1 grown on one line to the window's edge")
            << 1 << QSize(137, 16) << QSize(137, 100) << 149 << false;
    }
    void labelsAtTheEdgesOfTheirPlaces() {
        QFETCH(int, label);
        QFETCH(QSize, leastText);
        QFETCH(QSize, mostText);
        QFETCH(int, width);
        QFETCH(bool, designedPlace);
        const QString text = label == 1 ? QStringLiteral("najvacsia mozna dlzka strany")
                                        : QStringLiteral("pocet kociek");
        const std::optional<QFont> font = FontWhereTextNeeds(text, leastText, mostText);
        QVERIFY2(font, "no font lands on this edge");
        const QFont original = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        QApplication::setFont(*font);
        TForm1 form;
        const QLabel& placed = label == 1 ? form.Label1 : form.Label2;
        const QPoint designedPos = label == 1 ? QPoint(872, 208) : QPoint(904, 288);
        const int height = designedPlace ? 15 : placed.sizeHint().height();
        QCOMPARE(placed.geometry(), QRect(designedPos, QSize(width, height)));
        QVERIFY(!placed.wordWrap());
        if (!designedPlace) {
            const QString problem = LabelTextProblem(form);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    void everyObjectGoesByItsNameInTheForm() {
        TForm1 form;
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        const std::vector<std::pair<QObject*, const char*>> objects = {
            {&form.Button1, "Button1"}, {&form.Button2, "Button2"}, {&form.Edit1, "Edit1"},
            {&form.Edit2, "Edit2"},     {&form.Image1, "Image1"},   {&form.Label1, "Label1"},
            {&form.Label2, "Label2"},   {&form.Timer1, "Timer1"}};
        for (const auto& [object, name] : objects) QCOMPARE(object->objectName(), QString(name));
        // The entries take what the page's take.
        QCOMPARE(form.Edit1.maxLength(), form1::kEditMaxLength);
        QCOMPARE(form.Edit2.maxLength(), form1::kEditMaxLength);
    }

    void tabGoesThroughButtonsThenEntries() {
        TForm1 form;
        std::vector<QWidget*> chain;
        for (QWidget* w = form.Button1.nextInFocusChain(); w != &form.Button1;
             w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        }
        const std::vector<QWidget*> expected = {&form.Button2, &form.Edit1, &form.Edit2};
        QVERIFY(chain == expected);
        QCOMPARE(form.Image1.focusPolicy(), Qt::NoFocus);
        QCOMPARE(form.Label1.focusPolicy(), Qt::NoFocus);
        QCOMPARE(form.Label2.focusPolicy(), Qt::NoFocus);
    }

    // As on Windows, Enter and Return press the focused button, and so does Space; in an entry
    // they start nothing.
    void keysPressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("kocka");
        for (const auto& [name, key] :
             {std::pair{"Return", Qt::Key_Return}, std::pair{"Enter", Qt::Key_Enter},
              std::pair{"Space", Qt::Key_Space}}) {
            QTest::addRow("%s on kocka", name) << int(key) << true;
            QTest::addRow("%s on zmaz", name) << int(key) << false;
        }
    }
    void keysPressTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(bool, kocka);
        TForm1 form;
        QVERIFY(ShowWithEntries(form, QStringLiteral("30"), QStringLiteral("4")));
        QTest::keyClick(&form.Edit2, Qt::Key(key));
        QVERIFY(!form.Timer1.Enabled());
        QVERIFY(!form.Image1.HasCanvas());

        QPushButton& button = kocka ? form.Button1 : form.Button2;
        button.setFocus();
        QTest::keyClick(&button, Qt::Key(key));
        QCOMPARE(form.Timer1.Enabled(), kocka);
        QCOMPARE(form.Image1.HasCanvas(), !kocka);
    }

    void timerWaitsASecondAndIsOffAtStart() {
        TForm1 form;
        QCOMPARE(form.Timer1.interval(), 1000);
        // A coarse timer may fire up to 5 % early or late: a tick a second means a precise one.
        QCOMPARE(form.Timer1.timerType(), Qt::PreciseTimer);
        QVERIFY(!form.Timer1.Enabled());
        QVERIFY(!form.Image1.HasCanvas());
    }

    void drawingAreaShowsTheBackgroundUntilFirstUsed() {
        TForm1 form;
        const QImage shown = form.grab(form.Image1.geometry()).toImage();
        const QRgb background = form.palette().color(QPalette::Window).rgb();
        QVERIFY(AllPixels(shown, {0, 0, 837, 480}, background));  // Label1 reaches into the rest
    }

    void kockaStartsTheTimerWithoutBreakingARunningRhythm() {
        TForm1 form;
        P = 3;
        QTest::mouseClick(&form.Button1, Qt::LeftButton);
        QVERIFY(form.Timer1.Enabled());
        QCOMPARE(P, 0);
        QVERIFY(!form.Image1.HasCanvas());  // the start command does not touch the picture

        // A tenth of the period at least has passed when the second click comes: a timer that
        // click restarted would have all of it left.
        QTest::qWait(form1::kTimer1Interval * 3 / 10);
        P = 2;
        QTest::mouseClick(&form.Button1, Qt::LeftButton);
        QCOMPARE(P, 0);
        QVERIFY2(form.Timer1.remainingTime() < form1::kTimer1Interval * 9 / 10,
                 "a second click restarted the period");
    }

    void firstTickMakesTheCanvasBlackEvenWhenEntriesFail() {
        TForm1 form;
        form.Timer1.SetEnabled(true);
        form.Timer1Timer();
        QVERIFY(form.Image1.HasCanvas());
        QVERIFY(AllPixels(form.Image1.Canvas().Image(), {0, 0, 845, 480}, qRgb(0, 0, 0)));
        QVERIFY(form.Timer1.Enabled());
        QCOMPARE(P, 0);
        // What the widget shows is the canvas at 1:1 from its top-left corner.
        QCOMPARE(form.Image1.grab().toImage().convertToFormat(QImage::Format_RGBX8888),
                 form.Image1.Canvas().Image());
    }

    void oneTickAPeriodHoweverOftenKockaIsClicked() {
        TForm1 form;
        // Sides of 20 or less, nearly all far below zero: every tick draws a die, so P counts
        // ticks.
        QVERIFY(ShowWithEntries(form, QStringLiteral("-2000000000"), QStringLiteral("1000")));
        QSignalSpy ticks(&form.Timer1, &QTimer::timeout);
        for (int click = 0; click < 3; ++click) QTest::mouseClick(&form.Button1, Qt::LeftButton);
        QVERIFY(ticks.wait(5000));
        // One tick, handled once; the next period's tick is most of a second away.
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(P, 1);
    }

    void runStopsAtTheCountAndKockaRestartsTheCount() {
        TForm1 form;
        TypeEntries(form, QStringLiteral("30"), QStringLiteral("5"));
        form.Button1Click();
        QVERIFY(TickUntilDrawn(form, 3, 1000));
        QVERIFY(form.Timer1.Enabled());

        form.Button1Click();  // three drawn: five more now
        QCOMPARE(P, 0);
        TickUntilStopped(form, 1000);
        QVERIFY(!form.Timer1.Enabled());
        QCOMPARE(P, 5);
        QCOMPARE(N, 5);

        // A count lowered below what the run has drawn is never matched: the run goes on.
        form.Button1Click();
        QVERIFY(TickUntilDrawn(form, 3, 1000));
        form.Edit2.setText(QStringLiteral("2"));
        TickUntilStopped(form, 200);
        QVERIFY(form.Timer1.Enabled());
        QVERIFY(P > 3);
        QCOMPARE(N, 2);
    }

    void zmazWhitensTheWholeCanvasEvenInASmallWindow() {
        TForm1 form;
        TypeEntries(form, QStringLiteral("30"), QStringLiteral("50"));
        form.Button1Click();
        form.resize(200, 100);
        for (int i = 0; i < 20; ++i) form.Timer1Timer();
        const std::int32_t drawn = P;
        QVERIFY(drawn > 0);

        QTest::mouseClick(&form.Button2, Qt::LeftButton);
        QVERIFY(AllPixels(form.Image1.Canvas().Image(), {0, 0, 845, 480}, qRgb(255, 255, 255)));
        QVERIFY(form.Timer1.Enabled());  // the run goes on, its counters untouched
        QCOMPARE(P, drawn);
        QCOMPARE(N, 50);
    }

    void zmazBeforeAnyTickMakesAWhiteCanvas() {
        TForm1 form;
        form.Button2Click();
        QVERIFY(form.Image1.HasCanvas());
        QVERIFY(AllPixels(form.Image1.Canvas().Image(), {0, 0, 845, 480}, qRgb(255, 255, 255)));
        QVERIFY(!form.Timer1.Enabled());
    }

    void closingDuringARunEndsItWithNoFurtherTick() {
        TForm1 form;
        QVERIFY(ShowWithEntries(form, QStringLiteral("30"), QStringLiteral("1000")));
        QSignalSpy ticks(&form.Timer1, &QTimer::timeout);
        form.Button1Click();
        QVERIFY(ticks.wait(5000));

        form.close();
        const std::int32_t drawn = P;
        const QImage picture = form.Image1.Canvas().Image().copy();
        QVERIFY(!form.Timer1.Enabled());
        QTest::qWait(2500);
        QCOMPARE(P, drawn);
        QCOMPARE(form.Image1.Canvas().Image(), picture);
    }

    void shrinkingToOnePixelAndBackKeepsCanvasAndControls() {
        TForm1 form;
        QVERIFY(ShowWithEntries(form, QStringLiteral("30"), QStringLiteral("1000")));
        form.Button1Click();
        form.resize(1, 1);
        QTest::qWait(50);
        for (int i = 0; i < 10; ++i) form.Timer1Timer();
        QTest::mouseClick(&form.Button2, Qt::LeftButton);
        QVERIFY(AllPixels(form.Image1.Canvas().Image(), {0, 0, 845, 480}, qRgb(255, 255, 255)));
        for (int i = 0; i < 10; ++i) form.Timer1Timer();
        const std::int32_t drawn = P;
        QVERIFY(drawn > 0);

        form.resize(1025, 572);
        QTest::qWait(50);
        QCOMPARE(form.Image1.geometry(), QRect(35, 56, 845, 480));
        QCOMPARE(form.Button1.geometry(), QRect(898, 56, 107, 38));
        QCOMPARE(form.Image1.Canvas().Image().size(), QSize(845, 480));
        QCOMPARE(form.Image1.grab().toImage().convertToFormat(QImage::Format_RGBX8888),
                 form.Image1.Canvas().Image());
        QVERIFY(form.Timer1.Enabled());
        QCOMPARE(P, drawn);
        QCOMPARE(N, 1000);
    }

    void quickClicksChangeNothingBeyondWhatEachMeans() {
        TForm1 form;
        QVERIFY(ShowWithEntries(form, QStringLiteral("30"), QStringLiteral("7")));
        form.Button1Click();
        const int timerId = form.Timer1.timerId();
        QTest::qWait(form1::kTimer1Interval * 3 / 10);
        for (int i = 0; i < 50; ++i) {
            QTest::mouseClick(&form.Button1, Qt::LeftButton);
            QTest::mouseClick(&form.Button2, Qt::LeftButton);
        }
        // One running timer, its rhythm kept; the count restarted; the picture white; N not read.
        QCOMPARE(form.Timer1.timerId(), timerId);
        QVERIFY2(form.Timer1.remainingTime() < form1::kTimer1Interval * 7 / 10,
                 "a click restarted the period");
        QCOMPARE(P, 0);
        QCOMPARE(N, 0);
        QVERIFY(AllPixels(form.Image1.Canvas().Image(), {0, 0, 845, 480}, qRgb(255, 255, 255)));
    }

    void aTickRepaintsItsDieAndNothingElse() {
        TForm1 form;
        QVERIFY(ShowWithEntries(form, QStringLiteral("30"), QStringLiteral("1000")));
        form.Button2Click();  // a white canvas, so every die differs from what lies under it
        QTest::qWait(100);
        PaintRecorder recorder(form.Image1);

        for (int die = 0; die < 5; ++die) {
            const QImage before = form.Image1.Canvas().Image().copy();
            const std::int32_t drawn = P;
            QVERIFY(TickUntilDrawn(form, drawn + 1, 1000));
            const QRect dieArea = DifferingArea(before, form.Image1.Canvas().Image());
            QTRY_VERIFY(!recorder.painted.isEmpty());

            const QRect repainted = recorder.painted.boundingRect();
            QVERIFY2(repainted.contains(dieArea), "part of the die was not repainted");
            // The square with its outline, give or take the outline's reach; never the area.
            QVERIFY2(dieArea.adjusted(-3, -3, 3, 3).contains(repainted),
                     qPrintable(QStringLiteral("repainted %1 for a die at %2")
                                    .arg(Describe(repainted), Describe(dieArea))));
            recorder.painted = QRegion();
        }
    }

    void controlsFollowTheDesktopPalette() {
        QPalette dark(QColor(53, 53, 53), QColor(35, 35, 38));  // button, window
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        const QPalette original = QApplication::palette();
        QApplication::setPalette(dark);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });

        TForm1 form;
        for (const QWidget* control : form.findChildren<QWidget*>()) {
            QVERIFY2(!control->testAttribute(Qt::WA_SetPalette), qPrintable(control->objectName()));
            QVERIFY(control->styleSheet().isEmpty());
        }
        QCOMPARE(form.Label1.palette().color(QPalette::WindowText), QColor(230, 230, 230));
        QCOMPARE(form.Button1.palette().color(QPalette::ButtonText), QColor(230, 230, 230));
        const QImage shown = form.grab(form.Image1.geometry()).toImage();
        QVERIFY(AllPixels(shown, {0, 0, 837, 480}, qRgb(35, 35, 38)));
    }

    void applicationNamesItsDesktopEntryAndIcon() {
        SetApplicationIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.pipster.Pipster"));
        TForm1 form;
        // The icon comes with the program, so the window shows it even when nothing is installed,
        // sharp on a task bar at the usual scale and at twice that.
        const QList<QSize> sizes = form.windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(48, 48)));
        QVERIFY(sizes.contains(QSize(96, 96)));
    }

    void timerTicksReachTheHandler() {
        TForm1 form;
        // Every tick draws (see above), so the first one completes a run of one die.
        TypeEntries(form, QStringLiteral("-2000000000"), QStringLiteral("1"));
        QSignalSpy ticks(&form.Timer1, &QTimer::timeout);
        form.Button1Click();
        QVERIFY(ticks.wait(5000));
        QCOMPARE(P, 1);
        QVERIFY(!form.Timer1.Enabled());
    }
};

QTEST_MAIN(FormTest)
#include "form_test.moc"

#include "unit1.h"

#include <QCloseEvent>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>

#include "core/dice_run.h"
#include "qt/accessible_role.h"
#include "qt/text_view.h"

std::int32_t P = 0;
std::int32_t N = 0;

namespace {

// Room kept between a grown label's text and the drawing area, the window's edge or the entry
// below it.
constexpr int kGap = 4;

// The width of the label's longest word: wrapped, the label is never narrower.
int WidestWord(const QLabel& label) {
    int widest = 0;
    for (const QString& word : label.text().split(u' ', Qt::SkipEmptyParts)) {
        widest = std::max(widest, label.fontMetrics().size(Qt::TextSingleLine, word).width());
    }
    return widest;
}

// A label keeps its designed place and size wherever the desktop's font fits them. Where it does
// not, it grows to show all of its text within the window as designed, its text kept off the
// drawing area: wider where there is room on one line, else wrapped onto as many lines as it
// takes; and where even one word does not fit, the window grows wider to hold it.
void PlaceLabel(QLabel& label, const QRect& designed, const QRect& drawingArea) {
    const QSize needed = label.sizeHint();
    if (needed.width() <= designed.width() && needed.height() <= designed.height()) {
        label.setGeometry(designed);
        return;
    }
    const int indent = std::max(0, drawingArea.right() + 1 + kGap - designed.left());
    QWidget& window = *label.parentWidget();
    const int wordRoom = designed.left() + indent + WidestWord(label) + kGap;
    if (window.width() < wordRoom) window.resize(wordRoom, window.height());
    const int room = window.width() - kGap - designed.left();
    label.setContentsMargins(indent, 0, 0, 0);
    label.setWordWrap(indent + needed.width() > room);
    const int width = label.wordWrap() ? room : indent + needed.width();
    label.setGeometry(designed.left(), designed.top(), width,
                      std::max(designed.height(), label.heightForWidth(width)));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // Each object goes by its name in the form, so tools, test failures and accessibility
    // inspectors name it the same way.
    setObjectName(QStringLiteral("Form1"));
    Button1.setObjectName(QStringLiteral("Button1"));
    Button2.setObjectName(QStringLiteral("Button2"));
    Edit1.setObjectName(QStringLiteral("Edit1"));
    Edit2.setObjectName(QStringLiteral("Edit2"));
    Image1.setObjectName(QStringLiteral("Image1"));
    Label1.setObjectName(QStringLiteral("Label1"));
    Label2.setObjectName(QStringLiteral("Label2"));
    Timer1.setObjectName(QStringLiteral("Timer1"));

    setWindowTitle(QStringLiteral("Form1"));
    move(268, 261);
    resize(1025, 572);

    // Fixed places: resizing the window neither moves nor stretches anything.
    Image1.setGeometry(35, 56, 845, 480);
    Button1.setGeometry(898, 56, 107, 38);
    Button2.setGeometry(898, 112, 106, 36);
    Edit1.setGeometry(904, 180, 98, 23);
    PlaceLabel(Label1, {872, 208, 152, 15}, Image1.geometry());
    // A first label grown down to the second entry moves that entry and its label down as one,
    // and the window grows taller where they would leave it.
    const int below = std::max(0, Label1.geometry().bottom() + 1 + kGap - 258);
    Edit2.setGeometry(904, 258 + below, 96, 23);
    PlaceLabel(Label2, {904, 288 + below, 67, 15}, Image1.geometry());
    resize(width(), std::max(height(), Label2.geometry().bottom() + 1 + kGap));
    // Each label names the entry above it, for screen readers too.
    Label1.setBuddy(&Edit1);
    Label2.setBuddy(&Edit2);

    // Screen readers see an application's main window and read out what each control is for.
    SetAccessibleRole<TForm1, QAccessible::Window>();
    Button1.setAccessibleDescription(QStringLiteral("Spusti kreslenie kociek, jednu za sekundu"));
    Button2.setAccessibleDescription(QStringLiteral("Zafarbi kresliacu plochu na bielo"));
    Edit1.setAccessibleDescription(
        QStringLiteral("Strana kocky je 20 bodov plus nahodna dlzka mensia ako toto cislo"));
    Edit2.setAccessibleDescription(
        QStringLiteral("Kreslenie skonci, ked je nakreslenych tolko kociek"));
    Image1.setAccessibleName(QStringLiteral("kresliaca plocha"));
    Image1.setAccessibleDescription(
        QStringLiteral("Kocky nakreslene doteraz, kazda ukazuje tri bodky"));

    // Enter and Return press the focused button, as on Windows; Space does anyway.
    Button1.setAutoDefault(true);
    Button2.setAutoDefault(true);

    setTabOrder(&Button1, &Button2);
    setTabOrder(&Button2, &Edit1);
    setTabOrder(&Edit1, &Edit2);

    connect(&Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(&Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::Button1Click() {
    Timer1.SetEnabled(true);
    P = 0;
}

void TForm1::Button2Click() {
    Clear(Image1.Canvas());
    Image1.ShowChanges();
}

void TForm1::Timer1Timer() {
    const QString maxExtraSide = Edit1.text();
    const QString diceCount = Edit2.text();
    if (Tick(Image1.Canvas(), {TextView(maxExtraSide), TextView(diceCount)}, P, N) ==
        TickResult::RunComplete) {
        Timer1.SetEnabled(false);
    }
    Image1.ShowChanges();
}

void TForm1::closeEvent(QCloseEvent* event) {
    Timer1.SetEnabled(false);
    QWidget::closeEvent(event);
}

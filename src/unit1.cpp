#include "unit1.h"

#include <QCloseEvent>
#include <QRect>
#include <QString>
#include <algorithm>
#include <string_view>

#include "qt/accessible_role.h"
#include "qt/text_view.h"

std::int32_t P = 0;
std::int32_t N = 0;

namespace {

QRect Rect(const Place& place) { return {place.left, place.top, place.width, place.height}; }

// A control as the form describes it: its name, place and what screen readers say of it.
void Describe(QWidget& widget, const Control& control) {
    widget.setObjectName(ToQString(control.name));
    widget.setGeometry(Rect(control.place));
    if (!control.spokenName.empty()) widget.setAccessibleName(ToQString(control.spokenName));
    if (!control.description.empty())
        widget.setAccessibleDescription(ToQString(control.description));
}

// The width of the label's longest word.
int WidestWord(const QLabel& label) {
    int widest = 0;
    for (const QString& word : label.text().split(u' ', Qt::SkipEmptyParts)) {
        widest = std::max(widest, label.fontMetrics().size(Qt::TextSingleLine, word).width());
    }
    return widest;
}

// Places a label by the form's rule, in the window's font; the window grows wider where even
// one word would not fit.
void PlaceLabel(QLabel& label, const Control& control) {
    Describe(label, control);
    label.setText(ToQString(control.text));
    QWidget& window = *label.parentWidget();
    const QSize oneLine = label.sizeHint();
    const LabelPlacement placed =
        PlaceLabel(control, window.width(),
                   {oneLine.width(), oneLine.height(), WidestWord(label), [&label](int width) {
                        label.setWordWrap(true);
                        return label.heightForWidth(width);
                    }});
    if (placed.windowWidth > window.width()) window.resize(placed.windowWidth, window.height());
    label.setContentsMargins(placed.indent, 0, 0, 0);
    label.setWordWrap(placed.wrap);
    label.setGeometry(Rect(placed.place));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // Each object goes by its name in the form, so tools, test failures and accessibility
    // inspectors name it the same way.
    setObjectName(ToQString(form1::kCaption));
    setWindowTitle(ToQString(form1::kCaption));
    move(form1::kLeft, form1::kTop);
    resize(form1::kClientWidth, form1::kClientHeight);
    Timer1.setObjectName(QStringLiteral("Timer1"));

    // Fixed places: resizing the window neither moves nor stretches anything.
    Describe(Image1, form1::kImage1);
    Describe(Button1, form1::kButton1);
    Button1.setText(ToQString(form1::kButton1.text));
    Describe(Button2, form1::kButton2);
    Button2.setText(ToQString(form1::kButton2.text));
    Describe(Edit1, form1::kEdit1);
    PlaceLabel(Label1, form1::kLabel1);
    // A first label grown down to the second entry moves that entry and its label down as one,
    // and the window grows taller where they would leave it.
    const int below =
        std::max(0, Label1.geometry().bottom() + 1 + kLabelGap - form1::kEdit2.place.top);
    Describe(Edit2, form1::kEdit2);
    Edit2.move(Edit2.pos() + QPoint(0, below));
    Control label2 = form1::kLabel2;
    label2.place.top += below;
    PlaceLabel(Label2, label2);
    resize(width(), std::max(height(), Label2.geometry().bottom() + 1 + kLabelGap));
    // The entries take as much text as the page's do.
    Edit1.setMaxLength(form1::kEditMaxLength);
    Edit2.setMaxLength(form1::kEditMaxLength);
    // Each label names the entry above it, for screen readers too.
    Label1.setBuddy(&Edit1);
    Label2.setBuddy(&Edit2);

    // Screen readers see an application's main window.
    SetAccessibleRole<TForm1, QAccessible::Window>();

    // Enter and Return press the focused button, as on Windows; Space does anyway.
    Button1.setAutoDefault(true);
    Button2.setAutoDefault(true);

    // The tab stops, in the order the form lists them.
    QWidget* previous = nullptr;
    for (const Control& control : form1::kControls) {
        if (control.kind != ControlKind::kButton && control.kind != ControlKind::kEntry) continue;
        auto* const widget =
            findChild<QWidget*>(ToQString(control.name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr) setTabOrder(previous, widget);
        previous = widget;
    }

    connect(&Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(&Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::Button1Click() { run_.Button1Click(); }

void TForm1::Button2Click() {
    Form1Run::Button2Click(Image1.Canvas());
    Image1.ShowChanges();
}

void TForm1::Timer1Timer() {
    const QString maxExtraSide = Edit1.text();
    const QString diceCount = Edit2.text();
    run_.Timer1Timer(Image1.Canvas(), {TextView(maxExtraSide), TextView(diceCount)});
    Image1.ShowChanges();
}

void TForm1::closeEvent(QCloseEvent* event) {
    Timer1.SetEnabled(false);
    QWidget::closeEvent(event);
}

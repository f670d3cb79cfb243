/*
 * Fills in the form's two entries, checks how its labels are laid out and drives its run by
 * calling the timer handler directly, so ticks need no waiting. Entries have to be typed before
 * ticking starts a run that depends on them. The tick helpers read the form's own timer flag and
 * the global P, and their limits keep a run that never ends from hanging a test.
 */
#include "form_setup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QTest>
#include <utility>
#include <vector>

#include "core/form1.h"
#include "pixels.h"
#include "qt/text_view.h"
#include "unit1.h"

void TypeEntries(TForm1& form, const QString& maxExtraSide, const QString& diceCount) {
    form.Edit1.setText(maxExtraSide);
    form.Edit2.setText(diceCount);
}

bool ShowWithEntries(TForm1& form, const QString& maxExtraSide, const QString& diceCount) {
    TypeEntries(form, maxExtraSide, diceCount);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

QString LabelTextProblem(const TForm1& form) {
    const QRect clientArea = form.rect();
    const QRect drawingArea = form.Image1.geometry();
    constexpr int kRoom = 4;  // what a grown label keeps free around its text
    // The form's description names the labels and what they must keep clear of.
    std::vector<std::pair<const QLabel*, QSize>> labels;
    // Both lists are filled before any check, so a label is also compared with controls that come
    // later in kControls.
    std::vector<const QWidget*> others;
    for (const Control& control : form1::kControls) {
        const QString name = ToQString(control.name);
        const auto* widget = form.findChild<const QWidget*>(name);
        if (widget == nullptr) return name + QStringLiteral(" is not in the window");
        if (control.kind == ControlKind::kLabel) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            if (label == nullptr) return name + QStringLiteral(" is no label");
            labels.emplace_back(label, QSize(control.place.width, control.place.height));
        } else {
            others.push_back(widget);
        }
    }
    for (const auto& [label, designedSize] : labels) {
        // contentsRect() is in the label's own coordinates; moving it by pos() makes it comparable
        // with the geometry() of its siblings.
        const QRect text = label->contentsRect().translated(label->pos());
        // The height of 1000 gives wrapped lines room to run on below the label, so text that is
        // too tall shows up as a larger rectangle.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(text.topLeft(), QSize(text.width(), 1000)),
            int(label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                (label->wordWrap() ? Qt::TextWordWrap : 0),
            label->text());
        const QString name = label->objectName();
        if (!clientArea.contains(text)) return name + QStringLiteral(" leaves the client area");
        if (!text.contains(needed)) {
            return QStringLiteral("%1 cuts its text: it needs %2, it has %3")
                .arg(name, Describe(needed), Describe(text));
        }
        for (const QWidget* other : others) {
            if (needed.intersects(other->geometry())) {
                return name + QStringLiteral(" lies on ") + other->objectName();
            }
        }
        // QRect::right() is the last column inside, hence the + 1: with right() at 99, text may
        // start at 104.
        if (needed.left() < drawingArea.right() + 1 + kRoom) {
            return QStringLiteral("%1's text %2 is closer than %3 px to the drawing area")
                .arg(name, Describe(needed))
                .arg(kRoom);
        }
        // Only a label whose size differs from its description must also keep the margin on the
        // right.
        if (label->size() == designedSize) continue;
        if (needed.right() > clientArea.right() - kRoom) {
            return QStringLiteral("%1 grew, its text %2 closer than %3 px to the window's edge")
                .arg(name, Describe(needed))
                .arg(kRoom);
        }
    }
    return {};
}

int TickUntilStopped(TForm1& form, int limit) {
    int ticks = 0;
    while (form.Timer1.Enabled() && ticks < limit) {
        form.Timer1Timer();
        ++ticks;
    }
    return ticks;
}

bool TickUntilDrawn(TForm1& form, std::int32_t count, int limit) {
    // Ticks go on whether or not the timer is enabled; if P has already reached count, none is
    // made.
    for (int ticks = 0; P < count && ticks < limit; ++ticks) form.Timer1Timer();
    return P >= count;
}

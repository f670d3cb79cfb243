// The window as assistive technologies see it: names, roles, descriptions and label relations.
#include <QAccessible>
#include <QSet>
#include <QString>
#include <QTest>
#include <vector>

#include "core/form1.h"
#include "qt/text_view.h"
#include "unit1.h"

namespace {

// Qt keeps ownership of the interface, so callers must not delete it. It can be null, which the
// first test checks before using it.
QAccessibleInterface* Accessible(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget);
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasARoleANameAndADescription() {
        TForm1 form;
        form.show();
        struct Expected {
            QWidget* control;
            QAccessible::Role role;
            QString name;
        };
        const std::vector<Expected> controls = {
            {&form.Button1, QAccessible::Button, QStringLiteral("kocka")},
            {&form.Button2, QAccessible::Button, QStringLiteral("zmaz")},
            {&form.Edit1, QAccessible::EditableText,
             QStringLiteral("najvacsia mozna dlzka strany")},
            {&form.Edit2, QAccessible::EditableText, QStringLiteral("pocet kociek")},
            {&form.Image1, QAccessible::Graphic, QStringLiteral("kresliaca plocha")},
        };
        // Every control of the form's description but the labels is expected here, and no other:
        // a new control fails this test until its role and name are written down.
        QSet<QString> described;
        for (const Control& control : form1::kControls) {
            if (control.kind == ControlKind::kLabel) continue;
            described.insert(ToQString(control.name));
        }
        QSet<QString> expectedNames;
        for (const Expected& expected : controls)
            expectedNames.insert(expected.control->objectName());
        QCOMPARE(expectedNames, described);
        QSet<QString> descriptions;
        for (const Expected& expected : controls) {
            QAccessibleInterface* accessible = Accessible(*expected.control);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), expected.role);
            QCOMPARE(accessible->text(QAccessible::Name), expected.name);
            // Each control tells what it alone is for.
            const QString description = accessible->text(QAccessible::Description);
            QVERIFY2(!description.isEmpty(), qPrintable(expected.name));
            QVERIFY2(!descriptions.contains(description),
                     qPrintable(expected.name + QStringLiteral(" is described as another is")));
            descriptions.insert(description);
        }
        QCOMPARE(Accessible(form.Label1)->role(), QAccessible::StaticText);
        // An application's main window (a frame to AT-SPI), named by its caption.
        QCOMPARE(Accessible(form)->role(), QAccessible::Window);
        QCOMPARE(Accessible(form)->text(QAccessible::Name), QStringLiteral("Form1"));
    }

    void eachEntryIsLabelledByTheLabelUnderIt() {
        TForm1 form;
        form.show();
        const std::vector<std::pair<QWidget*, QWidget*>> pairs = {{&form.Edit1, &form.Label1},
                                                                  {&form.Edit2, &form.Label2}};
        // Each relation is what the other object is to the one asked.
        for (const auto& [entry, label] : pairs) {
            // Asked for Label, Edit1 must give Label1 and nothing else. The size is compared first
            // because front() needs a list that is not empty, and a failed QCOMPARE leaves the
            // test function at once.
            const auto labels = Accessible(*entry)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.front().first->object(), label);
            // The same link is checked from the label's side, so a relation reported in one
            // direction only fails. Both directions compare object pointers, not names, so another
            // widget with the same text would not pass.
            const auto labelled = Accessible(*label)->relations(QAccessible::Labelled);
            QCOMPARE(labelled.size(), 1);
            QCOMPARE(labelled.front().first->object(), entry);
        }
    }
};

// Supplies main() with the application object that widgets need, then runs the private slots as
// tests. The .moc file has to be included because the Q_OBJECT class is defined in a source file,
// not a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

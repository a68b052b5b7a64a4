// Moving between the employee form's fields with real key presses on the
// shown form: the arrow keys and Enter move the focus as each field's
// handler says (to another page too), Page Up and Page Down page through
// the employees, and the field that got the key still handles it.

#include "employees/IndiensTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace kv::employees::test {
namespace {

class KeyWalk : public EmployeeFormTest {
protected:
    KeyWalk()
    {
        addEmployees({{1, "Botha A"}, {2, "Cele B"}, {3, "Dube C"}});
        staff().First();
        TFormIndiens &f = form();
        QApplication::setActiveWindow(&f);
    }

    QWidget *control(const QString &name)
    {
        QWidget *w = form().findChild<QWidget *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Brings the control's pages to the front and gives it the focus.
    void focusOn(QWidget *w)
    {
        for (QWidget *p = w; p && p != &form(); p = p->parentWidget()) {
            auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
            if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
                tabs->setCurrentWidget(p);
        }
        w->setFocus();
    }
    QString focused() { return form().focusWidget() ? form().focusWidget()->objectName() : QString(); }
    QString pageOf(const QString &name)
    {
        return form().PageControl1->tabText(form().PageControl1->currentIndex()) + " / "
            + (control(name)->isVisible() ? "shown" : "hidden");
    }
};

TEST_F(KeyWalk, ArrowsAndEnterMoveTheFocusAsEachFieldsHandlerSays)
{
    const struct {
        const char *from;
        Qt::Key key;
        const char *to;
    } cases[] = {
        // "Personal Info"
        {"a2", Qt::Key_Left, "a14"},  {"a2", Qt::Key_Up, "a13"},      {"a2", Qt::Key_Right, "a3"},
        {"a2", Qt::Key_Down, "a5"},   {"a2", Qt::Key_Return, "a3"},   {"a3", Qt::Key_Enter, "a5"},
        {"a5", Qt::Key_Down, "a8"},   {"a8", Qt::Key_Right, "a9"},    {"a9", Qt::Key_Right, "a6"},
        {"a6", Qt::Key_Right, "a14"}, {"a14", Qt::Key_Down, "a10"},   {"a13", Qt::Key_Up, "a11"},
        {"DBEdit41", Qt::Key_Up, "a10"}, {"DBEdit42", Qt::Key_Down, "a13"},
        // to and from another page
        {"a11", Qt::Key_Left, "DBEdit2"}, {"DBEdit2", Qt::Key_Down, "a13"}, {"b3", Qt::Key_Right, "e2"},
        {"e5", Qt::Key_Up, "b9"},      {"c1", Qt::Key_Left, "d5"},      {"d5", Qt::Key_Down, "c1"},
        {"DBEdit4", Qt::Key_Right, "d1"}, {"DBEdit52", Qt::Key_Return, "c1"}, {"DBEdit53", Qt::Key_Up, "d2"},
        // "Appointment", "Bank", "IRP5", "Medical"
        {"b11", Qt::Key_Return, "DBEdit6"}, {"DBEdit1", Qt::Key_Right, "e1"}, {"e3", Qt::Key_Up, "e5"},
        {"c4", Qt::Key_Return, "c6"},  {"c6", Qt::Key_Left, "c7"},      {"f1", Qt::Key_Up, "f3"},
        {"f4", Qt::Key_Return, "f1"},
        // keys that do nothing: a dash in the handler, the ID number, the
        // header fields, and targets the form keeps out of sight (b1, b6)
        {"a9", Qt::Key_Up, "a9"},      {"a13", Qt::Key_Left, "a13"},    {"a10", Qt::Key_Left, "a10"},
        {"a10", Qt::Key_Down, "a10"},  {"a10", Qt::Key_Return, "a10"},  {"a1", Qt::Key_Right, "a1"},
        {"a4", Qt::Key_Down, "a4"},    {"b2", Qt::Key_Left, "b2"},      {"b11", Qt::Key_Up, "b11"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        QWidget *from = control(c.from);
        focusOn(from);
        ASSERT_EQ(focused(), c.from);
        QTest::keyClick(from, c.key);
        EXPECT_EQ(focused(), c.to);
        EXPECT_TRUE(control(c.to)->isVisible()) << pageOf(c.to).toStdString();
        EXPECT_EQ(current(), 1);
    }
}

TEST_F(KeyWalk, PageUpAndPageDownPageThroughTheEmployeesWhereTheHandlerSays)
{
    const struct {
        const char *field;
        Qt::Key key;
        int start;
        int expected;
    } cases[] = {
        {"a2", Qt::Key_PageDown, 1, 2}, {"a2", Qt::Key_PageUp, 2, 1},   {"a2", Qt::Key_PageDown, 3, 3},
        {"a2", Qt::Key_PageUp, 1, 1},   {"f3", Qt::Key_PageDown, 2, 3}, {"a1", Qt::Key_PageDown, 1, 2},
        {"a4", Qt::Key_PageUp, 3, 2},   {"a10", Qt::Key_PageDown, 1, 2}, {"a10", Qt::Key_PageUp, 2, 2},
        {"a8", Qt::Key_PageDown, 1, 2}, {"b2", Qt::Key_PageDown, 1, 1}, {"a9", Qt::Key_PageUp, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " from " + std::to_string(c.start));
        goTo(c.start);
        QWidget *field = control(c.field);
        focusOn(field);
        QTest::keyClick(field, c.key);
        EXPECT_EQ(current(), c.expected);
        EXPECT_EQ(focused(), c.field);
    }
    // Paging in the mother-tongue list left every employee's value alone.
    for (int no : numbersInOrder()) {
        goTo(no);
        EXPECT_TRUE(staff().FieldByName("MoederTaal").IsNull()) << no;
    }
}

TEST_F(KeyWalk, TheFieldThatGotTheKeyStillHandlesItAndTheNewFieldKeepsItsText)
{
    goTo(1);
    staff().Edit();
    staff().FieldByName("Handelsnaam").SetAsString("Botha");
    staff().FieldByName("Voorletters").SetAsString("AB");
    staff().Post();
    auto *a2 = static_cast<QLineEdit *>(control("a2"));
    focusOn(a2);
    a2->setCursorPosition(0);
    QTest::keyClick(a2, Qt::Key_Right);
    EXPECT_EQ(focused(), "a3");
    EXPECT_EQ(a2->cursorPosition(), 1);
    EXPECT_EQ(static_cast<QLineEdit *>(control("a3"))->text(), "AB");

    // Up and Down in a pick list change its item and move no focus.
    auto *a9 = static_cast<QComboBox *>(control("a9"));
    focusOn(a9);
    a9->setCurrentIndex(0);
    QTest::keyClick(a9, Qt::Key_Down);
    EXPECT_EQ(focused(), "a9");
    EXPECT_EQ(a9->currentText(), "Ongetroud");
}

TEST_F(KeyWalk, TypedTextIsSavedBeforePagingToTheNextEmployee)
{
    goTo(1);
    QWidget *a5 = control("a5");
    focusOn(a5);
    QTest::keyClicks(a5, "Anna");
    QTest::keyClick(a5, Qt::Key_PageDown);
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(static_cast<QLineEdit *>(a5)->text().isEmpty());
    goTo(1);
    EXPECT_EQ(staff().FieldByName("Volle voorname").AsString(), "Anna");
}

// The tax number is kept as a number: typed with its leading zero it is
// stored without, and the form gives the zero back, also while it is typed.
TEST_F(KeyWalk, TheTaxNumberIsShownWithItsLeadingZero)
{
    goTo(1);
    auto *tax = static_cast<QLineEdit *>(control("c4"));
    focusOn(tax);
    tax->selectAll();
    QTest::keyClicks(tax, "0123456782");
    focusOn(control("c5"));
    EXPECT_EQ(staff().FieldByName("Belasting nr").AsFloat(), 123456782.0);
    EXPECT_EQ(tax->text(), "0123456782");
    focusOn(tax);
    EXPECT_EQ(tax->text(), "0123456782");
    QTest::keyClick(tax, Qt::Key_PageDown);
    goTo(1);
    EXPECT_EQ(tax->text(), "0123456782");
}

TEST(KeyHandlers, SharedHandlersAreNamedAfterTheirControl)
{
    const struct {
        const char *control;
        const char *handler;
    } cases[] = {{"a2", "a2KeyDown"},         {"DBEdit41", "a11KeyDown"}, {"DBEdit48", "d1KeyDown"},
                 {"DBEdit53", "d3KeyDown"},   {"DBEdit44", "d4KeyDown"},  {"DBEdit52", "d5KeyDown"},
                 {"DBComboBox1", "DBComboBox1KeyDown"}, {"DBEdit3", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(TFormIndiens::keyHandlerOf(c.control), c.handler) << c.control;
}

}  // namespace
}  // namespace kv::employees::test

// The clock form's filters of the punches, the clock history written byte
// for byte, and the employee searches.

#include "ClockFixture.h"

#include "attendance/ClockHistory.h"
#include "attendance/Unit5000A.h"
#include "data/Globals.h"
#include "platform/rtl/Regional.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"
#include "support/UrlRecorder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace kv::attendance::test {
namespace {

class ClockHistory : public ClockData {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        rtl::RegionalSettings settings = rtl::regional();
        settings.shortDateFormat = QStringLiteral("yyyy/MM/dd");
        m_regional = std::make_unique<rtl::RegionalOverride>(settings);
    }
    void TearDown() override
    {
        m_regional.reset();
        ClockData::TearDown();
    }
    void showClock(const std::function<void(TForm5000A &)> &drive)
    {
        payroll().onModal([&](ui::Form &shown) {
            if (auto *form = dynamic_cast<TForm5000A *>(&shown))
                ui::guarded(form, [&] { drive(*form); });
            return int(ui::mrCancel);
        });
        showClockForm();
        payroll().onModal({});
    }
    static QStringList shownClockNumbers()
    {
        store::Table &t = *fd().Tablekdata;
        QStringList numbers;
        for (t.First(); !t.Eof(); t.Next())
            numbers << t.FieldByName("Magneetnr").AsString();
        return numbers;
    }

private:
    std::unique_ptr<rtl::RegionalOverride> m_regional;
};

TEST_F(ClockHistory, TheClockNumberRangeComparesTextsWithTheTypedValuesBound)
{
    const QDate day(2025, 3, 3);
    for (const char *clock : {"10000", "0101", "5", "99999"})
        punch(clock, day, QTime(8, 0), "IN");
    punch("5", day.addDays(1), QTime(8, 0), "IN");
    struct Case {
        const char *from, *to, *date;
        QStringList shown;
    };
    const Case cases[] = {
        {"1", "9999", nullptr, {"10000", "5", "5"}},
        {"0", "1", nullptr, {"0101"}},
        {"1", "9999", "2025/03/04", {"5"}},
        {"9' or 'a' = 'a", "9999", nullptr, {}},  // a quote stays text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        QStringList shown;
        showClock([&](TForm5000A &form) {
            form.Edit7->setText(c.from);
            form.Edit9->setText(c.to);
            QCheckBox *box = c.date ? form.CheckBox8 : form.CheckBox7;
            if (c.date)
                form.Edit10->setText(c.date);
            box->click();
            shown = shownClockNumbers();
            shown.sort();
            box->click();  // unticked: every punch again
            EXPECT_EQ(shownClockNumbers().size(), 5);
        });
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ClockHistory, TheExportWritesTheFilteredPunchesByteForByteAndLiftsTheFilter)
{
    const QDate day(2025, 3, 3);
    punch("15", day, QTime(7, 58, 45), "IN");
    punch("16", day, QTime(8, 1), "OUT");
    punch("99", day, QTime(9, 0), "IN");
    store::Table &t = *fd().Tablekdata;
    const char *names[] = {"=SUM(A1)", "Zoë \"Bok\", Jr", "x"};
    int i = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("Naam").SetAsString(QString::fromUtf8(names[i++]));
        t.Post();
    }
    kv::test::UrlRecorder desktop;
    int after = 0;
    QString written;
    showClock([&](TForm5000A &form) {
        form.Edit7->setText("15");
        form.Edit9->setText("16");
        form.CheckBox7->click();
        form.Button1->click();
        after = int(shownClockNumbers().size());
        EXPECT_FALSE(form.CheckBox7->isChecked());
        written = form.lastHistory();
    });
    EXPECT_EQ(written, QDir(data::payrollFolder()).filePath(kClockHistoryFile));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Clock Data History\r\n"
                                         "Date,Time,ClockNr,Name,Status\r\n"
                                         "\"2025/03/03\",\"07:58:45\",\"15\",\"'=SUM(A1)\",\"IN\"\r\n"
                                         "\"2025/03/03\",\"08:01:00\",\"16\",\"Zo\xEB \"\"Bok\"\", Jr\",\"OUT\"\r\n"));
    EXPECT_EQ(after, 3);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), written);
}

TEST_F(ClockHistory, TheSearchesFindByNumberAndByPartOfTheName)
{
    addSheet(1, "Anna Smith", "15");
    addSheet(2, "Joanna Bok", "16");
    addSheet(3, "Carl", "17");
    const struct {
        const char *number, *name;
        int expected;
    } cases[] = {{"3", nullptr, 3},   {"x", nullptr, 1},   {"8", nullptr, 1}, {nullptr, "ANNA", 1},
                 {nullptr, "bok", 2}, {nullptr, "zzz", 1}, {nullptr, "", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number ? c.number : c.name);
        int current = 0;
        showClock([&](TForm5000A &form) {
            goTo(1);
            if (c.number) {
                form.Edit1->setText(QString::fromLatin1(c.number));
            } else {
                form.Edit2->setText("?");
                form.Edit2->setText(QString::fromLatin1(c.name));
            }
            current = fd().Table16->FieldByName("Nommer").AsInteger();
        });
        EXPECT_EQ(current, c.expected);
    }
}

}  // namespace
}  // namespace kv::attendance::test

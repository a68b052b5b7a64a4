#include "reports/Verjaarsdag.h"

#include "data/Unitdata.h"
#include "platform/rtl/DateText.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kv::reports {

using kv::store::Table;

namespace {

const QString kFileName = QStringLiteral("Verjaarsdae.txt");
const QString kNoBirthdays = QStringLiteral("NO BIRTHDAYS");
const QString kActive = QStringLiteral("Aktief");
constexpr int kMaxLineLength = 200;
constexpr QRgb kMaroon = 0x800000;

// A pay period, both days included. A period without both dates, or
// ending before it begins, contains no day.
struct Period {
    QDate begin;
    QDate end;

    bool contains(const QDate &day) const { return begin.isValid() && end.isValid() && begin <= day && day <= end; }
    bool crossesYearEnd() const { return end.year() > begin.year(); }
};

// The birthday in `year` of someone born on `birth`. Someone born on
// 29 February has the birthday on 28 February in a year without that day,
// so that it stays in the pay period of February.
QDate birthdayIn(const QDate &birth, int year)
{
    if (birth.month() == 2 && birth.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, birth.month(), birth.day());
}

// The day on which the employee is listed, or an invalid date when the
// employee is not listed. A period across the year end tries the later
// year first and lists active employees only; a period within one year
// lists every employee whose birthday it contains.
QDate listedBirthday(const QDate &birth, bool active, const Period &period)
{
    if (!birth.isValid())
        return {};
    if (!period.crossesYearEnd()) {
        const QDate candidate = birthdayIn(birth, period.begin.year());
        return period.contains(candidate) ? candidate : QDate();
    }
    if (!active)
        return {};
    for (const int year : {period.end.year(), period.begin.year()}) {
        const QDate candidate = birthdayIn(birth, year);
        if (period.contains(candidate))
            return candidate;
    }
    return {};
}

// The company's current period as the calendar gives it; a period missing
// from the calendar contains no day.
Period currentPeriod(Table &company, Table &calendar)
{
    company.First();
    if (company.IsEmpty() || !calendar.FindKey({company.FieldByName(QStringLiteral("Periode")).AsInteger()}))
        return {};
    return {calendar.FieldByName(QStringLiteral("Begindatum")).AsDate(),
            calendar.FieldByName(QStringLiteral("Einddatum")).AsDate()};
}

// The whole years of the age field: its first two characters.
QString ageText(Table &employee)
{
    return rtl::FloatToStr(employee.FieldByName(QStringLiteral("Ouderdom1")).AsFloat()).left(2);
}

QString birthdayLine(Table &employee, const QDate &birthday)
{
    const QString line = QString::number(employee.FieldByName(QStringLiteral("Nommer")).AsInteger())
        + QStringLiteral("  /  ") + employee.FieldByName(QStringLiteral("Van & voorletters")).AsString()
        + QStringLiteral(" :Birthday on ") + rtl::DateToStr(birthday) + QStringLiteral(". ") + ageText(employee)
        + QStringLiteral(" years old - HAPPY BIRTHDAY");
    return line.left(kMaxLineLength);
}

// Walks a table with its controls disabled and puts the cursor back where
// it stood, so that forms showing the table do not follow the walk.
class Walk {
public:
    explicit Walk(Table &table) : m_table(table), m_hadRow(!table.IsEmpty())
    {
        if (m_hadRow)
            m_bookmark = table.GetBookmark();
        table.DisableControls();
    }
    ~Walk() { m_table.EnableControls(); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    void restorePosition()
    {
        if (m_hadRow && m_table.BookmarkValid(m_bookmark))
            m_table.GotoBookmark(m_bookmark);
    }

private:
    Table &m_table;
    bool m_hadRow;
    store::Bookmark m_bookmark = 0;
};

}  // namespace

TFormVerjaarsdag::TFormVerjaarsdag(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

TFormVerjaarsdag::~TFormVerjaarsdag()
{
    closeOpenedTables();
}

void TFormVerjaarsdag::createControls()
{
    setObjectName(QStringLiteral("FormVerjaarsdag"));
    SetCaption(QStringLiteral("Birthdays this period for the following people"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QPalette colours = ListBox1->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, QColor(kMaroon));
    ListBox1->setPalette(colours);
    QFont bold = ListBox1->font();
    bold.setBold(true);
    ListBox1->setFont(bold);

    BitBtn2 = new QPushButton(QStringLiteral("Save - File name Verjaarsdae.txt - Can open the file with Notepad"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    SetCancelButton(BitBtn1);

    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TFormVerjaarsdag::BitBtn2Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormVerjaarsdag::BitBtn1Click);
    ui::connectGuarded(this, &QDialog::finished, this, &TFormVerjaarsdag::FormClose);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2, 1);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(buttons);
    resize(640, 360);
}

void TFormVerjaarsdag::FormCreate()
{
    data::TFormdata &fd = *data::Formdata;
    try {
        for (Table *table : {fd.Tablemagt, fd.Table12, fd.Table6})
            openTable(table);
        buildList();
    } catch (...) {
        closeOpenedTables();
        throw;
    }
}

void TFormVerjaarsdag::FormClose()
{
    closeOpenedTables();
}

void TFormVerjaarsdag::BitBtn2Click()
{
    rtl::WriteTextFile(kFileName, Lines());
}

void TFormVerjaarsdag::BitBtn1Click()
{
    Close();
}

QStringList TFormVerjaarsdag::Lines() const
{
    QStringList lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    return lines;
}

void TFormVerjaarsdag::openTable(Table *table)
{
    m_tables.open(*table);
    table->Refresh();
}

void TFormVerjaarsdag::closeOpenedTables()
{
    m_tables.closeAll();
}

void TFormVerjaarsdag::buildList()
{
    data::TFormdata &fd = *data::Formdata;
    ListBox1->clear();
    const Period period = currentPeriod(*fd.Tablemagt, *fd.Table6);
    Table &employees = *fd.Table12;
    Walk walk(employees);
    for (employees.First(); !employees.Eof(); employees.Next()) {
        const bool active = employees.FieldByName(QStringLiteral("Aktief")).AsString() == kActive;
        const QDate birthday =
            listedBirthday(employees.FieldByName(QStringLiteral("Geboortedatum")).AsDate(), active, period);
        if (birthday.isValid())
            ListBox1->addItem(birthdayLine(employees, birthday));
    }
    walk.restorePosition();
    if (ListBox1->count() == 0)
        ListBox1->addItem(kNoBirthdays);
}

}  // namespace kv::reports

// The processing wizard's settings: VERWERK.INI and skills.ini of the
// payroll folder, the leave-hour and ETI choices of PieceWorkSetup.ini, the
// ETI accounts of the program folder's EarningAccounts.ini and the hours
// per day of RESET.INI; and the choices the calculation steps read.

#include "payrun/VerwerkWizF.h"

#include "data/Globals.h"
#include "data/TimeWork.h"
#include "data/Unitdata.h"
#include "payrun/VerwerkWizFControls.h"
#include "payrun/VerwerkWizFRun.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QHash>
#include <QDir>

#include <optional>

namespace kv::payrun {

using store::Table;

namespace {

const QString kOpsies = QStringLiteral("OPSIES");
const QString kKeuse = QStringLiteral("KEUSE");
const QString kRegister = QStringLiteral("REGISTER");
const QString kBonus = QStringLiteral("BONUS");
const QString kVerslae = QStringLiteral("VERSLAE");

using data::fd;

QString payrollFile(const QString &name)
{
    return QDir(data::payrollFolder()).filePath(name);
}

ini::IniFile pieceWorkSetup()
{
    return ini::IniFile(payrollFile(QStringLiteral("PieceWorkSetup.ini")));
}

// Shared by every payroll: it lies in the program folder, beside the
// program-wide tables.
ini::IniFile earningAccounts()
{
    return ini::IniFile(QDir(data::ProgramFolder).filePath(QStringLiteral("EarningAccounts.ini")));
}

// A stored position: beyond the list (or below it) leaves no selection.
void selectAt(QComboBox *list, int position)
{
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// An end of the processing range in [OPSIES]: its position in the list
// (the key older versions read and write), its entry (the employee number,
// the work group) and whether it was the list's first entry (for a begin)
// or last (for an end). An end at the edge of the list stays at the edge
// when entries are added beyond it, so that nobody added since is left
// out; any other end stays on its entry. A file that holds the position
// alone is read by the position.
enum class RangeList { Employees, WorkGroups };

struct RangeEnd {
    const char *position;
    const char *entry;
    const char *edge;
    RangeList list;
    bool last;
};

constexpr RangeEnd kFirstEmployee{"BEGINKLOK", "BEGINKLOKNOMMER", "BEGINKLOKEERSTE", RangeList::Employees, false};
constexpr RangeEnd kLastEmployee{"EINDKLOK", "EINDKLOKNOMMER", "EINDKLOKLAASTE", RangeList::Employees, true};
constexpr RangeEnd kFirstGroup{"BEGINWERKSPAN", "BEGINWERKSPANNAAM", "BEGINWERKSPANEERSTE", RangeList::WorkGroups,
                               false};
constexpr RangeEnd kLastGroup{"EINDWERKSPAN", "EINDWERKSPANNAAM", "EINDWERKSPANLAASTE", RangeList::WorkGroups, true};

// What is kept of a list entry: the employee number of "12 - Name", the
// work group's name.
QString keptEntry(RangeList list, const QString &entry)
{
    if (list == RangeList::WorkGroups)
        return entry;
    const std::optional<int> number = employeeNumberOfEntry(entry);
    return number ? QString::number(*number) : QString();
}

// The order of two kept entries as their list has them: employees by
// number, work groups by name. None for a number that is not one.
std::optional<int> entryOrder(RangeList list, const QString &a, const QString &b)
{
    if (list == RangeList::WorkGroups)
        return a.compare(b, Qt::CaseInsensitive);
    bool numberA = false, numberB = false;
    const int x = a.toInt(&numberA), y = b.toInt(&numberB);
    if (!numberA || !numberB)
        return std::nullopt;
    return (x > y) - (x < y);
}

// The position of a kept entry; when it is no longer listed, the nearest
// entry inside the range it bounded (for a begin the first after it, for
// an end the last before it); -1 when there is none.
int positionOfEntry(const QComboBox &list, const RangeEnd &end, const QString &kept)
{
    int nearest = -1;
    for (int i = 0; i < list.count(); ++i) {
        const QString entry = keptEntry(end.list, list.itemText(i));
        if (entry == kept)
            return i;
        const std::optional<int> order = entryOrder(end.list, entry, kept);
        if (order && (end.last ? *order <= 0 : *order >= 0 && nearest < 0))
            nearest = i;
    }
    return nearest;
}

// The first entry for a begin, the last for an end.
int edgeOf(const QComboBox &list, const RangeEnd &end)
{
    return end.last ? list.count() - 1 : 0;
}

int storedPosition(const ini::IniFile &settings, const QComboBox &list, const RangeEnd &end)
{
    const int edge = edgeOf(list, end);
    if (settings.ReadBool(kOpsies, QLatin1String(end.edge), false))
        return edge;
    const QString kept = settings.ReadString(kOpsies, QLatin1String(end.entry), QString());
    if (!kept.isEmpty())
        return positionOfEntry(list, end, kept);
    return settings.ReadInteger(kOpsies, QLatin1String(end.position), edge);
}

QString pieceWorkKey(int slotOrPiecework)
{
    return QString::number(slotOrPiecework + 1);
}

}  // namespace

// ---------------------------------------------------------------- RESET.INI

void TVerwerkWizForm::readConversionFactor()
{
    const ini::IniFile reset(payrollFile(QStringLiteral("RESET.INI")));
    ConversionFactorText = reset.ReadString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), QStringLiteral("9"));
    if (!rtl::TryStrToFloat(ConversionFactorText, ConversionFactor))
        throw rtl::ConversionError(QStringLiteral("The hours per day in RESET.INI [RESET] DEELTAL, '%1', is not a valid "
                                                  "number")
                                       .arg(ConversionFactorText));
    // Slot 1's quantity is hours already where time work is paid by the
    // hour, but for a salary's 1, a whole period (data/TimeWork.h).
    EtiPeriodHoursText.clear();
    if (data::payrollTimeWorkUnit(data::fd()) == data::TimeWorkUnit::Hour) {
        ConversionFactor = 1;
        ConversionFactorText = QStringLiteral("1");
        EtiPeriodHoursText = reset.ReadString(QStringLiteral("OverTimeCalc"), QStringLiteral("NormalHoursPerPeriod"),
                                              data::kDefaultPeriodHours);
    }
    Edit5->setText(ConversionFactorText);
    Edit7->setText(ConversionFactorText);
}

// ---------------------------------------------------------------- VERWERK.INI

void TVerwerkWizForm::LoadWizardSettings()
{
    ui::TProgressForm progress;
    progress.Progress->SetMax(fd().Table16->RecordCount());
    progress.Progress->SetStep(1);
    progress.Show();
    fillEmployeeLists(progress);
    fillWorkGroupLists();

    const ini::IniFile &settings = *m_verwerkIni;
    BonusCheck->setChecked(settings.ReadBool(kKeuse, QStringLiteral("BONUS"), false));
    CheckBox1->setChecked(settings.ReadBool(kKeuse, QStringLiteral("VERLOF17"), false));
    CheckBox4->setChecked(settings.ReadBool(kKeuse, QStringLiteral("VERLOFADD"), false));
    CheckBox2->setChecked(settings.ReadBool(kRegister, QStringLiteral("OMSKAKEL"), true));
    Edit1->setText(settings.ReadString(kRegister, QStringLiteral("UREPERDAG"), QStringLiteral("9")));
    Edit3->setText(settings.ReadString(kRegister, QStringLiteral("VERLOFFAKTOR"), QStringLiteral("17")));
    Panel1->setVisible(CheckBox1->isChecked());
    Edit1->setEnabled(CheckBox2->isChecked());

    BonusGroup->SetItemIndex(settings.ReadInteger(kBonus, QStringLiteral("KEUSE"), 0));
    BonusGroupClick();
    LaterCheck->setChecked(settings.ReadBool(kBonus, QStringLiteral("LATER"), false));
    HoevEdit->setText(settings.ReadString(kBonus, QStringLiteral("HOEV"), QStringLiteral("1")));
    BedragEdit->setText(settings.ReadString(kBonus, QStringLiteral("BEDRAG"), QStringLiteral("1.00")));
    PersentasieEdit->setText(settings.ReadString(kBonus, QStringLiteral("PERSENTASIE"), QStringLiteral("1")));

    KleingeldCheck->setChecked(true);
    OpsommingCheck->setChecked(true);
    TjekCheck->setChecked(settings.ReadBool(kVerslae, QStringLiteral("TJEKLYS"), false));
    KontantCheck->setChecked(true);
    CheckBox6->setChecked(settings.ReadBool(kVerslae, QStringLiteral("KONTANTLYSSONDERNETTO"), false));
    OorplasingCheck->setChecked(settings.ReadBool(kVerslae, QStringLiteral("OORPLASINGSLYS"), false));
    CheckBox7->setChecked(true);
}

void TVerwerkWizForm::fillEmployeeLists(ui::TProgressForm &progress)
{
    Table &sheets = *fd().Table16;
    readInOneTransaction(sheets, [&] {
        // The lists read the pay sheets alone: the employee follows once.
        store::ControlsOff quiet(sheets);
        for (sheets.First(); !sheets.Eof(); sheets.Next()) {
            const QString entry = sheets.FieldByName(QStringLiteral("Nommer")).AsString() + QStringLiteral(" - ")
                                  + sheets.FieldByName(QStringLiteral("Naam")).AsString();
            BKlok->addItem(entry);
            EKlok->addItem(entry);
            progress.StepIt();
        }
    });
    selectAt(BKlok, storedPosition(*m_verwerkIni, *BKlok, kFirstEmployee));
    selectAt(EKlok, storedPosition(*m_verwerkIni, *EKlok, kLastEmployee));
}

void TVerwerkWizForm::fillWorkGroupLists()
{
    Table &groups = *fd().Table4;
    for (groups.First(); !groups.Eof(); groups.Next()) {
        const QString group = groups.FieldByName(QStringLiteral("Werkspan")).AsString();
        BWspan->addItem(group);
        EWspan->addItem(group);
    }
    selectAt(BWspan, storedPosition(*m_verwerkIni, *BWspan, kFirstGroup));
    selectAt(EWspan, storedPosition(*m_verwerkIni, *EWspan, kLastGroup));
}

namespace {

// Writes a setting only when the file does not hold that value already:
// every write rewrites the whole file, and the wizard saves its settings on
// every page. Each section is read once.
class ChangedSettings {
public:
    explicit ChangedSettings(ini::IniFile &file) : m_file(file) {}

    void write(const QString &section, const QString &key, const QString &value)
    {
        QHash<QString, QString> &values = sectionValues(section);
        const auto held = values.constFind(key.toLower());
        if (held != values.cend() && *held == value)
            return;
        m_file.WriteString(section, key, value);
        values.insert(key.toLower(), value);
    }
    void write(const QString &section, const QString &key, int value) { write(section, key, QString::number(value)); }
    // As WriteBool writes it.
    void write(const QString &section, const QString &key, bool value)
    {
        write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
    }

private:
    QHash<QString, QString> &sectionValues(const QString &section)
    {
        const QString name = section.toLower();
        auto found = m_sections.find(name);
        if (found != m_sections.end())
            return *found;
        QHash<QString, QString> values;
        for (const QString &line : m_file.ReadSectionValues(section)) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            const QString key = line.left(equals).toLower();
            if (!values.contains(key))
                values.insert(key, line.mid(equals + 1));
        }
        return *m_sections.insert(name, values);
    }

    ini::IniFile &m_file;
    QHash<QString, QHash<QString, QString>> m_sections;
};

void writeRangeEnd(ChangedSettings &settings, const QComboBox &list, const RangeEnd &end)
{
    const int position = list.currentIndex();
    settings.write(kOpsies, QLatin1String(end.position), position);
    settings.write(kOpsies, QLatin1String(end.entry),
                   position >= 0 ? keptEntry(end.list, list.currentText()) : QString());
    settings.write(kOpsies, QLatin1String(end.edge), position >= 0 && position == edgeOf(list, end));
}

}  // namespace

void TVerwerkWizForm::SaveWizardSettings()
{
    ChangedSettings settings(*m_verwerkIni);
    writeRangeEnd(settings, *BKlok, kFirstEmployee);
    writeRangeEnd(settings, *EKlok, kLastEmployee);
    writeRangeEnd(settings, *BWspan, kFirstGroup);
    writeRangeEnd(settings, *EWspan, kLastGroup);
    settings.write(kKeuse, QStringLiteral("BONUS"), BonusCheck->isChecked());
    settings.write(kKeuse, QStringLiteral("VERLOF17"), CheckBox1->isChecked());
    settings.write(kKeuse, QStringLiteral("VERLOFADD"), CheckBox4->isChecked());
    settings.write(kRegister, QStringLiteral("OMSKAKEL"), CheckBox2->isChecked());
    settings.write(kRegister, QStringLiteral("VERLOFFAKTOR"), Edit3->text());
    settings.write(kBonus, QStringLiteral("KEUSE"), BonusGroup->ItemIndex());
    settings.write(kBonus, QStringLiteral("LATER"), LaterCheck->isChecked());
    settings.write(kBonus, QStringLiteral("HOEV"), HoevEdit->text());
    settings.write(kBonus, QStringLiteral("BEDRAG"), BedragEdit->text());
    settings.write(kBonus, QStringLiteral("PERSENTASIE"), PersentasieEdit->text());
    settings.write(kVerslae, QStringLiteral("KLEINGELD"), KleingeldCheck->isChecked());
    settings.write(kVerslae, QStringLiteral("OPOMMING"), OpsommingCheck->isChecked());
    settings.write(kVerslae, QStringLiteral("TJEKLYS"), TjekCheck->isChecked());
    settings.write(kVerslae, QStringLiteral("KONTANTLYS"), KontantCheck->isChecked());
    settings.write(kVerslae, QStringLiteral("KONTANTLYSSONDERNETTO"), CheckBox6->isChecked());
    settings.write(kVerslae, QStringLiteral("OORPLASINGSLYS"), OorplasingCheck->isChecked());
    settings.write(kVerslae, QStringLiteral("PAYROLLSUMMARY"), true);
}

// ---------------------------------------------------------------- accounts and skills.ini

void TVerwerkWizForm::fillAccountCaptions()
{
    Table &accounts = *fd().Table1;
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const int number = accounts.FieldByName(QStringLiteral("No")).AsInteger();
        if (number < 1 || number > 20)
            continue;
        const QString description = accounts.FieldByName(QStringLiteral("Beskrywing")).AsString();
        auto *entry = new QTreeWidgetItem(RekList, {description});
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(0, Qt::Unchecked);
        m_rekAccounts.push_back(number);
        if (number <= 10) {
            EtiSlotChecks[number - 1]->setText(description);
            LeaveSlotChecks[number - 1]->setText(description);
        }
    }
}

void TVerwerkWizForm::LoadSkillsSettings()
{
    const ini::IniFile &skills = *m_skillsIni;
    for (int i = 0; i < 20; ++i) {
        m_rekChecks[i] = skills.ReadBool(QStringLiteral("REKENINGE"), QStringLiteral("REK%1").arg(i), i < 10);
        if (i < RekList->topLevelItemCount())
            RekList->topLevelItem(i)->setCheckState(0, m_rekChecks[i] ? Qt::Checked : Qt::Unchecked);
    }
    Edit2->setText(skills.ReadString(QStringLiteral("ALGEMEEN"), QStringLiteral("PERSENTASIE"), QStringLiteral("1")));
}

void TVerwerkWizForm::SaveSkillsSettings()
{
    ini::IniFile &skills = *m_skillsIni;
    for (int i = 0; i < 20; ++i) {
        if (i < RekList->topLevelItemCount())
            m_rekChecks[i] = RekList->topLevelItem(i)->checkState(0) == Qt::Checked;
        skills.WriteBool(QStringLiteral("REKENINGE"), QStringLiteral("REK%1").arg(i), m_rekChecks[i]);
    }
    skills.WriteString(QStringLiteral("ALGEMEEN"), QStringLiteral("PERSENTASIE"), Edit2->text());
}

std::array<bool, 20> TVerwerkWizForm::SdlAccounts() const
{
    std::array<bool, 20> liable{};
    for (int i = 0; i < RekList->topLevelItemCount() && i < int(m_rekAccounts.size()); ++i)
        liable[m_rekAccounts[i] - 1] = RekList->topLevelItem(i)->checkState(0) == Qt::Checked;
    return liable;
}

// ---------------------------------------------------------------- PieceWorkSetup.ini, EarningAccounts.ini

void TVerwerkWizForm::readLeaveHourChecks()
{
    const ini::IniFile setup = pieceWorkSetup();
    const QString section = QStringLiteral("PieceWork");
    for (int slot = 1; slot <= 10; ++slot)
        LeaveSlotChecks[slot - 1]->setChecked(setup.ReadBool(section, pieceWorkKey(slot), slot == 1));
    CheckBox12->setChecked(setup.ReadBool(section, pieceWorkKey(11), false));
    RadioGroup1->SetItemIndex(setup.ReadInteger(QStringLiteral("ETICol"), QStringLiteral("Option"), 2));
    setEtiPanels();
}

void TVerwerkWizForm::writeLeaveHourChecks()
{
    ini::IniFile setup = pieceWorkSetup();
    const QString section = QStringLiteral("PieceWork");
    for (int slot = 1; slot <= 10; ++slot)
        setup.WriteBool(section, pieceWorkKey(slot), LeaveSlotChecks[slot - 1]->isChecked());
    setup.WriteBool(section, pieceWorkKey(11), CheckBox12->isChecked());
}

void TVerwerkWizForm::RadioGroup1Click()
{
    pieceWorkSetup().WriteInteger(QStringLiteral("ETICol"), QStringLiteral("Option"), RadioGroup1->ItemIndex());
    setEtiPanels();
}

void TVerwerkWizForm::readEtiAccountChecks()
{
    const ini::IniFile accounts = earningAccounts();
    for (int slot = 1; slot <= 10; ++slot)
        EtiSlotChecks[slot - 1]->setChecked(accounts.ReadBool(QStringLiteral("Verdienste"), QString::number(slot), false));
    CheckBox23->setChecked(accounts.ReadBool(QStringLiteral("Verdienste"), QStringLiteral("11"), false));
}

void TVerwerkWizForm::writeEtiAccountChecks()
{
    ini::IniFile accounts = earningAccounts();
    for (int slot = 1; slot <= 10; ++slot)
        accounts.WriteBool(QStringLiteral("Verdienste"), QString::number(slot), EtiSlotChecks[slot - 1]->isChecked());
    accounts.WriteBool(QStringLiteral("Verdienste"), QStringLiteral("11"), CheckBox23->isChecked());
}

// ---------------------------------------------------------------- the steps' choices

ProcessChoices TVerwerkWizForm::Choices() const
{
    ProcessChoices c;
    c.bonus = BonusCheck->isChecked();
    c.uif = WvfCheck->isChecked();
    c.paye = LbsCheck->isChecked();
    c.roundDown = AfrondCheck->isChecked();
    c.leaveBalances = VerlofCheck->isChecked();

    c.leavePerHoursWorked = CheckBox1->isChecked();
    c.leaveFactorText = Edit3->text();
    c.convertLeaveToDays = CheckBox2->isChecked();
    c.hoursPerDayText = Edit1->text();
    c.leaveEqualsIncrement = CheckBox4->isChecked();

    // No item chosen (a stored option out of range) fills nothing, as "Ignore".
    const int eti = RadioGroup1->ItemIndex();
    c.etiMode = eti == 0 || eti == 1 ? EtiMode(eti) : EtiMode::Ignore;
    c.etiHoursNumber = EtiHoursNumber;
    c.etiFactorText = ConversionFactorText;
    c.etiPeriodHoursText = EtiPeriodHoursText;
    for (int i = 0; i < 10; ++i)
        c.etiSlots[i] = EtiSlotChecks[i]->isChecked();
    c.etiPieceworkHours = CheckBox23->isChecked();

    c.bonusFormula = BonusGroup->ItemIndex() == 1 ? BonusFormula::QuantityTimesPercentageOfTariff
                                                  : BonusFormula::QuantityTimesFixedAmount;
    c.bonusPayLater = LaterCheck->isChecked();
    c.bonusMinimumText = HoevEdit->text();
    c.bonusAmountText = BedragEdit->text();
    c.bonusPercentageText = PersentasieEdit->text();
    c.bonusIgnoreFixedAmount = CheckBox3->isChecked();

    c.sdlAccounts = SdlAccounts();
    c.sdlPercentageText = m_skillsIni->ReadString(QStringLiteral("SkillSPer"), QStringLiteral("PER"), QStringLiteral("1"));
    c.taxLibrary = TaxLibrary;
    return c;
}

}  // namespace kv::payrun

// The employee form's menus and the commands behind them: adding an
// employee, the black list, editing the name and the active status,
// removing commas from names, the employment-equity flags, the biometric
// page and closing the form; and the calls of the commands whose forms are
// other units'.

#include "employees/Indiens.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "employees/Blacklist.h"
#include "employees/ByvoegWizF.h"
#include "employees/EmployeeCorrections.h"
#include "employees/EmployeePaySheet.h"
#include "employees/EmployeeReports.h"
#include "employees/EquityReports.h"
#include "employees/ServiceRecords.h"
#include "employees/TaxNumberFiles.h"
#include "employees/UnitAvailableNumbers.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Os.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/store/DataSetGuards.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSaveFile>

namespace kv::employees {

using store::DataSet;
using store::DataSetState;
using store::Table;
using ui::MessageDlg;

namespace {

using data::fd;

// Longest ID number N1Click puts on the list: 15 characters pass, while 16, or none, are reported
// as invalid.
constexpr int kBlacklistIdLength = 15;
// Number of field pairs per fingerprint row. The loops count from 1 because the fields are named
// Print1 to Print4 and Image1 to Image4.
constexpr int kFingers = 4;

QString stripped(QString caption)
{
    // Every ampersand goes, wherever it stands, and so do outer blanks: "Remove inactive
    // emplo&yees" becomes "Remove inactive employees" and "Remove Commas " becomes "Remove
    // Commas".
    return caption.remove(QLatin1Char('&')).trimmed();
}

using store::OpenFor;

void copyField(Table &to, const QString &toField, Table &from, const QString &fromField)
{
    // Goes through Value, not AsString, so no text conversion is made here. The target row must
    // accept changes; N1Click calls this between Append and Post.
    to.FieldByName(toField).SetValue(from.FieldByName(fromField).Value());
}

bool answeredNo(const QString &question)
{
    // Callers give up when this is true. The test is for mrNo alone, so any other result lets the
    // command go on.
    return MessageDlg(question, ui::mtInformation, ui::mbYesNo) == ui::mrNo;
}

void popupBelow(QMenu *menu, QWidget *field)
{
    // (0, height) is the lower left corner in the field's own coordinates. QMenu::popup expects
    // screen coordinates, hence mapToGlobal.
    menu->popup(field->mapToGlobal(QPoint(0, field->height())));
}

void popupOnRightClick(QWidget *control, QMenu *menu)
{
    // Without this policy the widget does not emit customContextMenuRequested, and the connection
    // below would stay idle.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object, so the connection ends with either the control or the menu,
    // and the lambda cannot run on a deleted one.
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [control, menu](const QPoint &pos) { menu->popup(control->mapToGlobal(pos)); });
}

QString fingerPictureFile(int finger)
{
    // arg replaces both markers with the same value, so finger 3 gives afdruk33.bmp. The path
    // hangs on the current directory, so it must not change between writing and reading a picture.
    return QDir::current().filePath(QStringLiteral("afdruk%1%1.bmp").arg(finger));
}

QByteArray readFile(const QString &path)
{
    // Failure to open is an exception, while an empty file is a valid result: loadFingerprints
    // turns an empty array into a cleared image field.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::InOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()), path);
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier picture as it was. The three steps must run in this order; the first to
    // fail skips the rest and throws.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw rtl::InOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()), path);
}

}  // namespace

// ---------------------------------------------------------------- menus

QAction *TFormIndiens::action(QMenu *menu, const QString &caption, void (TFormIndiens::*handler)())
{
    // The menu becomes the action's parent and deletes it. Members that keep the returned pointer,
    // such as Zoom1, do not own it.
    QAction *a = menu->addAction(caption);
    ui::connectGuarded(a, &QAction::triggered, this, handler);
    return a;
}

QAction *TFormIndiens::notBuiltAction(QMenu *menu, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    // Stripped here and captured by value, because the lambda runs long after this call has
    // returned and its caption reference has gone.
    const QString command = stripped(caption);
    ui::connectGuarded(a, &QAction::triggered, this, [command] { notBuiltYet(command); });
    return a;
}

QAction *TFormIndiens::menuAction(const QString &caption) const
{
    // findChildren searches at every depth, so submenus and popup menus are covered too. Only the
    // action's text loses its ampersands; the wanted caption must be passed without them. Captions
    // such as "Reappoint" occur in two menus, and then the first one found is returned.
    for (QAction *a : findChildren<QAction *>()) {
        if (stripped(a->text()) == caption.trimmed())
            return a;
    }
    // No match gives null, so a caller must test the result before using it.
    return nullptr;
}

void TFormIndiens::createMenus()
{
    // The bar is a child of the form and its menus are children of the bar. That gives them an
    // owner and also lets menuAction find their actions from the form.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *employee = MainMenu1->addMenu(QStringLiteral("&Employee"));
    Adanemployee1 = action(employee, QStringLiteral("&Add an employee"), &TFormIndiens::Adanemployee1Click);
    // The handlers for deleting, removing inactive employees, importing and both kinds of
    // renumbering are in IndiensFile.cpp.
    action(employee, QStringLiteral("&Delete current employee"), &TFormIndiens::Removeanemployee1Click);
    action(employee, QStringLiteral("Remove inactive emplo&yees"), &TFormIndiens::Removeinactiveemployees1Click);
    action(employee, QStringLiteral("&Import employee from other payroll"), &TFormIndiens::Import2Click);
    employee->addSeparator();
    action(employee, QStringLiteral("&Blacklist current employee"), &TFormIndiens::N1Click);
    action(employee, QStringLiteral("Check if current employee is black&listed"), &TFormIndiens::Testifblacklisted1Click);
    employee->addSeparator();
    action(employee, QStringLiteral("Re&number current employee"), &TFormIndiens::BitBtn7Click);
    action(employee, QStringLiteral("&Renumber all employees - make backup beforehand"), &TFormIndiens::BitBtn6Click);
    employee->addSeparator();
    action(employee, QStringLiteral("&Reappoint current employee"), &TFormIndiens::Reappointcurrentemplyee1Click);
    action(employee, QStringLiteral("&Create a new payfile for current employee"),
           &TFormIndiens::Createanewpayfileforcurrentemployee1Click);
    employee->addSeparator();
    Zoom1 = action(employee, QStringLiteral("&Zoom"), &TFormIndiens::Zoom1Click);

    QMenu *group = MainMenu1->addMenu(QStringLiteral("Grou&p"));
    QMenu *sort = group->addMenu(QStringLiteral("&Sort"));
    Numericalbutwithinactivepersonslast1 = action(sort, QStringLiteral("&Numerical - but with inactive persons last"),
                                                  &TFormIndiens::Numericalbutwithinactivepersonslast1Click);
    Alphabeticallybutwithinactivepersonslast1 =
        action(sort, QStringLiteral("&Alphabetically - but with inactive persons last"),
               &TFormIndiens::Alphabeticallybutwithinactivepersonslast1Click);
    Numericalregardlessifpersoninactive1 = action(sort, QStringLiteral("N&umerical regardless if inactive"),
                                                  &TFormIndiens::Numericalregardlessifpersoninactive1Click);
    RemoveCommas1 = action(group, QStringLiteral("Remove Commas In Name"), &TFormIndiens::RemoveCommas1Click);
    createGroupMenu(group);

    QMenu *equity = MainMenu1->addMenu(QStringLiteral("E&quity"));
    // Called before General Report is added, so that entry comes after whatever this call appends.
    addEquityCommands(equity, this);
    ui::connectGuarded(equity->addAction(QStringLiteral("General Report")), &QAction::triggered, this,
                       [] { generalEquityReport(fd()); });

    QMenu *reports = MainMenu1->addMenu(QStringLiteral("Reports"));
    action(reports, QStringLiteral("Profile"), &TFormIndiens::Profile1Click);
    action(reports, QStringLiteral("Tariff"), &TFormIndiens::ariff1Click);
    action(reports, QStringLiteral("Tariffs inactive included"), &TFormIndiens::ariffsinactiveincluded1Click);
    action(reports, QStringLiteral("Start and Dismissal-Summary"), &TFormIndiens::StartandDismisal1Click);
    action(reports, QStringLiteral("Available Employee Numbers"), &TFormIndiens::AvailableEmployeeNumbers1Click);
    C11 = action(reports, QStringLiteral("Custom Report"), &TFormIndiens::C11Click);

    // An action placed directly on the bar, with no menu under it, so one click closes the form.
    Exit1 = MainMenu1->addAction(QStringLiteral("E&xit"));
    ui::connectGuarded(Exit1, &QAction::triggered, this, &TFormIndiens::Exit1Click);
}

void TFormIndiens::createPopupMenus()
{
    // The controls hooked up below (a4, DBComboBox2, the equity flags, a14 and DBGrid2) are used
    // at once, so they must exist before this method is called.
    PopupMenuNaam = new QMenu(this);
    PopupMenuNaam->setObjectName(QStringLiteral("PopupMenuNaam"));
    // The first entry is what sets the two menus apart, editing here and renumbering in the other.
    // It is added before the shared loop so that it stands on top.
    Edit3 = action(PopupMenuNaam, QStringLiteral("&Edit or rename"), &TFormIndiens::Edit3Click);
    PopupMenuNommer = new QMenu(this);
    PopupMenuNommer->setObjectName(QStringLiteral("PopupMenuNommer"));
    action(PopupMenuNommer, QStringLiteral("&Renumber current employee"), &TFormIndiens::BitBtn7Click);
    // The rest of the two menus is the same but for two captions.
    for (QMenu *menu : {PopupMenuNaam, PopupMenuNommer}) {
        const bool naam = menu == PopupMenuNaam;
        action(menu, QStringLiteral("&Search"), &TFormIndiens::Zoom1Click);
        action(menu, QStringLiteral("&Add employee"), &TFormIndiens::Adanemployee1Click);
        action(menu, QStringLiteral("&Delete employee"), &TFormIndiens::Removeanemployee1Click);
        action(menu, QStringLiteral("&Blacklist employee"), &TFormIndiens::N1Click);
        action(menu, naam ? QStringLiteral("Check if black&listed") : QStringLiteral("Check &if blacklisted"),
               &TFormIndiens::Testifblacklisted1Click);
        action(menu, QStringLiteral("&Reappoint"), &TFormIndiens::Reappointcurrentemplyee1Click);
        action(menu, naam ? QStringLiteral("&Create a payfile") : QStringLiteral("&Create payfile"),
               &TFormIndiens::Createanewpayfileforcurrentemployee1Click);
        // Two handlers with one effect: Otherinfo2Click only calls Otherinfo1Click.
        action(menu, QStringLiteral("&Other info"), naam ? &TFormIndiens::Otherinfo1Click : &TFormIndiens::Otherinfo2Click);
    }

    PopupMenuNaamRegs = new QMenu(this);
    PopupMenuNaamRegs->setObjectName(QStringLiteral("PopupMenuNaamRegs"));
    MenuItem1 = action(PopupMenuNaamRegs, QStringLiteral("Edit"), &TFormIndiens::MenuItem1Click);
    RemoveCommas2 = action(PopupMenuNaamRegs, QStringLiteral("Remove Commas "), &TFormIndiens::RemoveCommas2Click);
    popupOnRightClick(a4, PopupMenuNaamRegs);
    popupOnRightClick(DBComboBox2, PopupMenuNaamRegs);

    PopupMenuEquity = new QMenu(this);
    PopupMenuEquity->setObjectName(QStringLiteral("PopupMenuEquity"));
    // One menu serves all the equity flags. Both commands act on the whole set, whichever flag was
    // clicked.
    edit4 = action(PopupMenuEquity, QStringLiteral("edit"), &TFormIndiens::edit4Click);
    protect1 = action(PopupMenuEquity, QStringLiteral("protect"), &TFormIndiens::protect1Click);
    for (ui::DBComboBox *flag : equityFlags)
        popupOnRightClick(flag, PopupMenuEquity);

    PopupMenuFoto = new QMenu(this);
    PopupMenuFoto->setObjectName(QStringLiteral("PopupMenuFoto"));
    // Both photo actions start without a caption; the bilingual calls below are given the setters
    // and the two texts, Afrikaans first.
    Voernuwebeeldin1 = action(PopupMenuFoto, QString(), &TFormIndiens::Voernuwebeeldin1Click);
    Verwyderhuidigebeeld1 = action(PopupMenuFoto, QString(), &TFormIndiens::Verwyderhuidigebeeld1Click);
    bilingual([this](const QString &t) { Voernuwebeeldin1->setText(t); }, QStringLiteral("Voer nuwe beeld in..."),
              QStringLiteral("Import photo"));
    bilingual([this](const QString &t) { Verwyderhuidigebeeld1->setText(t); }, QStringLiteral("Verwyder huidige beeld"),
              QStringLiteral("Remove photo"));
    popupOnRightClick(a14, PopupMenuFoto);

    // Only a local pointer is kept. The form is the parent, so the menu lives on after this method
    // and is deleted with the form.
    auto *service = new QMenu(this);
    service->setObjectName(QStringLiteral("PopupMenuService"));
    // The callback gives the service-record commands a way to unlock DBGrid2 without knowing the
    // form's members.
    addServiceRecordCommands(service, this, [this] { setServiceGridWritable(); });
    popupOnRightClick(DBGrid2, service);
}

// ---------------------------------------------------------------- adding an employee

bool TFormIndiens::setupExists() const
{
    // The tests are ordered so that each makes the next one meaningful: open, then not empty, and
    // only then a field is read. The last test looks at the row Table10 stands on, so a position
    // with a blank Posbenaming there counts as no setup.
    const Table &groups = *fd().Table4;
    Table &positions = *fd().Table10;
    return groups.Active() && !groups.IsEmpty() && positions.Active() && !positions.IsEmpty()
        && !positions.FieldByName(QStringLiteral("Posbenaming")).AsString().isEmpty();
}

void TFormIndiens::Adanemployee1Click()
{
    if (!setupExists()) {
        // A new payroll has neither: the clerk is told where they are set up.
        ui::ShowMessage(english() ? QStringLiteral("Positions and / or workgroups has not been set up.\n\nAdd the "
                                                   "work groups under Setup, \"General Setup\", \"Work Groups\", and "
                                                   "the positions under Setup, \"Job Titles Setup\".")
                                  : QStringLiteral("Poste en / of werkspanne is nie opgestel nie.\n\nVoeg die "
                                                   "werkspanne by onder Setup, \"General Setup\", \"Work Groups\", en "
                                                   "die poste onder Setup, \"Job Titles Setup\"."));
        return;
    }
    // Hidden without ending its own modal run; the wizard shows it again.
    const bool wasVisible = isVisible();
    // The qualified name calls QWidget's own version directly, past any override in the form's
    // classes.
    QWidget::setVisible(false);
    // A destructor does the showing, so the form comes back on a normal end and on an exception
    // alike. It does nothing if the form was hidden to begin with or the wizard has already shown
    // it. Being declared first, it runs last, after the wizard and the number order have ended.
    struct ShowAgain {
        TFormIndiens *form;
        bool visible;
        ~ShowAgain()
        {
            if (visible && !form->isVisible())
                form->show();
        }
    } showAgain{this, wasVisible};
    // Must be declared before the wizard: locals are destroyed in reverse, so the number order
    // then holds for as long as the wizard exists.
    NumberOrderScope numberOrder(employees());
    TByvoegWizForm wizard(this, this);
    wizard.ShowModal();
}

// ---------------------------------------------------------------- the black list

void TFormIndiens::N1Click()
{
    // Asks for confirmation and a reason first, and only then checks the list, the ID number and
    // the reason. Each branch sets the message, so one box at the end reports the outcome, whether
    // a row was written or not.
    Table &staff = employees();
    const QString name = staff.FieldByName(QStringLiteral("Van & voorletters")).AsString();
    if (answeredNo(QStringLiteral("Plaas ") + name + QStringLiteral(" op die Swart lys ?")))
        return;
    BlacklistTable list(data::ProgramFolder);
    const QString reason =
        ui::InputBox(QStringLiteral("Swart lys rede"), QStringLiteral("Rede vir Swartlys plasing? "), QString());
    const QString id = staff.FieldByName(QStringLiteral("ID nommer")).AsString();
    QString message;
    // The order decides which message wins. Someone already listed is reported as such even if the
    // reason was left empty, and a bad ID number is reported before a missing reason.
    if (list.lists(id)) {
        message = QStringLiteral("Die betrokke persoon is reeds gelys");
    } else if (id.isEmpty() || id.size() > kBlacklistIdLength) {
        message = QStringLiteral("ID nommer is ongeldig!");
    } else if (reason.isEmpty()) {
        message = QStringLiteral("Rede is plasing is leeg!");
    } else {
        Table &company = *fd().Tablemagt;
        // The company table must be open and on a row while its fields are copied below; First
        // puts it on the first one.
        OpenFor openCompany(company);
        company.First();
        Table &t = list.table();
        t.Append();
        t.FieldByName(QStringLiteral("IDNommer")).SetAsString(id);
        copyField(t, QStringLiteral("Van"), staff, QStringLiteral("Van & voorletters"));
        copyField(t, QStringLiteral("Vollename"), staff, QStringLiteral("Volle voorname"));
        t.FieldByName(QStringLiteral("Rede")).SetAsString(reason);
        for (int line = 1; line <= 3; ++line)
            copyField(t, QStringLiteral("Adreslyn%1").arg(line), staff, QStringLiteral("Posadreslyn%1").arg(line));
        copyField(t, QStringLiteral("Poskode"), staff, QStringLiteral("Poskode"));
        t.FieldByName(QStringLiteral("DatumGelys")).SetValue(QDate::currentDate());
        copyField(t, QStringLiteral("LysMaatskappy"), company, QStringLiteral("FirmaNaam"));
        // Taken from the main window, whereas the name, telephone, fax and mail fields around it
        // come from the company row.
        t.FieldByName(QStringLiteral("Kontak")).SetAsString(data::mainWindow().Gebruiker());
        copyField(t, QStringLiteral("Telefoon"), company, QStringLiteral("Telefoon"));
        copyField(t, QStringLiteral("Faksimilie"), company, QStringLiteral("Faks"));
        t.FieldByName(QStringLiteral("Selfoon")).Clear();
        copyField(t, QStringLiteral("Epos"), company, QStringLiteral("Epos"));
        t.Post();
        message = QStringLiteral("Die persoon is gelys");
    }
    ui::ShowMessage(message);
}

void TFormIndiens::Testifblacklisted1Click()
{
    // Looks in the same list, by the same field, as N1Click, but writes nothing and does not check
    // the length of the ID number.
    BlacklistTable list(data::ProgramFolder);
    const QString id = employees().FieldByName(QStringLiteral("ID nommer")).AsString();
    ui::ShowMessage(list.lists(id) ? QStringLiteral("Persoon is gelys") : QStringLiteral("Persoon is nie gelys nie"));
}

// ---------------------------------------------------------------- name and status

void TFormIndiens::Edit3Click()
{
    a4->SetReadOnly(false);
    // palette() returns a constant reference, so the colours are copied, changed and set again.
    // White shows the clerk that the field now takes input; this handler has no counterpart here
    // that locks it again.
    QPalette colours = a4->palette();
    colours.setColor(QPalette::Base, Qt::white);
    a4->setPalette(colours);
}

void TFormIndiens::MenuItem1Click()
{
    // Shows the combo box that shares its right-click menu with a4.
    DBComboBox2->setVisible(true);
}

void TFormIndiens::RemoveCommas1Click()
{
    if (answeredNo(QStringLiteral("Remove commas in names?")))
        return;
    removeCommasInNames();
}

void TFormIndiens::RemoveCommas2Click()
{
    // Forwards to the main menu's command, so the popup asks the same question before any name is
    // changed.
    RemoveCommas1Click();
}

// Every employee in the current order is posted, with or without a comma,
// all in one transaction.
void TFormIndiens::removeCommasInNames()
{
    correctEveryEmployee(employees(), [](Table &staff) {
        // Only the comma is removed and the blank after it stays: "Surname, A B" becomes "Surname
        // A B".
        QString name = staff.FieldByName(QStringLiteral("Van & voorletters")).AsString();
        name.remove(QLatin1Char(','));
        staff.FieldByName(QStringLiteral("Van & voorletters")).SetAsString(name);
        // The result does not depend on whether a comma was found, so rows left unchanged are
        // treated like the others.
        return true;
    });
}

void TFormIndiens::a4Click()
{
    // This handler opens PopupMenuNaam, while a right click on the same control opens
    // PopupMenuNaamRegs, as set up in createPopupMenus.
    popupBelow(PopupMenuNaam, a4);
}

void TFormIndiens::a1Click()
{
    popupBelow(PopupMenuNommer, a1);
}

void TFormIndiens::edit4Click()
{
    setEquityFlagsWritable(true);
}

void TFormIndiens::protect1Click()
{
    setEquityFlagsWritable(false);
}

void TFormIndiens::setEquityFlagsWritable(bool writable)
{
    // Shared by edit4Click and protect1Click, so that locking undoes exactly what unlocking did:
    // the read-only state and both colours, for every flag.
    for (ui::DBComboBox *flag : equityFlags) {
        flag->SetReadOnly(!writable);
        QPalette colours = flag->palette();
        // Base colours the text part of a combo box and Button its button part. Both are set so
        // that the flag looks evenly white when writable and light grey when locked.
        colours.setColor(QPalette::Base, writable ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
        colours.setColor(QPalette::Button, writable ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
        flag->setPalette(colours);
    }
}

// "Edit Table" of the service-record grid: editable, on white, until the form closes.
void TFormIndiens::setServiceGridWritable()
{
    DBGrid2->SetReadOnly(false);
    QPalette colours = DBGrid2->palette();
    colours.setColor(QPalette::Base, Qt::white);
    DBGrid2->setPalette(colours);
}

void TFormIndiens::Otherinfo1Click()
{
    PanelOther->setVisible(true);
}

void TFormIndiens::Otherinfo2Click()
{
    Otherinfo1Click();
}

void TFormIndiens::Exit1Click()
{
    Close();
}

// ---------------------------------------------------------------- fingerprints

void TFormIndiens::SpeedButton17Click()
{
    // The second question is asked only if the first was not answered with No, and a No to either
    // leaves the ini file untouched.
    if (answeredNo(QStringLiteral("Die bestaande vingerafdrukke word verwyder en gaan vervang word met nuwe afdrukke - "
                                  "is u seker?"))
        || answeredNo(QStringLiteral("LAASTE WAARSKUWING : Die bestaande vingerafdrukke word verwyder en gaan vervang "
                                     "word met nuwe afdrukke - is u seker?")))
        return;
    // The enrolment program reads whom it enrols, and names that person with its result.
    ini::IniFile(fingerIniPath())
        .WriteString(QStringLiteral("FIND"), QStringLiteral("NOMMER"),
                     employees().FieldByName(QStringLiteral("Nommer")).AsString());
    // Started only after the number has been written; otherwise the program could read the number
    // of the employee handled before.
    startFingerprintProgram(kFingerprintEnrolKey);
}

void TFormIndiens::SpeedButton18Click()
{
    // Unlike enrolment, this writes no employee number before the program starts.
    startFingerprintProgram(kFingerprintFindKey);
}

void TFormIndiens::startFingerprintProgram(const char *key)
{
    // The key names two entries in the Programs section: the key itself holds the path, and the
    // key with "Arguments" added holds the command line.
    const ini::IniFile settings(data::programSettingsPath());
    const QString section = QStringLiteral("Programs");
    const QString name = QString::fromLatin1(key);
    const QString program = settings.ReadString(section, name, QString());
    // splitCommand divides at blanks but keeps quoted parts together: -a "b c" gives the two
    // arguments -a and b c. A missing entry gives an empty list.
    const QStringList arguments =
        QProcess::splitCommand(settings.ReadString(section, name + QStringLiteral("Arguments"), QString()));
    // A missing entry or a relative path ends the command without a message. Only a full path is
    // started, so the result does not hang on the current directory or a search path.
    if (program.isEmpty() || !QFileInfo(program).isAbsolute())
        return;
    os::StartProgram(program, arguments, data::ProgramFolder);  // a missing program is passed over in silence
}

// The current employee's fingerprint row, in Edit (a new one in Insert).
Table &TFormIndiens::fingerprintRow()
{
    // The row is handed over still open for changes, and the caller must end it:
    // SpeedButton19Click posts it, loadFingerprints posts it or cancels it on an exception.
    Table &prints = *fd().TableFPrints;
    if (!prints.Active())
        prints.Open();
    if (prints.IsEmpty())
        prints.Insert();
    else
        prints.Edit();
    return prints;
}

void TFormIndiens::SpeedButton19Click()
{
    if (answeredNo(QStringLiteral("Die bestaande vingerafdrukke word verwyder - is u seker?"))
        || answeredNo(QStringLiteral("LAASTE WAARSKUWING : Die bestaande vingerafdrukke word permanent verwyder - is u "
                                     "seker?")))
        return;
    // The row is kept and its eight fields are emptied. If the employee has no row yet,
    // fingerprintRow inserts one and that is posted empty.
    Table &prints = fingerprintRow();
    for (int i = 1; i <= kFingers; ++i) {
        prints.FieldByName(QStringLiteral("Print%1").arg(i)).Clear();
        prints.FieldByName(QStringLiteral("Image%1").arg(i)).Clear();
    }
    prints.Post();
}

void TFormIndiens::SpeedButton20Click()
{
    // This table object exists for this command alone. The copying is left to loadFingerprints, so
    // that opening and closing stay in one place.
    Table work(QStringLiteral("FingerprintWork"));
    work.SetDatabaseName(data::ProgramFolder);
    work.SetTableName(QStringLiteral("fingerprint"));
    work.Open();
    try {
        loadFingerprints(work);
    } catch (...) {
        // Closes the work table on failure too, then throws again so that the error still reaches
        // the caller.
        work.Close();
        throw;
    }
    work.Close();
}

// The work row is taken only for the employee the enrolment named, so that
// one person's prints never land on another; once taken it is removed.
void TFormIndiens::loadFingerprints(Table &work)
{
    const int number = employees().FieldByName(QStringLiteral("Nommer")).AsInteger();
    ini::IniFile finger(fingerIniPath());
    // Three things must hold: RESULT has a readable number, it equals the current employee's, and
    // that employee has a number at all. A missing entry is read as an empty text, which is no
    // number. The IsNull test keeps an employee without a number from matching a RESULT of 0.
    int named = 0;
    const bool forThisEmployee =
        rtl::TryStrToInt(finger.ReadString(QStringLiteral("RESULT"), QStringLiteral("NOMMER"), QString()), named)
        && named == number && !employees().FieldByName(QStringLiteral("Nommer")).IsNull();
    // Only the first row of the work table is read; EmptyTable below removes the whole contents.
    work.First();
    if (work.IsEmpty() || !forThisEmployee) {
        MessageDlg(english() ? QStringLiteral("There are no new fingerprints for this employee.")
                             : QStringLiteral("Daar is geen nuwe vingerafdrukke vir hierdie persoon nie."),
                   ui::mtInformation, ui::mbOK);
        return;
    }
    // All four pictures are written before fingerprintRow opens the employee's row, so a file that
    // cannot be written leaves no half-finished edit to cancel.
    for (int i = 1; i <= kFingers; ++i)
        writeFile(fingerPictureFile(i), work.FieldByName(QStringLiteral("Image%1").arg(i)).AsBytes());
    Table &prints = fingerprintRow();
    try {
        for (int i = 1; i <= kFingers; ++i) {
            prints.FieldByName(QStringLiteral("Print%1").arg(i))
                .SetAsString(work.FieldByName(QStringLiteral("Print%1").arg(i)).AsString());
            const QByteArray picture = readFile(fingerPictureFile(i));
            // An empty picture is stored as a cleared field, which also removes any older image of
            // that finger.
            if (picture.isEmpty())
                prints.FieldByName(QStringLiteral("Image%1").arg(i)).Clear();
            else
                prints.FieldByName(QStringLiteral("Image%1").arg(i)).SetValue(picture);
        }
        prints.Post();
    } catch (...) {
        // Gives up the whole edit or insert, so that the four fingers are saved together or not at
        // all.
        prints.Cancel();
        throw;
    }
    // Comes only after a successful Post. If anything failed before, the work row and RESULT are
    // still there and the command can be repeated.
    work.EmptyTable();
    // With the number gone, a second click reports that there are no new fingerprints until an
    // enrolment names someone again.
    finger.DeleteKey(QStringLiteral("RESULT"), QStringLiteral("NOMMER"));
}

// ---------------------------------------------------------------- other units' commands

void TFormIndiens::BitBtn9Click()
{
    ensurePaySheet(fd(), ShowPaySheetMessages);
}

void TFormIndiens::Reappointcurrentemplyee1Click()
{
    reappointEmployee(fd(), ShowPaySheetMessages);
}

void TFormIndiens::Createanewpayfileforcurrentemployee1Click()
{
    createPayFileCommand(fd());
}

void TFormIndiens::SpeedButton8Click()
{
    createTaxCertificatePaySheets(fd());
}

void TFormIndiens::StartandDismisal1Click()
{
    startAndDismissalSummaryCommand(fd());
}

void TFormIndiens::Profile1Click()
{
    profileReportCommand(fd());
}

void TFormIndiens::ariff1Click()
{
    // The flag is the only difference from ariffsinactiveincluded1Click, which passes true to
    // include inactive employees.
    tariffReportCommand(fd(), false);
}

void TFormIndiens::ariffsinactiveincluded1Click()
{
    tariffReportCommand(fd(), true);
}

void TFormIndiens::AvailableEmployeeNumbers1Click()
{
    TFormAvailableNumbers form(this);
    form.ShowModal();
}

void TFormIndiens::SpeedButton11Click()
{
    // Same report call as SpeedButton13Click, which differs only in passing true.
    warningsReportCommand(fd(), false);
}

void TFormIndiens::SpeedButton13Click()
{
    warningsReportCommand(fd(), true);
}

void TFormIndiens::BitBtn12Click()
{
    duplicateBankAccountsCommand(fd());
}

}  // namespace kv::employees

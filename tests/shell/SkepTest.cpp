/*
 * Drives the wizard that creates a new payroll through its own buttons, boxes and lists, and
 * checks the outcome in the dialogs shown, the main window and the tables on disk. The fixture
 * supplies a program folder with its template tables, a recording main window and scripted answers
 * to dialogs. runWizard shows the wizard modally and hands it to a lambda that plays the clerk;
 * the modal result then tells whether a payroll was made. Tests of a refusal take a listing of the
 * program folder first and compare it afterwards. Tests of a creation read the new payroll's
 * tables and, in some cases, compare the template's company record with an earlier copy.
 */
#include "shell/Skep.h"

#include "PayrollTestHelpers.h"
#include "data/TaxYear.h"
#include "data/TemplateContent.h"
#include "data/login/PasswordHash.h"
#include "data/payrolls/PayrollFolderRules.h"
#include "support/TestPayroll.h"

#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kv::test {
namespace {

using shell::TSkepDlg;
using ui::DialogKind;
using ui::Form;
using ui::ScopedModalHook;
using ui::ScriptedDialogs;

// The two texts for a refused payroll name, one per language; the tests pick between them by the
// window's eng flag.
const QString kInvalidAfrikaans = QStringLiteral("Die naam van die nuwe stelsel is ongeldig of bestaan reeds");
const QString kInvalidEnglish = QStringLiteral("The name of the new company is invalid or already exists");
// Expected in both languages: the password test lists this Afrikaans text for its English cases
// too.
const QString kPasswordsDiffer = QStringLiteral("Wagwoorde is nie dieselfde nie - stel eers reg!");

// A fresh program folder with its template set, a main window that records
// closing, and scripted dialogs.
class SkepTest : public ::testing::Test {
protected:
    // Sets the language the window starts in. Tests may flip window.eng later, but do so before
    // they build a wizard, as the captions are checked straight after construction.
    explicit SkepTest(bool english = false) : window(english) {}

    // Shows the wizard modally and runs `drive` on it; returns ShowModal's result.
    int runWizard(const std::function<void(TSkepDlg &)> &drive)
    {
        // The wizard lives only for this call. Whatever a test wants to check afterwards, such as
        // the status text, must be copied out inside the lambda.
        TSkepDlg dlg;
        // The hook is called in place of waiting for a user. Casting to a reference throws
        // std::bad_cast if the form handed over is not this wizard, so a wrong form can't pass
        // unnoticed.
        ScopedModalHook hook([&](Form &f) {
            drive(dynamic_cast<TSkepDlg &>(f));
            // mrNone is no answer of its own: the mrOk or mrCancel that the tests expect comes
            // from the button the lambda clicked.
            return int(ui::mrNone);
        });
        return dlg.ShowModal();
    }

    // Steps forward with the Next button from whatever page is open; on the last page it clicks
    // nothing. It relies on Next being enabled on the earlier pages, because click() on a disabled
    // button does nothing and the loop would not end.
    static void toLastPage(TSkepDlg &dlg)
    {
        while (dlg.Page() < TSkepDlg::PageCount)
            dlg.BitBtn2->click();
    }

    // Replaces the company name as the clerk types it.
    static void typeCompanyName(TSkepDlg &dlg, const QString &name)
    {
        // Clearing first means that an empty name types no keys and leaves the box empty, which
        // the test of the missing company name relies on.
        dlg.FirmaNaam->clear();
        QTest::keyClicks(dlg.FirmaNaam, name);
    }

    // Replaces a box's text key by key, as the clerk selects it and types.
    static void retype(QLineEdit *box, const QString &text)
    {
        // Real key events matter here: they raise textEdited, which setText does not, so the
        // wizard can tell the clerk's typing from a text set by the program.
        box->setFocus();
        box->selectAll();
        // With the old text selected, the first key typed replaces it. An empty text has no first
        // key, so Delete has to remove the selection instead.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }

    // Picks a country as a click in the list would. setCurrentIndex does not raise activated,
    // which Qt keeps for the user's own choice, so the signal is emitted by hand. A text not in
    // the list gives index -1, which leaves nothing selected.
    static void chooseCountry(TSkepDlg &dlg, const QString &country)
    {
        const int index = dlg.BelastingTabelle->findText(country);
        dlg.BelastingTabelle->setCurrentIndex(index);
        emit dlg.BelastingTabelle->activated(index);
    }

    // Fills in what OK insists on and ends on the last page, where OK is enabled. It also
    // overwrites the company name, so a test that wants another name must type it after this call.
    static void enterFirstUser(TSkepDlg &dlg, const QString &name, const QString &password,
                               const QString &confirmation)
    {
        // setText goes past the key filter of the name box, so names with a full stop or a comma
        // reach the check behind OK instead of being emptied on the way in.
        dlg.Edit1->setText(name);
        typeCompanyName(dlg, QStringLiteral("Botha Boerdery (Edms) Bpk"));
        dlg.Wagwoord->setText(password);
        dlg.Edit2->setText(confirmation);
        dlg.Edit3->setText(QStringLiteral("Anna Botha"));
        toLastPage(dlg);
    }

    // Builds the path of a payroll below the program folder without checking that it exists, so it
    // serves for folders that must be absent as well.
    QString folder(const QString &name) const { return QDir(program.path()).filePath(name); }
    // Texts of the message boxes of one type, in the order shown. File dialogs are left out by the
    // test on kind.
    QStringList messages(ui::DialogType type) const
    {
        QStringList out;
        for (const ui::ShownDialog &d : dialogs.shown())
            if (d.kind == DialogKind::Message && d.type == type)
                out << d.text;
        return out;
    }

    // Members are destroyed in reverse order, so the scripted dialogs and the window are gone
    // before the program folder is.
    TestProgramFolder program;
    // Never passed to the wizard, which finds it by itself: changing eng here changes the captions
    // of the next wizard built.
    RecordingMainWindow window;
    // Collects the dialogs of the whole test. Loops call clear() before each round so that counts
    // and texts belong to that round.
    ScriptedDialogs dialogs;
};

// Starts with an English window, for tests whose expected status text is the English one.
class SkepTestEnglish : public SkepTest {
protected:
    SkepTestEnglish() : SkepTest(true) {}
};

// ---------------------------------------------------------------- pages

TEST_F(SkepTest, NextAndBackStepThroughTheSevenPagesWithOneTabShown)
{
    struct Buttons {
        bool back, next, ok;
    };
    // Row 0 stands for page 1. Back is off there, while the last row, page 7, has Next off and is
    // the one row with OK on.
    const Buttons expected[TSkepDlg::PageCount] = {
        {false, true, false}, {true, true, false}, {true, true, false}, {true, true, false},
        {true, true, false},  {true, true, false}, {true, false, true},
    };
    // An ASSERT that fails in a lambda leaves the lambda and not the test, so a wrong page number
    // skips the rest of this check while the stepping goes on.
    auto check = [&](TSkepDlg &dlg, int page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(dlg.Page(), page);
        EXPECT_EQ(dlg.BitBtn1->isEnabled(), expected[page - 1].back);
        EXPECT_EQ(dlg.BitBtn2->isEnabled(), expected[page - 1].next);
        EXPECT_EQ(dlg.OKBtn->isEnabled(), expected[page - 1].ok);
        EXPECT_TRUE(dlg.CancelBtn->isEnabled());
        // Pages count from 1 and tabs from 0: page 3 is tab index 2.
        EXPECT_EQ(dlg.PageControl1->currentIndex(), page - 1);
        // Goes through the hidden tabs too, so a page left visible after a step fails here even
        // when the current one is right.
        for (int i = 0; i < TSkepDlg::PageCount; ++i)
            EXPECT_EQ(dlg.PageControl1->isTabVisible(i), i == page - 1) << "tab " << i;
    };
    runWizard([&](TSkepDlg &dlg) {
        check(dlg, 1);
        // Calls the handler directly, as Back is disabled on page 1 and click() would never reach
        // it. The handler has to hold the lower limit by itself.
        dlg.BitBtn1Click();  // back from the first page stays there
        check(dlg, 1);
        for (int page = 2; page <= TSkepDlg::PageCount; ++page) {
            dlg.BitBtn2->click();
            check(dlg, page);
        }
        // The same for the upper limit: Next is disabled on page 7, so its handler is called
        // without the button.
        dlg.BitBtn2Click();  // on from the last page stays there
        check(dlg, 7);
        // The way back is checked page by page as well, which shows that OK is switched off again
        // on leaving page 7 and Next switched on.
        for (int page = 6; page >= 1; --page) {
            dlg.BitBtn1->click();
            check(dlg, page);
        }
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(dialogs.problems(), QString());
}

// The address lines are captioned as what the company setup and the
// reconciliation file take them for, in either language.
QStringList addressCaptions(TSkepDlg &dlg)
{
    QStringList captions;
    for (QWidget *line : {dlg.Adreslyn1, dlg.Adreslyn2, dlg.Adreslyn3, dlg.Adreslyn4}) {
        // The caption is found through the form layout that pairs it with the box. A box outside a
        // form layout, or one without a QLabel, gives "?", so the comparison fails with a readable
        // list instead of a crash on a null pointer.
        auto *form = qobject_cast<QFormLayout *>(line->parentWidget()->layout());
        auto *caption = form ? qobject_cast<QLabel *>(form->labelForField(line)) : nullptr;
        captions << (caption ? caption->text() : QStringLiteral("?"));
    }
    return captions;
}

TEST_F(SkepTest, CaptionsFollowTheLanguageOnlyWhereTheyHaveEnglishTexts)
{
    {
        // The block destroys this Afrikaans wizard before the language changes, so the next one
        // takes its texts afresh.
        TSkepDlg dlg;
        EXPECT_EQ(dlg.Caption(), QStringLiteral("Skep van 'n nuwe loonstelsel"));
        EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Aanvaar"));
        EXPECT_EQ(addressCaptions(dlg),
                  QStringList({"Straatnommer", "Straat of plaas", "Voorstad of distrik", "Stad of dorp"}));
    }
    window.eng = true;
    TSkepDlg dlg;
    EXPECT_EQ(addressCaptions(dlg),
              QStringList({"Street number", "Street or farm", "Suburb or district", "City or town"}));
    EXPECT_EQ(dlg.Caption(), QStringLiteral("Create a new company"));
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Name of new company"));
    EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("Cancel"));
    // Next and the tab captions have no English text and stay Afrikaans in an English wizard;
    // translating them would need a change here.
    EXPECT_EQ(dlg.BitBtn2->text(), QStringLiteral("Volgende"));
    EXPECT_EQ(dlg.PageControl1->tabText(6), QStringLiteral("Wagwoord"));
}

TEST_F(SkepTest, TheBankPageOffersTheBanksInTheWizardsOwnTextsAndOrder)
{
    // The list is filled by construction alone; the wizard is never shown in this test.
    TSkepDlg dlg;
    QStringList offered;
    for (int i = 0; i < dlg.Bankier->count(); ++i)
        offered << dlg.Bankier->itemText(i);
    // The company dialog's list is this one with two banks named otherwise.
    const QStringList expected{"ABN Amro Bank",
                               "ABSA Bank",
                               "Bank Windhoek",
                               "Barclays Bank PLC",
                               "Capitec Bank",
                               "Citibank N.A.",
                               "Commercial Bank of Namibia LTD",
                               "FBC Fidelity Bank",
                               "First National Bank",
                               "Habib Overseas Bank",
                               "HBZ Bank",
                               "Investec Bank",
                               "Ithala (Standard Bank)",
                               "Lesotho Bank LTD",
                               "Mercantile Bank",
                               "Nedbank and Peoples Bank",
                               "Nedbank Lesotho Limited",
                               "Nedbank LTD",
                               "Nedbank LTD Inc. BOE Bank",
                               "Peoples Bank LTD Inc. NBS",
                               "Peoples Bank LTD Inc.",
                               "SA Bank of Athens",
                               "SA Post Office",
                               "SA Reserve Bank",
                               "Standard Bank",
                               "Standard Bank Swaziland",
                               "Standard Chartered Bank",
                               "Teba Bank",
                               "Unibank"};
    // Comparing whole lists also catches doubled, extra or blank entries. The order is not a plain
    // sort: "Peoples Bank LTD Inc. NBS" stands before "Peoples Bank LTD Inc.", which sorting would
    // put the other way round.
    EXPECT_EQ(offered, expected);
}

// ---------------------------------------------------------------- the name field

TEST_F(SkepTest, CommaOrFullStopInTheNameWarnsAndEmptiesTheField)
{
    for (const bool eng : {false, true}) {
        // The language is set before the wizard below is built, so the four rounds cover both keys
        // in both languages.
        window.eng = eng;
        for (const char key : {',', '.'}) {
            dialogs.clear();
            TSkepDlg dlg;
            QTest::keyClicks(dlg.Edit1, QStringLiteral("AB"));
            // The refused key takes the earlier text with it: "AB" followed by a comma leaves an
            // empty box, not "AB".
            QTest::keyClick(dlg.Edit1, key);
            EXPECT_EQ(dlg.Edit1->text(), QString()) << key;
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.last().type, ui::mtWarning);
            EXPECT_EQ(dialogs.last().text,
                      eng ? QStringLiteral("Only use A-Z and 0-9") : QStringLiteral("Gebruik slegs A-Z en 0-9"));
            // Other characters are taken, up to eight.
            QTest::keyClicks(dlg.Edit1, QStringLiteral("LONE-2025X"));
            // Ten characters were typed and eight stayed: "LONE-202" is kept, while "5" and "X"
            // are dropped. The hyphen passes the key filter although the warning speaks of A-Z and
            // 0-9.
            EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("LONE-202"));
            // Still the one warning from before: characters beyond the limit are dropped without a
            // message.
            EXPECT_EQ(dialogs.shown().size(), 1u);
        }
    }
}

// ---------------------------------------------------------------- creating

TEST_F(SkepTest, CreatesThePayrollFromTheTemplateWithTheFirstUserAndPeriod)
{
    // A copy of the template's company rows, taken before the wizard opens, to prove at the end
    // that nothing typed was written into them.
    const QList<QVariantMap> templateCompany = tableRows(program.path(), QStringLiteral("FIRMA"));
    // Stands for a payroll that is already open, so that the empty value expected after the
    // creation is a real change.
    window.stelsel = QStringLiteral("TOETS");
    const QDate begin(2025, 3, 1), end(2025, 3, 31);
    QString statusAfter;
    const int result = runWizard([&](TSkepDlg &dlg) {
        QTest::keyClicks(dlg.Edit1, QStringLiteral("Lone2025"));
        QTest::keyClicks(dlg.FirmaNaam, QStringLiteral("Botha & Seuns Boerdery (Edms) Bpk"));
        QTest::keyClicks(dlg.MaatskappyNo, QStringLiteral("2001/123/07"));
        QTest::keyClicks(dlg.WVFNommer, QStringLiteral("U123456"));
        QTest::keyClicks(dlg.Adreslyn1, QStringLiteral("Kerkstraat 12"));
        const int bank = dlg.Bankier->findText(QStringLiteral("Capitec Bank"));
        dlg.Bankier->setCurrentIndex(bank);
        // Emitted by hand because setCurrentIndex does not raise activated, the signal of a choice
        // made by the user.
        emit dlg.Bankier->activated(bank);
        dlg.DateTimePicker1->setDate(begin);
        dlg.DateTimePicker2->setDate(end);
        // Must come before the click on OK, which is enabled on the last page alone; a click on
        // the disabled button would create nothing.
        toLastPage(dlg);
        dlg.Wagwoord->setText(QStringLiteral("Geheim7"));
        dlg.Edit2->setText(QStringLiteral("Geheim7"));
        dlg.Edit3->setText(QStringLiteral("Anna Botha"));
        dlg.OKBtn->click();
        // Copied while the wizard still exists; runWizard destroys it on return.
        statusAfter = dlg.StatusLabel->text();
    });
    // Checked first and with ASSERT, so an unexpected dialog ends the test here instead of letting
    // the table reads below fail for a less obvious reason.
    ASSERT_EQ(dialogs.problems(), QString());
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(messages(ui::mtInformation), QStringList{QStringLiteral("Nuwe stelsel is suksesvol geskep")});
    // The progress text is cleared once the copy succeeds. After a failed copy it stays, as the
    // test of the dropped table shows.
    EXPECT_EQ(statusAfter, QString());
    EXPECT_EQ(window.stelsel, QString());
    // A lower bound and not an exact count, so further closings are allowed. The refusal tests on
    // passwords and on the company name expect 0 instead.
    EXPECT_GE(window.closed, 2);

    const QString payroll = folder(QStringLiteral("Lone2025"));
    for (const QString &table : data::templateTableNames())
        EXPECT_TRUE(tableExists(payroll, table)) << table.toStdString();
    for (const QString &marker : data::templateMarkerFiles())
        EXPECT_TRUE(QFileInfo::exists(QDir(payroll).filePath(marker))) << marker.toStdString();

    const QList<QVariantMap> users = tableRows(payroll, QStringLiteral("WAGWOORD"));
    // Asserts the count before users[0] is read, since indexing an empty list is undefined. It
    // also shows that no second user came along.
    ASSERT_EQ(users.size(), 1);
    const QString stored = users[0].value(QStringLiteral("Wagwoord")).toString();
    // The password is not stored as typed; verifyPassword has to accept it against the stored
    // text.
    EXPECT_NE(stored, QStringLiteral("Geheim7"));
    EXPECT_TRUE(data::verifyPassword(QStringLiteral("Geheim7"), stored)) << stored.toStdString();
    // One capital letter makes the difference: "geheim7" must not open a payroll made with
    // "Geheim7".
    EXPECT_FALSE(data::verifyPassword(QStringLiteral("geheim7"), stored));
    EXPECT_EQ(users[0].value(QStringLiteral("Gebruiker")).toString(), QStringLiteral("Anna Botha"));
    EXPECT_EQ(users[0].value(QStringLiteral("Toegang")).toInt(), 5);  // the template row's level

    const QList<QVariantMap> periods = tableRows(payroll, QStringLiteral("PERIODES"));
    // One row only: the new payroll starts with the period typed and nothing else.
    ASSERT_EQ(periods.size(), 1);
    EXPECT_EQ(periods[0].value(QStringLiteral("Periodenr")).toInt(), 1);
    EXPECT_EQ(periods[0].value(QStringLiteral("Begindatum")).toDate(), begin);
    EXPECT_EQ(periods[0].value(QStringLiteral("Einddatum")).toDate(), end);
    EXPECT_EQ(periods[0].value(QStringLiteral("Opdateer")).toString(), QStringLiteral("NEE"));

    // The new payroll's company record holds what was typed, on the
    // template's own settings; the template's record is as it was.
    const QList<QVariantMap> firma = tableRows(payroll, QStringLiteral("FIRMA"));
    ASSERT_EQ(firma.size(), 1);
    EXPECT_EQ(firma[0].value(QStringLiteral("FirmaNaam")).toString(),
              QStringLiteral("Botha & Seuns Boerdery (Edms) Bpk"));
    EXPECT_EQ(firma[0].value(QStringLiteral("MaatskappyNo")).toString(), QStringLiteral("2001/123/07"));
    EXPECT_EQ(firma[0].value(QStringLiteral("WVFNommer")).toString(), QStringLiteral("U123456"));
    EXPECT_EQ(firma[0].value(QStringLiteral("Adreslyn1")).toString(), QStringLiteral("Kerkstraat 12"));
    EXPECT_EQ(firma[0].value(QStringLiteral("Bankier")).toString(), QStringLiteral("Capitec Bank"));
    // The lambda never touched the country list, so this is the value the wizard starts with.
    EXPECT_EQ(firma[0].value(QStringLiteral("BelastingTabelle")).toString(), QStringLiteral("R.S.A."));
    // The dates stand in two places, in this record and in row 1 of PERIODES, and must agree.
    EXPECT_EQ(firma[0].value(QStringLiteral("BPerDatum")).toDate(), begin);
    EXPECT_EQ(firma[0].value(QStringLiteral("EPerDatum")).toDate(), end);
    // The tax year the first period ends in, so the pay run has tables.
    EXPECT_EQ(firma[0].value(QStringLiteral("Belastingjaar")).toInt(), data::taxYearOf(end));
    EXPECT_EQ(firma[0].value(QStringLiteral("Periode")).toInt(), 1);
    // Not typed in the wizard: a setting that came over from the template's record.
    EXPECT_EQ(firma[0].value(QStringLiteral("Afronding")).toString(), QStringLiteral("01c"));
    // Compares the rows field by field with the copy taken at the start, so any typed value that
    // reached the template would show up.
    EXPECT_EQ(tableRows(program.path(), QStringLiteral("FIRMA")), templateCompany);
    // The other template tables came over row for row.
    EXPECT_EQ(tableRows(payroll, QStringLiteral("REKENING")).size(),
              tableRows(program.path(), QStringLiteral("REKENING")).size());
}

TEST_F(SkepTest, PasswordsThatDifferOrAreEmptyAreRefusedBeforeAnythingChanges)
{
    struct Case {
        const char *password, *confirmation;
        bool eng;
        QString message;
    };
    // Passwords are compared with regard to case, so "Geheim" and "geheim" differ. An empty
    // confirmation counts as a difference too; the message about an empty password appears when
    // both boxes are empty.
    const Case cases[] = {
        {"Geheim", "geheim", false, kPasswordsDiffer},
        {"Geheim", "geheim", true, kPasswordsDiffer},
        {"Geheim", "", false, kPasswordsDiffer},
        {"", "", false, QStringLiteral("Lees eers 'n wagwoord in - die wagwoord mag nie leeg wees nie!")},
        {"", "", true, QStringLiteral("Enter a password first - the password may not be empty!")},
    };
    const QStringList before = entriesOf(program.path());
    // One field of the template's company record. The cases below enter another start date, so a
    // write to the template would alter it.
    const QVariant datesBefore = tableRows(program.path(), QStringLiteral("FIRMA"))[0].value("BPerDatum");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        window.eng = c.eng;
        // Reset for each case, because the window outlives the wizards and its count would
        // otherwise carry over.
        window.closed = 0;
        dialogs.clear();
        const int result = runWizard([&](TSkepDlg &dlg) {
            // The payroll name is a valid new one, so the passwords alone can cause the refusal.
            enterFirstUser(dlg, QStringLiteral("NUUT"), QString::fromUtf8(c.password), QString::fromUtf8(c.confirmation));
            // Gives the wizard something it could wrongly write: if a refused OK saved the record,
            // the template's BPerDatum would become 2030-01-01.
            dlg.DateTimePicker1->setDate(QDate(2030, 1, 1));
            dlg.OKBtn->click();
            // A refusal keeps the wizard open for a correction; Cancel is then needed to end the
            // modal call.
            EXPECT_TRUE(dlg.isVisible());
            dlg.CancelBtn->click();
        });
        EXPECT_EQ(result, ui::mrCancel);
        // Compares the full list, so a second message after the first would fail as well.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(window.closed, 0);
        EXPECT_EQ(entriesOf(program.path()), before);
    }
    // Once after the loop is enough, as a write by any of the cases would still be there.
    EXPECT_EQ(tableRows(program.path(), QStringLiteral("FIRMA"))[0].value("BPerDatum"), datesBefore);
}

// Every payslip names its employer, and the company dialog keeps the name
// read-only: the wizard refuses to finish without one.
TEST_F(SkepTest, AMissingCompanyNameIsRefusedBeforeAnythingChanges)
{
    struct Case {
        const char *name;
        bool eng;
        QString message;
    };
    // Three spaces count as no name at all and get the same message as an empty box.
    const Case cases[] = {
        {"", false, QStringLiteral("Lees eers die naam van die maatskappy in - elke betaalstrokie dra dit")},
        {"   ", false, QStringLiteral("Lees eers die naam van die maatskappy in - elke betaalstrokie dra dit")},
        {"", true, QStringLiteral("Enter the name of the company first - every payslip carries it")},
    };
    const QStringList before = entriesOf(program.path());
    const QVariant datesBefore = tableRows(program.path(), QStringLiteral("FIRMA"))[0].value("BPerDatum");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " '" + c.name + "'");
        window.eng = c.eng;
        window.closed = 0;
        dialogs.clear();
        const int result = runWizard([&](TSkepDlg &dlg) {
            enterFirstUser(dlg, QStringLiteral("NUUT"), QStringLiteral("pw"), QStringLiteral("pw"));
            // Comes after enterFirstUser, which has just typed a valid company name into the same
            // box.
            typeCompanyName(dlg, QString::fromLatin1(c.name));
            dlg.DateTimePicker1->setDate(QDate(2030, 1, 1));
            dlg.OKBtn->click();
            EXPECT_TRUE(dlg.isVisible());
            // OK was clicked on page 7, so the wizard itself has gone back to the page with the
            // missing entry.
            EXPECT_EQ(dlg.Page(), 2);  // where the name is typed
            EXPECT_TRUE(dlg.PageControl1->isTabVisible(1));
            dlg.CancelBtn->click();
        });
        EXPECT_EQ(result, ui::mrCancel);
        // ASSERT, because last() below needs at least one dialog.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().type, ui::mtWarning);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(window.closed, 0);
        EXPECT_EQ(entriesOf(program.path()), before);
    }
    EXPECT_EQ(tableRows(program.path(), QStringLiteral("FIRMA"))[0].value("BPerDatum"), datesBefore);
}

TEST_F(SkepTest, NamesThatMakeNoPlainNewFolderAreRefusedInTheUsersLanguage)
{
    // Three kinds of existing entry that a new folder would collide with: a payroll, a plain
    // folder and a file.
    program.addPayroll(QStringLiteral("TOETS"));
    QDir(program.path()).mkdir(QStringLiteral("Ander"));
    // Opening for writing creates the file, empty, and the temporary QFile closes it at the end of
    // the statement.
    QFile(QDir(program.path()).filePath(QStringLiteral("LEESMY"))).open(QIODevice::WriteOnly);
    // Taken after the three entries were added, so they belong to the expected state.
    const QStringList before = entriesOf(program.path());
    // Blank names come first, then the dots and path separators, which would lead to this folder,
    // its parent or elsewhere. The last three repeat existing entries in other letter case, so
    // "toets" must be seen to collide with "TOETS".
    const QString names[] = {QString(), QStringLiteral("   "), QStringLiteral("."), QStringLiteral(".."),
                             QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("/tmp"),
                             QStringLiteral("toets"), QStringLiteral("ANDER"), QStringLiteral("LeesMy")};
    for (const bool eng : {false, true}) {
        window.eng = eng;
        for (const QString &name : names) {
            SCOPED_TRACE(("name '" + name + "'").toStdString());
            dialogs.clear();
            const int result = runWizard([&](TSkepDlg &dlg) {
                enterFirstUser(dlg, name, QStringLiteral("pw"), QStringLiteral("pw"));
                dlg.OKBtn->click();
                EXPECT_TRUE(dlg.isVisible());
                EXPECT_TRUE(dlg.Table1->Active());  // the template record is shown again
                dlg.CancelBtn->click();
            });
            EXPECT_EQ(result, ui::mrCancel);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            // An error, whereas a missing company name or an invalid reference number gets a
            // warning.
            EXPECT_EQ(dialogs.last().type, ui::mtError);
            EXPECT_EQ(dialogs.last().text, eng ? kInvalidEnglish : kInvalidAfrikaans);
            EXPECT_EQ(entriesOf(program.path()), before);
        }
    }
}

TEST_F(SkepTest, APastedNameIsCheckedAsTheKeysAreAndLinesAndControlCharactersAreRefused)
{
    // Text put into the name field as a paste puts it, past the key filter.
    const QString refused[] = {
        QStringLiteral("x.y"),       QStringLiteral("LONE201."),  QStringLiteral(".LONE"),
        QStringLiteral("x,y"),       QStringLiteral("A\tB"),     QStringLiteral("LONE\n"),
        QStringLiteral("A\r\nB"),  QString::fromUtf8("A\u2028B"), QString::fromUtf8("A\u2029"),
        QStringLiteral("A") + QChar(0x85) + QStringLiteral("B"), QStringLiteral("A\x07"),
        QString::fromUtf8("LO\u200BNE"),
    };
    // The refused names cover a full stop in the middle, at the end and in front, a comma, a tab,
    // line feeds, the Unicode line and paragraph separators, next line, the bell character and a
    // zero-width space. With the last of these, the name would look just like "LONE" in a list.
    const QStringList before = entriesOf(program.path());
    for (const QString &name : refused) {
        SCOPED_TRACE(("name '" + name.toUtf8() + "'").toStdString());
        dialogs.clear();
        const int result = runWizard([&](TSkepDlg &dlg) {
            enterFirstUser(dlg, name, QStringLiteral("pw"), QStringLiteral("pw"));
            // Makes sure the box kept the odd character; had it been dropped or changed, the test
            // would be checking another name. On failure this leaves the lambda before any button
            // is clicked.
            ASSERT_EQ(dlg.Edit1->text(), name);
            dlg.OKBtn->click();
            EXPECT_TRUE(dlg.isVisible());
            dlg.CancelBtn->click();
        });
        EXPECT_EQ(result, ui::mrCancel);
        EXPECT_EQ(dialogs.texts(), QStringList{kInvalidAfrikaans});
        EXPECT_EQ(entriesOf(program.path()), before);
    }
    // Hyphens, underscores and letters beyond A-Z make a payroll that is listed.
    const QString accepted = QString::fromUtf8("Lôn_19-A");
    // Drops the message of the last refused name before the accepted one is tried.
    dialogs.clear();
    const int result = runWizard([&](TSkepDlg &dlg) {
        enterFirstUser(dlg, accepted, QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
    });
    EXPECT_EQ(result, ui::mrOk);
    // Being created is not enough: the name must also turn up in the listing. "Lôn_19-A" has eight
    // characters, so it fills the name box exactly.
    EXPECT_TRUE(data::entriesWithoutExtension(program.path()).contains(accepted));
}

TEST_F(SkepTest, TheFirstUsersNameIsStoredWholeAsTheFieldTakesNoMoreThanTheTableHolds)
{
    const QString twenty = QStringLiteral("Anna-Marie van Wyk J");
    // Guards the test data: with a shorter text the "X" below would still fit and the limit would
    // not be tested.
    ASSERT_EQ(twenty.size(), 20);
    const int result = runWizard([&](TSkepDlg &dlg) {
        enterFirstUser(dlg, QStringLiteral("LONE"), QStringLiteral("pw"), QStringLiteral("pw"));
        // enterFirstUser has already put a ten-letter name here, which would use up half of the
        // room.
        dlg.Edit3->clear();
        QTest::keyClicks(dlg.Edit3, twenty + "X");  // the 21st character is refused
        EXPECT_EQ(dlg.Edit3->text(), twenty);
        dlg.OKBtn->click();
    });
    EXPECT_EQ(result, ui::mrOk);
    // Read back from the table, which shows that nothing was cut off between the box and the
    // stored row.
    EXPECT_EQ(tableRows(folder(QStringLiteral("LONE")), QStringLiteral("WAGWOORD"))[0].value("Gebruiker"), twenty);
}

TEST_F(SkepTest, AfterARefusedNameTheUserCorrectsItAndCreates)
{
    // "Toets" below collides with this payroll, although the letter case differs.
    program.addPayroll(QStringLiteral("TOETS"));
    const int result = runWizard([&](TSkepDlg &dlg) {
        enterFirstUser(dlg, QStringLiteral("Toets"), QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
        // Nothing else is entered again: the passwords, the user and the company name must have
        // outlived the refusal.
        dlg.Edit1->setText(QStringLiteral("Toets2"));
        dlg.OKBtn->click();
    });
    EXPECT_EQ(result, ui::mrOk);
    // The order counts: first the refusal, then the success message, both from the same wizard.
    EXPECT_EQ(dialogs.texts(), (QStringList{kInvalidAfrikaans, QStringLiteral("Nuwe stelsel is suksesvol geskep")}));
    EXPECT_TRUE(tableExists(folder(QStringLiteral("Toets2")), QStringLiteral("AANSTEL")));
}

// The tax tables chosen on the company page decide the new payroll's
// statutory accounts: a Namibian payroll deducts social security, not UIF,
// and lists the codes of the Namibian certificate.
TEST_F(SkepTest, TheCountryChosenDecidesTheNewPayrollsStatutoryAccounts)
{
    const int result = runWizard([&](TSkepDlg &dlg) {
        // Chosen before the rest is filled in; the signal is emitted by hand because
        // setCurrentIndex does not raise activated.
        const int namibia = dlg.BelastingTabelle->findText(QStringLiteral("Namibia"));
        dlg.BelastingTabelle->setCurrentIndex(namibia);
        emit dlg.BelastingTabelle->activated(namibia);
        enterFirstUser(dlg, QStringLiteral("Windhoek"), QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
    });
    ASSERT_EQ(result, ui::mrOk);
    const QString payroll = folder(QStringLiteral("Windhoek"));
    // Stays empty if no row has number 12, and the comparisons below then fail on empty values
    // instead of crashing.
    QVariantMap socialSecurity;
    for (const QVariantMap &row : tableRows(payroll, QStringLiteral("REKENING")))
        if (row.value(QStringLiteral("No")).toInt() == 12)
            socialSecurity = row;
    EXPECT_EQ(socialSecurity.value(QStringLiteral("Beskrywing")).toString(), QStringLiteral("Sos.Sek/Soc.Security"));
    EXPECT_DOUBLE_EQ(socialSecurity.value(QStringLiteral("Vloer")).toDouble(), 2.70);
    EXPECT_DOUBLE_EQ(socialSecurity.value(QStringLiteral("Plafon")).toDouble(), 9000);
    // Collects the texts of every row with code 3605, so a South African row left beside the
    // Namibian one would fail the comparison with a single text.
    QStringList vehicleSubsidy;
    for (const QVariantMap &row : tableRows(payroll, QStringLiteral("Kodes")))
        if (row.value(QStringLiteral("Kode")).toString() == QLatin1String("3605"))
            vehicleSubsidy << row.value(QStringLiteral("Beskrywing")).toString();
    EXPECT_EQ(vehicleSubsidy, QStringList{QStringLiteral("Vehicle subsidies")});
}

// ---------------------------------------------------------------- references

// A South African payroll is asked the SDL and UIF references; they follow
// the PAYE number typed until the clerk types one of them.
TEST_F(SkepTest, TheLevyReferencesFollowThePayeNumberUntilTheClerkChangesOne)
{
    const int result = runWizard([&](TSkepDlg &dlg) {
        chooseCountry(dlg, QStringLiteral("R.S.A."));
        // isHidden asks whether the box itself was hidden. isVisible would be false here in any
        // case, because the wizard is still on its first page and the box stands on another.
        EXPECT_FALSE(dlg.SDLRefNo->isHidden());
        EXPECT_FALSE(dlg.UIFRefNo->isHidden());
        // The offered references are the PAYE number with its leading 7 replaced by a letter:
        // 7123456784 gives L123456784 and U123456784.
        retype(dlg.LBSnommer, QStringLiteral("7123456784"));
        EXPECT_EQ(dlg.SDLRefNo->text(), QStringLiteral("L123456784"));
        EXPECT_EQ(dlg.UIFRefNo->text(), QStringLiteral("U123456784"));
        retype(dlg.SDLRefNo, QStringLiteral("L111111110"));  // the clerk's own
        retype(dlg.LBSnommer, QStringLiteral("712345678"));  // no valid number yet: nothing offered
        // The earlier offer is withdrawn, not left standing: nine digits make no valid number, so
        // the UIF box becomes empty.
        EXPECT_EQ(dlg.UIFRefNo->text(), QString());
        // Continues from 712345678: Backspace leaves 71234567, and typing 01 makes 7123456701, a
        // full number again.
        QTest::keyClick(dlg.LBSnommer, Qt::Key_Backspace);
        QTest::keyClicks(dlg.LBSnommer, QStringLiteral("01"));
        ASSERT_EQ(dlg.LBSnommer->text(), QStringLiteral("7123456701"));
        // The SDL box was typed in by the clerk and keeps its own number, while the untouched UIF
        // box follows the new PAYE number. Each box is thus tracked separately.
        EXPECT_EQ(dlg.SDLRefNo->text(), QStringLiteral("L111111110"));
        EXPECT_EQ(dlg.UIFRefNo->text(), QStringLiteral("U123456701"));
        enterFirstUser(dlg, QStringLiteral("LONE"), QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
    });
    ASSERT_EQ(result, ui::mrOk) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const QVariantMap firma = tableRows(folder(QStringLiteral("LONE")), QStringLiteral("FIRMA"))[0];
    // Read as a 64-bit value, because 7123456701 is beyond the range of a 32-bit int.
    EXPECT_EQ(firma.value(QStringLiteral("LBSnommer")).toLongLong(), 7123456701LL);
    EXPECT_EQ(firma.value(QStringLiteral("SDLRefNo")).toString(), QStringLiteral("L111111110"));
    EXPECT_EQ(firma.value(QStringLiteral("UIFRefNo")).toString(), QStringLiteral("U123456701"));
}

// The files of Namibia and Eswatini carry no SDL or UIF reference of the
// South African tax office.
TEST_F(SkepTest, OnlyASouthAfricanPayrollIsAskedTheLevyReferences)
{
    TSkepDlg dlg;
    // South Africa comes last so that the boxes, hidden for the two countries before it, have to
    // appear again. The first pair spells out its type, which lets the plain braces after it
    // convert to the same type.
    for (const auto &[country, asked] : {std::pair{"Namibia", false}, {"Swaziland", false}, {"R.S.A.", true}}) {
        chooseCountry(dlg, QString::fromLatin1(country));
        EXPECT_EQ(dlg.SDLRefNo->isHidden(), !asked) << country;
        EXPECT_EQ(dlg.UIFRefNo->isHidden(), !asked) << country;
    }
}

// OK checks the references as the reconciliation file checks them and names
// the box; an empty one is left for the company setup, and outside South
// Africa the PAYE number is not the tax office's.
TEST_F(SkepTest, ReferencesTheTaxOfficeWouldRefuseAreRefusedNamingTheBox)
{
    const QString payeAfrikaans = QStringLiteral(
        "Die nommer in \"LBS Nommer\" is ongeldig: dit moet 7 wees, gevolg deur nege syfers waarvan die laaste die "
        "kontrolesyfer is");
    struct Case {
        const char *country, *paye, *sdl, *uif;
        bool eng;
        QString message;  // empty: created
        // A pointer to the member that must have the focus after the refusal; null in the cases
        // that create a payroll.
        ui::DBEdit *TSkepDlg::*box;
    };
    // The PAYE numbers fail by a wrong first digit, by nine digits and by eleven. The SDL number
    // fails by its letter, and the UIF number by ending in 5 where 4 is valid. Empty boxes pass
    // for South Africa, and 4123456784, refused there in the first case, passes for Namibia.
    const Case cases[] = {
        {"R.S.A.", "4123456784", "", "", false, payeAfrikaans, &TSkepDlg::LBSnommer},
        {"R.S.A.", "712345678", "", "", false, payeAfrikaans, &TSkepDlg::LBSnommer},
        {"R.S.A.", "71234567840", "", "", true,
         QStringLiteral("The number in \"LBS Nommer\" is invalid: it must be 7 followed by nine digits, the last of "
                        "them its check digit"),
         &TSkepDlg::LBSnommer},
        {"R.S.A.", "7123456784", "U123456784", "", true,
         QStringLiteral("The number in \"2022:SDL Reference Nr\" is invalid: it must be L followed by nine digits, "
                        "the last of them its check digit"),
         &TSkepDlg::SDLRefNo},
        {"R.S.A.", "7123456784", "L123456784", "U123456785", true,
         QStringLiteral("The number in \"2024:UIF Reference Nr\" is invalid: it must be U followed by nine digits, "
                        "the last of them its check digit"),
         &TSkepDlg::UIFRefNo},
        {"R.S.A.", "", "", "", false, QString(), nullptr},
        {"Namibia", "4123456784", "", "", false, QString(), nullptr},
    };
    // Counts the payrolls made and numbers the names: LONE0 is tried until it is created, then
    // LONE1. A refused name can be used again because nothing was made under it.
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.paye + " " + c.sdl + " " + c.uif);
        window.eng = c.eng;
        dialogs.clear();
        // Taken anew for each case, since a case that creates a payroll changes the listing.
        const QStringList before = entriesOf(program.path());
        const QString name = QStringLiteral("LONE%1").arg(made);
        const int result = runWizard([&](TSkepDlg &dlg) {
            chooseCountry(dlg, QString::fromLatin1(c.country));
            // The PAYE number has to be typed first, because it fills the other two boxes. Typing
            // those afterwards replaces the offer, and an empty text deletes it.
            retype(dlg.LBSnommer, QString::fromLatin1(c.paye));
            retype(dlg.SDLRefNo, QString::fromLatin1(c.sdl));
            retype(dlg.UIFRefNo, QString::fromLatin1(c.uif));
            enterFirstUser(dlg, name, QStringLiteral("pw"), QStringLiteral("pw"));
            dlg.OKBtn->click();
            // A successful OK has ended the wizard, so there is no refusal to check and nothing to
            // cancel.
            if (c.message.isEmpty())
                return;
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.Page(), 2);
            // The dialog's own focusWidget names the child that was last given the focus, even
            // when the test window is not the active one.
            EXPECT_EQ(dlg.focusWidget(), dlg.*c.box);
            dlg.CancelBtn->click();
        });
        if (c.message.isEmpty()) {
            EXPECT_EQ(result, ui::mrOk) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            ++made;
            continue;
        }
        EXPECT_EQ(result, ui::mrCancel);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().type, ui::mtWarning);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(entriesOf(program.path()), before);
    }
    // Makes sure that both creating cases did create; a case turned into a refusal by mistake
    // would lower the count.
    EXPECT_EQ(made, 2);
}

TEST_F(SkepTestEnglish, AFailedCopyRemovesTheHalfMadeFolderAndShowsTheError)
{
    // Taking one template table away makes the copy fail partway, after the checks on names and
    // passwords have passed.
    execIn(program.path(), QStringLiteral("DROP TABLE %schema.\"BSTAAT\""));
    const QStringList before = entriesOf(program.path());
    QString status;
    const int result = runWizard([&](TSkepDlg &dlg) {
        enterFirstUser(dlg, QStringLiteral("NUUT"), QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
        // The failure does not close the wizard, so the clerk still sees the status line naming
        // the table.
        EXPECT_TRUE(dlg.isVisible());
        status = dlg.StatusLabel->text();
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(result, ui::mrCancel);
    ASSERT_EQ(messages(ui::mtError).size(), 1);
    // The message has to name the table; its exact wording comes from elsewhere and is left open.
    EXPECT_TRUE(messages(ui::mtError)[0].contains(QStringLiteral("BSTAAT"))) << messages(ui::mtError)[0].toStdString();
    EXPECT_TRUE(messages(ui::mtInformation).isEmpty());
    EXPECT_EQ(status, QStringLiteral("Copying ... BSTAAT"));
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("NUUT"))));
    // Beyond the removed folder, this shows that nothing else was left behind in the program
    // folder.
    EXPECT_EQ(entriesOf(program.path()), before);
}

// ---------------------------------------------------------------- the company record

// What a clerk types, chooses and loads for one payroll stays with that
// payroll: the next wizard starts from the template's defaults, whether the
// one before made its payroll or was cancelled, and the template's own
// company record is never written.
TEST_F(SkepTest, EachWizardStartsFromACleanCompanyRecordAndThePayrollMadeKeepsItsOwn)
{
    const QString bmp = QDir(program.path()).filePath(QStringLiteral("logo.bmp"));
    QImage picture(4, 3, QImage::Format_RGB32);
    // Any content will do; the tests ask whether a picture is there, not what it shows.
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    const QList<QVariantMap> templateCompany = tableRows(program.path(), QStringLiteral("FIRMA"));
    // Each box is named as the field it edits.
    const std::pair<const char *, const char *> typed[] = {
        {"MaatskappyNo", "CC/2019/0412"},
        {"LBSnommer", "1234567"},
        {"WVFNommer", "S998877"},
        {"Vraesteller", "Maria Shikongo"},
        {"Adreslyn1", "Independence 5"},
        {"Adreslyn4", "Windhoek"},
        {"Poskode", "9000"},
        {"Telefoon", "061223344"},
        {"Epos", "lone@namib.na"},
        {"Banktak", "481872"},
        {"Bankrek", "62001234567"},
        {"Bankadres1", "Post Street Mall"},
    };
    // Fills the wizard for a Namibian payroll and stops short of OK or Cancel, so the same entries
    // serve once for a payroll made and once for one given up.
    auto fillEverything = [&](TSkepDlg &dlg) {
        // The answer must be waiting before the button is clicked, as the click opens the file
        // dialog at once.
        dialogs.openFile(bmp);
        dlg.SpeedButton3->click();
        ASSERT_FALSE(dlg.DBFirmaLogo->Picture().isNull());
        // Has to precede OK for a reason of its own: the PAYE number 1234567 would be refused for
        // South Africa but is not checked against those rules for Namibia.
        chooseCountry(dlg, QStringLiteral("Namibia"));
        // The box is looked up by the field's name. A name without a box gives a null pointer,
        // which retype would dereference, so entries added to the table must match an existing
        // box.
        for (const auto &[field, text] : typed)
            retype(dlg.findChild<ui::DBEdit *>(QString::fromLatin1(field)), QString::fromLatin1(text));
        for (const auto &[list, item] : {std::pair{dlg.Bankier, "Bank Windhoek"}, {dlg.BetaalPeriode, "Weekliks"}}) {
            const int index = list->findText(QString::fromLatin1(item));
            list->setCurrentIndex(index);
            emit list->activated(index);
        }
        enterFirstUser(dlg, QStringLiteral("WINDHOEK"), QStringLiteral("pw"), QStringLiteral("pw"));
        // After enterFirstUser, which has put its own company name in the box.
        typeCompanyName(dlg, QStringLiteral("Namib Vervoer (Pty) Ltd"));
    };
    auto expectClean = [](TSkepDlg &dlg) {
        // Covers every database edit box found in the wizard, including the ones fillEverything
        // does not touch, so a new box is checked without a change here.
        for (const ui::DBEdit *box : dlg.findChildren<ui::DBEdit *>())
            EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        EXPECT_EQ(dlg.BelastingTabelle->currentText(), QStringLiteral("R.S.A."));
        // The run before chose Namibia, which hides this box; showing it again proves that the
        // country went back to the default together with what depends on it.
        EXPECT_FALSE(dlg.SDLRefNo->isHidden());
        EXPECT_EQ(dlg.Bankier->currentText(), QString());
        EXPECT_EQ(dlg.BetaalPeriode->currentText(), QString());
        EXPECT_TRUE(dlg.DBFirmaLogo->Picture().isNull());
    };

    // First of three wizards: this one fills in everything and makes its payroll.
    EXPECT_EQ(runWizard([&](TSkepDlg &dlg) {
                  fillEverything(dlg);
                  dlg.OKBtn->click();
              }),
              ui::mrOk);
    // The second must open clean after a payroll was made. It is filled in the same way and
    // cancelled, so the name WINDHOEK, taken by now, never reaches the check behind OK.
    EXPECT_EQ(runWizard([&](TSkepDlg &dlg) {
                  expectClean(dlg);
                  fillEverything(dlg);
                  dlg.CancelBtn->click();
              }),
              ui::mrCancel);
    // The third must open clean after a cancelled wizard, and makes a payroll with little more
    // than the first user.
    EXPECT_EQ(runWizard([&](TSkepDlg &dlg) {
                  expectClean(dlg);
                  enterFirstUser(dlg, QStringLiteral("LONE"), QStringLiteral("pw"), QStringLiteral("pw"));
                  dlg.OKBtn->click();
              }),
              ui::mrOk);
    ASSERT_EQ(dialogs.problems(), QString());

    // value(0) gives an empty map when the table has no row, so the checks below fail plainly
    // instead of indexing out of range.
    const QVariantMap windhoek = tableRows(folder(QStringLiteral("WINDHOEK")), QStringLiteral("FIRMA")).value(0);
    EXPECT_EQ(windhoek.value(QStringLiteral("FirmaNaam")).toString(), QStringLiteral("Namib Vervoer (Pty) Ltd"));
    // Compared as text, because a field such as LBSnommer is stored as a number and not as the
    // characters typed.
    for (const auto &[field, text] : typed)
        EXPECT_EQ(windhoek.value(QString::fromLatin1(field)).toString(), QString::fromLatin1(text)) << field;
    EXPECT_EQ(windhoek.value(QStringLiteral("Bankier")).toString(), QStringLiteral("Bank Windhoek"));
    EXPECT_EQ(windhoek.value(QStringLiteral("BetaalPeriode")).toString(), QStringLiteral("Weekliks"));
    EXPECT_EQ(windhoek.value(QStringLiteral("BelastingTabelle")).toString(), QStringLiteral("Namibia"));
    EXPECT_FALSE(windhoek.value(QStringLiteral("FirmaLogo")).toByteArray().isEmpty());

    const QVariantMap lone = tableRows(folder(QStringLiteral("LONE")), QStringLiteral("FIRMA")).value(0);
    EXPECT_EQ(lone.value(QStringLiteral("FirmaNaam")).toString(), QStringLiteral("Botha Boerdery (Edms) Bpk"));
    QStringList fields{"Bankier", "BetaalPeriode", "FirmaLogo"};
    for (const auto &entry : typed)
        fields << QString::fromLatin1(entry.first);
    // Null and not just empty: a field the clerk never touched must not be stored as an empty
    // text.
    for (const QString &field : fields)
        EXPECT_TRUE(lone.value(field).isNull()) << field.toStdString();
    EXPECT_EQ(lone.value(QStringLiteral("BelastingTabelle")).toString(), QStringLiteral("R.S.A."));
    // The template's own settings came over as ever.
    EXPECT_EQ(lone.value(QStringLiteral("Kleingeld_grootste")).toString(), QStringLiteral("R200"));

    // After three wizards, two of them filled to the brim, the template's company rows are still
    // the same.
    EXPECT_EQ(tableRows(program.path(), QStringLiteral("FIRMA")), templateCompany);
}

// The logo is loaded into the wizard's record, and cleared only on Yes.
TEST_F(SkepTest, TheLogoIsLoadedIntoTheNewPayrollAndClearedOnlyOnYes)
{
    const QString bmp = QDir(program.path()).filePath(QStringLiteral("logo.bmp"));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(bmp, "BMP"));

    dialogs.openFile(bmp);
    // Answers the question that Clear asks; the text is the question expected with it.
    dialogs.answer(ui::mrNo, QStringLiteral("Is u seker ?"));
    const int result = runWizard([&](TSkepDlg &dlg) {
        dlg.SpeedButton3->click();
        EXPECT_FALSE(dlg.DBFirmaLogo->Picture().isNull());
        dlg.SpeedButton4->click();  // No: the logo stays
        EXPECT_FALSE(dlg.DBFirmaLogo->Picture().isNull());
        enterFirstUser(dlg, QStringLiteral("LOGO"), QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
    });
    ASSERT_EQ(result, ui::mrOk);
    ASSERT_EQ(dialogs.problems(), QString());
    // The first dialog of the run, since the click on the load button came before everything else.
    const ui::ShownDialog &open = dialogs.shown().front();
    EXPECT_EQ(open.kind, DialogKind::OpenFile);
    EXPECT_EQ(open.caption, QStringLiteral("Kies Firma Logo..."));
    EXPECT_EQ(open.filter, QString::fromUtf8("Bitmap Leêr (*.BMP)|*.BMP"));
    EXPECT_EQ(open.defaultExt, QStringLiteral("BMP"));
    EXPECT_FALSE(tableRows(folder(QStringLiteral("LOGO")), QStringLiteral("FIRMA"))[0]
                     .value("FirmaLogo")
                     .toByteArray()
                     .isEmpty());

    // Removes the dialogs and answers of the first wizard, so that the Yes below belongs to the
    // second.
    dialogs.clear();
    dialogs.openFile(bmp);
    dialogs.answer(ui::mrYes, QStringLiteral("Is u seker ?"));
    runWizard([&](TSkepDlg &dlg) {
        dlg.SpeedButton3->click();
        dlg.SpeedButton4->click();
        // After Yes the picture is gone at once, before anything is saved.
        EXPECT_TRUE(dlg.DBFirmaLogo->Picture().isNull());
        enterFirstUser(dlg, QStringLiteral("SONDER"), QStringLiteral("pw"), QStringLiteral("pw"));
        dlg.OKBtn->click();
    });
    EXPECT_EQ(dialogs.problems(), QString());
    // A logo loaded and then cleared ends up as null in the new payroll, the same as one never
    // loaded.
    EXPECT_TRUE(tableRows(folder(QStringLiteral("SONDER")), QStringLiteral("FIRMA"))[0].value("FirmaLogo").isNull());
}

}  // namespace
}  // namespace kv::test

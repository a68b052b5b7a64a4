// The company dialog: its pages save into the company and creator records,
// bad input is refused, typed data is posted or asked about on closing, the
// logo, the mail, upload and signature pages in its notebook, the raw-table
// grid behind the service code, and the code itself.

#include "data/BankNames.h"
#include "data/login/AccessCode.h"
#include "setup/Opstel.h"
#include "setup/OpstelMail.h"
#include "setup/Password.h"

#include "CompanyFixture.h"

#include "platform/rtl/Errors.h"
#include "platform/ui/DataControls.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace kv::setup::test {
namespace {

// Drives the dialog through its own widgets. The type helper leaves text waiting in a box, enter
// goes on to write it into the field, and answerServiceCode registers the reply to the modal code
// dialog before a click opens it. Tests then look at the stored records with read(), at the tables
// in dm(), at the settings files or at the messages caught by dialogs(). The tables, the settings
// and the user level outlive a dialog, so tests set them before building one, and several build
// dialogs in inner scopes because destruction itself saves text and closes tables.
class CompanyDialog : public CompanyFixture {
protected:
    static void type(ui::DBEdit *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        // Selecting everything first makes the keystrokes replace the old contents; otherwise they
        // would be mixed into them. No record is updated here, so the text stays pending in the
        // box.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Types into a box and leaves it, which writes the text into the field.
    static void enter(ui::DBEdit *edit, const QString &text)
    {
        type(edit, text);
        ASSERT_TRUE(edit->UpdateRecord());
    }

    // Answers the service-code dialog with `code` (OK) when it is shown.
    void answerServiceCode(const QString &code)
    {
        // The click that opens the dialog does not return until the dialog is closed, so the
        // answer has to be registered beforehand. The code is captured by value because the
        // handler runs after this method has returned.
        s_payroll->onModal([code](ui::Form &form) {
            auto *dialog = qobject_cast<TPasswordDlg1 *>(&form);
            EXPECT_NE(dialog, nullptr);
            // The lambda returns an int, so a fatal ASSERT cannot be used in it. An unexpected
            // form is cancelled instead, which keeps the test from hanging in a modal loop.
            if (!dialog)
                return int(ui::mrCancel);
            EXPECT_EQ(dialog->Caption(), "Password Dialog");
            dialog->Password->setText(code);
            dialog->OKBtn->click();
            // The click on OK has already settled the outcome; mrNone adds no result of its own.
            return int(ui::mrNone);
        });
    }
};

TEST_F(CompanyDialog, DoneSavesTheFieldsOfEveryPageAndThePendingOne)
{
    {
        // The dialog lives in an inner scope so that the table checks after it run once it has
        // been destroyed.
        TTabbedOpstelDlg dialog;
        const std::pair<const char *, const char *> company[] = {
            {"ComplexNo", "12"},     {"Complex", "Eikehof"},      {"Adreslyn1", "7"},       {"Adreslyn2", "Kerkstraat"},
            {"Adreslyn3", "Dorp"},   {"Adreslyn4", "Stad"},       {"LBSnommer", "7123456789"}, {"Poskode", "0181"},
            {"Diplomatiek", "ZA"},   {"Epos", "a@b.co.za"},       {"SDLRefNo", "L123"},     {"UIFRefNo", "U456"},
            {"TradeClass", "14"},    {"SIC", "01110"},            {"MaatskappyNo", "2001/1"}, {"Banktak", "250655"},
            {"Bankrek", "6200"},     {"Bankadres1", "Hoofweg 1"}, {"Webadres", "www.x.co.za"}, {"Vraesteller", "Anna"},
            {"WVFNommer", "W9"},     {"Telefoon", "012 345"}};
        for (auto [field, value] : company)
            enter(dialog.companyEdit(QString::fromUtf8(field)), QString::fromUtf8(value));
        // Adreslyn1 and Poskode exist in both records and get different values here, \"Posbus 5\"
        // against \"7\" and 1234 against 0181, so a box bound to the wrong record would show up.
        enter(dialog.creatorEdit(QStringLiteral("Adreslyn1")), QStringLiteral("Posbus 5"));
        enter(dialog.creatorEdit(QStringLiteral("Poskode")), QStringLiteral("1234"));
        dialog.DBComboBoxBankier->setCurrentText(QStringLiteral("Capitec Bank"));
        // Setting the text changes only the combo box; UpdateRecord carries it into the field, as
        // enter does for the edits.
        ASSERT_TRUE(dialog.DBComboBoxBankier->UpdateRecord());
        type(dialog.companyEdit(QStringLiteral("Faks")), QStringLiteral("012 999"));  // still in its box
        EXPECT_TRUE(dialog.hasPendingEdits());
        dialog.OKBtn->click();
        EXPECT_EQ(dialog.ModalResult(), ui::mrOk);

        const auto firma = read(QStringLiteral("FIRMA"));
        // The comparison is by text, so the leading zeros of \"0181\" and \"01110\" must survive
        // the round trip.
        for (auto [field, value] : company)
            EXPECT_EQ((*firma)[QString::fromUtf8(field)].AsString(), QString::fromUtf8(value)) << field;
        EXPECT_EQ((*firma)["Bankier"].AsString(), "Capitec Bank");
        EXPECT_EQ((*firma)["Faks"].AsString(), "012 999");
        const auto skepper = read(QStringLiteral("Skepper"));
        EXPECT_EQ((*skepper)["Adreslyn1"].AsString(), "Posbus 5");
        // The creator's Poskode is compared as a number, unlike the company's field of the same
        // name.
        EXPECT_EQ((*skepper)["Poskode"].AsFloat(), 1234.0);
    }
    EXPECT_FALSE(dm().Tablemagt->Active());  // the dialog closes what it opened
    EXPECT_FALSE(dm().Table45->Active());
}

TEST_F(CompanyDialog, TheBankBoxOffersTheBanksInTheDialogsOwnTextsAndOrder)
{
    TTabbedOpstelDlg dialog;
    QStringList offered;
    // Collected in box order, because the final comparison covers the order as well as the texts.
    for (int i = 0; i < dialog.DBComboBoxBankier->count(); ++i)
        offered << dialog.DBComboBoxBankier->itemText(i);
    // The create-payroll wizard's banks (its own test spells them out), two of
    // them named otherwise.
    QStringList expected = data::bankNames(&data::BankName::createWizard);
    // A fatal check, since the lines below index entries 20 and 26 directly.
    ASSERT_EQ(expected.size(), 29);
    // Both names are pinned before they are overwritten. If a bank were inserted earlier in the
    // list, these checks would point at the shift, where the replacements alone would hit the
    // wrong entries.
    EXPECT_EQ(expected[20], "Peoples Bank LTD Inc.");
    EXPECT_EQ(expected[26], "Standard Chartered Bank");
    expected[20] = QStringLiteral("Peoples Bank LTD Inc. Pep Bank");
    expected[26] = QStringLiteral("Standard Chartered Bank / 20 Twenty");
    EXPECT_EQ(offered, expected);
}

TEST_F(CompanyDialog, TheCompanyNameIsReadOnlyAndNumbersAreRefused)
{
    TTabbedOpstelDlg dialog;
    // The lookup goes by exact field name and gives null when no box has that name, here FirmaName
    // instead of FirmaNaam.
    EXPECT_TRUE(dialog.companyEdit(QStringLiteral("FirmaName")) == nullptr);
    EXPECT_TRUE(dialog.companyEdit(QStringLiteral("FirmaNaam"))->ReadOnly());

    struct Case {
        ui::DBEdit *edit;
        const char *typed;
    } const cases[] = {{dialog.companyEdit(QStringLiteral("LBSnommer")), "abc"},
                       {dialog.companyEdit(QStringLiteral("TradeClass")), "1x"},
                       {dialog.creatorEdit(QStringLiteral("Poskode")), "00A1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared on each pass so that the count of one below covers this refusal alone.
        dialogs().clear();
        type(c.edit, QString::fromUtf8(c.typed));
        // A refused value makes UpdateRecord return false after one error message that quotes the
        // typed text; the text stays in the box.
        EXPECT_FALSE(c.edit->UpdateRecord());
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().last().type, ui::mtError);
        EXPECT_TRUE(dialogs().last().text.contains(QString::fromUtf8(c.typed))) << dialogs().last().text.toStdString();
    }
    // Done with a refused value in its box shows the refusal and stays open.
    dialogs().clear();
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.ModalResult(), ui::mrNone);
    // All three boxes still hold refused text, yet a single message appears: Done stops at the
    // first refusal.
    EXPECT_EQ(dialogs().shown().size(), 1u);
    // A dialog posts typed text when it is destroyed. Resetting the boxes and cancelling both
    // tables leaves it nothing to refuse at the end of the test.
    for (const Case &c : cases)
        c.edit->dataLink().reset();
    dm().Tablemagt->Cancel();
    dm().Table45->Cancel();
}

TEST_F(CompanyDialog, ClosingTheWindowAsksAboutTypedData)
{
    struct Case {
        int answer;
        bool closes;
        // Yes stores and closes, No closes without storing, and Cancel does neither and keeps the
        // text in its box.
        const char *stored;
    } const cases[] = {{ui::mrYes, true, "Nuwe Straat"}, {ui::mrNo, true, ""}, {ui::mrCancel, false, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs().clear();
        {
            TTabbedOpstelDlg dialog;
            // The passes share one table, and the Yes pass leaves \"Nuwe Straat\" in it. Without
            // this reset the No pass would find that text and fail. Posting it also keeps the
            // reset itself from counting as an unsaved change.
            dm().Tablemagt->Edit();  // start from an empty street
            dm().Tablemagt->FieldByName(QStringLiteral("Adreslyn2")).Clear();
            dm().Tablemagt->Post();
            type(dialog.companyEdit(QStringLiteral("Adreslyn2")), QStringLiteral("Nuwe Straat"));
            dialogs().answer(c.answer, QStringLiteral("Save the changes to the company details?"));
            dialog.done(ui::mrCancel);  // the window's close box
            // When the question is cancelled, the dialog's result must not become mrCancel, so
            // both sides of the comparison are false in that case.
            EXPECT_EQ(dialog.ModalResult() == ui::mrCancel, c.closes);
            EXPECT_EQ(dialogs().last().buttons, ui::mbYesNoCancel);
            EXPECT_EQ(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("Adreslyn2")).AsString(),
                      QString::fromUtf8(c.stored));
            if (!c.closes) {
                EXPECT_TRUE(dialog.hasPendingEdits());  // still there: Done saves it
                dialog.OKBtn->click();
                EXPECT_EQ(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("Adreslyn2")).AsString(),
                          "Nuwe Straat");
            }
        }
    }
    // Nothing typed: the window closes without a question.
    dialogs().clear();
    // Built after the loop, so no text typed in an earlier dialog can raise the question.
    TTabbedOpstelDlg dialog;
    dialog.done(ui::mrCancel);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(CompanyDialog, AFreedDialogPostsWhatWasTyped)
{
    {
        TTabbedOpstelDlg dialog;
        // Typed but neither entered nor confirmed with Done; the end of the scope destroys the
        // dialog, and that alone has to save the text.
        type(dialog.companyEdit(QStringLiteral("Epos")), QStringLiteral("salaris@firma.co.za"));
    }
    EXPECT_EQ(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("Epos")).AsString(), "salaris@firma.co.za");
}

TEST_F(CompanyDialog, TheLogoIsLoadedAndClearedOnlyAfterYes)
{
    const QString bitmap = s_payroll->programFolder() + QStringLiteral("/logo.BMP");
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real file is needed, because the button loads the logo from the path that the scripted
    // file dialog hands back.
    ASSERT_TRUE(picture.save(bitmap, "BMP"));
    // Set before the dialog is built, so that the file dialog's caption and filter and the
    // question come in Afrikaans.
    setEnglish(false);
    TTabbedOpstelDlg dialog;
    dialogs().openFile(bitmap);
    dialog.BrowseFoto->click();
    EXPECT_EQ(dialogs().last().caption, "Kies Firma Logo...");
    EXPECT_EQ(dialogs().last().filter, "Bitmap Leêr (*.BMP)|*.BMP");
    EXPECT_EQ(dialogs().last().defaultExt, "BMP");
    // Read back without pressing Done: browsing stores the logo at once.
    EXPECT_FALSE(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("FirmaLogo")).IsNull());

    // No is tried first, while there is still a logo to lose; the same click with Yes then empties
    // the field.
    dialogs().answer(ui::mrNo, QStringLiteral("Is u seker ?"));
    dialog.MaakFotoSkoon->click();
    EXPECT_FALSE(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("FirmaLogo")).IsNull());
    dialogs().answer(ui::mrYes, QStringLiteral("Is u seker ?"));
    dialog.MaakFotoSkoon->click();
    EXPECT_TRUE(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("FirmaLogo")).IsNull());
}

TEST_F(CompanyDialog, CaptionsFollowTheEnglishFlag)
{
    const auto pages = [](const TTabbedOpstelDlg &d) {
        QStringList out;
        for (int i = 0; i < d.TabbedNotebook1->count(); ++i)
            out << d.TabbedNotebook1->tabText(i);
        return out;
    };
    {
        TTabbedOpstelDlg english;
        EXPECT_EQ(english.Caption(), "Setup");
        EXPECT_EQ(english.OKBtn->text(), "Done");
        EXPECT_EQ(pages(english), QStringList({"Company", "E-Mail Setup", "Upload Setup", "Tables"}));
        EXPECT_EQ(english.BrowseFoto->text(), "Browse photo");
    }
    // Changed between two dialogs, not under an open one: each dialog is checked against the flag
    // in force when it was built.
    setEnglish(false);
    TTabbedOpstelDlg afrikaans;
    EXPECT_EQ(afrikaans.Caption(), "OPSTELLING");
    EXPECT_EQ(afrikaans.BrowseFoto->text(), "Browse Foto");
    EXPECT_EQ(afrikaans.MaakFotoSkoon->text(), "Maak foto skoon");
}

TEST_F(CompanyDialog, TheNotebookHoldsTheMailUploadAndSignaturePages)
{
    TTabbedOpstelDlg dialog;
    const TOpstelMailPages &mail = *dialog.MailPages;
    // Compares pointers, so the notebook has to hold the very pages that MailPages owns up to, not
    // lookalikes. The signature page goes into the inner company notebook instead of the outer
    // one.
    EXPECT_EQ(dialog.TabbedNotebook1->widget(1), mail.EmailSetupPage);
    EXPECT_EQ(dialog.TabbedNotebook1->widget(2), mail.UploadSetupPage);
    EXPECT_EQ(dialog.CompanyPages->widget(2), mail.SignaturePage);
    const QStringList companyPages{dialog.CompanyPages->tabText(0), dialog.CompanyPages->tabText(1),
                                   dialog.CompanyPages->tabText(2)};
    EXPECT_EQ(companyPages, QStringList({"Mandatory Fields", "Rest Of Fields", "Employer Signature"}));
    // A widget without a parent is a window of its own; false shows that each page is embedded in
    // the dialog.
    for (QWidget *page : {mail.EmailSetupPage, mail.UploadSetupPage, mail.SignaturePage})
        EXPECT_FALSE(page->isWindow());
}

TEST_F(CompanyDialog, MailSettingsAreReadOnCreationTheSignatureOnShowAndAllIsSavedOnEveryClose)
{
    const QString upload = QDir(s_payroll->programFolder()).filePath(QStringLiteral("Upload.ini"));
    const auto folder = [&upload] {
        // Opens the file anew on each call, so it sees what the dialog has written by then. The
        // fallback text tells a missing key from an empty folder.
        return ini::IniFile(upload).ReadString(QStringLiteral("Upload"), QStringLiteral("Folder"), QStringLiteral("<none>"));
    };
    // Has to be in place before the first dialog is built, since the upload folder is read on
    // creation. Upload.ini lies in the program folder, while the signature settings lie in the
    // payroll folder.
    ini::IniFile(upload).WriteString(QStringLiteral("Upload"), QStringLiteral("Folder"), QStringLiteral("CUST7"));
    const QString picture = QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("EmployerSignature.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "PNG"));
    ini::IniFile signature(QDir(s_payroll->payrollFolder()).filePath(QStringLiteral("SignatureSettings.ini")));
    signature.WriteString(QStringLiteral("Signature"), QStringLiteral("Path"), picture);
    signature.WriteBool(QStringLiteral("Signature"), QStringLiteral("UseSignature"), true);

    // Done: the signature was loaded when the dialog came up, the typed folder is written.
    {
        TTabbedOpstelDlg dialog;
        EXPECT_EQ(dialog.MailPages->EditUpload->text(), "CUST7");
        EXPECT_TRUE(dialog.MailPages->ImageSignature->pixmap().isNull());  // not shown yet
        // Runs once ShowModal has brought the dialog up, which is the moment the signature must be
        // loaded; the same image was still null just before.
        s_payroll->onModal([](ui::Form &form) {
            auto &shown = static_cast<TTabbedOpstelDlg &>(form);
            EXPECT_TRUE(shown.MailPages->CheckBoxUseSignature->isChecked());
            EXPECT_FALSE(shown.MailPages->ImageSignature->pixmap().isNull());
            shown.MailPages->EditUpload->setText(QStringLiteral("CUST8"));
            shown.OKBtn->click();
            return int(ui::mrNone);
        });
        // The handler returns mrNone, so this mrOk comes from its click on Done.
        EXPECT_EQ(dialog.ShowModal(), ui::mrOk);
        EXPECT_EQ(folder(), "CUST8");
    }
    // The close box, with a question kept open by Cancel: written only when it closes.
    {
        TTabbedOpstelDlg dialog;
        dialog.MailPages->EditUpload->setText(QStringLiteral("CUST9"));
        // The pending company text is what raises the question on closing.
        type(dialog.companyEdit(QStringLiteral("Epos")), QStringLiteral("a@b.co.za"));
        dialogs().answer(ui::mrCancel, QStringLiteral("Save the changes to the company details?"));
        dialog.done(ui::mrCancel);
        // Still the value from the first block: a cancelled close writes no settings.
        EXPECT_EQ(folder(), "CUST8");
        dialogs().answer(ui::mrNo, QStringLiteral("Save the changes to the company details?"));
        dialog.done(ui::mrCancel);
        // No discards the company text only; the upload folder is written all the same because the
        // dialog does close.
        EXPECT_EQ(folder(), "CUST9");
    }
    // Freed without being closed.
    {
        TTabbedOpstelDlg dialog;
        dialog.MailPages->EditUpload->setText(QStringLiteral("CUST10"));
    }
    EXPECT_EQ(folder(), "CUST10");
}

// The installation's access code is set from the dialog at level 5, and
// only there: the commands it guards compare with what was stored.
TEST_F(CompanyDialog, TheAccessCodeIsSetAtLevelFiveOnly)
{
    {
        TTabbedOpstelDlg dialog;
        // No level is set in this test before this point, so it relies on starting at level 5.
        ASSERT_TRUE(dialog.ChangeAccessCode->isEnabled());
        // Two inputs are queued because the code is asked for twice.
        dialogs().input(QStringLiteral("2468")).input(QStringLiteral("2468"));
        dialog.ChangeAccessCode->click();
        EXPECT_TRUE(data::accessCodeMatches(QStringLiteral("2468")));
    }
    // Lowered before the second dialog is built, as the button's state is checked straight after
    // construction.
    data::UserLevel = 4;
    TTabbedOpstelDlg dialog;
    EXPECT_FALSE(dialog.ChangeAccessCode->isEnabled());
    // The level is a global that outlives the dialog, so it is put back.
    data::UserLevel = 5;
}

TEST_F(CompanyDialog, TheServiceCodeUnlocksTheRawGridUntilFocusLeaves)
{
    // Without a stored code nothing matches, and the grid could not be unlocked later on.
    setServiceCode(QStringLiteral("KOVALDI"));
    TTabbedOpstelDlg dialog;
    EXPECT_TRUE(dialog.gridLocked());
    EXPECT_FALSE(dialog.ListBox1->isEnabled());
    EXPECT_EQ(dialog.ListBox1->count(), 7);
    EXPECT_EQ(dialog.DBGrid1->DataSource()->dataSet(), nullptr);  // nothing chosen: nothing shown

    // Wrong case, one letter short, and empty. Each click opens the code dialog again, so each
    // needs its own registered answer.
    for (const char *wrong : {"kovaldi", "KOVALD", ""}) {
        answerServiceCode(QString::fromUtf8(wrong));
        dialog.Redigeer->click();
        EXPECT_TRUE(dialog.gridLocked()) << wrong;
    }
    EXPECT_TRUE(dialogs().shown().empty());  // a wrong code says nothing

    answerServiceCode(QStringLiteral("KOVALDI"));
    dialog.Redigeer->click();
    EXPECT_FALSE(dialog.gridLocked());
    EXPECT_FALSE(dialog.DBGrid1->ReadOnly());
    EXPECT_TRUE(dialog.ListBox1->isEnabled());
    dialog.ListBox1->setCurrentRow(1);
    // Selecting a row in code does not attach a table; the click handler is called for that. Rows
    // 1 and 6 are tried, 6 being the last of the seven.
    dialog.ListBox1Click();
    EXPECT_EQ(dialog.DBGrid1->DataSource()->dataSet(), dm().Table6);
    dialog.ListBox1->setCurrentRow(6);
    dialog.ListBox1Click();
    EXPECT_EQ(dialog.DBGrid1->DataSource()->dataSet(), dm().Table18);

    dialog.OKBtn->click();  // outside the notebook: locked before the dialog closes
    EXPECT_TRUE(dialog.gridLocked());
    EXPECT_TRUE(dialog.DBGrid1->ReadOnly());
    // Locking again restores the starting state: no row selected and no table behind the grid, so
    // nothing stays visible.
    EXPECT_EQ(dialog.ListBox1->currentRow(), -1);
    EXPECT_EQ(dialog.DBGrid1->DataSource()->dataSet(), nullptr);
}

// The company name, read-only on its page, is set in the raw grid of the
// company table once the service code has unlocked it.
TEST_F(CompanyDialog, TheCompanyNameIsSetInTheRawGrid)
{
    setServiceCode(QStringLiteral("KOVALDI"));
    TTabbedOpstelDlg dialog;
    answerServiceCode(QStringLiteral("KOVALDI"));
    dialog.Redigeer->click();
    // The row is looked up by name so that the test does not depend on the order of the list. A
    // missing name would give -1, and the table check below would then stop the test.
    dialog.ListBox1->setCurrentRow(int(rawTableItems().indexOf(QStringLiteral("Firma"))));
    dialog.ListBox1Click();
    ASSERT_EQ(dialog.DBGrid1->DataSource()->dataSet(), dm().Tablemagt);
    QAbstractItemModel *model = dialog.DBGrid1->model();
    // Columns are found by their header text; -1 marks a column that was not found, and the
    // assertion after the loop stops the test before it is used as an index.
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("FirmaNaam"))
            column = c;
    ASSERT_GE(column, 0);
    ASSERT_TRUE(model->setData(model->index(0, column), QStringLiteral("Nuwe Naam (Edms) Bpk")));
    // setData only edits the record; the navigator's post button saves it.
    dialog.DBNavigator4->button(ui::nbPost)->click();
    EXPECT_EQ(read(QStringLiteral("FIRMA"))->FieldByName(QStringLiteral("FirmaNaam")).AsString(),
              "Nuwe Naam (Edms) Bpk");
    // The read-only box on the company page shows the new name too, as the grid was editing the
    // same table, Tablemagt.
    EXPECT_EQ(dialog.companyEdit(QStringLiteral("FirmaNaam"))->text(), "Nuwe Naam (Edms) Bpk");
}

TEST_F(CompanyDialog, TablesOpenBeforeTheDialogStayOpen)
{
    // Table1 is open before the dialog exists, whereas Table6 is opened by the dialog. On
    // destruction it may close only what it opened itself.
    dm().Table1->Open();
    {
        TTabbedOpstelDlg dialog;
        // Shows that the dialog really opened Table6; otherwise finding it closed afterwards would
        // prove nothing.
        EXPECT_TRUE(dm().Table6->Active());
    }
    EXPECT_TRUE(dm().Table1->Active());
    EXPECT_FALSE(dm().Table6->Active());
}

// ---- the service code ------------------------------------------------------

TEST(ServiceCodeForm, SevenCapitalLetters)
{
    // AAAAAAA and ZZZZZZZ test both ends of the permitted letter range.
    for (const char *good : {"KOVALDI", "AAAAAAA", "ZZZZZZZ"})
        EXPECT_TRUE(isServiceCode(QString::fromUtf8(good))) << good;
    // Empty, six and eight letters fail on length. The rest are seven characters long and fail on
    // one of them: lower case, a digit, a space, or a capital outside A to Z. Decoding from UTF-8
    // matters for the last, where Ä must count as one character.
    for (const char *bad : {"", "KOVALD", "KOVALDII", "Kovaldi", "KOVALD1", "KOV LDI", "ÄKOVALD"})
        EXPECT_FALSE(isServiceCode(QString::fromUtf8(bad))) << bad;
}

TEST_F(CompanyDialog, TheServiceCodeIsStoredHashedAndComparedExactly)
{
    // An empty entry must not match an absent code, or a blank answer would unlock the grid on a
    // new installation.
    EXPECT_FALSE(serviceCodeMatches(QString()));  // none set: nothing matches
    EXPECT_FALSE(serviceCodeMatches(QStringLiteral("KOVALDI")));
    setServiceCode(QStringLiteral("PAYROLL"));
    const QString stored = ini::IniFile(data::programSettingsPath())
                               .ReadString(QStringLiteral("Security"), QStringLiteral("ServiceCode"), QString());
    // Read straight from the settings file, to check what is really on disk: a hash, with the code
    // itself nowhere in it.
    EXPECT_TRUE(data::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("PAYROLL")));
    EXPECT_TRUE(serviceCodeMatches(QStringLiteral("PAYROLL")));
    EXPECT_FALSE(serviceCodeMatches(QStringLiteral("payroll")));
    EXPECT_THROW(setServiceCode(QStringLiteral("payroll")), KovaldiError);
    EXPECT_TRUE(serviceCodeMatches(QStringLiteral("PAYROLL")));  // a refused code keeps the old one
    // An empty string is no valid service code, yet it is accepted here: it removes the stored
    // code, after which the old one no longer matches.
    setServiceCode(QString());
    EXPECT_FALSE(serviceCodeMatches(QStringLiteral("PAYROLL")));
}

TEST_F(CompanyDialog, OnlyLevelFiveChangesTheServiceCode)
{
    data::UserLevel = 4;
    // No input is queued, because the level is checked before any code is asked for.
    EXPECT_FALSE(changeServiceCode());
    EXPECT_EQ(dialogs().last().text, "Access too low");

    data::UserLevel = 5;
    // Both entries are well formed and differ in the last letter only, so the refusal can come
    // only from comparing them.
    dialogs().input(QStringLiteral("NUWEKOD")).input(QStringLiteral("NUWEKOE"));
    EXPECT_FALSE(changeServiceCode());
    EXPECT_EQ(dialogs().last().text, "The two codes differ; the service code is not changed");
    // One input is enough: a badly formed code is refused before the repetition is asked for.
    dialogs().input(QStringLiteral("nuwe"));
    EXPECT_FALSE(changeServiceCode());
    EXPECT_EQ(dialogs().last().text, "The service code must be seven capital letters");
    // Neither refused attempt may have stored anything, not even the valid first entry of the
    // differing pair.
    EXPECT_FALSE(serviceCodeMatches(QStringLiteral("NUWEKOD")));

    dialogs().input(QStringLiteral("NUWEKOD")).input(QStringLiteral("NUWEKOD"));
    EXPECT_TRUE(changeServiceCode());
    EXPECT_TRUE(serviceCodeMatches(QStringLiteral("NUWEKOD")));
}

}  // namespace
}  // namespace kv::setup::test

#include "platform/rtl/DateText.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ProgressForm.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QBuffer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kv::ui;
using kv::store::ClientDataSet;
using kv::store::DataSet;
using kv::store::DataSetState;
using kv::store::DataSource;
using kv::store::FieldType;

namespace {

// ================================================================ forms

class NameForm : public Form {
public:
    NameForm()
    {
        Edit1 = new QLineEdit(this);
        BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
        BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
        SetCancelButton(BitBtn2);
        connectGuarded(BitBtn1, &QPushButton::clicked, this, &NameForm::BitBtn1Click);
        connect(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    }
    void BitBtn1Click()
    {
        if (Edit1->text().isEmpty())
            throw kv::KovaldiError(QStringLiteral("Enter a name"));
        SetModalResult(mrOk);
    }
    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};

TEST(Forms, TheModalHookDrivesTheFormThroughItsMembers)
{
    ScriptedDialogs dialogs;
    NameForm form;
    bool wasVisible = false;
    ScopedModalHook hook([&](Form &f) {
        auto &n = dynamic_cast<NameForm &>(f);
        wasVisible = n.isVisible();
        n.BitBtn1->click();  // refused: no name yet, the form stays open
        EXPECT_TRUE(n.isVisible());
        n.Edit1->setText(QStringLiteral("Anna"));
        n.BitBtn1->click();
        return int(mrNone);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Enter a name.")});
    EXPECT_EQ(dialogs.problems(), QString());
}

TEST(Forms, ModalResultComesFromTheFormOrTheHook)
{
    struct Case {
        const char *name;
        std::function<int(NameForm &)> drive;
        int expected;
    };
    const Case cases[] = {
        {"hook result", [](NameForm &) { return int(mrAbort); }, mrAbort},
        {"cancel button", [](NameForm &f) { f.BitBtn2->click(); return int(mrNone); }, mrCancel},
        {"Close()", [](NameForm &f) { f.Close(); return int(mrNone); }, mrCancel},
        {"Escape presses the cancel button", [](NameForm &f) { QTest::keyClick(&f, Qt::Key_Escape); return int(mrNone); },
         mrCancel},
        {"window closed", [](NameForm &f) { f.close(); return int(mrNone); }, mrCancel},
        {"nothing done", [](NameForm &) { return int(mrNone); }, mrNone},
    };
    for (const Case &c : cases) {
        NameForm form;
        form.SetModalResult(mrYes);  // ShowModal starts from mrNone
        ScopedModalHook hook([&](Form &f) { return c.drive(dynamic_cast<NameForm &>(f)); });
        EXPECT_EQ(form.ShowModal(), c.expected) << c.name;
        EXPECT_FALSE(form.isVisible()) << c.name;
    }
    EXPECT_FALSE(hasModalHook());
}

TEST(Forms, EscapeWithoutCancelButtonLeavesTheFormOpen)
{
    Form form;
    ScopedModalHook hook([](Form &f) {
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        return int(mrNone);
    });
    EXPECT_EQ(form.ShowModal(), mrNone);
}

// ================================================================ dialogs

TEST(Dialogs, ScriptedAnswersAreGivenInOrderAndEveryDialogIsRecorded)
{
    ScriptedDialogs dialogs;
    dialogs.answer(mrNo, QStringLiteral("Post the period"))
        .input(QStringLiteral("1234"))
        .cancelInput()
        .saveFile(QStringLiteral("/tmp/out"))
        .openFile(QString())
        .directory(QStringLiteral("/media/usb"));

    EXPECT_EQ(MessageDlg(QStringLiteral("Post the period?"), mtConfirmation, mbYesNo, 0), mrNo);
    ShowMessage(QStringLiteral("Done"));  // one button: answered without the script
    QString code;
    EXPECT_TRUE(InputQuery(QStringLiteral("Code"), QStringLiteral("Enter the code:"), code));
    EXPECT_EQ(code, QStringLiteral("1234"));
    EXPECT_EQ(InputBox(QStringLiteral("Year"), QStringLiteral("Tax year:"), QStringLiteral("2024")),
              QStringLiteral("2024"));
    EXPECT_EQ(PromptForSaveFileName(QStringLiteral("Export"), QStringLiteral("CSV (*.csv)|*.csv"), QString(),
                                    QStringLiteral("csv")),
              QStringLiteral("/tmp/out.csv"));
    EXPECT_EQ(PromptForOpenFileName(QStringLiteral("Picture"), QStringLiteral("Bitmaps (*.BMP)|*.BMP")), QString());
    QString folder = QStringLiteral("/media");
    EXPECT_TRUE(SelectDirectory(QStringLiteral("Backup to"), QString(), folder));
    EXPECT_EQ(folder, QStringLiteral("/media/usb"));

    ASSERT_EQ(dialogs.shown().size(), 7u);
    const ShownDialog &confirm = dialogs.shown()[0];
    EXPECT_EQ(confirm.type, mtConfirmation);
    EXPECT_EQ(confirm.caption, QStringLiteral("Confirm"));
    EXPECT_EQ(confirm.buttons, mbYesNo);
    EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("Kovaldi"));
    EXPECT_EQ(dialogs.shown()[1].result, mrOk);
    EXPECT_EQ(dialogs.shown()[3].value, QStringLiteral("2024"));
    EXPECT_EQ(dialogs.shown()[5].filter, QStringLiteral("Bitmaps (*.BMP)|*.BMP"));
    EXPECT_EQ(dialogs.problems(), QString());
}

TEST(Dialogs, ADialogTheScriptDoesNotFitFailsLoudly)
{
    struct Case {
        const char *name;
        std::function<void(ScriptedDialogs &)> script;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"no answer left", [](ScriptedDialogs &) {},
         [] { MessageDlg(QStringLiteral("Sure?"), mtWarning, mbYesNo, 0); }},
        {"answer of another kind", [](ScriptedDialogs &d) { d.input(QStringLiteral("x")); },
         [] { MessageDlg(QStringLiteral("Sure?"), mtWarning, mbYesNo, 0); }},
        {"answer that is not a button", [](ScriptedDialogs &d) { d.answer(mrOk); },
         [] { MessageDlg(QStringLiteral("Sure?"), mtWarning, mbYesNo, 0); }},
        {"other text than expected", [](ScriptedDialogs &d) { d.answer(mrYes, QStringLiteral("Delete")); },
         [] { MessageDlg(QStringLiteral("Sure?"), mtWarning, mbYesNo, 0); }},
        {"unexpected file chooser", [](ScriptedDialogs &) {},
         [] { PromptForOpenFileName(QStringLiteral("Open"), QString()); }},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        c.script(dialogs);
        // Not a std::exception: the program's own error handling lets it through.
        EXPECT_THROW(guarded(nullptr, c.show), ScriptedDialogs::Unexpected) << c.name;
        EXPECT_EQ(dialogs.failures().size(), 1) << c.name;
        EXPECT_EQ(dialogs.shown().size(), 1u) << c.name;
    }
}

TEST(Dialogs, UnusedAnswersAreReportedAndWindowCloseGivesCancel)
{
    ScriptedDialogs dialogs;
    dialogs.closeWindow().answer(mrYes);
    EXPECT_EQ(MessageDlg(QStringLiteral("Continue?"), mtWarning, mbYesNo, 0), mrCancel);
    EXPECT_EQ(dialogs.problems(), QStringLiteral("unused answer for a message dialog"));
}

TEST(Dialogs, InstallingAServiceAndRestoringIt)
{
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&dialogService(), &inner);
        }
        EXPECT_EQ(&dialogService(), &outer);
    }
    EXPECT_NE(dynamic_cast<QtDialogService *>(&dialogService()), nullptr);
}

TEST(Dialogs, ButtonRules)
{
    struct Case {
        MsgDlgButtons buttons;
        MsgDlgBtn defaultButton;
        MsgDlgBtn cancelButton;
    };
    const Case cases[] = {
        {mbYesNo, mbYes, mbNo},
        {mbYesNoCancel, mbYes, mbCancel},
        {mbOKCancel, mbOK, mbCancel},
        {mbOK, mbOK, mbOK},
        {mbAbortRetryIgnore, mbRetry, mbOK},
        {MsgDlgButtons(mbAbort | mbIgnore), mbAbort, mbOK},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(defaultButtonOf(c.buttons), c.defaultButton) << int(c.buttons);
        EXPECT_EQ(cancelButtonOf(c.buttons), c.cancelButton) << int(c.buttons);
    }
    EXPECT_EQ(buttonCaption(mbNoToAll), QStringLiteral("N&o to All"));
    EXPECT_EQ(dialogTypeCaption(mtWarning), QStringLiteral("Warning"));
    EXPECT_EQ(dialogTypeCaption(mtInformation), QStringLiteral("Information"));
    EXPECT_EQ(dialogTypeCaption(mtCustom), QStringLiteral("Kovaldi"));
}

TEST(Dialogs, TheRealMessageBoxShowsTheButtonSetAndGivesTheirResults)
{
    struct Case {
        MsgDlgButtons buttons;
        const char *press;  // a caption, or "" for Escape
        int expected;
        QStringList captions;
    };
    const Case cases[] = {
        {mbYesNoCancel, "&No", mrNo, {"&Yes", "&No", "Cancel"}},
        {mbYesNoCancel, "", mrCancel, {"&Yes", "&No", "Cancel"}},
        {mbYesNo, "", mrNo, {"&Yes", "&No"}},
        {MsgDlgButtons(mbOK | mbAll | mbNoToAll), "&All", mrAll, {"OK", "&All", "N&o to All"}},
    };
    for (const Case &c : cases) {
        QStringList captions;
        QString title;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            QAbstractButton *press = box->escapeButton();
            for (QAbstractButton *b : box->buttons()) {
                captions << b->text();
                if (b->text() == QLatin1String(c.press))
                    press = b;
            }
            if (*c.press)
                press->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        MessageRequest request;
        request.type = mtWarning;
        request.text = QStringLiteral("Go on?");
        request.caption = dialogTypeCaption(mtWarning);
        request.buttons = c.buttons;
        QtDialogService real;
        EXPECT_EQ(real.message(request), c.expected) << c.press;
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(title, QStringLiteral("Warning"));
    }
}

TEST(Dialogs, FilterTextBecomesQtNameFilters)
{
    struct Case {
        const char *filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Bitmaps (*.BMP)|*.BMP", {"Bitmaps (*.BMP)"}},
        {"Text files|*.txt;*.csv", {"Text files (*.txt *.csv)"}},
        {"Pictures (*.jpg)|*.jpg;*.jpeg|All files (*.*)|*.*", {"Pictures (*.jpg *.jpeg)", "All files (*.*)"}},
        {"", {}},
        {"Dangling", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

// ================================================================ error display

TEST(ErrorDisplay, GuardedShowsErrorsAndIsSilentOnAbort)
{
    ScriptedDialogs dialogs;
    EXPECT_TRUE(guarded(nullptr, [] {}));
    EXPECT_FALSE(guarded(nullptr, [] { kv::Abort(); }));
    EXPECT_TRUE(dialogs.shown().empty());

    EXPECT_FALSE(guarded(nullptr, [] { throw kv::rtl::InOutError(QStringLiteral("File not found"), "x"); }));
    EXPECT_FALSE(guarded(nullptr, [] { throw std::runtime_error("bad_alloc"); }));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("File not found."));
    EXPECT_EQ(dialogs.shown()[0].type, mtError);
    EXPECT_EQ(dialogs.shown()[0].buttons, MsgDlgButtons(mbOK));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kovaldi"));
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("bad_alloc."));
}

TEST(ErrorDisplay, AClosingFullStopIsAddedAfterLettersAndDigitsOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Disk full", "Disk full."}, {"Done.", "Done."},  {"Why!", "Why!"}, {"Code 12", "Code 12."},
        {"(none)", "(none)"},        {"Is it?", "Is it?."}, {"", ""},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(errorDisplayText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
}

class CheckForm : public Form {
public:
    CheckForm()
    {
        CheckBox1 = new QCheckBox(this);
        connectGuarded(CheckBox1, &QCheckBox::toggled, this, &CheckForm::CheckBox1Click);
        connectGuarded(CheckBox1, &QCheckBox::clicked, this, [this] { ++clicks; });
    }
    void CheckBox1Click(bool checked)
    {
        if (checked)
            throw kv::KovaldiError(QStringLiteral("Not allowed"));
    }
    QCheckBox *CheckBox1;
    int clicks = 0;
};

TEST(ErrorDisplay, ConnectGuardedPassesSignalArgumentsAndShowsTheError)
{
    ScriptedDialogs dialogs;
    CheckForm form;
    form.CheckBox1->click();
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Not allowed.")});
}

class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw kv::KovaldiError(QStringLiteral("Boom"));
        if (e->type() == QEvent::User + 1)
            kv::Abort();
        return QObject::event(e);
    }
};

TEST(ErrorDisplay, NoExceptionLeavesTheEventLoop)
{
    ScriptedDialogs dialogs;
    Thrower thrower;
    QEvent boom(QEvent::User);
    QEvent abort(QEvent::Type(QEvent::User + 1));
    QCoreApplication::sendEvent(&thrower, &boom);
    QCoreApplication::sendEvent(&thrower, &abort);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Boom.")});
}

// ================================================================ progress

TEST(Progress, StepItWrapsPastTheMaximumAndPositionIsHeldInRange)
{
    ProgressBar bar;
    bar.SetMax(10);
    bar.SetStep(3);
    QList<int> positions;
    for (int i = 0; i < 4; ++i) {
        bar.StepIt();
        positions << bar.Position();
    }
    EXPECT_EQ(positions, (QList<int>{3, 6, 9, 2}));
    bar.SetPosition(15);
    EXPECT_EQ(bar.Position(), 10);
    bar.SetPosition(-1);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(Progress, TheSharedProgressFormStartsAsItsCallersExpect)
{
    TProgressForm form;
    EXPECT_EQ(form.Caption(), QStringLiteral("Status"));
    EXPECT_EQ(form.StatusLabel->text(), QStringLiteral("Kovaldi is in the process of processing. Please wait ..."));
    EXPECT_EQ(form.Progress->Position(), 0);
    form.Progress->SetMax(2);
    form.Show();
    form.StepIt();
    form.StepIt();
    EXPECT_EQ(form.Progress->Position(), 2);
    form.Hide();
}

// ================================================================ data controls

class DataControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.FieldDefs()
            .field("Nommer", FieldType::Integer)
            .str("Naam", 10)
            .field("Tarief", FieldType::Float)
            .field("Aktief", FieldType::Boolean)
            .str("Geslag", 1)
            .field("Nota", FieldType::Memo)
            .field("Foto", FieldType::Graphic);
        reload();
        source.SetDataSet(&cds);
    }
    // The three records, fresh.
    void reload()
    {
        cds.SetReadOnly(false);
        cds.CreateDataSet();
        add(1, "Anna", "V", true);
        add(2, "Ben", "M", false);
        add(3, "Carl", "M", QVariant());
        cds.First();
    }
    void TearDown() override { EXPECT_EQ(dialogs.problems(), QString()); }

    void add(int nommer, const char *naam, const char *geslag, const QVariant &aktief)
    {
        cds.Append();
        cds["Nommer"] = nommer;
        cds["Naam"] = QString::fromUtf8(naam);
        cds["Geslag"] = QString::fromUtf8(geslag);
        cds["Aktief"] = aktief;
        cds.Post();
    }

    // The list of a lookup over `Geslag`: "M" Manlik, "V" Vroulik.
    static void fillGenderList(ClientDataSet &list)
    {
        list.FieldDefs().str("Kode", 1).str("Beskrywing", 20);
        list.CreateDataSet();
        for (const auto &[kode, text] : {std::pair{"M", "Manlik"}, std::pair{"V", "Vroulik"}}) {
            list.Append();
            list["Kode"] = QString::fromUtf8(kode);
            list["Beskrywing"] = QString::fromUtf8(text);
            list.Post();
        }
        list.First();
    }

    ScriptedDialogs dialogs;
    ClientDataSet cds;
    DataSource source;
};

TEST_F(DataControlsTest, DBEditFollowsScrollingAndWritesTypedTextBack)
{
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Naam");
    EXPECT_EQ(edit.text(), QStringLiteral("Anna"));
    EXPECT_EQ(edit.maxLength(), 10);
    cds.Next();
    EXPECT_EQ(edit.text(), QStringLiteral("Ben"));

    QTest::keyClicks(&edit, "ny");
    EXPECT_EQ(cds.State(), DataSetState::Edit);                  // typing started the edit
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("Ben"));    // written only on leaving
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("Benny"));
    EXPECT_EQ(edit.text(), QStringLiteral("Benny"));

    cds.Next();  // posts
    EXPECT_EQ(edit.text(), QStringLiteral("Carl"));
    cds.Prior();
    EXPECT_EQ(edit.text(), QStringLiteral("Benny"));

    cds.Close();
    EXPECT_EQ(edit.text(), QString());
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(DataControlsTest, DBEditKeepsARefusedValueAndEscapePutsTheFieldBack)
{
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Nommer");
    QTest::keyClicks(&edit, "x");
    EXPECT_FALSE(edit.UpdateRecord());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().type, mtError);
    EXPECT_EQ(edit.text(), QStringLiteral("1x"));
    EXPECT_EQ(cds["Nommer"].AsInteger(), 1);
    EXPECT_TRUE(edit.dataLink().modified());

    // Another control's change does not overwrite what is being typed.
    cds["Naam"] = QStringLiteral("Annie");
    EXPECT_EQ(edit.text(), QStringLiteral("1x"));

    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    EXPECT_FALSE(edit.dataLink().modified());
}

TEST_F(DataControlsTest, ControlsAreReadOnlyWhenTheFieldCannotBeChanged)
{
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Naam");
    EXPECT_FALSE(edit.isReadOnly());
    edit.SetReadOnly(true);
    EXPECT_TRUE(edit.isReadOnly());
    edit.SetReadOnly(false);
    cds.SetReadOnly(true);
    cds.Next();
    EXPECT_TRUE(edit.isReadOnly());
    edit.SetDataField("NoSuchField");
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.text(), QString());
}

TEST_F(DataControlsTest, TypingIntoAnEmptyDataSetInsertsARecord)
{
    cds.EmptyDataSet();
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Naam");
    QTest::keyClicks(&edit, "Dirk");
    EXPECT_EQ(cds.State(), DataSetState::Insert);
    ASSERT_TRUE(edit.UpdateRecord());
    cds.Post();
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("Dirk"));
}

TEST_F(DataControlsTest, DBTextAndDBMemoShowTheRecordAndTheMemoKeepsCrLf)
{
    DBText label;
    label.SetDataSource(&source);
    label.SetDataField("Naam");
    DBMemo memo;
    memo.SetDataSource(&source);
    memo.SetDataField("Nota");
    cds.Edit();
    cds["Nota"] = QStringLiteral("one\r\ntwo");
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("one\ntwo"));
    memo.setPlainText(QStringLiteral("three\nfour"));
    ASSERT_TRUE(memo.UpdateRecord());
    EXPECT_EQ(cds["Nota"].AsString(), QStringLiteral("three\r\nfour"));
    cds.Post();
    cds.Next();
    EXPECT_EQ(label.text(), QStringLiteral("Ben"));
    EXPECT_EQ(memo.toPlainText(), QString());
}

TEST_F(DataControlsTest, DBCheckBoxShowsBooleanAndTextFields)
{
    DBCheckBox box;
    box.SetDataSource(&source);
    box.SetDataField("Aktief");
    const Qt::CheckState aktief[] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
    for (int rec = 1; rec <= 3; ++rec) {
        cds.SetRecNo(rec);
        EXPECT_EQ(box.checkState(), aktief[rec - 1]) << rec;
    }
    box.click();  // from grey to checked
    EXPECT_TRUE(cds["Aktief"].AsBoolean());

    box.SetDataField("Geslag");
    box.SetValueChecked(QStringLiteral("M;Male"));
    box.SetValueUnchecked(QStringLiteral("V"));
    const std::pair<const char *, Qt::CheckState> texts[] = {
        {"M", Qt::Checked}, {"Male", Qt::Checked}, {"m", Qt::Checked}, {"V", Qt::Unchecked}, {"X", Qt::PartiallyChecked}};
    for (const auto &[text, state] : texts) {
        cds["Geslag"] = QString::fromUtf8(text);
        EXPECT_EQ(box.checkState(), state) << text;
    }
    cds["Geslag"] = QStringLiteral("V");
    box.click();
    EXPECT_EQ(cds["Geslag"].AsString(), QStringLiteral("M"));
}

TEST_F(DataControlsTest, DBComboBoxShowsAndWritesTheChosenText)
{
    DBComboBox combo;
    combo.setEditable(false);
    combo.SetDataSource(&source);
    combo.SetDataField("Geslag");
    combo.addItems({QStringLiteral("M"), QStringLiteral("V")});
    EXPECT_EQ(combo.currentText(), QStringLiteral("V"));
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    EXPECT_EQ(cds["Geslag"].AsString(), QStringLiteral("M"));

    combo.setEditable(true);
    cds["Geslag"] = QStringLiteral("X");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("X"));
}

TEST_F(DataControlsTest, DBLookupComboBoxShowsTheListFieldAndWritesTheKey)
{
    ClientDataSet list;
    fillGenderList(list);
    DataSource listSource(&list);

    DBLookupComboBox lookup;
    lookup.SetDataSource(&source);
    lookup.SetDataField("Geslag");
    lookup.SetListSource(&listSource);
    lookup.SetKeyField("Kode");
    lookup.SetListField("Beskrywing");
    EXPECT_EQ(lookup.currentText(), QStringLiteral("Vroulik"));
    EXPECT_EQ(list.RecNo(), 1);  // reading the list put its cursor back
    cds.Next();
    EXPECT_EQ(lookup.currentText(), QStringLiteral("Manlik"));

    lookup.setCurrentIndex(1);
    emit lookup.activated(1);
    EXPECT_EQ(cds["Geslag"].AsString(), QStringLiteral("V"));
    EXPECT_EQ(list["Kode"].AsString(), QStringLiteral("V"));  // the list follows the choice

    list.Append();
    list["Kode"] = QStringLiteral("O");
    list["Beskrywing"] = QStringLiteral("Onbekend");
    list.Post();
    QCoreApplication::processEvents();
    EXPECT_EQ(lookup.count(), 3);
    EXPECT_EQ(lookup.currentText(), QStringLiteral("Vroulik"));
}

// Several list fields stand side by side in the drop-down, each in its
// display form; the box shows the first, and choosing still writes the key.
TEST_F(DataControlsTest, DBLookupComboBoxShowsEveryListFieldInTheDropDown)
{
    ClientDataSet periods;
    periods.FieldDefs()
        .field("Periodenr", FieldType::Smallint)
        .field("Begindatum", FieldType::Date)
        .field("Faktor", FieldType::Float)
        .display({"Faktor"}, "#0.00");
    periods.CreateDataSet();
    for (int p = 1; p <= 2; ++p) {
        periods.Append();
        periods["Periodenr"] = p;
        periods["Begindatum"] = QDate(2025, 2 + p, 1);
        periods["Faktor"] = 1.5 * p;
        periods.Post();
    }
    periods.First();
    DataSource listSource(&periods);

    DBLookupComboBox lookup;
    lookup.SetDataSource(&source);
    lookup.SetDataField("Nommer");
    lookup.SetListSource(&listSource);
    lookup.SetKeyField("Periodenr");
    lookup.SetListField("Periodenr;Begindatum;Geen;Faktor");  // a name the list lacks is left out
    ASSERT_EQ(lookup.count(), 2);
    EXPECT_EQ(lookup.ListTexts(0), (QStringList{"1", kv::rtl::DateToStr(QDate(2025, 3, 1)), "1.50"}));
    EXPECT_EQ(lookup.ListTexts(1), (QStringList{"2", kv::rtl::DateToStr(QDate(2025, 4, 1)), "3.00"}));
    EXPECT_EQ(lookup.currentText(), QStringLiteral("1"));  // Nommer 1: the box shows the first field
    EXPECT_NE(qobject_cast<QTableView *>(lookup.view()), nullptr);
    lookup.setCurrentIndex(1);
    emit lookup.activated(1);
    EXPECT_EQ(cds["Nommer"].AsInteger(), 2);

    // One list field keeps the plain list.
    DBLookupComboBox single;
    single.SetListSource(&listSource);
    single.SetKeyField("Periodenr");
    single.SetListField("Begindatum");
    EXPECT_EQ(single.ListTexts(1), (QStringList{kv::rtl::DateToStr(QDate(2025, 4, 1))}));
    EXPECT_EQ(qobject_cast<QTableView *>(single.view()), nullptr);
}

// A list that cannot be read: a scroll event's refusal leaves it to be read
// later without a word; any other error reaches the caller, never hidden.
// Either way the list's cursor is back on its record with its controls on.
TEST_F(DataControlsTest, ALookupListThatCannotBeReadRaisesUnlessAScrollWasRefused)
{
    ClientDataSet list;
    fillGenderList(list);
    DataSource listSource(&list);
    bool failing = true;
    bool refuse = true;
    list.AfterScroll = [&](DataSet &) {
        if (!failing)
            return;
        if (refuse)
            kv::Abort();
        throw kv::DatabaseError(QStringLiteral("disk I/O error"));
    };
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "database error");
        refuse = refused;
        failing = true;
        DBLookupComboBox lookup;
        lookup.SetDataSource(&source);
        lookup.SetDataField("Geslag");
        lookup.SetListSource(&listSource);
        lookup.SetKeyField("Kode");
        if (refused)
            EXPECT_NO_THROW(lookup.SetListField("Beskrywing"));
        else
            EXPECT_THROW(lookup.SetListField("Beskrywing"), kv::DatabaseError);
        EXPECT_EQ(lookup.count(), 0);
        EXPECT_EQ(list.RecNo(), 1);
        EXPECT_FALSE(list.ControlsDisabled());
        failing = false;
        lookup.SetListField("Beskrywing");
        EXPECT_EQ(lookup.count(), 2);
        EXPECT_EQ(lookup.currentText(), QStringLiteral("Vroulik"));
    }
    list.AfterScroll = nullptr;
}

// The grid reads rows while it paints, where no error may pass: a refused
// scroll leaves the rows unread without a word; any other error is shown
// once the paint is over, once, and no row is read until the dataset
// changes. The cursor is back on its record either way.
TEST_F(DataControlsTest, AGridShowsAReadErrorOnceAndIsSilentOnARefusedScroll)
{
    DataSetModel model;
    model.setDataSource(&source);
    struct Case {
        const char *name;
        std::function<void()> fail;
        QStringList shown;
    } const cases[] = {
        {"refused", [] { kv::Abort(); }, {}},
        {"database error", [] { throw kv::DatabaseError(QStringLiteral("disk I/O error")); },
         {QStringLiteral("disk I/O error.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        cds.First();
        model.invalidate();
        bool failing = true;
        int scrolls = 0;
        cds.AfterScroll = [&](DataSet &) {
            ++scrolls;
            if (failing)
                c.fail();
        };
        EXPECT_FALSE(model.index(2, 1).data().isValid());
        const int firstTry = scrolls;
        EXPECT_FALSE(model.index(1, 1).data().isValid());
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), c.shown);
        EXPECT_EQ(scrolls > firstTry, c.shown.isEmpty());  // after an error nothing is read again
        EXPECT_EQ(cds.RecNo(), 1);
        EXPECT_FALSE(cds.ControlsDisabled());
        failing = false;
        model.invalidate();
        EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("Carl"));
        EXPECT_EQ(cds.RecNo(), 1);
        // The handler holds this case's counters: it goes with them.
        cds.AfterScroll = nullptr;
    }
}

TEST_F(DataControlsTest, DBImageShowsAndLoadsPictures)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("face.png");
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));
    const QString junk = dir.filePath("junk.png");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    DBImage image;
    image.SetDataSource(&source);
    image.SetDataField("Foto");
    EXPECT_TRUE(image.Picture().isNull());
    image.LoadFromFile(png);
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    EXPECT_EQ(image.Picture().size(), QSize(4, 3));
    cds.Post();
    cds.Next();
    EXPECT_TRUE(image.Picture().isNull());
    cds.Prior();
    EXPECT_EQ(image.Picture().size(), QSize(4, 3));

    EXPECT_THROW(image.LoadFromFile(junk), kv::KovaldiError);
    EXPECT_THROW(image.LoadFromFile(dir.filePath("missing.png")), kv::rtl::InOutError);
    // A file larger than any picture is refused before it is read.
    const QString huge = dir.filePath("huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(33) << 20));
    }
    try {
        image.LoadFromFile(huge);
        ADD_FAILURE() << "a file of 33 MB was taken as a picture";
    } catch (const kv::rtl::InOutError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("larger than 32 MB"))) << e.message().toStdString();
    }
}

// ---------------------------------------------------------------- grid

// Collects the model tester's complaints.
class ModelTesterFailures {
public:
    ModelTesterFailures() { s_failures.clear(), m_previous = qInstallMessageHandler(&handler); }
    ~ModelTesterFailures() { qInstallMessageHandler(m_previous); }
    QStringList failures() const { return s_failures; }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.contains(QLatin1String("FAIL")))
            s_failures << message;
    }
    static inline QStringList s_failures;
    QtMessageHandler m_previous;
};

QStringList column(const QAbstractItemModel &model, int c)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, c).data().toString();
    return out;
}

TEST_F(DataControlsTest, DataSetModelStaysConsistentThroughEditsInsertsDeletesAndFilters)
{
    ModelTesterFailures complaints;
    DataSetModel model;
    model.setDataSource(&source);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Naam"));
    EXPECT_EQ(column(model, 1), (QStringList{"Anna", "Ben", "Carl"}));
    EXPECT_EQ(model.index(0, 5).data().toString(), QStringLiteral("(memo)"));

    cds.Insert();
    EXPECT_EQ(model.rowCount(), 4);  // the new record shows as an extra row
    EXPECT_EQ(model.currentRow(), 3);
    cds["Nommer"] = 4;
    cds["Naam"] = QStringLiteral("Dirk");
    EXPECT_EQ(model.index(3, 1).data().toString(), QStringLiteral("Dirk"));
    cds.Post();
    EXPECT_EQ(column(model, 1), (QStringList{"Anna", "Ben", "Carl", "Dirk"}));
    cds.Insert();
    cds.Cancel();
    EXPECT_EQ(model.rowCount(), 4);

    cds.SetRecNo(2);
    cds.Edit();
    cds["Nota"] = QStringLiteral("text");
    cds.Post();
    EXPECT_EQ(model.index(1, 5).data().toString(), QStringLiteral("(MEMO)"));
    cds.Delete();
    EXPECT_EQ(column(model, 1), (QStringList{"Anna", "Carl", "Dirk"}));

    cds.SetFilter("Nommer >= 3");
    cds.SetFiltered(true);
    EXPECT_EQ(column(model, 1), (QStringList{"Carl", "Dirk"}));
    cds.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    cds.Open();
    EXPECT_EQ(model.rowCount(), 2);

    EXPECT_EQ(complaints.failures(), QStringList());
}

TEST_F(DataControlsTest, DBGridFollowsTheDataSetAndMovesIt)
{
    DBGrid grid;
    grid.SetDataSource(&source);
    cds.SetRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(cds.RecNo(), 2);

    // Editing a cell edits the record of its row.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("Annie")));
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("Annie"));
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), QStringLiteral("one")));
    EXPECT_EQ(dialogs.shown().size(), 1u);  // the refused number was shown
    cds.Post();

    // Calculated, memo and picture fields are not edited in cells.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 5)) & Qt::ItemIsEditable);
    grid.SetReadOnly(true);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);

    // A column may be shown only in a grid that is edited.
    grid.SetReadOnly(false);
    grid.SetColumns({{QStringLiteral("Nommer"), QStringLiteral("Number"), true}, {QStringLiteral("Naam"), QString()}});
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), 7));
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
}

// Each column carries its own title, lock, colours, alignment, width and
// visibility; a locked column is not typed into however the cell is reached,
// and changing one column at run time leaves the others as they were.
TEST_F(DataControlsTest, DBGridColumnsCarryTheirOwnSettings)
{
    DBGrid grid;
    grid.SetDataSource(&source);
    GridColumn name{"Naam", "Name"};
    name.colour = QColor(Qt::cyan);
    name.fontColour = QColor(Qt::darkBlue);
    name.width = 140;
    GridColumn rate{"Tarief", {}, true};
    rate.alignment = Qt::AlignCenter;
    GridColumn number{"Nommer", {}};
    number.visible = false;
    grid.SetColumns({number, name, rate});
    grid.resize(500, 200);
    grid.show();
    QAbstractItemModel &model = *grid.model();

    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tarief"));
    EXPECT_EQ(model.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::cyan));
    EXPECT_EQ(model.index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkBlue));
    EXPECT_FALSE(model.index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 140);
    EXPECT_TRUE(grid.isColumnHidden(0));

    // The locked column refuses typing, through the model and through keys.
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("9")));
    grid.setCurrentIndex(model.index(0, 2));
    QTest::keyClicks(&grid, "9");
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_TRUE(cds["Tarief"].IsNull());

    // A run-time change of one column; the others keep their settings, and
    // widths and visibility survive the dataset being closed and opened.
    GridColumn unlocked = grid.Column("tarief");
    EXPECT_TRUE(unlocked.readOnly);
    unlocked.readOnly = false;
    unlocked.title = QStringLiteral("Rate");
    grid.SetColumn(unlocked);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Rate"));
    EXPECT_TRUE(model.setData(model.index(0, 2), QStringLiteral("12.5")));
    EXPECT_EQ(cds["Tarief"].AsFloat(), 12.5);
    cds.Post();
    EXPECT_EQ(grid.Column("Naam").width, 140);
    cds.Close();
    cds.Open();
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 140);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::cyan));

    // The whole grid's lock still covers every column.
    grid.SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
}

// A column is never narrower than its title, whenever the grid is pointed at
// other columns or another dataset; a column already wider keeps its width.
TEST_F(DataControlsTest, DBGridColumnsAreAtLeastAsWideAsTheirTitles)
{
    DBGrid grid;
    QHeaderView *header = grid.horizontalHeader();
    // A highlighted section paints its title in bold.
    const auto needed = [header](const QString &title) {
        QFont bold = header->font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(title)
             + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    };
    const QString longTitle = QStringLiteral("Hours or Days in 1 pay period of the position");
    header->setDefaultSectionSize(60);
    grid.SetColumns({{QStringLiteral("Nommer"), longTitle}, {QStringLiteral("Naam"), QStringLiteral("N")}});
    grid.SetDataSource(&source);
    EXPECT_GE(header->sectionSize(0), needed(longTitle));
    EXPECT_EQ(header->sectionSize(1), 60);

    cds.Close();  // the columns go and come back with the dataset
    cds.Open();
    EXPECT_GE(header->sectionSize(0), needed(longTitle));
    grid.SetColumns({{QStringLiteral("Naam"), longTitle + longTitle}});
    EXPECT_GE(header->sectionSize(0), needed(longTitle + longTitle));
    EXPECT_LT(header->sectionSize(0), needed(longTitle + longTitle + longTitle));
}

TEST(DataSetModelLarge, AGridOverManyRowsReadsOnlyWhatItShowsAndPutsTheCursorBack)
{
    ClientDataSet cds;
    cds.FieldDefs().field("Nommer", FieldType::Integer).str("Naam", 20);
    cds.CreateDataSet();
    {
        kv::store::Transaction filling(kv::store::Session::instance().memory());
        for (int i = 1; i <= 10000; ++i) {
            cds.Append();
            cds["Nommer"] = i;
            cds["Naam"] = QStringLiteral("Name %1").arg(i);
            cds.Post();
        }
        filling.commit();
    }
    int scrolls = 0;
    cds.AfterScroll = [&](DataSet &) { ++scrolls; };
    DataSource source(&cds);
    DBGrid grid;
    grid.SetDataSource(&source);
    grid.resize(400, 300);
    grid.show();
    QCoreApplication::processEvents();

    cds.Last();
    cds.Next();  // at the end, Eof set
    scrolls = 0;
    QCoreApplication::processEvents();  // paints the rows around the last
    auto *model = grid.dataSetModel();
    EXPECT_EQ(model->index(5000, 1).data().toString(), QStringLiteral("Name 5001"));
    for (int r = 5000; r < 5040; ++r)
        model->index(r, 1).data();
    EXPECT_LT(scrolls, 200);
    EXPECT_EQ(cds.RecNo(), 10000);
    EXPECT_TRUE(cds.Eof());

    // Inside a loop with the controls disabled no row is read.
    cds.First();
    cds.DisableControls();
    scrolls = 0;
    EXPECT_FALSE(model->index(7000, 1).data().isValid());
    EXPECT_EQ(scrolls, 0);
    cds.EnableControls();
    EXPECT_EQ(model->index(7000, 1).data().toString(), QStringLiteral("Name 7001"));
    EXPECT_TRUE(cds.Bof());

    // Nor while a record is being edited: moving would post it.
    cds.Edit();
    cds["Naam"] = QStringLiteral("Changed");
    EXPECT_FALSE(model->index(8000, 1).data().isValid());
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Changed"));
    EXPECT_EQ(cds.State(), DataSetState::Edit);
    cds.Cancel();
    EXPECT_EQ(model->index(8000, 1).data().toString(), QStringLiteral("Name 8001"));
}

// ---------------------------------------------------------------- navigator

TEST_F(DataControlsTest, DBNavigatorEnablesItsButtonsByTheDataSetsState)
{
    const NavigateButtons moves = nbFirst | nbPrior | nbNext | nbLast;
    struct Case {
        const char *name;
        std::function<void(ClientDataSet &)> setup;
        NavigateButtons enabled;
    };
    const Case cases[] = {
        {"at the first record", [](ClientDataSet &d) { d.First(); },
         nbNext | nbLast | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"at the last record", [](ClientDataSet &d) { d.Last(); },
         nbFirst | nbPrior | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"in the middle", [](ClientDataSet &d) { d.SetRecNo(2); }, moves | nbInsert | nbDelete | nbEdit | nbRefresh},
        {"editing",
         [](ClientDataSet &d) {
             d.SetRecNo(2);
             d.Edit();
         },
         moves | nbInsert | nbDelete | nbPost | nbCancel | nbRefresh},
        {"read-only",
         [](ClientDataSet &d) {
             d.SetReadOnly(true);
             d.SetRecNo(2);
         },
         moves},
        {"empty", [](ClientDataSet &d) { d.EmptyDataSet(); }, nbInsert | nbEdit | nbRefresh},
        {"closed", [](ClientDataSet &d) { d.Close(); }, NavigateButtons()},
    };
    for (const Case &c : cases) {
        reload();
        DBNavigator navigator;
        navigator.SetDataSource(&source);
        c.setup(cds);
        QCoreApplication::processEvents();
        for (NavigateBtn b : allNavigateButtons)
            EXPECT_EQ(navigator.button(b)->isEnabled(), c.enabled.testFlag(b)) << c.name << " button " << int(b);
    }
}

TEST_F(DataControlsTest, DBNavigatorDeletesOnlyAfterConfirmation)
{
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    dialogs.answer(mrCancel, QStringLiteral("Delete record?")).answer(mrOk, QStringLiteral("Delete record?"));
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(cds.RecordCount(), 3);
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("Ben"));
}

TEST_F(DataControlsTest, DBNavigatorPostWritesTheFocusedEditFirst)
{
    QWidget window;
    auto *edit = new DBEdit(&window);
    auto *navigator = new DBNavigator(&window);
    edit->move(0, 40);
    edit->SetDataSource(&source);
    edit->SetDataField("Naam");
    navigator->SetDataSource(&source);
    window.show();
    window.activateWindow();
    edit->setFocus();
    if (!QTest::qWaitForWindowActive(&window) || QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    QTest::keyClicks(edit, "X");
    navigator->button(nbPost)->click();
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("AnnaX"));
}

// A new row is typed into at once, at its first cell that takes typing, and
// the navigator writes the cell being typed into before it posts; Cancel
// drops it, and a value the field refuses keeps the cell open and the row
// unposted.
TEST_F(DataControlsTest, ANewRowTakesTypingAndTheNavigatorWritesTheCellFirst)
{
    QWidget window;
    auto *grid = new DBGrid(&window);
    auto *navigator = new DBNavigator(&window);
    grid->resize(300, 150);
    navigator->move(0, 160);
    grid->SetDataSource(&source);
    grid->SetColumns({{QStringLiteral("Geslag"), QString(), true}, {QStringLiteral("Naam"), QStringLiteral("Name")},
                      {QStringLiteral("Nommer"), QString()}});
    navigator->SetDataSource(&source);
    window.resize(320, 200);
    window.show();
    window.activateWindow();
    grid->setFocus();
    if (!QTest::qWaitForWindowActive(&window) || QApplication::focusWidget() != grid)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    // Each key goes where the focus is, as the keyboard's would: the first
    // opens the cell, the others go to it.
    auto type = [](const char *keys) {
        for (const char *key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
    };

    navigator->button(nbInsert)->click();
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 1));  // the locked first column is passed by
    type("Dirk");
    navigator->button(nbPost)->click();
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(cds.RecordCount(), 4);
    EXPECT_EQ(cds["Naam"].AsString(), QStringLiteral("Dirk"));

    navigator->button(nbInsert)->click();
    type("Eva");
    navigator->button(nbCancel)->click();
    EXPECT_EQ(cds.State(), DataSetState::Browse);
    EXPECT_EQ(cds.RecordCount(), 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(cds.State(), DataSetState::Browse);  // the dropped cell writes nothing later

    navigator->button(nbInsert)->click();
    grid->setCurrentIndex(grid->model()->index(4, 2));
    type("x");
    navigator->button(nbPost)->click();
    EXPECT_EQ(dialogs.shown().size(), 1u);  // "x" is no number
    EXPECT_EQ(cds.State(), DataSetState::Insert);
    EXPECT_EQ(cds.RecordCount(), 4);
    cds.Cancel();
}

// ================================================================ field lengths, ranges and display formats

// Two employees with a String(30) name, a money amount shown "#0.00", an
// age shown "#0.0", a quantity without a display format, a tariff (money)
// without one and a code shown and typed in four digits.
class FieldFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cds.FieldDefs()
            .field("Nommer", FieldType::Integer)
            .str("Naam", 30)
            .field("Bedrag", FieldType::Currency)
            .field("Ouderdom", FieldType::Float)
            .field("Hoev", FieldType::Float)
            .field("Tarief", FieldType::Currency)
            .field("Kode", FieldType::Float)
            .display({"Bedrag"}, "#0.00")
            .display({"Ouderdom"}, "#0.0")
            .display({"Kode"}, "0000")
            .edit({"Kode"}, "0000");
        cds.CreateDataSet();
        add(1, "Botha J", 1234.5, 41.6837782340862, 2.5, 12.5, 42);
        add(2, "Dlamini S", 17.125, 65.0, 0.0, 0.0125, 7);
        cds.First();
        source.SetDataSet(&cds);
    }
    void TearDown() override { EXPECT_EQ(dialogs.problems(), QString()); }

    void add(int nommer, const char *naam, double bedrag, double ouderdom, double hoev, double tarief, double kode)
    {
        cds.Append();
        cds["Nommer"] = nommer;
        cds["Naam"] = QString::fromUtf8(naam);
        cds["Bedrag"] = bedrag;
        cds["Ouderdom"] = ouderdom;
        cds["Hoev"] = hoev;
        cds["Tarief"] = tarief;
        cds["Kode"] = kode;
        cds.Post();
    }

    // A window that holds the control and has the keyboard focus, or null
    // when the platform gives none.
    bool focusOn(QWidget &window, QWidget *control)
    {
        window.show();
        window.activateWindow();
        control->setFocus();
        return QTest::qWaitForWindowActive(&window) && QApplication::focusWidget() == control;
    }

    ScriptedDialogs dialogs;
    ClientDataSet cds;
    DataSource source;
};

TEST_F(FieldFormsTest, EditsTextsAndGridCellsShowNumbersInTheirDisplayFormat)
{
    struct Case {
        const char *field;
        int column;
        QStringList shown;  // rows 1 and 2
        QString plain;      // row 1 as typed into
    };
    const Case cases[] = {
        {"Bedrag", 2, {"1234.50", "17.13"}, "1234.5"},
        {"Ouderdom", 3, {"41.7", "65.0"}, "41.6837782340862"},
        {"Hoev", 4, {"2.5", "0"}, "2.5"},
        {"Tarief", 5, {"12.50", "0.0125"}, "12.5"},  // money keeps its cents, and all a currency holds
        {"Kode", 6, {"0042", "0007"}, "0042"},       // typed in its edit picture
        {"Naam", 1, {"Botha J", "Dlamini S"}, "Botha J"},
    };
    DBGrid grid;
    grid.SetDataSource(&source);
    QAbstractItemModel &model = *grid.model();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        DBEdit edit;
        DBText label;
        edit.SetDataSource(&source);
        edit.SetDataField(c.field);
        label.SetDataSource(&source);
        label.SetDataField(c.field);
        cds.First();
        EXPECT_EQ(edit.text(), c.shown[0]);
        EXPECT_EQ(label.text(), c.shown[0]);
        EXPECT_EQ(model.index(0, c.column).data().toString(), c.shown[0]);
        EXPECT_EQ(model.index(1, c.column).data().toString(), c.shown[1]);  // a row read by visiting it
        EXPECT_EQ(model.index(0, c.column).data(Qt::EditRole).toString(), c.plain);
        cds.Next();
        EXPECT_EQ(edit.text(), c.shown[1]);
        EXPECT_EQ(label.text(), c.shown[1]);
    }

    // A cell takes typed text as ever and shows it in the format.
    cds.First();
    ASSERT_TRUE(model.setData(model.index(0, 2), QStringLiteral("99.125")));
    EXPECT_EQ(cds["Bedrag"].AsFloat(), 99.125);
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("99.13"));
    cds.Post();
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("99.13"));
}

TEST_F(FieldFormsTest, AnEditHoldsThePlainValueWhileItHasTheFocusAndTheFormatAfter)
{
    QWidget window;
    auto *edit = new DBEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    edit->SetDataSource(&source);
    edit->SetDataField("Bedrag");
    EXPECT_EQ(edit->text(), QStringLiteral("1234.50"));
    if (!focusOn(window, edit))
        GTEST_SKIP() << "the platform gives no keyboard focus";
    EXPECT_EQ(edit->text(), QStringLiteral("1234.5"));
    edit->selectAll();
    QTest::keyClicks(edit, "88.125");
    other->setFocus();
    EXPECT_EQ(cds["Bedrag"].AsFloat(), 88.125);
    EXPECT_EQ(edit->text(), QStringLiteral("88.13"));
    edit->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("88.125"));
}

TEST_F(FieldFormsTest, LineEditsOverAStringFieldTakeNoMoreThanTheFieldHolds)
{
    const QString thirty = QStringLiteral("Van der Merwe-Abrahamse J P Q ");
    ASSERT_EQ(thirty.size(), 30);
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Naam");
    DBComboBox combo;
    combo.SetDataSource(&source);
    combo.SetDataField("Naam");
    for (QLineEdit *line : {static_cast<QLineEdit *>(&edit), combo.lineEdit()}) {
        line->selectAll();
        QTest::keyClicks(line, thirty + "X");  // the 31st character is refused
        EXPECT_EQ(line->text(), thirty);
        line->selectAll();
        line->insert(thirty + "XYZ");          // and so is a pasted text past 30
        EXPECT_EQ(line->text(), thirty);
    }
    ASSERT_TRUE(edit.UpdateRecord());
    cds.Post();
    EXPECT_EQ(cds["Naam"].AsString(), thirty);  // nothing was cut on posting

    // The grid's cell editor over the name is limited alike; over a number it is not.
    DBGrid grid;
    grid.SetDataSource(&source);
    QStyleOptionViewItem option;
    const auto editorOf = [&](int column) {
        return qobject_cast<QLineEdit *>(
            grid.itemDelegate()->createEditor(grid.viewport(), option, grid.model()->index(0, column)));
    };
    QLineEdit *nameEditor = editorOf(1);
    ASSERT_NE(nameEditor, nullptr);
    EXPECT_EQ(nameEditor->maxLength(), 30);
    QLineEdit *amountEditor = editorOf(2);
    ASSERT_NE(amountEditor, nullptr);
    EXPECT_EQ(amountEditor->maxLength(), 32767);
}

TEST_F(FieldFormsTest, AnEditRefusesAmountsTheCurrencyTypeCannotHoldAndKeepsThem)
{
    DBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField("Bedrag");
    for (const char *typed : {"1e300", "-1e16", "922337203685478", "1e400"}) {
        SCOPED_TRACE(typed);
        dialogs.clear();
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        EXPECT_FALSE(edit.UpdateRecord());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().type, mtError);
        EXPECT_TRUE(dialogs.last().text.contains("'Bedrag'")) << dialogs.last().text.toStdString();
        EXPECT_EQ(edit.text(), QString::fromUtf8(typed));  // kept for correcting
        EXPECT_TRUE(edit.dataLink().modified());
        EXPECT_EQ(cds["Bedrag"].AsFloat(), 1234.5);
    }
    edit.selectAll();
    QTest::keyClicks(&edit, "922337203685477");
    EXPECT_TRUE(edit.UpdateRecord());
    EXPECT_EQ(cds["Bedrag"].AsFloat(), 922337203685477.0);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    Application::SetTitle(QStringLiteral("Kovaldi"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

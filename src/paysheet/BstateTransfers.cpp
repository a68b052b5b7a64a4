// The commands of the transfers tab "Oorplasings": one handler per bank or
// wallet file. Each asks, checks the page's boxes, and hands the pay sheets
// and the boxes to its writer in the bank-file area (output/bank), which
// checks every pay sheet before anything is written (BankCommand.h).

#include "paysheet/Bstate.h"

#include "data/Globals.h"
#include "data/TableRules.h"
#include "data/Unitdata.h"
#include "output/bank/MasterBatch.h"
#include "paysheet/BankCommand.h"
#include "paysheet/NamBankFile.h"
#include "paysheet/TransferPages.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kv::paysheet {

namespace {

using bank::CommaRule;
using bank::PaySheetWalk;

// The paid-only texts are appended to questions that already end in a space, so they start without
// one.
const QString kPaidOnly = QStringLiteral("Only bank transfer employees marked \"paid\" (Betaal) will be included.");
const QString kBetaalOnly = QStringLiteral("Slegs persone met betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" "
                                           "is, sal ingesluit word.");
const QString kFileCreated = QStringLiteral("Lêer suksesvol geskep");
const QString kExported = QStringLiteral("Inligting suksesvol uitgevoer");
const QString kSomeFieldsEmpty = QStringLiteral("Filename or some fields are empty. Please complete.");

bool english()
{
    return data::mainWindow().Eng();
}

// Both texts are arguments and so are built in full before one is picked; neither may have a side
// effect.
QString bilingual(const QString &englishText, const QString &afrikaans)
{
    return english() ? englishText : afrikaans;
}

// "Create a pay file that can be imported by X?. ..." or its Afrikaans.
QString payFileQuestion(const QString &target)
{
    // The target goes into %1 before the paid-only sentence is added. For "CATS" the English text
    // begins "Create a pay file that can be imported by CATS?. Only bank transfer employees".
    return bilingual(QStringLiteral("Create a pay file that can be imported by %1?. ").arg(target) + kPaidOnly,
                     QStringLiteral("Skep 'n teks betaallêer wat deur %1 gebruik kan word?. ").arg(target) +
                         kBetaalOnly);
}

QString payrollFolder()
{
    return data::payrollFolder();
}

// Most handlers call this inside their build function, so the company's details are read when the
// file is built and not when the button is clicked.
bank::BankCompany company()
{
    return bank::readCompany(*data::Formdata);
}

using FnbWriter = bank::BankFile (*)(const QString &, const bank::FnbBoxes &, const bank::BankCompany &,
                                     const PaySheetWalk &);

// The shared body of the three FNB buttons. Their writers have the same signature, so a button
// supplies only its target name and a function pointer. The question is in English whatever the
// language setting.
void fnbFile(const FnbPage &page, const QString &target, FnbWriter writer)
{
    // The boxes are copied before the question is asked, so the check for a file name and the
    // writer see the same values.
    const bank::FnbBoxes boxes = page.boxes();
    BankCommand c;
    c.question = QStringLiteral("Create a pay file that can be imported by %1?. ").arg(target) + kPaidOnly;
    c.boxesFilled = !boxes.fileName.isEmpty();
    c.emptyMessage = QStringLiteral("Filename is not completed. Please complete");
    // The function holds references to the local boxes and to the writer, so the command must be
    // run before this method returns. The comma rule is left unnamed because these writers do not
    // take one.
    c.build = [&](const PaySheetWalk &walk, CommaRule) { return writer(payrollFolder(), boxes, company(), walk); };
    c.success = kExported;
    runBankCommand(c);
}

// One step of the master batch file, which collects several payrolls'
// payments in the program folder: the batch must be open to add to it, an
// open batch is discarded and a payroll's period added again only when
// the clerk says so.
void masterBatchStep(CatsPage &page, bank::BatchStep step)
{
    using bank::BatchStep;
    // The batch lives in the program folder and not in a payroll's folder, which is what lets
    // several payrolls add to the same file.
    bank::MasterBatch batch(data::ProgramFolder);
    // The state is read once, and the checks below all use this snapshot: whether a batch is open,
    // which payrolls are in it and how many payments it holds.
    const bank::MasterBatchState state = batch.state();
    // Add and Finalise need an open batch. Create passes in both cases and is asked about an open
    // batch further down.
    if (step != BatchStep::Create && !state.open) {
        ui::MessageDlg(bilingual(QStringLiteral("No master batch file is open. Create one with \"Create Master "
                                                "File\" first."),
                                 QStringLiteral("Geen meester teks betaallêer is oop nie. Skep eers een met \"Create "
                                                "Master File\".")),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    // The rows are indexed by the numeric value of the step, so they must stay in the order
    // create, add, finalise. The first column is English, the second Afrikaans.
    const QString questions[][2] = {
        {QStringLiteral("Create a master batch file?. "), QStringLiteral("Skep 'n meester teks betaallêer?. ")},
        {QStringLiteral("Add a company to the master batch file?. "),
         QStringLiteral("Voeg 'n maatskappy by tot die meester teks betaallêer?. ")},
        {QStringLiteral("Add a company and finalise master batch file?. "),
         QStringLiteral("Voeg 'n maatskappy by die meester teks betaallêer en finaliseer?. ")},
    };
    const auto &question = questions[int(step)];
    // The boxes are checked only after a Yes, so a clerk who declines is not told about empty
    // fields.
    if (!confirmed(bilingual(question[0] + kPaidOnly, question[1] + kBetaalOnly)) ||
        !boxesFilled(page.boxesFilled(), descriptionsMissing(english())))
        return;

    // Payroll and period together identify a contribution to the batch. The same payroll with
    // another period counts as a new entry and gives no duplicate warning.
    const bank::BatchEntry entry{data::mainWindow().Stelsel(),
                                 data::Formdata->Tablemagt->FieldByName(QStringLiteral("Periode")).AsInteger()};
    // Names what would be lost if the batch were discarded. Two entries read, for example, "A
    // (period 3), B (period 4)".
    QStringList added;
    for (const bank::BatchEntry &e : state.added)
        added << bilingual(QStringLiteral("%1 (period %2)"), QStringLiteral("%1 (periode %2)")).arg(e.payroll).arg(e.period);
    // Only Create can reach this warning and only Add or Finalise the next one, so a single run
    // shows at most one of them.
    if (step == BatchStep::Create && state.open &&
        !confirmed(bilingual(QStringLiteral("A master batch file is open with %1 payments from %2. Discard it and "
                                            "start a new one?"),
                             QStringLiteral("'n Meester teks betaallêer met %1 betalings van %2 is oop. Gooi dit weg "
                                            "en begin 'n nuwe een?"))
                       .arg(state.count)
                       .arg(added.join(QStringLiteral(", "))),
                   ui::mtWarning))
        return;
    // A Yes lets the payroll's payments go in a second time; the check warns but does not forbid.
    if (step != BatchStep::Create && state.holds(entry) &&
        !confirmed(bilingual(QStringLiteral("%1, period %2, is already in the master batch file. Add its payments "
                                            "again?"),
                             QStringLiteral("%1, periode %2, is reeds in die meester teks betaallêer. Voeg sy "
                                            "betalings weer by?"))
                       .arg(entry.payroll)
                       .arg(entry.period),
                   ui::mtWarning))
        return;

    // Here the boxes are read after all the questions, unlike in the single-file handlers, which
    // copy them before asking.
    const bank::CatsBoxes boxes = page.boxes();
    const PaySheetWalk walk = bank::walkPaySheets(*data::Formdata, bank::kBankTransfer);
    // Create needs neither the company nor a finalise flag, while Add and Finalise share buildAdd
    // and differ in its last argument. The function accepts a comma rule because readyToWrite
    // takes it as a builder, but the rule has no effect on the result.
    const auto build = [&](CommaRule) {
        return step == BatchStep::Create ? batch.buildCreate(boxes, walk)
                                         : batch.buildAdd(boxes, company(), walk, step == BatchStep::Finalise);
    };
    bank::BankFile file = build(CommaRule::List);
    // The order matters: commit runs only once readyToWrite has accepted the file. If either call
    // reports failure, the method ends without showing totals or a success message.
    if (!readyToWrite(file, build) || !written([&] { batch.commit(file, step, entry); }))
        return;
    page.Totals.show(file.count, file.totalCents);
    // Indexed by the step like the questions above, so the order of the texts must match the
    // enumeration.
    const QString done[] = {QStringLiteral("Master Batch file is created suc."),
                            QStringLiteral("The company has been added to the Master Batch file"),
                            QStringLiteral("The company has been added and the Master Batch file finalised")};
    ui::MessageDlg(done[int(step)], ui::mtInformation, ui::mbOK);
}

}  // namespace

void TFormbstaat::connectTransferHandlers()
{
    using F = TFormbstaat;
    // The buttons are of different classes, so the table holds them as QAbstractButton. Its
    // pointers are read through the pages, which must therefore exist before this method is
    // called. A new transfer button needs its own row, or a click on it will not reach its
    // handler.
    const std::pair<QAbstractButton *, void (F::*)()> commands[] = {
        {PageCats->BitBtn25, &F::BitBtn25Click},
        {PageCats->BitBtn11, &F::BitBtn11Click},
        {PageCats->BitBtn12, &F::BitBtn12Click},
        {PageCats->BitBtn14, &F::BitBtn14Click},
        {PageCats->BitBtn20, &F::BitBtn20Click},
        {PageDomestic->BitBtn7, &F::BitBtn7Click},
        {PageCashfocus->BitBtn24, &F::BitBtn24Click},
        {PageCashfocus->BitBtn8, &F::BitBtn8Click},
        {PageCashfocus->SpeedButton5, &F::SpeedButton5Click},
        {PageCashfocus->SpeedButton19, &F::SpeedButton19Click},
        {PageCashfocus->ButtonX, &F::ButtonXClick},
        {PageNedbank->BitBtn28, &F::BitBtn28Click},
        {PageSmartCard->BitBtn26, &F::BitBtn26Click},
        {PageSmartCard->BitBtn27, &F::BitBtn27Click},
        {PageSmartCard->Previous, &F::Vorigewerknemer1Click},
        {PageSmartCard->Next, &F::Volgendewerker1Click},
        {PageCapitec->SpeedButton55, &F::SpeedButton55Click},
        {PageCapitecBusiness->SpeedButton43, &F::SpeedButton43Click},
        {PageFnb->SpeedButton20, &F::SpeedButton20Click},
        {PageFnb->BitBtn46, &F::BitBtn46Click},
        {PageFnb->BitBtn6, &F::BitBtn6Click},
        {PageEWallet->Button12, &F::Button12Click},
        {PageEWallet->Button13, &F::Button13Click},
        {PageProcard->Button10, &F::Button10Click},
        {PageProcard->Button11, &F::Button11Click},
        {PagePayAccSys->BitBtn17, &F::BitBtn17Click},
        {PageWindhoek->BitBtn18, &F::BitBtn18Click},
        {BankWindhoekPage->BitBtn37, &F::BitBtn37Click},
    };
    // The handler is captured by value because the table is local and is gone by the time a button
    // is clicked.
    for (const auto &[control, handler] : commands)
        ui::connectGuarded(control, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
}

// ---------------------------------------------------------------- Standard Bank

void TFormbstaat::BitBtn25Click()
{
    // The boxes are copied at the click, and the build function uses that copy. It refers to it by
    // reference, which holds because runBankCommand is called before the method returns.
    const bank::CatsBoxes boxes = PageCats->boxes();
    BankCommand c;
    c.question = payFileQuestion(QStringLiteral("CATS"));
    // Worked out now, before the command asks its question, and carried along as a plain result.
    c.boxesFilled = PageCats->boxesFilled();
    c.emptyMessage = descriptionsMissing(english());
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildCatsFile(payrollFolder(), boxes, company(), walk);
    };
    c.success = kFileCreated;
    // Receives the finished file, so the page shows the count and total of what was built and not
    // a separate calculation.
    c.written = [this](const bank::BankFile &file) { PageCats->Totals.show(file.count, file.totalCents); };
    runBankCommand(c);
}

void TFormbstaat::BitBtn20Click()
{
    const bank::CatsBoxes boxes = PageCats->boxes();
    // The NAMPAY boxes come in addition to the page's common ones. The check for empty boxes is
    // the same page method as for CATS.
    const bank::NampayBoxes nampay = PageCats->nampay();
    BankCommand c;
    c.question = bilingual(QStringLiteral("Create NAMPAY SSVS pay file? ") + kPaidOnly,
                           QStringLiteral("Skep NAMPAY SSVS lêer?. ") + kBetaalOnly);
    c.boxesFilled = PageCats->boxesFilled();
    c.emptyMessage = descriptionsMissing(english());
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildNampayFile(payrollFolder(), boxes, nampay, company(), walk);
    };
    c.success = kFileCreated;
    c.written = [this](const bank::BankFile &file) { PageCats->Totals.show(file.count, file.totalCents); };
    runBankCommand(c);
}

void TFormbstaat::BitBtn7Click()
{
    const bank::DomesticBoxes boxes = PageDomestic->boxes();
    BankCommand c;
    // The English and Afrikaans texts name the target differently, which payFileQuestion cannot
    // express with one name for both languages.
    c.question = bilingual(QStringLiteral("Create a pay file that can be imported by Business Online Domestic "
                                          "Banking?. ") +
                               kPaidOnly,
                           QStringLiteral("Skep 'n teks betaallêer wat deur Standard Bank Domestic gebruik kan "
                                          "word?. ") +
                               kBetaalOnly);
    c.boxesFilled = PageDomestic->boxesFilled();
    c.emptyMessage = descriptionsMissing(english());
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildDomesticFile(payrollFolder(), boxes, company(), walk);
    };
    c.success = kFileCreated;
    // The totals go to two pages, the CATS page and this one, so both show the figures of the
    // latest Domestic file.
    c.written = [this](const bank::BankFile &file) {
        PageCats->Totals.show(file.count, file.totalCents);
        PageDomestic->Totals.show(file.count, file.totalCents);
    };
    runBankCommand(c);
}

// The three master batch buttons differ only in the step they pass. The questions, checks and
// writing are in masterBatchStep, which does not go through runBankCommand.
void TFormbstaat::BitBtn11Click()
{
    masterBatchStep(*PageCats, bank::BatchStep::Create);
}

void TFormbstaat::BitBtn12Click()
{
    masterBatchStep(*PageCats, bank::BatchStep::Add);
}

void TFormbstaat::BitBtn14Click()
{
    masterBatchStep(*PageCats, bank::BatchStep::Finalise);
}

// ---------------------------------------------------------------- ABSA

void TFormbstaat::BitBtn24Click()
{
    // The page needs a date to fill its boxes. It is taken once here, so the whole file is built
    // with the same day.
    const bank::AbsaBoxes boxes = PageCashfocus->boxes(data::rulesToday());
    BankCommand c;
    c.question = payFileQuestion(QStringLiteral("CASHFOCUS"));
    // The description and the file name are both required. The test is made on the copied boxes,
    // the same values the writer receives.
    c.boxesFilled = !boxes.description.isEmpty() && !boxes.fileName.isEmpty();
    c.emptyMessage =
        bilingual(QStringLiteral("Filename and/or bankstatement description is not completed. Please complete"),
                  QStringLiteral("Die lêernaam of bankstaat beskrywing is leeg. Stel eers reg."));
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildCashfocusFile(payrollFolder(), boxes, walk);
    };
    c.success = kExported;
    runBankCommand(c);
}

void TFormbstaat::BitBtn8Click()
{
    const bank::AbsaBoxes boxes = PageCashfocus->boxes(data::rulesToday());
    BankCommand c;
    // Uses the same boxes as the Cashfocus file but another writer, and its texts are in English
    // in both languages.
    c.question = QStringLiteral("Create a pay file that can be imported by the Business Online Integrator?. ") +
                 kPaidOnly;
    c.boxesFilled = !boxes.description.isEmpty() && !boxes.fileName.isEmpty();
    c.emptyMessage = QStringLiteral("Filename and/or bankstatement description is not completed. Please complete");
    // Asks for the message about empty boxes to be shown as a warning; the Cashfocus command
    // leaves this at its default.
    c.emptyAsWarning = true;
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildBusinessIntegratorFile(payrollFolder(), boxes, walk);
    };
    c.success = kExported;
    runBankCommand(c);
}

// CheckA: the Cashfocus lines of every included pay sheet in the memo.
void TFormbstaat::SpeedButton5Click()
{
    CashfocusPage &p = *PageCashfocus;
    // Emptied first, so the lines of an earlier check are not left standing while the pay sheets
    // are walked.
    p.Memo->clear();
    p.Progress->SetMin(0);
    // The maximum is the number of pay sheets in Table16, and the callback given to the walk below
    // moves the bar one step at a time.
    p.Progress->SetMax(data::Formdata->Table16->RecordCount());
    p.Progress->SetPosition(0);
    p.Progress->SetStep(1);
    p.Progress->show();
    // Lets the bar paint itself before the long walk starts. User input is held back, so a second
    // click cannot start another command in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The empty third argument asks for no extra details. Nothing is written to a file here: the
    // walk only supplies the sheets for the list in the memo.
    const PaySheetWalk walk =
        bank::walkPaySheets(*data::Formdata, bank::kBankTransfer, {}, [&p] { p.Progress->StepIt(); });
    p.Memo->setPlainText(bank::cashfocusCheckList(p.boxes(data::rulesToday()), walk).join(QLatin1Char('\n')));
}

// CheckC: the current pay sheet's fields and line, whatever its pay method.
void TFormbstaat::SpeedButton19Click()
{
    PageCashfocus->Memo->clear();
    // Takes the sheet the form's tables stand on instead of walking them, so moving to another
    // employee changes what the check shows.
    const QStringList lines =
        bank::cashfocusFieldLines(PageCashfocus->boxes(data::rulesToday()), bank::currentPaySheet(*data::Formdata));
    PageCashfocus->Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// CheckD: as CheckC, with a mark shown between the steps.
void TFormbstaat::ButtonXClick()
{
    QPlainTextEdit &memo = *PageCashfocus->Memo;
    memo.clear();
    // Each mark waits for the clerk to close it, so the last one seen tells how far the check
    // came. Trouble in composing the lines shows up after "1" and before "2".
    ui::ShowMessage(QStringLiteral("1"));
    const QStringList lines =
        bank::cashfocusFieldLines(PageCashfocus->boxes(data::rulesToday()), bank::currentPaySheet(*data::Formdata));
    // Each pair stands around one line: "2" comes before the first line and "3" after it, and the
    // last pair, "a" and "b", encloses the fifth.
    const char *marks[][2] = {{"2", "3"}, {"4", "5"}, {"6", "7"}, {"8", "9"}, {"a", "b"}};
    for (int n = 0; n < 5; ++n) {
        ui::ShowMessage(QString::fromLatin1(marks[n][0]));
        memo.appendPlainText(lines[n]);
        ui::ShowMessage(QString::fromLatin1(marks[n][1]));
    }
    // The sixth line has only a closing mark, "c". The loop and this line together index entries 0
    // to 5, so cashfocusFieldLines must return at least six lines.
    memo.appendPlainText(lines[5]);
    ui::ShowMessage(QStringLiteral("c"));
}

// ---------------------------------------------------------------- Nedbank, PayAccSys

void TFormbstaat::BitBtn28Click()
{
    const bank::NedbankBoxes boxes = PageNedbank->boxes();
    BankCommand c;
    c.question = QStringLiteral("Create a pay file for NEDBANK CSV format?. ") + kPaidOnly;
    c.boxesFilled = !boxes.fileName.isEmpty();
    c.emptyMessage = kSomeFieldsEmpty;
    // The comma rule is passed on to the writer. In a comma separated file a comma inside a name
    // or reference would otherwise be read as the start of a new field.
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildNedbankFile(payrollFolder(), boxes, company(), walk, rule);
    };
    c.success = kExported;
    runBankCommand(c);
}

void TFormbstaat::BitBtn17Click()
{
    const bank::PayAccSysBoxes boxes = PagePayAccSys->boxes();
    BankCommand c;
    c.question = payFileQuestion(QStringLiteral("PAYACCSYS"));
    c.boxesFilled = PagePayAccSys->boxesFilled();
    c.emptyMessage = descriptionsMissing(english());
    // This writer also follows the comma rule, but it works from the boxes and the pay sheets
    // alone, without the company's details.
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildPayAccSysFile(payrollFolder(), boxes, walk, rule);
    };
    c.success = kFileCreated;
    c.written = [this](const bank::BankFile &file) { PagePayAccSys->Totals.show(file.count, file.totalCents); };
    runBankCommand(c);
}

// ---------------------------------------------------------------- FNB

void TFormbstaat::SpeedButton20Click()
{
    // Asks the same question as BitBtn46Click, since both name the same target; only the writer,
    // and so the layout of the file, differs.
    fnbFile(*PageFnb, QStringLiteral("FNB OFFLINE CAPTURE SYSTEMS"), bank::buildFnbPacsFile);
}

void TFormbstaat::BitBtn46Click()
{
    fnbFile(*PageFnb, QStringLiteral("FNB OFFLINE CAPTURE SYSTEMS"), bank::buildFnbEnterpriseFile);
}

void TFormbstaat::BitBtn6Click()
{
    // Shares the page's boxes with the two buttons above, so one file name box serves all three
    // FNB formats.
    fnbFile(*PageFnb, QStringLiteral("FNB ACB Online Banking Enterprise"), bank::buildFnbAcbFile);
}

// ---------------------------------------------------------------- Bank Windhoek

void TFormbstaat::BitBtn18Click()
{
    const bank::WindhoekBureauBoxes boxes = PageWindhoek->boxes();
    BankCommand c;
    c.question = payFileQuestion(QStringLiteral("EPAC"));
    c.boxesFilled = PageWindhoek->boxesFilled();
    c.emptyMessage = descriptionsMissing(english());
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildWindhoekBureauFile(payrollFolder(), boxes, company(), walk);
    };
    c.success = kFileCreated;
    // The totals appear in the boxes of the CATS page, not on the page that holds this button.
    c.written = [this](const bank::BankFile &file) { PageCats->Totals.show(file.count, file.totalCents); };
    runBankCommand(c);
}

void TFormbstaat::BitBtn37Click()
{
    const NamBankSettingsPage &p = *BankWindhoekPage;
    const NamBankSettings settings = p.Settings();
    // The values are matched to the fields by position. The text values follow one another, so two
    // of them swapped would still compile and end up in the wrong place in the file; keep the
    // order in step with WindhoekXmlBoxes.
    const bank::WindhoekXmlBoxes boxes{p.CreationDate->dateTime(), p.PaymentDate->date(), settings.fileName,
                                       settings.sourceRef,         settings.bicCode,      settings.employeeBankRef,
                                       settings.ownRef,            settings.batchBooking};
    BankCommand c;
    c.question = QStringLiteral("Create a pay file?. ") + kPaidOnly;
    // Only the source reference and the file name are required. The BIC code and the other
    // references may be empty as far as this check goes.
    c.boxesFilled = !boxes.sourceReference.isEmpty() && !boxes.fileName.isEmpty();
    // The fixed argument picks the English text, in keeping with the question, which is also in
    // English only.
    c.emptyMessage = descriptionsMissing(true);
    // Tells the walk which details of each employee this format needs beyond the plain payment,
    // here the banking details.
    c.details = bank::Detail::Banking;
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildWindhoekXml(payrollFolder(), boxes, company(), walk);
    };
    c.success = QStringLiteral("File created.");
    runBankCommand(c);
}

// ---------------------------------------------------------------- Capitec

void TFormbstaat::SpeedButton55Click()
{
    // The figure shown after writing is one higher than the number of payments: with 12 payments
    // the box reads 13. The total is shown unchanged, so the contra record does not double it.
    const bank::CapitecBoxes boxes = PageCapitec->boxes();
    BankCommand c;
    c.question = payFileQuestion(QStringLiteral("CAPITEC"));
    c.boxesFilled = !boxes.description.isEmpty() && !boxes.employerReference.isEmpty() && !boxes.fileName.isEmpty();
    c.emptyMessage = descriptionsMissing(english());
    c.details = bank::Detail::Banking;
    c.build = [&](const PaySheetWalk &walk, CommaRule) {
        return bank::buildCapitecFile(payrollFolder(), boxes, company(), walk);
    };
    c.success = kFileCreated;
    // The boxes show the records of the file that carry a sequence number:
    // the details and the contra.
    c.written = [this](const bank::BankFile &file) { PageCats->Totals.show(file.count + 1, file.totalCents); };
    runBankCommand(c);
}

void TFormbstaat::SpeedButton43Click()
{
    const bank::CapitecBusinessBoxes boxes = PageCapitecBusiness->boxes();
    BankCommand c;
    c.question = QStringLiteral("Create a pay file that can be imported by CAPITEC?. ") + kPaidOnly;
    // All three boxes must be filled. They are tested on the copy that the writer receives, so the
    // check and the file cannot differ.
    c.boxesFilled = !boxes.workerStatement.isEmpty() && !boxes.employerReference.isEmpty() && !boxes.fileName.isEmpty();
    c.emptyMessage = descriptionsMissing(true);
    c.emptyAsWarning = true;
    // Asks for the employees' names, where the other Capitec format asks for banking details.
    c.details = bank::Detail::Names;
    // Unlike the other Capitec writer, this one takes the comma rule but not the company.
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildCapitecBusinessFile(payrollFolder(), boxes, walk, rule);
    };
    c.success = QStringLiteral("Completed File.");
    runBankCommand(c);
}

// ---------------------------------------------------------------- smart card, Procard, eWallet

// Only employees paid by "Smart Card" get the setup: the same reference
// fields are other files' references for everyone else.
void TFormbstaat::BitBtn26Click()
{
    // Asked as a warning because this button changes employees' stored setup instead of producing
    // a file. It therefore does not use BankCommand, and a declined question leaves everything as
    // it was.
    if (!confirmed(QStringLiteral("Transfer the current wallet setup to all employees paid by \"Smart Card\"? "
                                  "Only their deduction slots routed to a wallet change."),
                   ui::mtWarning))
        return;
    // The setup is read from the page only after the Yes. The result is the number of employees
    // who received it.
    const int given = bank::transferWalletSetup(*data::Formdata, PageSmartCard->setup());
    // Only exactly 1 takes the singular. When no employee is paid by smart card the message still
    // appears, with "0 employees".
    const QString employees = given == 1 ? QStringLiteral("1 employee") : QStringLiteral("%1 employees").arg(given);
    ui::MessageDlg(QStringLiteral("The wallet setup was given to %1 paid by \"Smart Card\".").arg(employees),
                   ui::mtInformation, ui::mbOK);
}

void TFormbstaat::BitBtn27Click()
{
    // The file name is the only box this format needs, so it is passed to the writer directly
    // instead of in a boxes structure.
    const QString name = PageSmartCard->FileName->text();
    BankCommand c;
    c.question = QStringLiteral("Create Smart Card export file?");
    c.questionType = ui::mtInformation;
    c.boxesFilled = !name.isEmpty();
    c.emptyMessage = kSomeFieldsEmpty;
    // Selects the employees paid by smart card. The commands that leave the pay method alone are
    // the ones whose questions speak of bank transfer employees.
    c.payMethod = bank::kSmartCard;
    // Both kinds of detail are needed. The first is converted to the set type so that the two can
    // be combined into one value.
    c.details = bank::Details(bank::Detail::Names) | bank::Detail::Wallets;
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildSmartCardFile(payrollFolder(), name, walk, rule);
    };
    c.success = kFileCreated;
    runBankCommand(c);
}

void TFormbstaat::Button10Click()
{
    const bank::ProcardBoxes boxes = PageProcard->boxes();
    BankCommand c;
    c.question = QStringLiteral("Create a pay file for PROCARD CSV format?. Only ProCard marked employees and "
                                "employees marked \"paid\" (Betaal) will be included.");
    c.boxesFilled = !boxes.fileName.isEmpty();
    c.emptyMessage = kSomeFieldsEmpty;
    // Must agree with the question, which promises that only ProCard employees are included; the
    // text itself does not filter anybody.
    c.payMethod = bank::kProCard;
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildProcardPayrollFile(payrollFolder(), boxes, walk, rule);
    };
    c.success = kExported;
    runBankCommand(c);
}

void TFormbstaat::Button11Click()
{
    // Reads the same boxes as the Procard pay file, so both buttons work with the same file name.
    const bank::ProcardBoxes boxes = PageProcard->boxes();
    BankCommand c;
    c.question = QStringLiteral("Create a CARD HOLDER upload file for PROCARD - CSV format?. Only ProCard employees "
                                "marked \"paid\" (Betaal) will be included.");
    c.boxesFilled = !boxes.fileName.isEmpty();
    c.emptyMessage = kSomeFieldsEmpty;
    c.payMethod = bank::kProCard;
    // The card holder file describes people and not just payments, so it asks for names and
    // personal details, which the Procard pay file does not request.
    c.details = bank::Details(bank::Detail::Names) | bank::Detail::Personal;
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildProcardHolderFile(payrollFolder(), boxes, walk, rule);
    };
    c.success = QStringLiteral("Card holder info succesfully created");
    runBankCommand(c);
}

void TFormbstaat::Button12Click()
{
    const bank::EWalletBoxes boxes = PageEWallet->boxes(data::rulesToday());
    BankCommand c;
    c.question = QStringLiteral("Create a eWallet Pro upload file - CSV format?. Only employees marked \"paid\" "
                                "(Betaal) will be included.");
    // The page holds a file name for each of its two files. Only the one for this upload is
    // required, so the payment file's name may still be empty.
    c.boxesFilled = !boxes.proFileName.isEmpty();
    c.emptyMessage = kSomeFieldsEmpty;
    c.payMethod = bank::kEWallet;
    // Names and personal details are requested here but not by the payment file below, though both
    // cover the same pay method.
    c.details = bank::Details(bank::Detail::Names) | bank::Detail::Personal;
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildEWalletProFile(payrollFolder(), boxes, walk, rule);
    };
    c.success = QStringLiteral("eWallet Pro File info succesfully created");
    runBankCommand(c);
}

void TFormbstaat::Button13Click()
{
    const bank::EWalletBoxes boxes = PageEWallet->boxes(data::rulesToday());
    BankCommand c;
    c.question = QStringLiteral("Create a eWallet Payment upload file - CSV format?. Only employees marked \"paid\" "
                                "(Betaal) will be included.");
    // Tests the payment file's own name; the name of the Pro file plays no part here.
    c.boxesFilled = !boxes.paymentFileName.isEmpty();
    c.emptyMessage = kSomeFieldsEmpty;
    c.payMethod = bank::kEWallet;
    // This writer takes the company's details as well, which the Pro upload does without. They are
    // read when the file is built.
    c.build = [&](const PaySheetWalk &walk, CommaRule rule) {
        return bank::buildEWalletPaymentFile(payrollFolder(), boxes, company(), walk, rule);
    };
    c.success = QStringLiteral("eWallet Payment File info succesfully created");
    runBankCommand(c);
}

}  // namespace kv::paysheet

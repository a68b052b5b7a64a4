// The pages of the employee on show: the evaluation scores, the letters on
// the notepad and their print, the photo, and the access levels that may
// write them.

#include "ToolsFixture.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "paysheet/LetterPad.h"
#include "platform/report/Preview.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace kv::paysheet::test {
namespace {

class Evaluation : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        addEmployee(4, QStringLiteral("Dlamini S"), {{"Werktempo", 3}, {"Betroubaar", 5}});
        addSheet(4, QStringLiteral("Dlamini S"));
        addSheet(9, QStringLiteral("Sonder rekord"));  // a pay sheet without employee record
    }

    static QVariant employee(const char *field)
    {
        return storedIn(QStringLiteral("AANSTEL"), QStringLiteral("Nommer"), 4, QString::fromLatin1(field));
    }

    static QAction *photoItem(TFormbstaat &form, const char *name)
    {
        return form.FotoPopup->findChild<QAction *>(QString::fromLatin1(name));
    }
};

// The lists show the scores when the page opens; after "Redigeer" a choice
// is stored at once, and the average follows.
TEST_F(Evaluation, ScoresShowAndAreStored)
{
    TFormbstaat form;
    form.Setup1Click();
    form.PageControl1->setCurrentWidget(form.TabSheet22);
    EXPECT_EQ(form.ScoreList[2]->currentRow(), 3);   // "Werktempo": "Gemiddeld"
    EXPECT_EQ(form.ScoreList[10]->currentRow(), 5);  // "Betroubaarheid": "Goed"
    EXPECT_EQ(form.ScoreList[0]->currentRow(), 0);   // empty: "Nog nie ge-evalueer"
    EXPECT_FALSE(form.ScoreList[2]->isEnabled());
    form.BitBtn29->click();
    EXPECT_TRUE(form.ScoreList[2]->isEnabled());
    form.ScoreList[2]->setCurrentRow(5);
    form.ListBoxClick(2);
    EXPECT_EQ(employee("Werktempo").toInt(), 5);
    EXPECT_EQ(fd().Table12->FieldByName(QStringLiteral("evalpunt")).DisplayText(), QStringLiteral("0.9"));
    form.TabSheet22Exit();
    EXPECT_FALSE(form.ScoreList[2]->isEnabled());

    // The pay-sheet navigator moves to a pay sheet without employee record:
    // the lists show nothing scored and a choice changes nothing.
    form.DBNavigator6->BtnClick(ui::nbNext);
    EXPECT_EQ(form.ScoreList[2]->currentRow(), 0);
    form.ScoreList[2]->setCurrentRow(4);
    form.ListBoxClick(2);
    EXPECT_EQ(rowCount(QStringLiteral("AANSTEL")), 1);
}

// Below the employee file's levels a score is refused and the list shows
// the stored score again.
TEST_F(Evaluation, LevelsBelowTheEmployeeFileCannotScore)
{
    data::UserLevel = 1;
    TFormbstaat form;
    form.PageControl1->setCurrentWidget(form.TabSheet22);
    form.ScoreList[2]->setCurrentRow(1);
    form.ListBoxClick(2);
    EXPECT_EQ(employee("Werktempo").toInt(), 3);
    EXPECT_EQ(form.ScoreList[2]->currentRow(), 3);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Te lae wagwoord"));
    // The letters are shown only.
    EXPECT_TRUE(form.Image->Heading->isReadOnly());
    EXPECT_TRUE(form.Image->Text->isReadOnly());
}

// The right corner of the notepad appends a letter when it passes the last
// one, the left one goes back; the print shows the letter on show.
TEST_F(Evaluation, LettersOnTheNotepadAndTheirPrint)
{
    TFormbstaat form;
    store::Table &letters = *fd().Table57;
    ASSERT_TRUE(letters.Active());
    EXPECT_TRUE(letters.IsEmpty());
    QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(720, 345));
    ASSERT_EQ(letters.State(), store::DataSetState::Insert);
    letters.FieldByName(QStringLiteral("Opskrif")).SetAsString(QStringLiteral("Waarskuwing"));
    letters.FieldByName(QStringLiteral("Brief")).SetAsString(QStringLiteral("Laat vir werk op 3 Maart."));
    form.LetterNavigator->BtnClick(ui::nbPost);
    EXPECT_EQ(storedIn(QStringLiteral("Briewe"), QString(), QVariant(), QStringLiteral("No")).toInt(), 4);
    EXPECT_EQ(form.Image->Heading->text(), QStringLiteral("Waarskuwing"));

    // On the edges the corners are outside; the left corner on the first
    // letter stays there.
    QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(735, 345));
    QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(12, 345));
    EXPECT_EQ(letters.State(), store::DataSetState::Browse);
    EXPECT_EQ(letters.RecordCount(), 1);

    std::vector<report::Document> printed;
    {
        const ui::ScopedModalHook hook([&](ui::Form &f) {
            printed.push_back(dynamic_cast<report::TPreviewForm &>(f).document());
            return int(ui::mrOk);
        });
        form.SpeedButton39->click();
    }
    ASSERT_EQ(printed.size(), 1u);
    const report::Page &page = printed[0].pages.at(0);
    EXPECT_NE(page.findText(QStringLiteral("Waarskuwing")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("INSAKE:")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("Laat vir werk op 3 Maart.")), nullptr);

    // Below the employee file's levels no letter is added.
    data::UserLevel = 1;
    letters.Last();
    QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(720, 345));
    EXPECT_EQ(letters.State(), store::DataSetState::Browse);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("Te lae wagwoord"));
}

TEST(LetterPadPicture, IsTheSizeOfTheSheetWithItsCornersTurnedUp)
{
    const QImage sheet = LetterPad::sheet();
    EXPECT_EQ(sheet.size(), QSize(735, 358));
    // The tip of each corner is folded away; the paper lies beside it.
    EXPECT_EQ(sheet.pixelColor(1, 356), QColor(Qt::white));
    EXPECT_EQ(sheet.pixelColor(733, 356), QColor(Qt::white));
    EXPECT_NE(sheet.pixelColor(367, 340), QColor(Qt::white));
}

// A picture chosen is stored in the employee record; a file that is no
// picture is refused; removing asks first.
TEST_F(Evaluation, ThePhoto)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(payrollFile(QStringLiteral("foto.bmp"))));
    writeFile(QStringLiteral("nie.bmp"), "not a picture");
    TFormbstaat form;
    dialogs().openFile(payrollFile(QStringLiteral("nie.bmp")));
    photoItem(form, "Voernuwebeeldin1")->trigger();
    EXPECT_TRUE(employee("FotoKlein").isNull());
    EXPECT_TRUE(dialogs().last().text.contains(QStringLiteral("is nie 'n beeld nie")));

    dialogs().openFile(payrollFile(QStringLiteral("foto.bmp")));
    photoItem(form, "Voernuwebeeldin1")->trigger();
    EXPECT_EQ(employee("FotoKlein").toByteArray(), fileBytes(QStringLiteral("foto.bmp")));
    const ui::ShownDialog &chooser = dialogs().shown().back();
    EXPECT_EQ(chooser.caption, QStringLiteral("Selekteer die beeld wat u wil invoer..."));
    EXPECT_TRUE(chooser.filter.startsWith(QStringLiteral("Bitmaps (*.bmp)|*.bmp")));

    dialogs().answer(ui::mrNo, QStringLiteral("Verwyder huidige beeld ?"));
    photoItem(form, "Verwyderhuidigebeeld1")->trigger();
    EXPECT_FALSE(employee("FotoKlein").isNull());
    data::UserLevel = 1;
    dialogs().answer(ui::mrYes);
    photoItem(form, "Verwyderhuidigebeeld1")->trigger();
    EXPECT_FALSE(employee("FotoKlein").isNull());
    data::UserLevel = 3;
    dialogs().answer(ui::mrYes);
    photoItem(form, "Verwyderhuidigebeeld1")->trigger();
    EXPECT_TRUE(employee("FotoKlein").isNull());
}

}  // namespace
}  // namespace kv::paysheet::test

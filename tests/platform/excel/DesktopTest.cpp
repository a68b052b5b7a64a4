#include "platform/excel/Desktop.h"

#include "platform/excel/Workbook.h"
#include "platform/rtl/RtlErrors.h"
#include "support/UrlRecorder.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace kv::excel {
namespace {

TEST(ShowWorkbook, HandsTheWrittenFileToTheDesktop)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Excel Summary.xlsx"));
    Workbook book;
    book.addSheet(QStringLiteral("Excel Summary"));
    book.save(file);

    const test::UrlRecorder desktop;
    ShowWorkbook(file);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
}

TEST(ShowWorkbook, WithoutAProgramTheMessageNamesTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Paysheet History.xlsx"));
    Workbook().save(file);
    // The offscreen platform of the tests has no desktop program for files.
    try {
        ShowWorkbook(file);
        ADD_FAILURE() << "a program was found";
    } catch (const NoWorkbookProgram &e) {
        EXPECT_EQ(e.path(), file);
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
    }
    EXPECT_THROW(ShowWorkbook(dir.filePath(QStringLiteral("never written.xlsx"))), rtl::InOutError);
}

}  // namespace
}  // namespace kv::excel

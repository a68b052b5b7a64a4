#pragma once
// Shared data and layouts of the report engine's tests.

#include "platform/report/Document.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace kv::report::test {

struct Pay {
    int nommer;
    QString naam;
    QString werkspan;
    QVariant bedrag;  // null: no amount
};

// An open in-memory pay list: Nommer, Naam, Werkspan, Bedrag (money), Foto (graphic).
std::unique_ptr<kv::store::ClientDataSet> payList(const std::vector<Pay> &rows);
std::vector<Pay> numberedPays(int count);  // Nommer 1.., Naam "Name 1".., Bedrag 10 * Nommer

struct LedgerLine {
    int nommer;
    QString verw;
    QVariant debiet;  // null: none
    QVariant krediet;
};

// An open in-memory ledger: Nommer, Verw, Debiet and Krediet (money), in
// Nommer order and, for one number, in the order given. Link it to a master
// with linkDetail.
std::unique_ptr<kv::store::ClientDataSet> ledgerLines(const std::vector<LedgerLine> &rows);
// Makes `detail` a detail of the source's dataset on the master fields.
void linkDetail(kv::store::Table &detail, kv::store::DataSource &master, const QString &masterFields);

// A5 portrait, margins 10 mm: title 20, page header 10, master 10, summary
// 10, page footer 10 mm; 15 records fit under the title, 17 on later pages.
std::unique_ptr<Report> listReport(kv::store::DataSet &pays);

// Regional settings with the given separators and "dd/MM/yyyy" dates.
kv::rtl::RegionalSettings regionalWith(QChar decimal, QChar thousands);

// The number of pages of a PDF file's bytes.
int pdfPageCount(const QByteArray &pdf);

// Each placed band as "Name: text|text|...", in page order.
QStringList transcript(const Page &page);
// The items of the page with the name, in order.
std::vector<const PlacedItem *> named(const Page &page, const QString &name);

// Checks a placed item's rectangle (mm from the sheet's top-left corner).
void expectRect(const PlacedItem *item, RectMm expected);
// Checks that the report cannot be laid out, with an error of the report
// whose message holds `expected`.
void expectLayoutError(const Report &report, const QString &expected);

}  // namespace kv::report::test

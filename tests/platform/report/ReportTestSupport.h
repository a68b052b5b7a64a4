#pragma once
// Shared data and layouts of the report engine's tests.

#include "platform/report/Document.h"
#include "platform/rtl/Regional.h"
#include "platform/store/ClientDataSet.h"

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

}  // namespace kv::report::test

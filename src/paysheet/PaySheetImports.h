#pragma once
// The pay-sheet imports: earnings and deductions from a comma-separated
// file, the packing tracker's "PacketTracker.dat", the sibling piecework
// product's file and the fourteen-column special file. Fields are split at
// every comma, never trimmed or unquoted. A line that holds anything in a
// field beyond those of its file fails its check rather than lose it (empty
// fields after the last, as a spreadsheet writes them, do not count).
//
// Every import reads and checks the whole file first: a line that fails a
// check (or names an employee without a pay sheet) is skipped and reported
// with its line number and the reason, and the lines that pass are written
// in one transaction, so that an error while writing leaves every pay sheet
// as it was. Empty lines are neither imported nor reported.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::store {
class Table;
}

namespace kv::paysheet {

struct SkippedLine {
    int line = 0;  // from 1, as an editor counts the lines of the file
    QString reason;

    friend bool operator==(const SkippedLine &, const SkippedLine &) = default;
};

struct ImportReport {
    int imported = 0;  // lines (pieces, for the packing tracker) written
    QList<SkippedLine> skipped;
};

// The closing message: what the import says on success, the counts, and
// the skipped lines (the first 30; the rest are counted).
QString importMessage(const QString &done, const ImportReport &report);

// Earnings: fields 2 to 11 are the quantities of earning slots 1 to 10
// (`Hoev`n; an empty field for slots 1 to 3 counts as 0, for slots 4 to 10
// it keeps the quantity) and `UreGewerk` becomes quantity 1 + 2 + 3.
// Deductions: fields 2 to 11 are the amounts `Bedrag1` .. `Bedrag10`; an
// empty field keeps the amount. Field 1 is the employee number. Every value
// holds only digits and one "." and is read with the point whatever the
// regional settings.
enum class SlotValues { Earnings, Deductions };
ImportReport importSlotValues(store::Table &sheets, const QStringList &lines, SlotValues kind);

// The packing tracker: a header line, then records of exactly seven fields
// (employee, slot, quantity, amount, quantity, amount, slot) with two pieces
// of work for slots 4 to 10. Every slot the file names is emptied first;
// then each piece adds its quantity and sets the tariff so that the slot's
// line amount grows by the piece's amount. A piece that would leave the
// slot's quantity at 0 is skipped and reported. Numbers are read in the
// regional format.
inline const QString kPackingTrackerFile = QStringLiteral("PacketTracker.dat");
ImportReport importPackingTracker(store::Table &sheets, const QStringList &lines);

// The piecework file: employee, earning slot 1 to 10, description, quantity,
// tariff; all five present. Sets `Beskr`k (cut to 20 characters), `Hoev`k
// and `Tarief`k. Quantity and tariff are read in the regional format;
// importPointPiecework reads them with "." whatever the regional settings
// (the file from the cloud).
ImportReport importPiecework(store::Table &sheets, const QStringList &lines);
ImportReport importPointPiecework(store::Table &sheets, const QStringList &lines);

// The special file: line 1 holds the column titles, line 2 is passed over,
// every further line is one employee (column 2) with thirteen money values
// (an empty one is 0) that set the ten tariffs and `Bedrag9`, and with the
// titles (without their first word) as descriptions.
ImportReport importSpecial(store::Table &sheets, const QStringList &lines);

// A special-file title without its first word and the blank after it; a
// title of one word stays whole.
QString withoutFirstWord(const QString &title);

}  // namespace kv::paysheet

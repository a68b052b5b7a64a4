#pragma once
// The master batch file: one CATS-layout file "BankTransfer.txt" in the
// program folder that collects the bank-transfer payments of several
// payrolls. One payroll creates it (SB header and its SD records), others
// add their SD records, numbered on, and the last one finalises it with its
// contra and the trailer of the whole batch.
//
// The batch keeps its state in [OORPLASING] of the program folder's
// RESET.INI: STAAT "OPEN" or "CLOSED" (a missing key is closed), AANTAL the
// SD records so far, TOTAALSENTE their total in whole cents, and STELSELS
// with STELSEL1, PERIODE1, ... the payrolls and periods added. Every step
// builds the whole new file, writes it under a temporary name and renames
// it over the old one; the state changes only after the rename, so a
// failed step leaves file and state as they were. Before an add, the file
// must agree with the state (its SB header, AANTAL SD records numbered 1 to
// AANTAL, their total): a file changed behind the batch's back is refused.

#include "output/bank/StandardBank.h"

#include <QString>

#include <vector>

namespace kv::bank {

struct BatchEntry {
    QString payroll;
    int period = 0;

    friend bool operator==(const BatchEntry &, const BatchEntry &) = default;
};

struct MasterBatchState {
    bool open = false;
    int count = 0;
    qint64 totalCents = 0;
    std::vector<BatchEntry> added;

    bool holds(const BatchEntry &entry) const;
};

enum class BatchStep { Create, Add, Finalise };

class MasterBatch {
public:
    explicit MasterBatch(const QString &programFolder);

    QString filePath() const;      // "BankTransfer.txt" in the program folder
    QString settingsPath() const;  // "RESET.INI" in the program folder
    MasterBatchState state() const;

    // The new file of each step, checked, with the batch's running count
    // and total; nothing is written. An add or finalise lists a batch that
    // is not open, a missing file, and a file that disagrees with the state.
    BankFile buildCreate(const CatsBoxes &boxes, const PaySheetWalk &walk) const;
    BankFile buildAdd(const CatsBoxes &boxes, const BankCompany &company, const PaySheetWalk &walk,
                      bool finalise) const;

    // Writes the built file over the master file, then records the step:
    // the batch open with `entry` added (the only entry after a create), or
    // closed and reset after a finalise. Throws rtl::InOutError with nothing
    // changed when the file cannot be written.
    void commit(const BankFile &file, BatchStep step, const BatchEntry &entry);

private:
    void writeState(const MasterBatchState &state);

    QString m_folder;
};

}  // namespace kv::bank

#pragma once
// The banks the company's bank box (FIRMA `Bankier`) offers: one table for
// the create-payroll wizard and the company dialog, a column for each. The
// two lists name the same banks in the same order; two of them are named
// differently in the company dialog ("Peoples Bank LTD Inc. Pep Bank",
// "Standard Chartered Bank / 20 Twenty"), and each form keeps its own texts.

#include <QStringList>

#include <array>

namespace kv::data {

struct BankName {
    const char *createWizard;   // TSkepDlg's `Bankier`
    const char *companyDialog;  // TTabbedOpstelDlg's `DBComboBoxBankier`
};

inline constexpr std::array<BankName, 29> kBankNames{{
    {"ABN Amro Bank", "ABN Amro Bank"},
    {"ABSA Bank", "ABSA Bank"},
    {"Bank Windhoek", "Bank Windhoek"},
    {"Barclays Bank PLC", "Barclays Bank PLC"},
    {"Capitec Bank", "Capitec Bank"},
    {"Citibank N.A.", "Citibank N.A."},
    {"Commercial Bank of Namibia LTD", "Commercial Bank of Namibia LTD"},
    {"FBC Fidelity Bank", "FBC Fidelity Bank"},
    {"First National Bank", "First National Bank"},
    {"Habib Overseas Bank", "Habib Overseas Bank"},
    {"HBZ Bank", "HBZ Bank"},
    {"Investec Bank", "Investec Bank"},
    {"Ithala (Standard Bank)", "Ithala (Standard Bank)"},
    {"Lesotho Bank LTD", "Lesotho Bank LTD"},
    {"Mercantile Bank", "Mercantile Bank"},
    {"Nedbank and Peoples Bank", "Nedbank and Peoples Bank"},
    {"Nedbank Lesotho Limited", "Nedbank Lesotho Limited"},
    {"Nedbank LTD", "Nedbank LTD"},
    {"Nedbank LTD Inc. BOE Bank", "Nedbank LTD Inc. BOE Bank"},
    {"Peoples Bank LTD Inc. NBS", "Peoples Bank LTD Inc. NBS"},
    {"Peoples Bank LTD Inc.", "Peoples Bank LTD Inc. Pep Bank"},
    {"SA Bank of Athens", "SA Bank of Athens"},
    {"SA Post Office", "SA Post Office"},
    {"SA Reserve Bank", "SA Reserve Bank"},
    {"Standard Bank", "Standard Bank"},
    {"Standard Bank Swaziland", "Standard Bank Swaziland"},
    {"Standard Chartered Bank", "Standard Chartered Bank / 20 Twenty"},
    {"Teba Bank", "Teba Bank"},
    {"Unibank", "Unibank"},
}};

// One form's list, in the table's order: the column `form` of every row.
inline QStringList bankNames(const char *BankName::*form)
{
    QStringList names;
    names.reserve(int(kBankNames.size()));
    for (const BankName &bank : kBankNames)
        names << QString::fromUtf8(bank.*form);
    return names;
}

}  // namespace kv::data

#pragma once
// The page "Creator info" of the returns dialog: the creator record
// (`Skepper`: the contact person and telephone the tax authority's files
// carry as 2025 and 2026, the cell number, the generation number and its
// notes, and the date a file was last created, shown only) and the
// company's contact fields of the reconciliation file (`FIRMA`: contact
// surname, position 2038, fax 2040, diplomatic indemnity 2037). The
// registration bundle's button on the page is SarsFilePage's.
//
// The fields write into their records as the clerk leaves them; save()
// posts both records, which the dialog does when the page is left and when
// it closes. A contact box the clerk left empty shows, greyed as its
// placeholder, what the reconciliation file writes in its place: the
// company's contact person (the create wizard's "Personeel Bestuurder")
// split into first names and surname, its telephone and fax.

#include <QObject>

namespace kv::ui {
class DBComboBox;
class DBEdit;
class DBMemo;
class DBText;
}

namespace kv::returns {

class CreatorInfoPage : public QObject {
    Q_OBJECT
public:
    CreatorInfoPage(QWidget *page, QWidget *dialog);

    // Writes what the clerk is still typing and posts the creator and
    // company records when they are being edited.
    void save();
    // Shows in the empty contact boxes what the file writes instead.
    void showFileValues();

    ui::DBEdit *DBEditContact = nullptr;             // `Skepper` `Kontakpersoon`
    ui::DBEdit *DBEditSurname = nullptr;             // `FIRMA` `Surname`
    ui::DBEdit *DBEditPosition = nullptr;            // `FIRMA` `Position`
    ui::DBEdit *DBEditTelephone = nullptr;           // `Skepper` `Telefoon`
    ui::DBEdit *DBEditFax = nullptr;                 // `FIRMA` `Fax`
    ui::DBEdit *DBEditCell = nullptr;                // `Skepper` `Telefoon2`
    ui::DBComboBox *DBComboBoxDiplomatic = nullptr;  // `FIRMA` `Diplomatic`
    ui::DBEdit *DBEditGeneration = nullptr;          // `Skepper` `Generasie`
    ui::DBMemo *DBMemoGenerations = nullptr;         // `Skepper` `GenerasieRekord`
    ui::DBText *DBTextCreated = nullptr;             // `Skepper` `Datum`
};

}  // namespace kv::returns

#pragma once
// The "Payment history" and "Tax codes" pages of the history and returns
// dialog. The history page shows `Trsaksie` through the four filter boxes,
// unlocks editing for a user of level 3 or 5, re-codes the rows from the
// account setup, and carries the menu "Options" (repairs, merge, exports)
// and the pop-up menu of per-employee exports. The rules behind them are in
// HistoryJournal.h; this unit asks, confirms and shows.

#include "returns/history/HistoryJournal.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace kv::ui {
class DBGrid;
class DBNavigator;
}

namespace kv::returns {

// Asks for a password in the password box; true when it is that of a user
// of level 3 or 5 of the open payroll (said when it is not). Nobody is
// logged in by it.
bool askEditingPassword(QWidget *owner);

class HistoryJournalPage : public QWidget {
    Q_OBJECT
public:
    // Builds the page into `page`; fills the dialog's menu `options`; the
    // read-only box `programFolderBox` of the merge panel is the dialog's.
    HistoryJournalPage(QWidget *page, QMenu *options, QLineEdit *programFolderBox, QWidget *dialog);

    // The page shown and left (the dialog's show and hide handlers).
    void pageShown();
    void pageHidden();

    void CheckBox2Click();     // the four filter boxes
    void BitBtn2Click();       // "Redigeer"
    void SpeedButton1Click();  // "Herkodeer belastingkodes volgens OPSTELLING"
    void BitBtn16Click();      // "Export"

    // The menu "Options".
    void MergeCompany1Click();
    void SpeedButton7Click();   // "Add Complete History"
    void SpeedButton8Click();   // "Add Selected Period History"
    void SpeedButton22Click();  // "Close"
    void DeletewholePeriodhistory1Click();
    void DeletePeriodKeepETI1Click();
    void Renumberaperiod1Click();
    void History1Click();
    void Pastel1Click();
    void RemoveallSDLentries1Click();
    void BringSDLpaymentsintoaccount1Click();
    void SpeedButton23Click();
    void CreateSDLzeroamounts1Click();
    void SpeedButton25Click();
    void CreateUIFzeroamounts1Click();
    void SpeedButton27Click();
    void RemovevaluesofAccount112Click();
    // The pop-up menu of per-employee exports.
    void ExportPAYEUIFSDLperemploye1Click();
    void ExportUIFperemployee1Click();
    void ExportSDLperemployee1Click();

    // The filter in force: what the grid shows and the commands work on.
    const HistoryFilter &filter() const { return m_filter; }
    bool editingUnlocked() const { return m_unlocked; }

    QCheckBox *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr, *CheckBox5 = nullptr;
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    ui::DBGrid *DBGrid2 = nullptr;
    ui::DBNavigator *DBNavigator2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *BitBtn2 = nullptr, *BitBtn16 = nullptr;
    QMenu *PopupMenu2 = nullptr;  // the per-employee exports
    // The merge panel.
    QFrame *Panel5 = nullptr;
    QLineEdit *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr;
    QPushButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton22 = nullptr;
    // The panels of the rows that are added.
    QFrame *PanelSdl = nullptr, *PanelSdlZero = nullptr, *PanelUifZero = nullptr;
    QLineEdit *EditSdlFrom = nullptr, *EditSdlTo = nullptr, *EditSdlZeroFrom = nullptr, *EditSdlZeroTo = nullptr,
              *EditUifWorkerFrom = nullptr, *EditUifWorkerTo = nullptr, *EditUifFrom = nullptr, *EditUifTo = nullptr;
    QPushButton *SpeedButton23 = nullptr, *SpeedButton25 = nullptr, *SpeedButton27 = nullptr;

private:
    void createToolBar(QWidget *page);
    void createOptionsMenu(QMenu *options);
    void createPopupMenu();
    QFrame *createMergePanel(QWidget *page, QLineEdit *programFolderBox);
    QFrame *createRangePanel(QWidget *page, const char *name, const QList<QPair<QString, QLineEdit **>> &boxes,
                             QPushButton **ok);
    void showPanel(QFrame *panel);
    void setFilter(const HistoryFilter &filter);
    void afterPeriodCommand();
    void addSdlRowsOfPanel(QFrame *panel, const QLineEdit *fromBox, const QLineEdit *toBox, bool zeroAmounts);
    void changed(int rows);
    bool yes(const QString &question, bool warning = false);
    bool yesThrice(const QStringList &questions, bool warning);
    void mergeFrom(std::optional<int> period, const QString &question, const QString &finalQuestion);
    void exportPerEmployee(const PerEmployeeExport &file);
    void writeAndOpen(const QString &fileName, const QStringList &lines);
    void lockEditing();

    QWidget *m_dialog;
    HistoryFilter m_filter;
    bool m_unlocked = false;
};

// The "Tax codes" page: `Kodes` in a read-only grid whose "Redigeer" asks
// the same password as the history's editing.
class TaxCodesPage : public QWidget {
    Q_OBJECT
public:
    TaxCodesPage(QWidget *page, QWidget *dialog);
    void Redigeer1Click();

    ui::DBGrid *DBGrid3 = nullptr;
    ui::DBNavigator *DBNavigator3 = nullptr;
    QMenu *PopupMenu3 = nullptr;

private:
    QWidget *m_dialog;
};

}  // namespace kv::returns

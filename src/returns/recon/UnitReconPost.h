#pragma once
// "Options": the posting of the reconciled figures. The clerk confirms the
// tax year and picks the return ("AUG" or "FEB"); "Post" records the
// figures the reconciliation worked out (ReconPosting.h), refusing while
// one is more than R10.00 out.
//
// Caller: the reconciliation form's "Recon Post", with the figures of its
// last run; shown modally.

#include "platform/ui/Forms.h"
#include "returns/recon/CertificateRecon.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace kv::returns {

class TFormReconPost : public ui::Form {
    Q_OBJECT
public:
    explicit TFormReconPost(const ReconFigures &figures, QWidget *parent = nullptr);

    void FormCreate();
    void DatePicker1CloseUp();
    void SpeedButton1Click();  // "Cancel"
    void SpeedButton2Click();  // "Post"

    QDateEdit *DatePicker1 = nullptr;  // the tax year
    QComboBox *ComboBox1 = nullptr;    // the return
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ReconFigures m_figures;
};

}  // namespace kv::returns

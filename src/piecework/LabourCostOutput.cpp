#include "piecework/LabourCost.h"

#include "platform/ui/NotBuilt.h"

namespace kv::piecework {

void previewLabourCost(LabourCostReports &, CostReport, data::TFormdata &, QWidget *)
{
    ui::notBuiltYet(QStringLiteral("Print Report"));
}

void exportLabourCost(LabourCostReports &, CostReport, data::TFormdata &, const QString &, const QString &)
{
    ui::notBuiltYet(QStringLiteral("Export"));
}

}  // namespace kv::piecework

#pragma once
// Hours, leave and rounding-down steps of the processing run: hours worked
// that earn leave, ETI hours, the leave increment (one hour per N hours
// worked, or the employee's fixed increment), the leave balances from the
// leave file, and rounding the net pay down to the coin through deduction
// slot 10. The steps are declared in ProcessSteps.h: CalcHoursWorked,
// FillEtiHours, CalcLeaveIncrement, CopyLeaveIncrement, UpdateLeaveBalances
// and RoundNetDown. They work on the data module's pay sheet (`Table16`),
// the employee linked to it (`Table12`) and that employee's leave rows
// (`LEAVE`, `Table34`, a detail of the employee).

#include "payrun/ProcessSteps.h"

#pragma once
// The employee's income-tax reference number. It is ten digits, often with
// a leading zero, but the employee record keeps it in a Float field
// (AANSTEL "Belasting nr"), which holds 0123456782 as 123456782. Whatever
// shows or writes the number gives it back its ten digits through these two:
// the layout's picture for the data-aware controls, grids and report fields
// over the field, and taxNumberText for everything else (files, built
// report lines, rows copied into other tables).

#include <QString>
#include <QVariant>

namespace kv::data {

// The FormatFloat picture of the field: ten digits with their leading zeros
// (a longer number keeps all its digits); zero shows nothing, as no tax
// number is zero.
inline const QString kTaxNumberPicture = QStringLiteral("0000000000;;''");

// The ten-digit text of a stored tax number: "0123456782" for 123456782;
// empty for NULL or 0.
QString taxNumberText(const QVariant &stored);

}  // namespace kv::data

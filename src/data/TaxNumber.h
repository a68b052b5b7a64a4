#pragma once
// The tax authority's reference numbers.
//
// The employee's income-tax reference number is ten digits, often with a
// leading zero, but the employee record keeps it in a Float field (AANSTEL
// "Belasting nr"), which holds 0123456782 as 123456782. Whatever shows or
// writes the number gives it back its ten digits through these two: the
// layout's picture for the data-aware controls, grids and report fields
// over the field, and taxNumberText for everything else (files, built
// report lines, rows copied into other tables).
//
// The employer's references: PAYE is "7" and nine digits, SDL "L" and nine
// digits, UIF "U" and nine digits. The last digit is the Luhn check digit of
// the ten with the leading character counted as 4, so an employer's SDL and
// UIF references that carry the PAYE reference's nine digits pass with it.
// The create wizard and the files for the tax office check them here alike.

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

// The leading character of each employer reference.
enum class EmployerReference : char { Paye = '7', Sdl = 'L', Uif = 'U' };

// True for exactly ten characters: the reference's own leading character,
// nine digits, the last of them the check digit.
bool validEmployerReference(EmployerReference kind, const QString &reference);

// The SDL or UIF reference of an employer registered for PAYE: its letter
// and the nine digits after the "7" of `paye`; empty while `paye` is no
// valid PAYE reference.
QString referenceFromPaye(EmployerReference kind, const QString &paye);

}  // namespace kv::data

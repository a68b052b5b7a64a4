#pragma once
// The natures of person of a tax certificate (code 3020), in one table that
// the employee form's picker and the reconciliation file's check read. The
// employee record keeps a nature as its letter, " = " and its words
// (AANSTEL `AardPersoon`); the file writes the letter. A nature the tax
// authority takes only up to a tax year (C, directors, until 2019) stays
// readable on a record that holds it, but the picker no longer offers it
// and the file's check refuses it for a later year.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

namespace kv::data {

struct NatureOfPerson {
    char letter;
    const char *words;
    int lastYear;  // the last tax year it is taken for; 0: every year
};

inline constexpr std::array<NatureOfPerson, 11> kNaturesOfPerson{{
    {'A', "Individual with an identity or passport number", 0},
    {'B', "Individual without an identity or passport number", 0},
    {'C', "Director of a private company / member of a close corporation", 2019},
    {'D', "Trust", 0},
    {'E', "Company / close corporation", 0},
    {'F', "Partnership", 0},
    {'G', "Corporation", 0},
    {'H', "Personal service provider", 0},
    {'M', "Asylum seeker", 0},
    {'N', "Pensioner, or a recipient of a lump sum or a savings withdrawal", 0},
    {'R', "Refugee", 0},
}};

// The nature of `letter` as the record keeps it; empty for a letter the
// table lacks.
QString natureOfPersonText(QChar letter);
// The natures the employee form offers, as the record keeps them ("A =
// Individual with an identity or passport number"): those taken for every
// tax year from now on.
QStringList natureOfPersonTexts();
// True when the tax authority takes `letter` as a nature of person on a
// certificate of tax year `taxYear`.
bool isNatureOfPerson(QChar letter, int taxYear);
// The letters taken for `taxYear`, for a fault line: "A, B, D, ...".
QString natureLetters(int taxYear);

}  // namespace kv::data

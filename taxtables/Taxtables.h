#pragma once
// The entry points of the tax-table library, one per tax country. Each reads
// the question file "Vraag.txt" in the current folder and writes the answer
// file "Antwoord.txt" there; see Exchange.h for the two formats.

#define KV_TAXTABLES_EXPORT __attribute__((visibility("default")))

extern "C" {

// South Africa (SARS).
KV_TAXTABLES_EXPORT void BelastRSA(void);
// Namibia (NamRA).
KV_TAXTABLES_EXPORT void BelastNAM(void);
// Eswatini (ERS, formerly the Swaziland Revenue Authority).
KV_TAXTABLES_EXPORT void BelastSWAZ(void);
}

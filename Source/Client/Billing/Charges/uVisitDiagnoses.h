#pragma once

#include "RTL/Currency.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The diagnosis block of a visit and the pointers of its charge lines, apart from any window:
// twelve slots lettered A to L holding a diagnosis key (0: empty), and per line twelve flags,
// flag n set when the line is billed for the diagnosis in slot n.

inline constexpr int VisitDiagnosisSlots = 12;
using TVisitDiagnosisKeys = std::array<std::int32_t, VisitDiagnosisSlots>;
using TVisitLinePointers = std::array<bool, VisitDiagnosisSlots>;

// The letter of slot 1 to 12 ("A" to "L").
QString VisitDiagnosisLetter(int Slot);
// The letters of the set flags in slot order, one blank apart ("A C").
QString VisitDiagnosisNums(const TVisitLinePointers &Pointers);

// Whether the code box of slot 1 to 12 takes input: slot 1 always, a later one when the slot
// before it or the slot itself holds a diagnosis.
bool VisitDiagnosisSlotEnabled(const TVisitDiagnosisKeys &Keys, int Slot);

// Slot 1 to 12 cleared. With Shift the later diagnoses move down one place up to the last held
// one, which is emptied, and every line's flags move the same way over the whole range (flag
// 12 cleared); without, the slot is emptied and its flag cleared on every line.
void ClearVisitDiagnosis(TVisitDiagnosisKeys &Keys, std::vector<TVisitLinePointers> &Lines,
                         int Slot, bool Shift);
// Whether a slot after Slot holds a diagnosis (clearing it then asks whether to shift).
bool VisitDiagnosisHeldAfter(const TVisitDiagnosisKeys &Keys, int Slot);

// The code boxes as the window shows them: their trimmed text and whether they are enabled.
struct TVisitDiagnosisBox {
    QString Text;
    bool Enabled = true;
};
// The first box (1 to 12) whose text repeats an earlier enabled box's; 0 when none does. A
// disabled box ends the scan.
int VisitDuplicateDiagnosis(const std::array<TVisitDiagnosisBox, VisitDiagnosisSlots> &Boxes);

bool VisitHasDiagnosis(const TVisitDiagnosisKeys &Keys);
bool VisitLinesPointToDiagnoses(const std::vector<TVisitLinePointers> &Lines);

// A line's total: quantity times price, in currency.
Currency VisitLineTotal(double Quantity, Currency Price);
// The grid's figures in whole cents, rounded to the nearest with halves to even: the price,
// and the quantity times those price cents.
std::int64_t VisitPriceCents(Currency Price);
std::int64_t VisitTotalCents(double Quantity, Currency Price);

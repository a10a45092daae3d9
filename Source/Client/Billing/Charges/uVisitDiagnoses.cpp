/*
 * Holds the rules of a visit's twelve diagnosis slots and of the flags by which the charge lines
 * point at them, along with the rounding of money for the grid. All of it works on plain arrays
 * and values that the caller reads from its datasets and writes back. Slots are numbered from 1 in
 * every parameter and result, while the arrays start at 0.
 */
#include "uVisitDiagnoses.h"

#include "RTL/SysUtils.h"

#include <QStringList>

#include <cmath>

namespace {

void CheckSlot(int Slot) {
    if (Slot < 1 || Slot > VisitDiagnosisSlots)
        throw Exception(
            QStringLiteral("uVisitDiagnoses: slot %1 is not between 1 and 12").arg(Slot));
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Because of floor this holds below
// zero too: -2.5 has floor -3 and rest 0.5, and -3 is odd, so the result is -2.
std::int64_t RoundHalfEven(double Value) {
    const double Floor = std::floor(Value);
    const double Rest = Value - Floor;
    if (Rest > 0.5)
        return std::int64_t(Floor) + 1;
    if (Rest < 0.5)
        return std::int64_t(Floor);
    return std::int64_t(Floor) % 2 == 0 ? std::int64_t(Floor) : std::int64_t(Floor) + 1;
}

} // namespace

QString VisitDiagnosisLetter(int Slot) {
    CheckSlot(Slot);
    return QString(QChar(u'A' + (Slot - 1)));
}

QString VisitDiagnosisNums(const TVisitLinePointers &Pointers) {
    QStringList Letters;
    for (int Slot = 1; Slot <= VisitDiagnosisSlots; ++Slot)
        if (Pointers[size_t(Slot - 1)])
            Letters << VisitDiagnosisLetter(Slot);
    return Letters.join(u' ');
}

bool VisitDiagnosisSlotEnabled(const TVisitDiagnosisKeys &Keys, int Slot) {
    CheckSlot(Slot);
    // Slot - 2 is the index of the slot before. The test for slot 1 stands first and keeps that
    // index from going below 0.
    return Slot == 1 || Keys[size_t(Slot - 2)] != 0 || Keys[size_t(Slot - 1)] != 0;
}

bool VisitDiagnosisHeldAfter(const TVisitDiagnosisKeys &Keys, int Slot) {
    CheckSlot(Slot);
    for (int Later = Slot + 1; Later <= VisitDiagnosisSlots; ++Later)
        if (Keys[size_t(Later - 1)] != 0)
            return true;
    return false;
}

void ClearVisitDiagnosis(TVisitDiagnosisKeys &Keys, std::vector<TVisitLinePointers> &Lines,
                         int Slot, bool Shift) {
    CheckSlot(Slot);
    const size_t N = size_t(Slot - 1);
    if (!Shift) {
        Keys[N] = 0;
        for (TVisitLinePointers &Line : Lines)
            Line[N] = false;
        return;
    }
    size_t I = N;
    // Keys 10, 20, 30, 0 with slot 1 cleared become 20, 30, 0, 0. The loop stops at the first
    // empty slot, and the last place it copied from is emptied after it.
    while (I + 1 < size_t(VisitDiagnosisSlots) && Keys[I + 1] != 0) {
        Keys[I] = Keys[I + 1];
        ++I;
    }
    Keys[I] = 0;
    for (TVisitLinePointers &Line : Lines) {
        for (size_t F = N; F + 1 < size_t(VisitDiagnosisSlots); ++F)
            Line[F] = Line[F + 1];
        Line[size_t(VisitDiagnosisSlots - 1)] = false;
    }
}

int VisitDuplicateDiagnosis(const std::array<TVisitDiagnosisBox, VisitDiagnosisSlots> &Boxes) {
    for (size_t I = 0; I + 1 < Boxes.size(); ++I) {
        // A disabled box ends both loops, so text in it or behind it is not compared. The later
        // box of a pair is reported: X1, Y2, X1 gives 3.
        if (!Boxes[I].Enabled)
            break;
        const QString Code = Boxes[I].Text.trimmed();
        if (Code.isEmpty())
            continue;
        for (size_t J = I + 1; J < Boxes.size(); ++J) {
            if (!Boxes[J].Enabled)
                break;
            if (Boxes[J].Text.trimmed() == Code)
                return int(J + 1);
        }
    }
    return 0;
}

bool VisitHasDiagnosis(const TVisitDiagnosisKeys &Keys) {
    for (const std::int32_t Key : Keys)
        if (Key != 0)
            return true;
    return false;
}

bool VisitLinesPointToDiagnoses(const std::vector<TVisitLinePointers> &Lines) {
    // A visit without lines gives true; one line with no flag set is enough for false.
    for (const TVisitLinePointers &Line : Lines) {
        bool Any = false;
        for (const bool Flag : Line)
            Any = Any || Flag;
        if (!Any)
            return false;
    }
    return true;
}

Currency VisitLineTotal(double Quantity, Currency Price) {
    return Currency::FromDouble(Quantity) * Price;
}

std::int64_t VisitPriceCents(Currency Price) {
    // Ten-thousandths to cents: a quotient and its remainder, exact.
    const std::int64_t Raw = Price.Raw();
    std::int64_t Cents = Raw / 100;
    std::int64_t Rest = Raw % 100;
    // C++ division cuts toward zero, so a negative price is first brought to a remainder from 0 to
    // 99. Raw -150 gives -1 and -50, which becomes -2 and 50; -2 is even and stays.
    if (Rest < 0) {
        Rest += 100;
        --Cents;
    }
    // Raw 123450 is 1234 cents and rest 50, and stays 1234; raw 123550 is 1235 and 50, and becomes
    // 1236.
    if (Rest > 50 || (Rest == 50 && Cents % 2 != 0))
        ++Cents;
    return Cents;
}

std::int64_t VisitTotalCents(double Quantity, Currency Price) {
    // The price is rounded before it is multiplied: three times 0.335 is 3 * 34 = 102 cents.
    return RoundHalfEven(Quantity * double(VisitPriceCents(Price)));
}

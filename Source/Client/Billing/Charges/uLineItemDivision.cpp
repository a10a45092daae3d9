/*
 * Divides each charge line's balance among payment, write-off and the shares owed by patient,
 * insurance and employer. An edit sets one figure, and the division rule then recomputes another
 * share as the remainder, so the five add up to the balance again. Running totals over the lines
 * are kept in step by taking the old line out before the change and putting the new one in after
 * it. Text typed by the user is turned into amounts by the helpers at the end.
 */
#include "uLineItemDivision.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

// What is left undivided: a balance of 100 with 30 owed by the patient and 50 by insurance gives
// 20, and a balanced line gives 0.
Currency TLineItemShares::Unbalanced() const {
    return Balance - PatientOwes - InsuranceOwes - EmployerOwes - Payment - WriteOff;
}

Currency LineItemAmount(const TLineItemShares &Line, TLineItemField Field) {
    switch (Field) {
    case TLineItemField::lifPayment:
        return Line.Payment;
    case TLineItemField::lifWriteOff:
        return Line.WriteOff;
    case TLineItemField::lifPatientOwes:
        return Line.PatientOwes;
    case TLineItemField::lifInsuranceOwes:
        return Line.InsuranceOwes;
    case TLineItemField::lifEmployerOwes:
        return Line.EmployerOwes;
    case TLineItemField::lifInsuranceOrderID:
    case TLineItemField::lifInsReasonID:
        break;
    }
    return {};
}

// Expects the edited figure to be in Line already, which is why the payment before the edit comes
// separately.
void RedivideLineItem(TLineItemShares &Line, TLineItemField Field, Currency OldPayment,
                      bool EmployerVisit, bool HasPolicies) {
    TLineItemShares &L = Line;
    const Currency B = L.Balance;
    switch (Field) {
    case TLineItemField::lifPayment: {
        // The patient's share with the old payment added back is the most a payment can take from
        // the patient alone. With balance 100, patient 30 and insurance 70, a payment of 20 leaves
        // the patient 10; a payment of 50 leaves the patient 0 and insurance 50.
        const Currency PatientBefore = L.PatientOwes + OldPayment;
        if (L.Payment <= PatientBefore) {
            L.PatientOwes = B - L.InsuranceOwes - L.EmployerOwes - L.Payment - L.WriteOff;
        } else {
            L.PatientOwes = Currency();
            Currency &Other = EmployerVisit ? L.EmployerOwes : L.InsuranceOwes;
            const Currency Rest = EmployerVisit ? L.InsuranceOwes : L.EmployerOwes;
            Other = B - L.Payment - L.PatientOwes - L.WriteOff - Rest;
        }
        break;
    }
    case TLineItemField::lifWriteOff:
        // Insurance absorbs the write-off while it owes something: with patient 20 and insurance
        // 80 of 100, writing off 30 leaves insurance 50. Otherwise the patient's share changes.
        if (L.InsuranceOwes > Currency())
            L.InsuranceOwes = B - L.PatientOwes - L.EmployerOwes - L.Payment - L.WriteOff;
        else
            L.PatientOwes = B - L.InsuranceOwes - L.EmployerOwes - L.Payment - L.WriteOff;
        break;
    case TLineItemField::lifPatientOwes:
        if (EmployerVisit)
            L.EmployerOwes = B - L.PatientOwes - L.InsuranceOwes - L.Payment - L.WriteOff;
        else
            L.InsuranceOwes = B - L.PatientOwes - L.EmployerOwes - L.Payment - L.WriteOff;
        break;
    case TLineItemField::lifInsuranceOwes:
    case TLineItemField::lifEmployerOwes:
        L.PatientOwes = B - L.InsuranceOwes - L.EmployerOwes - L.Payment - L.WriteOff;
        break;
    case TLineItemField::lifInsuranceOrderID:
        // Choosing the policy re-divides nothing.
        return;
    case TLineItemField::lifInsReasonID:
        break;
    }
    // Keeps the policy in line with the insurance share: none without a share or without policies,
    // otherwise the one already chosen, or 1 if none was.
    if (L.InsuranceOwes > Currency()) {
        if (!HasPolicies)
            L.InsuranceOrderID = 0;
        else if (L.InsuranceOrderID == 0)
            L.InsuranceOrderID = 1;
    } else {
        L.InsuranceOrderID = 0;
    }
}

// -- the lines of a charge

void TLineItemDivision::Clear() {
    FLines.clear();
    FTotals = {};
}

// The lines are taken as given, without redividing them; only the totals are worked out anew.
void TLineItemDivision::SetLines(std::vector<TLineItemShares> Lines) {
    FLines = std::move(Lines);
    FTotals = SummedTotals();
}

// Changes the totals only, not the list of lines. A Sign above zero adds the line's amounts,
// anything else subtracts them.
void TLineItemDivision::Add(const TLineItemShares &Line, int Sign) {
    const auto Apply = [Sign](Currency &Total, Currency Amount) {
        Total += Sign > 0 ? Amount : -Amount;
    };
    Apply(FTotals.Payment, Line.Payment);
    Apply(FTotals.WriteOff, Line.WriteOff);
    Apply(FTotals.PatientOwes, Line.PatientOwes);
    Apply(FTotals.InsuranceOwes, Line.InsuranceOwes);
    Apply(FTotals.EmployerOwes, Line.EmployerOwes);
}

// Value serves the money fields and Key the policy and reason fields; the other argument is
// ignored. A bad row throws before anything has changed.
void TLineItemDivision::Edit(int Row, TLineItemField Field, Currency Value, std::int32_t Key) {
    if (Row < 0 || Row >= int(FLines.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Row));
    TLineItemShares &Line = FLines[size_t(Row)];
    const Currency OldPayment = Line.Payment;
    // The whole line is taken out, not just the edited field, because redividing can move other
    // shares too. A payment raised from 0 to 20 may also lower the patient total by 20.
    Add(Line, -1);
    switch (Field) {
    case TLineItemField::lifPayment:
        Line.Payment = Value;
        break;
    case TLineItemField::lifWriteOff:
        Line.WriteOff = Value;
        break;
    case TLineItemField::lifPatientOwes:
        Line.PatientOwes = Value;
        break;
    case TLineItemField::lifInsuranceOwes:
        Line.InsuranceOwes = Value;
        break;
    case TLineItemField::lifEmployerOwes:
        Line.EmployerOwes = Value;
        break;
    case TLineItemField::lifInsuranceOrderID:
        Line.InsuranceOrderID = Key;
        break;
    case TLineItemField::lifInsReasonID:
        Line.InsReasonID = Key;
        break;
    }
    RedivideLineItem(Line, Field, OldPayment, FEmployerVisit, FHasPolicies);
    Add(Line, 1);
}

void TLineItemDivision::NegatePayments() {
    // Going through Edit makes the owed shares and the totals follow each change of sign.
    for (int Row = 0; Row < int(FLines.size()); ++Row)
        Edit(Row, TLineItemField::lifPayment, -FLines[size_t(Row)].Payment);
}

// Sums from the lines alone, so the result does not depend on the running totals.
TLineItemDivision::TTotals TLineItemDivision::SummedTotals() const {
    TTotals Sum;
    for (const TLineItemShares &Line : FLines) {
        Sum.Payment += Line.Payment;
        Sum.WriteOff += Line.WriteOff;
        Sum.PatientOwes += Line.PatientOwes;
        Sum.InsuranceOwes += Line.InsuranceOwes;
        Sum.EmployerOwes += Line.EmployerOwes;
    }
    return Sum;
}

bool operator==(const TLineItemDivision::TTotals &A, const TLineItemDivision::TTotals &B) {
    return A.Payment == B.Payment && A.WriteOff == B.WriteOff && A.PatientOwes == B.PatientOwes &&
           A.InsuranceOwes == B.InsuranceOwes && A.EmployerOwes == B.EmployerOwes;
}

bool LineItemAmountFromText(const QString &Text, Currency &Value) {
    const QString Trimmed = Text.trimmed();
    // Blank text counts as a valid zero, so clearing a box is not an error.
    if (Trimmed.isEmpty()) {
        Value = Currency();
        return true;
    }
    return TryStrToCurr(Trimmed, Value);
}

QString LineItemInvalidAmountText(const QString &Text) {
    // The translated part starts with a space that separates it from the typed text; a translation
    // has to keep it.
    return Text +
           QCoreApplication::translate("uFrameLineItemEditing", " is not a valid currency amount.");
}

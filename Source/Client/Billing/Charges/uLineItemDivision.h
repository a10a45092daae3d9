#pragma once

#include "RTL/Currency.h"

#include <QString>

#include <cstdint>
#include <vector>

// What the allocation grid works out as the user types, apart from any window: how a line's
// balance is divided between the patient, the insurance and the employer once an amount of the
// line changes, and the running totals over the lines. Every formula solves one share from the
// others, so that on every line
//     PatientOwes + InsuranceOwes + EmployerOwes + Payment + WriteOff = Balance
// holds exactly, whatever was typed.

// The amounts of one line of a charge. Payment is in the grid's sign convention: positive
// reduces what is owed (with Credit false the typed amount is stored negated).
struct TLineItemShares {
    Currency Balance;
    Currency Payment;
    Currency WriteOff;
    Currency PatientOwes;
    Currency InsuranceOwes;
    Currency EmployerOwes;
    // 0 "Do not claim", 1..n the policy of that number.
    std::int32_t InsuranceOrderID = 0;
    std::int32_t InsReasonID = 0;

    // Balance - (every share and amount): 0 on a sound line.
    Currency Unbalanced() const;
};

enum class TLineItemField {
    lifPayment,
    lifWriteOff,
    lifPatientOwes,
    lifInsuranceOwes,
    lifEmployerOwes,
    lifInsuranceOrderID,
    lifInsReasonID
};

// The line's amount of a money field (the two keys read as 0).
Currency LineItemAmount(const TLineItemShares &Line, TLineItemField Field);

// Re-divides Line after Field took its new value (already in Line); OldPayment is the line's
// Payment before this change (only a Payment change reads it). The payment comes off the
// patient's share first: it is compared with the patient's share before any payment on the line
// (the current PatientOwes plus OldPayment), and only what goes beyond comes off the insurance's
// share (the employer's on an employer visit). Then the policy follows the insurance share: none
// while the insurance owes nothing or there is no policy to claim on, the primary one when it
// owes and none was chosen.
void RedivideLineItem(TLineItemShares &Line, TLineItemField Field, Currency OldPayment,
                      bool EmployerVisit, bool HasPolicies);

// The lines of one charge with their running totals, as the grid shows them. Totals are kept as
// each edit goes (the sum less the line's old value plus its new one), not summed again.
class TLineItemDivision {
public:
    struct TTotals {
        Currency Payment;
        Currency WriteOff;
        Currency PatientOwes;
        Currency InsuranceOwes;
        Currency EmployerOwes;
    };

    void Clear();
    // The lines as loaded; the totals summed from them.
    void SetLines(std::vector<TLineItemShares> Lines);
    const std::vector<TLineItemShares> &Lines() const { return FLines; }
    const TTotals &Totals() const { return FTotals; }

    bool EmployerVisit() const { return FEmployerVisit; }
    void SetEmployerVisit(bool Value) { FEmployerVisit = Value; }
    bool HasPolicies() const { return FHasPolicies; }
    void SetHasPolicies(bool Value) { FHasPolicies = Value; }

    // The line's field takes Value (a policy or reason key for those two) and the line is
    // re-divided. Raises EListError for a row out of range.
    void Edit(int Row, TLineItemField Field, Currency Value, std::int32_t Key = 0);
    // Every line's Payment changes sign and each line is re-divided as for a Payment edit (the
    // grid's Credit switched).
    void NegatePayments();

    // The totals summed over the lines now (what the running totals must equal).
    TTotals SummedTotals() const;

private:
    void Add(const TLineItemShares &Line, int Sign);

    std::vector<TLineItemShares> FLines;
    TTotals FTotals;
    bool FEmployerVisit = false;
    bool FHasPolicies = false;
};

bool operator==(const TLineItemDivision::TTotals &A, const TLineItemDivision::TTotals &B);

// A line cell's text as money: empty text is 0; false for text that is no currency value.
bool LineItemAmountFromText(const QString &Text, Currency &Value);
// The message for text that is no currency value.
QString LineItemInvalidAmountText(const QString &Text);

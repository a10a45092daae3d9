#pragma once

#include "KVLibGlobal.h"

#include "RTL/Currency.h"

#include <QString>

#include <utility>
#include <vector>

// The fee list of the fee-schedule editor, apart from its grid: one entry per procedure, a
// master list sorted by code or description and the shown list built from it (every entry, or
// only those with a fee above zero).
struct TFee {
    int ProcedureCodeID = 0;
    QString Code;
    QString Description;
    Currency Fee;
    // The compared schedule's fee; 0 when none.
    Currency CompareFee;
    // The entry must be written on save.
    bool ToBeWritten = false;
    // The schedule has a stored ProcFees row of the procedure.
    bool Stored = false;
};

enum class TFeeSortColumn { fscNone, fscCode, fscProcedure };

class KVLIB_EXPORT TFeeList {
public:
    std::vector<TFee> Master;
    // Indexes into Master.
    std::vector<int> Shown;

    TFeeSortColumn SortColumn() const { return FSortColumn; }
    bool OnlyAboveZero() const { return FOnlyAboveZero; }

    // Sorts by the column, by ordinal (case-sensitive) comparison, unless it is the sort column
    // already; then rebuilds the shown list.
    void Sort(TFeeSortColumn Column);
    // Rebuilds the shown list without sorting again.
    void SetOnlyAboveZero(bool Value);
    void Rebuild();
    TFee &ShownFee(int Row) { return Master[size_t(Shown[size_t(Row)])]; }
    TFee *FindFee(int ProcedureCodeID);

    // fee / compare fee × 100 - 100 as "0.0" (with "%" when ForDisplay); blank when the compare
    // fee is not above 0.
    static QString PercentText(const TFee &Fee, bool ForDisplay);
    // (p + 100) / 100 × the compare fee, rounded to four decimals.
    static Currency FeeOfPercent(const Currency &Percent, const Currency &CompareFee);
    // A typed "Fee" or "%" text (digits and a period; blank is 0). True when the fee changed,
    // which marks the entry to be written. Raises EConvertError for other text.
    static bool AcceptFeeText(TFee &Fee, const QString &Text);
    static bool AcceptPercentText(TFee &Fee, const QString &Text);

private:
    TFeeSortColumn FSortColumn = TFeeSortColumn::fscNone;
    bool FOnlyAboveZero = false;
};

// The schedule's fees on the database layer ("DBMain"), every key bound.
namespace FeeScheduleFees {
// One entry per procedure (active or not) with the schedule's stored fee, 0 (and to be
// written) without one; sorted by code.
KVLIB_EXPORT void Load(TFeeList &List, int FeeScheduleID);
// The compare fees from the other schedule; 0 for every entry with CompareID 0.
KVLIB_EXPORT void LoadCompare(TFeeList &List, int CompareID);
// Every entry to be written, in one transaction: changed where stored, appended where not.
// Nothing is marked written until the transaction committed.
KVLIB_EXPORT void Save(TFeeList &List, int FeeScheduleID);
// Save's two halves, for a caller whose own transaction holds the writes: the statements, and
// once that transaction committed, the entries marked written.
KVLIB_EXPORT void Write(const TFeeList &List, int FeeScheduleID);
KVLIB_EXPORT void MarkWritten(TFeeList &List);
// The schedules "Compare to" offers: active ones other than this one, by name.
KVLIB_EXPORT std::vector<std::pair<int, QString>> CompareSchedules(int FeeScheduleID);
} // namespace FeeScheduleFees

/*
 * Holds the fee list's logic and its SQL without touching a widget. Load reads the procedures and
 * merges in the schedule's stored fees, the Accept functions turn typed text into amounts and mark
 * the entry, and Write sends marked entries as updates or inserts. Two flags steer this: Stored
 * tells whether a row exists, ToBeWritten whether one has to be sent; MarkWritten settles both
 * after the commit. Shown holds indexes into Master and depends on its order.
 */
#include "uFeeScheduleFees.h"

#include "uZOLTAdminDataLib.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QHash>

#include <algorithm>

namespace {

Currency TypedAmount(const QString &Text) {
    const QString Trimmed = Text.trimmed();
    return Trimmed.isEmpty() ? Currency() : Currency::FromString(Trimmed);
}

bool SetFee(TFee &Fee, const Currency &Value) {
    if (Value == Fee.Fee)
        return false;
    Fee.Fee = Value;
    Fee.ToBeWritten = true;
    return true;
}

} // namespace

void TFeeList::Sort(TFeeSortColumn Column) {
    if (Column == FSortColumn || Column == TFeeSortColumn::fscNone)
        return;
    FSortColumn = Column;
    const bool ByCode = Column == TFeeSortColumn::fscCode;
    // Stable, so entries that tie keep their order: sorting by code and then by procedure leaves
    // equal descriptions in code order. Reordering Master makes the old indexes in Shown wrong,
    // hence the rebuild.
    std::stable_sort(Master.begin(), Master.end(), [ByCode](const TFee &A, const TFee &B) {
        return ByCode ? A.Code.compare(B.Code, Qt::CaseSensitive) < 0
                      : A.Description.compare(B.Description, Qt::CaseSensitive) < 0;
    });
    Rebuild();
}

void TFeeList::SetOnlyAboveZero(bool Value) {
    FOnlyAboveZero = Value;
    Rebuild();
}

void TFeeList::Rebuild() {
    Shown.clear();
    for (size_t I = 0; I < Master.size(); ++I)
        if (!FOnlyAboveZero || Master[I].Fee > Currency())
            Shown.push_back(int(I));
}

TFee *TFeeList::FindFee(int ProcedureCodeID) {
    for (TFee &Fee : Master)
        if (Fee.ProcedureCodeID == ProcedureCodeID)
            return &Fee;
    return nullptr;
}

QString TFeeList::PercentText(const TFee &Fee, bool ForDisplay) {
    // Keeps the division below from meeting 0. A fee of 90 against 75 gives 20.0, and 60 against
    // 75 gives -20.0.
    if (Fee.CompareFee <= Currency())
        return QString();
    // Shown only, never stored: a double is exact enough for one decimal.
    const double Percent = Fee.Fee.ToDouble() / Fee.CompareFee.ToDouble() * 100.0 - 100.0;
    const QString Text = QString::number(Percent, 'f', 1);
    return ForDisplay ? Text + QLatin1Char('%') : Text;
}

Currency TFeeList::FeeOfPercent(const Currency &Percent, const Currency &CompareFee) {
    // In ten-thousandths throughout: (P + 100) / 100 × C is (p + 1000000) × c / 1000000.
    const __int128 Scale = __int128(Currency::Scale) * 100;
    // The product of two 64-bit raw values can exceed 64 bits, hence __int128. For 20 % on 50.00:
    // (200000 + 1000000) × 500000 / 1000000 = 600000, which is 60.0000.
    const __int128 Product = (__int128(Percent.Raw()) + Scale) * __int128(CompareFee.Raw());
    const __int128 Half = Scale / 2;
    // Integer division cuts toward zero, so half is added to the magnitude and ties go away from
    // zero: 50 % on 0.3333 gives 4999.5 and becomes 5000, that is 0.5000.
    const __int128 Rounded = Product >= 0 ? (Product + Half) / Scale : -((-Product + Half) / Scale);
    return Currency::FromRaw(std::int64_t(Rounded));
}

bool TFeeList::AcceptFeeText(TFee &Fee, const QString &Text) {
    return SetFee(Fee, TypedAmount(Text));
}

// The percentage is turned into an amount at once and not kept, so choosing another schedule to
// compare later changes the shown percentage and not the fee.
bool TFeeList::AcceptPercentText(TFee &Fee, const QString &Text) {
    return SetFee(Fee, FeeOfPercent(TypedAmount(Text), Fee.CompareFee));
}

namespace {

// The fee of each procedure stored in the schedule.
QHash<int, Currency> StoredFees(int FeeScheduleID) {
    QHash<int, Currency> Fees;
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->SetText(QStringLiteral("SELECT ProcedureCodeID, ProcedureFee FROM ProcFees\n"
                                        "WHERE FeeScheduleID = :FeeScheduleID"));
    Query.ParamByName(QStringLiteral("FeeScheduleID"))->SetAsInteger(FeeScheduleID);
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Fees.insert(Query.Fields().Fields(0)->AsInteger(), Query.Fields().Fields(1)->AsCurrency());
    Query.Close();
    return Fees;
}

} // namespace

void FeeScheduleFees::Load(TFeeList &List, int FeeScheduleID) {
    List.Master.clear();
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->SetText(
        QStringLiteral("SELECT ProcedureCodeID, ProcedureCode, ProcedureCodeName FROM ProcCode"));
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        TFee Fee;
        Fee.ProcedureCodeID = Query.Fields().Fields(0)->AsInteger();
        Fee.Code = Query.Fields().Fields(1)->AsString();
        Fee.Description = Query.Fields().Fields(2)->AsString();
        List.Master.push_back(Fee);
    }
    Query.Close();
    const QHash<int, Currency> Stored = StoredFees(FeeScheduleID);
    for (TFee &Fee : List.Master) {
        const auto It = Stored.constFind(Fee.ProcedureCodeID);
        // A procedure without a row gets 0 and is marked, so the next save inserts it even if
        // nobody typed a fee; a stored 0 is not marked.
        Fee.Stored = It != Stored.constEnd();
        Fee.Fee = Fee.Stored ? *It : Currency();
        Fee.ToBeWritten = !Fee.Stored;
    }
    List.Sort(TFeeSortColumn::fscCode);
    List.Rebuild();
}

void FeeScheduleFees::LoadCompare(TFeeList &List, int CompareID) {
    const QHash<int, Currency> Stored = CompareID ? StoredFees(CompareID) : QHash<int, Currency>();
    for (TFee &Fee : List.Master)
        Fee.CompareFee = Stored.value(Fee.ProcedureCodeID);
    List.Rebuild();
}

void FeeScheduleFees::Save(TFeeList &List, int FeeScheduleID) {
    TZOLTTransaction Transaction;
    Write(List, FeeScheduleID);
    Transaction.Commit();
    MarkWritten(List);
}

void FeeScheduleFees::Write(const TFeeList &List, int FeeScheduleID) {
    TZOLTAbstractQuery Update(nullptr);
    Update.SQL()->SetText(QStringLiteral(
        "UPDATE ProcFees SET ProcedureFee = :ProcedureFee\n"
        "WHERE FeeScheduleID = :FeeScheduleID AND ProcedureCodeID = :ProcedureCodeID"));
    TZOLTAbstractQuery Insert(nullptr);
    Insert.SQL()->SetText(
        QStringLiteral("INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, ProcedureFee)\n"
                       "VALUES (:FeeScheduleID, :ProcedureCodeID, :ProcedureFee)"));
    for (const TFee &Fee : List.Master) {
        if (!Fee.ToBeWritten)
            continue;
        // Stored picks the statement: an UPDATE would match no row for a fee not yet stored, and
        // an INSERT would try to add a second row for one that is.
        TZOLTAbstractQuery &Query = Fee.Stored ? Update : Insert;
        Query.ParamByName(QStringLiteral("FeeScheduleID"))->SetAsInteger(FeeScheduleID);
        Query.ParamByName(QStringLiteral("ProcedureCodeID"))->SetAsInteger(Fee.ProcedureCodeID);
        Query.ParamByName(QStringLiteral("ProcedureFee"))->SetAsCurrency(Fee.Fee);
        Query.ExecSQL();
    }
}

// Call it after the commit and before further edits, since it clears the mark on all entries,
// including one changed after Write. With Stored set, the next change becomes an UPDATE.
void FeeScheduleFees::MarkWritten(TFeeList &List) {
    for (TFee &Fee : List.Master)
        if (Fee.ToBeWritten) {
            Fee.ToBeWritten = false;
            Fee.Stored = true;
        }
}

std::vector<std::pair<int, QString>> FeeScheduleFees::CompareSchedules(int FeeScheduleID) {
    std::vector<std::pair<int, QString>> Result;
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->SetText(
        QStringLiteral("SELECT FeeScheduleID, FeeScheduleName FROM FeeSched\n"
                       "WHERE FeeScheduleInactive = 'F' AND FeeScheduleID <> :FeeScheduleID\n"
                       "ORDER BY FeeScheduleName"));
    Query.ParamByName(QStringLiteral("FeeScheduleID"))->SetAsInteger(FeeScheduleID);
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Result.emplace_back(Query.Fields().Fields(0)->AsInteger(),
                            Query.Fields().Fields(1)->AsString());
    Query.Close();
    return Result;
}

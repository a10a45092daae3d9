/*
 * Holds a master list of fees, the sorted and filtered view of it, and the rules that turn typed
 * text into a fee. Sort reorders Master itself, while Shown keeps the indexes of the rows that
 * pass the above-zero filter, so both Sort and SetOnlyAboveZero end in Rebuild. Typed amounts and
 * typed percentages meet in SetFee, which flags a fee for writing when its value really changes.
 */
#include "uFeeScheduleFees.h"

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
    // There is no descending order: asking for the current column again changes nothing.
    if (Column == FSortColumn || Column == TFeeSortColumn::fscNone)
        return;
    FSortColumn = Column;
    const bool ByCode = Column == TFeeSortColumn::fscCode;
    // The stable sort lets rows with equal descriptions keep the code order of an earlier sort.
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
    // 10 % on 50.00 is (100000 + 1000000) × 500000 / 1000000 = 550000, or 55.00; the product can
    // outgrow 64 bits.
    const __int128 Product =
        (__int128(Percent.Raw()) + Scale) * __int128(CompareFee.Raw());
    const __int128 Half = Scale / 2;
    // Division truncates toward zero, so a negative product is mirrored first and halves round
    // away from zero on both sides.
    const __int128 Rounded = Product >= 0 ? (Product + Half) / Scale : -((-Product + Half) / Scale);
    return Currency::FromRaw(std::int64_t(Rounded));
}

bool TFeeList::AcceptFeeText(TFee &Fee, const QString &Text) {
    return SetFee(Fee, TypedAmount(Text));
}

bool TFeeList::AcceptPercentText(TFee &Fee, const QString &Text) {
    // Empty text counts as 0 %, which makes the fee equal to CompareFee.
    return SetFee(Fee, FeeOfPercent(TypedAmount(Text), Fee.CompareFee));
}

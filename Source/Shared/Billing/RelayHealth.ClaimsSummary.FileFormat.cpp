/*
 * Recognises and parses a "|"-delimited claims-summary file into one record per line. A single
 * macro list of the leading fields is expanded three times, into a definition table, an enum of
 * field numbers and the accessors, so names, order and numbers stay in step. The record
 * constructor lays out the fields, and ParseLines then fills each record from its line.
 */
#include "RelayHealth.ClaimsSummary.FileFormat.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QRegularExpression>

namespace {

struct TRelayHealthFieldDef {
    const char *Name;
    int MaxLength;
};

#define KV_RH_DEF(Name, Property, Max) {Name, Max},
const TRelayHealthFieldDef RelayHealthLeadingFields[] = {
    KV_RELAYHEALTH_CLAIM_SUMMARY_FIELDS(KV_RH_DEF)};
#undef KV_RH_DEF

// Property's 1-based field number.
enum TRelayHealthLeadingField : int {
    // Starts the count at 0 so that the first field in the list gets number 1.
    LeadingFieldBase = 0,
#define KV_RH_ENUM(Name, Property, Max) f##Property,
    KV_RELAYHEALTH_CLAIM_SUMMARY_FIELDS(KV_RH_ENUM)
#undef KV_RH_ENUM
};

constexpr int RelayHealthMinimumFirstLine = 115;

} // namespace

// Fields are added in number order: the 31 of the list, then 20 triples, 91 in all.
TRelayHealthClaimSummaryRecord::TRelayHealthClaimSummaryRecord(TZOLTFlatFile *AOwner)
    : TClaimRecord(AOwner) {
    ClaimRecordType = TClaimRecordType::crtVariable;
    ClaimRecordName = QStringLiteral("Record");
    int Position = 0;
    for (const TRelayHealthFieldDef &Def : RelayHealthLeadingFields) {
        ++Position;
        AddNewField(Position, QLatin1String(Def.Name), 1, Def.MaxLength);
    }
    for (int k = 1; k <= RejectErrorCount; ++k) {
        // For k = 1 the triple takes fields 32, 33 and 34; for k = 20 it takes 89, 90 and 91, so
        // triples neither overlap nor leave gaps.
        AddNewField(3 * k + 29, QStringLiteral("Reject Error Code %1").arg(k), 1, 2);
        AddNewField(3 * k + 30, QStringLiteral("Reject Error Message %1").arg(k), 1, 40);
        AddNewField(3 * k + 31, QStringLiteral("Reject Error Data %1").arg(k), 1, 30);
    }
}

// The method has the same name as its return type, hence the struct keyword. Index 0 gives k = 1
// and positions 31 to 33, which are fields 32 to 34.
struct RejectError TRelayHealthClaimSummaryRecord::RejectError(int Index) const {
    if (Index < 0 || Index >= RejectErrorCount)
        throw EAssertionFailed(
            QStringLiteral("Assertion failure: reject error index %1 is not 0 to 19").arg(Index));
    const int k = Index + 1;
    // Fields are numbered from 1; ClaimField counts from 0.
    return {ClaimField(3 * k + 28), ClaimField(3 * k + 29), ClaimField(3 * k + 30)};
}

// The enum is 1-based and ClaimField 0-based: BillingID is field 1 and is read from position 0.
#define KV_RH_ACCESSOR(Name, Property, Max)                                                        \
    TClaimField *TRelayHealthClaimSummaryRecord::Property() const {                                \
        return ClaimField(f##Property - 1);                                                        \
    }
KV_RELAYHEALTH_CLAIM_SUMMARY_FIELDS(KV_RH_ACCESSOR)
#undef KV_RH_ACCESSOR

TRelayHealthClaimSummaryFileFormat::TRelayHealthClaimSummaryFileFormat() {
    Delimiter = '|';
}

TRelayHealthClaimSummaryFileFormat::~TRelayHealthClaimSummaryFileFormat() = default;

bool TRelayHealthClaimSummaryFileFormat::IsDataThisFormat(const TStrings &Lines) {
    if (Lines.Count() == 0)
        return false;
    const QString First = Lines.Get(0);
    if (First.size() < RelayHealthMinimumFirstLine)
        return false;
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression Start(
        QStringLiteral("\\d{6}\\|\\d{6}\\|[^|]{1,30}\\|\\d{8}\\|\\d{8}\\|\\d{6}\\|"));
    return Start.match(First).hasMatch();
}

// The cast is unchecked; it holds because ParseLines adds only records of this type.
TRelayHealthClaimSummaryRecord *TRelayHealthClaimSummaryFileFormat::Record(int Index) const {
    return static_cast<TRelayHealthClaimSummaryRecord *>(ClaimRecord(Index));
}

// Clears first, so parsing again replaces the earlier records. Blank lines get a record too, which
// keeps record i on line i + 1.
void TRelayHealthClaimSummaryFileFormat::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    Clear();
    for (int i = 0; i < Data.Count(); ++i) {
        auto Record = TClaimRecord::Create<TRelayHealthClaimSummaryRecord>(this);
        Record->OrigLineNumber = i + 1;
        Record->SetClaimRecordData(StringToWindows1252(Data.Get(i)));
        // Hands the record over to the file; Record must not be used after the move.
        AddRecord(std::move(Record));
    }
}

/*
 * Describes the records of the formulary and benefit file as tables and turns them into the field
 * definitions of the record classes. The file object sets the delimiter, recognises the data by
 * its first line and lists the record classes; each class's DefineFields passes its tables to
 * DefineFieldsFrom, which numbers and adds the fields. Runs of fields that several records share
 * are kept in one table. A field's position comes solely from the order of rows and tables, so an
 * added or moved row shifts every field behind it.
 */
#include "uSurescriptsFormularyFileFormat.h"

#include "EDI/uZOLTFlatFileLines.h"

#include <iterator>

namespace {

using TSfDef = TSurescriptsFormularyFieldDef;

// Each table is a run of fields; a record's fields are runs in order.
#define KV_SF_LIST(Table) TSurescriptsFormularyFieldList(Table, int(std::size(Table)))

// Field 2 of the detail records; header and trailer records do without it. The columns of a row
// are name, minimum length, maximum length, date flag and secret flag.
const TSfDef SfChangeIdentifier[] = {{"Change Identifier", 1, 1, false, false}};

// One drug under three codes, each followed by its qualifier. In FDT these are fields 3 to 8; in
// the coverage records that use the table the coverage ID comes first and they are fields 4 to 9.
// A change here reaches all of those records.
const TSfDef SfDrugGroup[] = {
    {"Product / Service ID", 1, 19, false, false},
    {"Product / Service ID Qualifier", 2, 2, false, false},
    {"Drug Reference Number", 1, 35, false, false},
    {"Drug Reference Qualifier", 1, 3, false, false},
    {"RxNorm Code", 1, 15, false, false},
    {"RxNorm Qualifier", 1, 3, false, false},
};

// Used directly behind the change identifier, which makes it field 3 wherever it occurs.
const TSfDef SfCoverageID[] = {{"Coverage ID", 1, 40, false, false}};

// The only field, number 2, of the trailer records TRL, FTR, ATR, GTR and CTR.
const TSfDef SfTotalRecords[] = {{"Total Records", 1, 10, false, false}};

// Twelve rows, fields 2 to 13. The password, field 4, is the one row in these tables with the
// secret flag. The transmission time is 8 long like the dates but is no date, so its date flag
// stays off.
const TSfDef SfHDR[] = {
    {"Version / Release Number", 3, 3, false, false},
    {"Sender ID", 1, 2, false, false},
    {"Sender Participant Password", 10, 10, false, true},
    {"Receiver ID", 3, 30, false, false},
    {"Source Name", 1, 35, false, false},
    {"Transmission Control Number", 1, 10, false, false},
    {"Transmission Date", 8, 8, true, false},
    {"Transmission Time", 8, 8, false, false},
    {"Transmission File Type", 1, 3, false, false},
    {"Transmission Action", 1, 1, false, false},
    {"Extract Date", 8, 8, true, false},
    {"File Type", 1, 1, false, false},
};

// Ten rows, fields 2 to 11; the effective date at the end is the only one that gets the date
// format.
const TSfDef SfFHD[] = {
    {"Formulary ID", 1, 10, false, false},
    {"Formulary Name", 1, 35, false, false},
    {"Non-listed Prescription Brand Formulary Status", 1, 2, false, false},
    {"Non-listed Prescription Generic Formulary Status", 1, 2, false, false},
    {"Non-listed Brand Over The Counter Formulary Status", 1, 2, false, false},
    {"Non-listed Generic Over The Counter Formulary Status", 1, 2, false, false},
    {"Non-listed Supplies Formulary Status", 1, 2, false, false},
    {"Relative Cost Limit", 1, 2, false, false},
    {"List Action", 1, 1, false, false},
    {"List Effective Date", 8, 8, true, false},
};

const TSfDef SfAHD[] = {
    {"Alternatives ID", 1, 10, false, false},
    {"List Action", 1, 1, false, false},
    {"List Effective Date", 8, 8, true, false},
};

// Its effective date declares no date format.
const TSfDef SfGHD[] = {
    {"Coverage List ID", 1, 10, false, false},
    {"Coverage List Type", 1, 2, false, false},
    {"List Action", 1, 1, false, false},
    {"List Effective Date", 8, 8, false, false},
};

// The same four-field shape as SfGHD, but here the effective date is flagged and gets the date
// format.
const TSfDef SfCHD[] = {
    {"Copay List ID", 1, 10, false, false},
    {"Copay List Type", 1, 2, false, false},
    {"List Action", 1, 1, false, false},
    {"List Effective Date", 8, 8, true, false},
};

// Placed behind the change identifier (2) and the drug group (3 to 8), so the status is field 9
// and the cost field 10.
const TSfDef SfFDT[] = {
    {"Formulary Status", 1, 2, false, false},
    {"Relative Cost", 1, 2, false, false},
};

// Two drug groups written out in full, because the shared table could not tell the two drugs apart
// by name. With the change identifier in front the source drug takes fields 3 to 8, the
// alternative 9 to 14 and the preference level 15.
const TSfDef SfADT[] = {
    {"Product / Service ID (Source)", 1, 19, false, false},
    {"Product / Service ID Qualifier (Source)", 2, 2, false, false},
    {"Drug Reference Number (Source)", 1, 35, false, false},
    {"Drug Reference Qualifier (Source)", 1, 3, false, false},
    {"RxNorm Code (Source)", 1, 15, false, false},
    {"RxNorm Qualifier (Source)", 1, 3, false, false},
    {"Product / Service ID (Alternative)", 1, 19, false, false},
    {"Product / Service ID Qualifier (Alternative)", 2, 2, false, false},
    {"Drug Reference Number (Alternative)", 1, 35, false, false},
    {"Drug Reference Qualifier (Alternative)", 1, 3, false, false},
    {"RxNorm Code (Alternative)", 1, 15, false, false},
    {"RxNorm Qualifier (Alternative)", 1, 3, false, false},
    {"Preference Level", 1, 2, false, false},
};

// Behind the coverage ID and the drug group, so the ages and their qualifiers are fields 10 to 13.
const TSfDef SfGDA[] = {
    {"Minimum Age", 1, 3, false, false},
    {"Minimum Age Qualifier", 1, 1, false, false},
    {"Maximum Age", 1, 3, false, false},
    {"Maximum Age Qualifier", 1, 1, false, false},
};

const TSfDef SfGDT[] = {{"Gender", 1, 1, false, false}};

// Fields 10 to 15 of QDT; the two dates are fields 13 and 14.
const TSfDef SfQDT[] = {
    {"Maximum Amount", 1, 10, false, false},
    {"Maximum Amount Qualifier", 2, 2, false, false},
    {"Maximum Amount Time Period", 2, 2, false, false},
    {"Maximum Amount Time Period Start Date", 8, 8, true, false},
    {"Maximum Amount Time Period End Date", 8, 8, true, false},
    {"Maximum Amount Time Period Units", 1, 4, false, false},
};

// Nineteen rows behind the coverage ID, so fields 4 to 22: the source drug 4 to 9, the step drug's
// codes 10 to 15 and the remaining conditions from 16.
const TSfDef SfMDT[] = {
    {"Product / Service ID - Source", 1, 19, false, false},
    {"Product / Service ID Qualifier - Source", 2, 2, false, false},
    {"Drug Reference Number - Source", 1, 35, false, false},
    {"Drug Reference Qualifier - Source", 1, 3, false, false},
    {"RxNorm Code - Source", 1, 15, false, false},
    {"RxNorm Qualifier - Source", 1, 3, false, false},
    {"Product / Service ID - Step Drug", 1, 19, false, false},
    {"Product / Service ID Qualifier - Step Drug", 2, 2, false, false},
    {"Drug Reference Number - Step Drug", 1, 35, false, false},
    {"Drug Reference Qualifier - Step Drug", 1, 3, false, false},
    {"RxNorm Code - Step Drug", 1, 15, false, false},
    {"RxNorm Qualifier - Step Drug", 1, 3, false, false},
    {"Drug Qualifier - Step Drug", 2, 2, false, false},
    {"Class ID - Step Drug", 1, 5, false, false},
    {"Subclass ID - Step Drug", 1, 5, false, false},
    {"Number of Drugs to Try", 1, 2, false, false},
    {"Step Order", 1, 1, false, false},
    {"Diagnosis Code", 1, 15, false, false},
    {"Diagnosis Code Qualifier", 2, 2, false, false},
};

// Shared by RRT, where the drug group stands before it (fields 10 and 11), and RDT, which has no
// drug group (fields 4 and 5).
const TSfDef SfResourceLink[] = {
    {"Resource Link Type", 2, 2, false, false},
    {"URL", 1, 255, false, false},
};

const TSfDef SfTDT[] = {
    {"Message - Short", 1, 100, false, false},
    {"Message - Long", 1, 200, false, false},
};

// Its RxNorm code is declared 1 to 3 long, not 1 to 15.
const TSfDef SfCRT[] = {
    {"Copay ID", 1, 40, false, false},
    {"Product / Service ID", 1, 19, false, false},
    {"Product / Service ID Qualifier", 2, 2, false, false},
    {"Drug Reference Number", 1, 35, false, false},
    {"Drug Reference Qualifier", 1, 3, false, false},
    {"RxNorm Code", 1, 3, false, false},
    {"RxNorm Qualifier", 1, 3, false, false},
    {"Pharmacy Type", 1, 1, false, false},
    {"Flat Copay Amount", 1, 10, false, false},
    {"Percent Copay Rate", 1, 10, false, false},
    {"First Copay Term", 1, 1, false, false},
    {"Minimum Copay", 1, 10, false, false},
    {"Maximum Copay", 1, 10, false, false},
    {"Days' Supply per Copay", 1, 3, false, false},
    {"Copay Tier", 1, 2, false, false},
    {"Maximum Copay Tier", 1, 2, false, false},
};

// Fields 3 to 16. The copay ID is field 3 as in CRT, but product type and out-of-pocket range
// stand here in place of the drug codes, so the later positions differ between the two records.
const TSfDef SfCDT[] = {
    {"Copay ID", 1, 40, false, false},
    {"Formulary Status", 1, 2, false, false},
    {"Product Type", 1, 1, false, false},
    {"Pharmacy Type", 1, 1, false, false},
    {"Out of Pocket Range Start", 1, 10, false, false},
    {"Out of Pocket Range End", 1, 10, false, false},
    {"Flat Copay Amount", 1, 10, false, false},
    {"Percent Copay Rate", 1, 10, false, false},
    {"First Copay Term", 1, 1, false, false},
    {"Minimum Copay", 1, 10, false, false},
    {"Maximum Copay", 1, 10, false, false},
    {"Days Supply per Copay", 1, 3, false, false},
    {"Copay Tier", 1, 2, false, false},
    {"Maximum Copay Tier", 1, 2, false, false},
};

} // namespace

// -- the file

TSurescriptsFormularyFile::TSurescriptsFormularyFile() {
    Delimiter = '|';
    // Zero sets no terminator character: a record ends with its line.
    Terminator = 0;
    AddCarriageReturn = true;
}

TSurescriptsFormularyFile::~TSurescriptsFormularyFile() = default;

bool TSurescriptsFormularyFile::IsDataThisFormat(TStrings &Data) {
    // An empty list is refused before its first line is asked for.
    if (Data.Count() < 1)
        return false;
    QByteArray Own;
    // Only the first three bytes count, and their case matters: "HDR|30" is accepted, "hdr|30" or
    // a line with a leading blank is not.
    return TZOLTFlatFileLines::FirstLine(Data, Own).startsWith("HDR");
}

// A new record type needs an entry here besides its class and its DefineFields, or the file does
// not know its ID.
void TSurescriptsFormularyFile::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    // The order only decides the search sequence: all IDs are distinct and of one length.
    List = {RecordWithIDClass<TQDT>(), RecordWithIDClass<TCTR>(), RecordWithIDClass<TCDT>(),
            RecordWithIDClass<TCRT>(), RecordWithIDClass<TCHD>(), RecordWithIDClass<TFTR>(),
            RecordWithIDClass<TFDT>(), RecordWithIDClass<TGTR>(), RecordWithIDClass<TDDT>(),
            RecordWithIDClass<TGHD>(), RecordWithIDClass<TATR>(), RecordWithIDClass<TADT>(),
            RecordWithIDClass<TAHD>(), RecordWithIDClass<TFHD>(), RecordWithIDClass<TTRL>(),
            RecordWithIDClass<THDR>(), RecordWithIDClass<TGDA>(), RecordWithIDClass<TGDT>(),
            RecordWithIDClass<TRRT>(), RecordWithIDClass<TRDT>(), RecordWithIDClass<TMDT>(),
            RecordWithIDClass<TTDT>()};
}

// -- the records

TSurescriptsFormularyRecord::TSurescriptsFormularyRecord(TZOLTFlatFile *Owner)
    : TZOLTFlatFileRecordWithID(Owner) {
    // The cast also gives null for a null owner, which is refused in the same way. Throwing from
    // the constructor destroys the finished base part, so no half-made record remains.
    if (!dynamic_cast<TSurescriptsFormularyFile *>(Owner))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

TSurescriptsFormularyRecord::~TSurescriptsFormularyRecord() = default;

void TSurescriptsFormularyRecord::DefineFieldsFrom(
    std::initializer_list<TSurescriptsFormularyFieldList> Lists) {
    // Field 1 is the record ID, so the described fields start at 2 and the count runs on across
    // the lists. For GDT that gives 2 for the change identifier, 3 for the coverage ID, 4 to 9 for
    // the drug group and 10 for the gender.
    int Number = 2;
    for (const auto &[Defs, Count] : Lists)
        for (int i = 0; i < Count; ++i) {
            TClaimField *Field = AddNewField(Number++, QString::fromLatin1(Defs[i].Name),
                                             Defs[i].MinLength, Defs[i].MaxLength);
            // A field without the flag gets no format here, even if it is 8 characters long.
            if (Defs[i].Dated)
                Field->ClaimFieldFormat = QStringLiteral("yyyymmdd");
            Field->Secret = Defs[i].Secret;
        }
}

// Writes a DefineFields body from a run of tables. The order of the macro's arguments becomes the
// order of the fields, so swapping two tables renumbers the record.
#define KV_SF_FIELDS(Class, ...)                                                                   \
    void Class::DefineFields() {                                                                   \
        DefineFieldsFrom({__VA_ARGS__});                                                           \
    }
// Every record class declared in the header needs its line here; without it the overridden
// DefineFields has no body and the program does not link.
KV_SF_FIELDS(THDR, KV_SF_LIST(SfHDR))
KV_SF_FIELDS(TTRL, KV_SF_LIST(SfTotalRecords))
KV_SF_FIELDS(TFTR, KV_SF_LIST(SfTotalRecords))
KV_SF_FIELDS(TATR, KV_SF_LIST(SfTotalRecords))
KV_SF_FIELDS(TGTR, KV_SF_LIST(SfTotalRecords))
KV_SF_FIELDS(TCTR, KV_SF_LIST(SfTotalRecords))
KV_SF_FIELDS(TFHD, KV_SF_LIST(SfFHD))
KV_SF_FIELDS(TAHD, KV_SF_LIST(SfAHD))
KV_SF_FIELDS(TGHD, KV_SF_LIST(SfGHD))
KV_SF_FIELDS(TCHD, KV_SF_LIST(SfCHD))
KV_SF_FIELDS(TFDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfDrugGroup), KV_SF_LIST(SfFDT))
KV_SF_FIELDS(TADT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfADT))
KV_SF_FIELDS(TDDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfDrugGroup))
KV_SF_FIELDS(TGDA, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfDrugGroup), KV_SF_LIST(SfGDA))
KV_SF_FIELDS(TGDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfDrugGroup), KV_SF_LIST(SfGDT))
KV_SF_FIELDS(TQDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfDrugGroup), KV_SF_LIST(SfQDT))
KV_SF_FIELDS(TMDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID), KV_SF_LIST(SfMDT))
KV_SF_FIELDS(TRRT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfDrugGroup), KV_SF_LIST(SfResourceLink))
KV_SF_FIELDS(TRDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfResourceLink))
KV_SF_FIELDS(TTDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCoverageID),
             KV_SF_LIST(SfDrugGroup), KV_SF_LIST(SfTDT))
KV_SF_FIELDS(TCRT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCRT))
KV_SF_FIELDS(TCDT, KV_SF_LIST(SfChangeIdentifier), KV_SF_LIST(SfCDT))
#undef KV_SF_FIELDS
#undef KV_SF_LIST

/*
 * Describes the audit trail report records as tables of fixed columns and parses report files into
 * them. A shared record constructor turns one or two tables into numbered fields, so a record
 * class is little more than a choice of tables, a name and a length. The first file type picks the
 * class for each line by its three-character tag; the second picks one class for the whole file
 * from the length of the first line. Both create records through AddLine with the file as owner,
 * which is how date fields get the file's DateFormat. That format must therefore be set before
 * parsing.
 */
#include "EDI/uALBCBSAuditTrail.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <iterator>

namespace {

// Each row gives a name, the first and last column (1-based, inclusive), whether the field takes
// the file's DateFormat, a fixed format and a preset value. Row order decides the field IDs, so
// inserting a row renumbers those after it. Here both report dates, 29 to 36 and 38 to 42, follow
// the file's format.
const TALBCBSATFieldDef TALBCBSATHHHFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"Blank HHH-3.0", 10, 10, false, nullptr, nullptr},
    {"ERF Agency ID", 11, 18, false, nullptr, nullptr},
    {"Blank HHH-5.0", 19, 19, false, nullptr, nullptr},
    {"ERF Client ID", 20, 27, false, nullptr, nullptr},
    {"Blank HHH-7.0", 28, 28, false, nullptr, nullptr},
    {"ERF Date Report", 29, 36, true, nullptr, nullptr},
    {"Blank HHH-9.0", 37, 37, false, nullptr, nullptr},
    {"ERF Date Report 2", 38, 42, true, nullptr, nullptr},
    {"Blank HHH-11.0", 43, 50, false, nullptr, nullptr},
    {"ERF Agency Name", 51, 70, false, nullptr, nullptr},
    {"ERF Version Code", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// The submission date, columns 22 to 27, is the one field that follows the file's date format. The
// text ends at 76 to leave two columns for the message number.
const TALBCBSATFieldDef TALBCBSATRPTFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Provider Number", 10, 18, false, nullptr, nullptr},
    {"ERF Provider Alpha", 19, 21, false, nullptr, nullptr},
    {"ERF Date Submission", 22, 27, true, nullptr, nullptr},
    {"ERF Calculated Total", 28, 37, false, nullptr, nullptr},
    {"ERF Data Message", 38, 76, false, nullptr, nullptr},
    {"ERF Message Number", 77, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// An agency ID comes before the provider here, so the provider number sits at 18 to 26, not at 10
// to 18 as in the RPT record. The message runs to column 78 with no message number after it.
const TALBCBSATFieldDef TALBCBSATRPXFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Agency ID", 10, 17, false, nullptr, nullptr},
    {"ERF Provider Number", 18, 26, false, nullptr, nullptr},
    {"ERF Provider Alpha", 27, 29, false, nullptr, nullptr},
    {"ERF Type Business", 30, 30, false, nullptr, nullptr},
    {"ERF Contract Prefix", 31, 33, false, nullptr, nullptr},
    {"ERF Contract Number", 34, 42, false, nullptr, nullptr},
    {"ERF Last Name", 43, 52, false, nullptr, nullptr},
    {"ERF Message", 53, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Two rows are named "ERF Date Report"; they are told apart by ID (6 and 8) or by column. Only the
// first, 29 to 36, takes the file's date format.
const TALBCBSATFieldDef TALBCBSATBSFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Provider Number", 10, 18, false, nullptr, nullptr},
    {"ERF Provider Alpha", 19, 21, false, nullptr, nullptr},
    {"Blank BS-5.0", 22, 28, false, nullptr, nullptr},
    {"ERF Date Report", 29, 36, true, nullptr, nullptr},
    {"Blank BS-7.0", 37, 37, false, nullptr, nullptr},
    {"ERF Date Report", 38, 42, false, nullptr, nullptr},
    {"Blank BS-9.0", 43, 43, false, nullptr, nullptr},
    {"ERF Provider Name", 44, 63, false, nullptr, nullptr},
    {"Blank BS-11.0", 64, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Used for both BSC and PBC, so a change here moves the fields of both. Its sequence number is
// four columns wide, 4 to 7, while the other 80-column tables use 4 to 9.
const TALBCBSATFieldDef TALBCBSATBSCFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 7, false, nullptr, nullptr},
    {"ERF Column Number", 8, 10, false, nullptr, nullptr},
    {"ERF Line Number", 11, 19, false, nullptr, nullptr},
    {"ERF Record ID", 20, 22, false, nullptr, nullptr},
    {"ERF Field Number", 23, 27, false, nullptr, nullptr},
    {"ERF Message", 28, 54, false, nullptr, nullptr},
    {"ERF Field Name", 55, 70, false, nullptr, nullptr},
    {"ERF Field Value", 71, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Contract prefix and number fill 33 to 44, where the PBA record has a single HIC number. The
// claim number is split as well: plan code at 54 to 56, number at 57 to 63.
const TALBCBSATFieldDef TALBCBSATBSAFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Medical Record", 10, 22, false, nullptr, nullptr},
    {"ERF Last Name", 23, 30, false, nullptr, nullptr},
    {"ERF First Name", 31, 31, false, nullptr, nullptr},
    {"ERF Middle Initial", 32, 32, false, nullptr, nullptr},
    {"ERF Contract Prefix", 33, 35, false, nullptr, nullptr},
    {"ERF Contract Number", 36, 44, false, nullptr, nullptr},
    {"ERF Blank BSA-9.0", 45, 45, false, nullptr, nullptr},
    {"ERF Type Claim", 46, 46, false, nullptr, nullptr},
    {"ERF Total Charges", 47, 53, false, nullptr, nullptr},
    {"ERF Claim Plan Code", 54, 56, false, nullptr, nullptr},
    {"ERF Claim Number", 57, 63, false, nullptr, nullptr},
    {"Blank BSA-14.0", 64, 67, false, nullptr, nullptr},
    {"ERF Split Claim Remark", 68, 73, false, nullptr, nullptr},
    {"ERF Blank BSA-16.0", 74, 75, false, nullptr, nullptr},
    {"ERF Message Number", 76, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Matches the BSA layout up to column 46; from 47 on, a message text replaces the charges and
// claim number, with the message number again at 76 to 78.
const TALBCBSATFieldDef TALBCBSATBSEFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Medical Record", 10, 22, false, nullptr, nullptr},
    {"ERF Last Name", 23, 30, false, nullptr, nullptr},
    {"ERF First Name", 31, 31, false, nullptr, nullptr},
    {"ERF Middle Initial", 32, 32, false, nullptr, nullptr},
    {"ERF Contract Prefix", 33, 35, false, nullptr, nullptr},
    {"ERF Contract Number", 36, 44, false, nullptr, nullptr},
    {"ERF Blank BSE-9.0", 45, 45, false, nullptr, nullptr},
    {"ERF Type Claim", 46, 46, false, nullptr, nullptr},
    {"ERF Message", 47, 75, false, nullptr, nullptr},
    {"ERF Message Number", 76, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// The service dates are six columns each and carry no format, so neither the file's DateFormat nor
// a fixed one is applied to them. Columns 33 to 36 are blank here but hold two modifiers in the
// PBL record.
const TALBCBSATFieldDef TALBCBSATBSLFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Service Date From", 10, 15, false, nullptr, nullptr},
    {"ERF Service Date Thru", 16, 21, false, nullptr, nullptr},
    {"Blank BSL-5.0", 22, 22, false, nullptr, nullptr},
    {"ERF Place Service", 23, 23, false, nullptr, nullptr},
    {"ERF Number Of Service", 24, 26, false, nullptr, nullptr},
    {"ERF Type Service", 27, 27, false, nullptr, nullptr},
    {"ERF Procedure Code", 28, 32, false, nullptr, nullptr},
    {"Blank BSL-10.0", 33, 36, false, nullptr, nullptr},
    {"ERF Total Charges", 37, 43, false, nullptr, nullptr},
    {"Blank BSL-12.0", 44, 46, false, nullptr, nullptr},
    {"ERF Message", 47, 75, false, nullptr, nullptr},
    {"ERF Message Number", 76, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// The counts and charges that close the batch and grand totals records.
const TALBCBSATFieldDef TALBCBSATTotalsFields[] = {
    {"ERF Received Claims", 22, 26, false, nullptr, nullptr},
    {"ERF Received Lines", 27, 31, false, nullptr, nullptr},
    {"ERF Received Charges", 32, 40, false, nullptr, nullptr},
    {"ERF Accepted Claims", 41, 45, false, nullptr, nullptr},
    {"ERF Accepted Lines", 46, 50, false, nullptr, nullptr},
    {"ERF Accepted Charges", 51, 59, false, nullptr, nullptr},
    {"ERF Rejected Claims", 60, 64, false, nullptr, nullptr},
    {"ERF Rejected Lines", 65, 69, false, nullptr, nullptr},
    {"ERF Rejected Charges", 70, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Only the leading fields, for BST and PBT. They end at column 21 because TALBCBSATTotalsFields
// goes on at 22.
const TALBCBSATFieldDef TALBCBSATBSTFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Provider Number", 10, 18, false, nullptr, nullptr},
    {"ERF Provider Alpha", 19, 21, false, nullptr, nullptr},
};
// For BSZ and PBZ, again ending at column 21. The preset "GRAND TOTALS" is 12 characters and fills
// columns 10 to 21 exactly. With three rows here against four in the batch totals, "ERF Received
// Claims" has ID 4 in these records and ID 5 in BST and PBT.
const TALBCBSATFieldDef TALBCBSATBSZFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Literal", 10, 21, false, nullptr, "GRAND TOTALS"},
};
// Same columns as the BS table, kept separately because the names of its blank fields differ. The
// repeated "ERF Date Report" is again IDs 6 and 8.
const TALBCBSATFieldDef TALBCBSATPBFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Provider Number", 10, 18, false, nullptr, nullptr},
    {"ERF Provider Alpha", 19, 21, false, nullptr, nullptr},
    {"Blank PB-5.0", 22, 28, false, nullptr, nullptr},
    {"ERF Date Report", 29, 36, true, nullptr, nullptr},
    {"Blank PB-7.0", 37, 37, false, nullptr, nullptr},
    {"ERF Date Report", 38, 42, false, nullptr, nullptr},
    {"Blank PB-9.0", 43, 43, false, nullptr, nullptr},
    {"ERF Provider Name", 44, 63, false, nullptr, nullptr},
    {"Blank PB-11.0", 64, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Follows the BSA columns up to 32 and then differs: one HIC number at 33 to 44 and one claim
// number at 54 to 67, each in place of separate parts.
const TALBCBSATFieldDef TALBCBSATPBAFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Medical Record", 10, 22, false, nullptr, nullptr},
    {"ERF Last Name", 23, 30, false, nullptr, nullptr},
    {"ERF First Name", 31, 31, false, nullptr, nullptr},
    {"ERF Middle Initial", 32, 32, false, nullptr, nullptr},
    {"ERF HIC Number", 33, 44, false, nullptr, nullptr},
    {"Blank PBA-8.0", 45, 45, false, nullptr, nullptr},
    {"ERF Type Claim", 46, 46, false, nullptr, nullptr},
    {"ERF Total Charges", 47, 53, false, nullptr, nullptr},
    {"ERF Claim Number", 54, 67, false, nullptr, nullptr},
    {"ERF Split Claim Remark", 68, 73, false, nullptr, nullptr},
    {"Blank PBA-13.0", 74, 75, false, nullptr, nullptr},
    {"ERF Message Number", 76, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// The HIC number runs to column 45 here, one further than in the PBA record, so there is no blank
// before the claim type at 46.
const TALBCBSATFieldDef TALBCBSATPBEFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Medical Record", 10, 22, false, nullptr, nullptr},
    {"ERF Last Name", 23, 30, false, nullptr, nullptr},
    {"ERF First Name", 31, 31, false, nullptr, nullptr},
    {"ERF Middle Initial", 32, 32, false, nullptr, nullptr},
    {"ERF HIC Number", 33, 45, false, nullptr, nullptr},
    {"ERF Type Claim", 46, 46, false, nullptr, nullptr},
    {"ERF Message", 47, 75, false, nullptr, nullptr},
    {"ERF Message Number", 76, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// Place of service is two columns, 22 to 23, where the BSL record has a blank and one column.
const TALBCBSATFieldDef TALBCBSATPBLFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"ERF Service Date From", 10, 15, false, nullptr, nullptr},
    {"ERF Service Date Thru", 16, 21, false, nullptr, nullptr},
    {"ERF Place Service", 22, 23, false, nullptr, nullptr},
    {"ERF Number Of Service", 24, 26, false, nullptr, nullptr},
    {"ERF Type Service", 27, 27, false, nullptr, nullptr},
    {"ERF Procedure Code", 28, 32, false, nullptr, nullptr},
    {"ERF Modifier 1", 33, 34, false, nullptr, nullptr},
    {"ERF Modifier 2", 35, 36, false, nullptr, nullptr},
    {"ERF Total Charges", 37, 43, false, nullptr, nullptr},
    {"Blank PBL-12.0", 44, 46, false, nullptr, nullptr},
    {"ERF Message", 47, 75, false, nullptr, nullptr},
    {"ERF Message Number", 76, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// The columns up to 42 are those of the HHH record, but no date here is tied to the file's
// DateFormat. The record total at 44 to 49 comes after them.
const TALBCBSATFieldDef TALBCBSATTTTFields[] = {
    {"Record ID", 1, 3, false, nullptr, nullptr},
    {"ERF Sequence Number", 4, 9, false, nullptr, nullptr},
    {"Blank TTT-3.0", 10, 10, false, nullptr, nullptr},
    {"ERF ERF Agency ID", 11, 18, false, nullptr, nullptr},
    {"Blank TTT-5.0", 19, 19, false, nullptr, nullptr},
    {"ERF Client ID", 20, 27, false, nullptr, nullptr},
    {"Blank TTT-7.0", 28, 28, false, nullptr, nullptr},
    {"ERF Date Report", 29, 36, false, nullptr, nullptr},
    {"Blank TTT-9.0", 37, 37, false, nullptr, nullptr},
    {"ERF Date Report 2", 38, 42, false, nullptr, nullptr},
    {"Blank TTT-11.0", 43, 43, false, nullptr, nullptr},
    {"ERF Total Records", 44, 49, false, nullptr, nullptr},
    {"Blank TTT-13.0", 50, 78, false, nullptr, nullptr},
    {"ERF Version Number", 79, 79, false, nullptr, nullptr},
    {"ERF Cycle Number", 80, 80, false, nullptr, nullptr},
};
// 300 columns
const TALBCBSATFieldDef TALBCBSATRecV1Fields[] = {
    {"Record Type", 1, 3, false, nullptr, nullptr},
    {"Contract ID", 4, 23, false, nullptr, nullptr},
    {"From Date", 24, 31, false, "yyyymmdd", nullptr},
    {"Thru Date", 32, 39, false, "yyyymmdd", nullptr},
    {"HCPCS Code", 40, 44, false, nullptr, nullptr},
    {"HCPCS Mod 1", 45, 46, false, nullptr, nullptr},
    {"HCPCS Mod 2", 47, 48, false, nullptr, nullptr},
    {"HCPCS Mod 3", 49, 50, false, nullptr, nullptr},
    {"HCPCS Mod 4", 51, 52, false, nullptr, nullptr},
    {"Total Charge", 53, 61, false, nullptr, nullptr},
    {"Name", 62, 78, false, nullptr, nullptr},
    {"Version", 79, 79, false, nullptr, nullptr},
    {"Cycle Number", 80, 80, false, nullptr, nullptr},
    {"Audit Msg Txt", 81, 160, false, nullptr, nullptr},
    {"Audit Msg Nr", 161, 163, false, nullptr, nullptr},
    {"Claim Nr", 164, 186, false, nullptr, nullptr},
    {"Pat Cntl Nr", 187, 206, false, nullptr, nullptr},
    {"Med Rec Nr", 207, 236, false, nullptr, nullptr},
    {"Treatment Loc", 237, 239, false, nullptr, nullptr},
    {"Ichg Cntl Nr", 240, 248, false, nullptr, nullptr},
    {"Filler", 249, 250, false, nullptr, nullptr},
    {"Ichg Cntl Dt", 251, 256, false, "MMDDYY", nullptr},
    {"Ichg Cntl Tm", 257, 260, false, nullptr, nullptr},
    {"Vers Rlse Cd", 261, 272, false, nullptr, nullptr},
    {"Filler", 273, 300, false, nullptr, nullptr},
};
// 500 columns
// After the fields up to "Version" that it shares with the 300-column record.
const TALBCBSATFieldDef TALBCBSATRecV1_1Fields[] = {
    {"Cycle Number", 80, 80, false, nullptr, nullptr},
    {"Audit Msg Txt", 81, 320, false, nullptr, nullptr},
    {"Audit Msg Nr", 321, 323, false, nullptr, nullptr},
    {"Claim Nr", 324, 346, false, nullptr, nullptr},
    {"Pat Cntl Nr", 347, 366, false, nullptr, nullptr},
    {"Med Rec Nr", 367, 396, false, nullptr, nullptr},
    {"Treatment Loc", 397, 399, false, nullptr, nullptr},
    {"Ichg Cntl Nr", 400, 408, false, nullptr, nullptr},
    {"Filler", 409, 410, false, nullptr, nullptr},
    {"Ichg Cntl Dt", 411, 416, false, "MMDDYY", nullptr},
    {"Ichg Cntl Tm", 417, 420, false, nullptr, nullptr},
    {"Vers Rlse Cd", 421, 432, false, nullptr, nullptr},
    {"Internal Use Only", 433, 437, false, nullptr, nullptr},
    {"Filler", 438, 500, false, nullptr, nullptr},
};

} // namespace

// Lays out the tables one after the other as a single record, then writes the preset values. Each
// pair is a table and the number of its rows to use, which lets a record take only the start of a
// shared table. The caller must see to it that the columns of one table go on where the previous
// one stops.
TALBCBSATRecord::TALBCBSATRecord(
    TZOLTFlatFile *AOwner, const char *Name, int Length,
    std::initializer_list<std::pair<const TALBCBSATFieldDef *, int>> Tables)
    : TClaimRecord(AOwner) {
    ClaimRecordType = TClaimRecordType::crtFixed;
    ClaimRecordID = 1;
    // The default name; the second file type replaces it with what the line itself holds.
    ClaimRecordName = QString::fromLatin1(Name);
    // Both file types have a DateFormat of their own, so the owner is tried as each. With any
    // other owner the format stays empty. The value is read once, here, so changing it on the file
    // later does not reach records already made.
    QString DateFormat;
    if (const auto *File = dynamic_cast<const TALBCBSAuditTrail *>(AOwner))
        DateFormat = File->DateFormat;
    else if (const auto *FileV2 = dynamic_cast<const TALBCBSAuditTrailV2 *>(AOwner))
        DateFormat = FileV2->DateFormat;
    // IDs start at 1 and run on across the tables: in a BST record the four leading fields are 1
    // to 4 and the totals 5 to 15.
    int ID = 1;
    for (const auto &[Defs, Count] : Tables)
        for (int i = 0; i < Count; ++i) {
            const TALBCBSATFieldDef &D = Defs[i];
            TClaimField *Field =
                AddNewField(ID++, QString::fromLatin1(D.Name), D.StartPos, D.EndPos);
            // The file's format comes first; a row's own format is used only when the row is not
            // marked. No table sets both.
            if (D.FileDate)
                Field->ClaimFieldFormat = DateFormat;
            else if (D.Format)
                Field->ClaimFieldFormat = QString::fromLatin1(D.Format);
        }
    // The length is passed in and not derived from the last row, so a new layout needs both to
    // agree.
    SetClaimRecordLength(Length);
    // The 80-column records carry their name in "Record ID".
    if (Length == TALBCBSATRecord::ReportWidth)
        ClaimField(0)->SetRawValue(QByteArray(Name));
    // Reused as a position, which starts at 0, where the field IDs above started at 1. It must
    // step over rows without a value too, or later values would land in the wrong field: "GRAND
    // TOTALS" is at position 2, the field with ID 3.
    ID = 0;
    for (const auto &[Defs, Count] : Tables)
        for (int i = 0; i < Count; ++i, ++ID)
            if (Defs[i].Value)
                ClaimField(ID)->SetRawValue(QByteArray(Defs[i].Value));
}

// Finds the table by name, so class TALBCBSATHHH needs a TALBCBSATHHHFields. The row count comes
// from std::size, so adding a row needs no change here.
#define KV_ALBCBSAT_RECORD(Class, Name)                                                            \
    Class::Class(TZOLTFlatFile *AOwner)                                                            \
        : TALBCBSATRecord(AOwner, Name, ReportWidth,                                               \
                          {{Class##Fields, int(std::size(Class##Fields))}}) {}
// The names are given without padding; "BS" and "PB" have their trailing blank only in the tags
// that ParseLines matches.
KV_ALBCBSAT_RECORD(TALBCBSATHHH, "HHH")
KV_ALBCBSAT_RECORD(TALBCBSATRPT, "RPT")
KV_ALBCBSAT_RECORD(TALBCBSATRPX, "RPX")
KV_ALBCBSAT_RECORD(TALBCBSATBS, "BS")
KV_ALBCBSAT_RECORD(TALBCBSATBSC, "BSC")
KV_ALBCBSAT_RECORD(TALBCBSATBSA, "BSA")
KV_ALBCBSAT_RECORD(TALBCBSATBSE, "BSE")
KV_ALBCBSAT_RECORD(TALBCBSATBSL, "BSL")
KV_ALBCBSAT_RECORD(TALBCBSATPB, "PB")
KV_ALBCBSAT_RECORD(TALBCBSATPBA, "PBA")
KV_ALBCBSAT_RECORD(TALBCBSATPBE, "PBE")
KV_ALBCBSAT_RECORD(TALBCBSATPBL, "PBL")
KV_ALBCBSAT_RECORD(TALBCBSATTTT, "TTT")
// Totals records: their own first fields, then the counts and charges.
#define KV_ALBCBSAT_TOTALS(Class, Name, Fields)                                                    \
    Class::Class(TZOLTFlatFile *AOwner)                                                            \
        : TALBCBSATRecord(AOwner, Name, ReportWidth,                                               \
                          {{Fields, int(std::size(Fields))},                                       \
                           {TALBCBSATTotalsFields, int(std::size(TALBCBSATTotalsFields))}}) {}
// The provider-level records whose fields are those of the batch-level ones.
#define KV_ALBCBSAT_SHARED(Class, Name, Fields)                                                    \
    Class::Class(TZOLTFlatFile *AOwner)                                                            \
        : TALBCBSATRecord(AOwner, Name, ReportWidth, {{Fields, int(std::size(Fields))}}) {}
KV_ALBCBSAT_SHARED(TALBCBSATPBC, "PBC", TALBCBSATBSCFields)
KV_ALBCBSAT_TOTALS(TALBCBSATPBT, "PBT", TALBCBSATBSTFields)
KV_ALBCBSAT_TOTALS(TALBCBSATPBZ, "PBZ", TALBCBSATBSZFields)
KV_ALBCBSAT_TOTALS(TALBCBSATBST, "BST", TALBCBSATBSTFields)
KV_ALBCBSAT_TOTALS(TALBCBSATBSZ, "BSZ", TALBCBSATBSZFields)
#undef KV_ALBCBSAT_SHARED
#undef KV_ALBCBSAT_TOTALS
#undef KV_ALBCBSAT_RECORD

TALBCBSATRecV1::TALBCBSATRecV1(TZOLTFlatFile *AOwner)
    : TALBCBSATRecord(AOwner, "REC", 300,
                      {{TALBCBSATRecV1Fields, int(std::size(TALBCBSATRecV1Fields))}}) {}

// The first 12 rows of the 300-column table end with "Version" at column 79, and the second table
// starts at 80 with ID 13. A row inserted among those 12 would push "Version" out of this record,
// so the number has to change with it. The audit message is 240 columns here instead of 80, which
// moves the fields after it by 160: "Claim Nr" goes from 164 to 324.
TALBCBSATRecV1_1::TALBCBSATRecV1_1(TZOLTFlatFile *AOwner)
    : TALBCBSATRecord(AOwner, "REC", 500,
                      {{TALBCBSATRecV1Fields, 12},
                       {TALBCBSATRecV1_1Fields, int(std::size(TALBCBSATRecV1_1Fields))}}) {}

// -- the files

namespace {

// Connects the start of a report line with the record class that reads it.
struct TALBCBSATType {
    // Three characters at least, because the comparison reads exactly three; shorter tags are
    // padded with a blank.
    const char *Tag;
    // A function and not its result, so the table holds plain constants and the class is asked for
    // only when a line matches.
    TClaimRecordClass (*Class)();
};
// Tags are distinct and of equal length, so at most one fits a line and the order does not matter.
// The blank in "BS " keeps that entry from also taking BSA or BST lines. A new record class is not
// parsed until it is listed here.
const TALBCBSATType ALBCBSATTypes[] = {
    {"HHH", ClaimRecordClass<TALBCBSATHHH>}, {"RPT", ClaimRecordClass<TALBCBSATRPT>},
    {"RPX", ClaimRecordClass<TALBCBSATRPX>}, {"BS ", ClaimRecordClass<TALBCBSATBS>},
    {"BSC", ClaimRecordClass<TALBCBSATBSC>}, {"BSA", ClaimRecordClass<TALBCBSATBSA>},
    {"BSE", ClaimRecordClass<TALBCBSATBSE>}, {"BSL", ClaimRecordClass<TALBCBSATBSL>},
    {"BST", ClaimRecordClass<TALBCBSATBST>}, {"BSZ", ClaimRecordClass<TALBCBSATBSZ>},
    {"PB ", ClaimRecordClass<TALBCBSATPB>},  {"PBC", ClaimRecordClass<TALBCBSATPBC>},
    {"PBA", ClaimRecordClass<TALBCBSATPBA>}, {"PBE", ClaimRecordClass<TALBCBSATPBE>},
    {"PBL", ClaimRecordClass<TALBCBSATPBL>}, {"PBT", ClaimRecordClass<TALBCBSATPBT>},
    {"PBZ", ClaimRecordClass<TALBCBSATPBZ>}, {"TTT", ClaimRecordClass<TALBCBSATTTT>},
};

// The one way lines become records, for both file types. Number is the 1-based input line.
void AddLine(TZOLTFlatFile &File, TClaimRecordClass Class, const QString &Line, int Number) {
    // The owner has to be passed at creation, since the record's constructor takes the date format
    // from it.
    auto Record = Class->Create(&File);
    Record->OrigLineNumber = Number;
    // Columns are byte positions; Windows-1252 uses one byte per character, so character and
    // column stay in step.
    Record->SetClaimRecordData(StringToWindows1252(Line));
    // The file owns the record from here on, and Record is empty; a caller that needs it must get
    // it from the file.
    File.AddRecord(std::move(Record));
}

} // namespace

TALBCBSAuditTrail::TALBCBSAuditTrail() = default;
TALBCBSAuditTrail::~TALBCBSAuditTrail() = default;

// Handles mixed record types by choosing the class line by line. The callback is not used: a line
// whose first three characters match no tag is skipped without a warning.
void TALBCBSAuditTrail::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    // Parsing again replaces the earlier records and does not add to them.
    Clear();
    for (int i = 0; i < Data.Count(); ++i) {
        const QString Line = Data.Get(i);
        // The comparison is case-sensitive, and a line shorter than three characters matches
        // nothing.
        for (const TALBCBSATType &T : ALBCBSATTypes)
            if (Line.startsWith(QLatin1String(T.Tag, 3))) {
                AddLine(*this, T.Class(), Line, i + 1);
                break;
            }
    }
}

TALBCBSAuditTrailV2::TALBCBSAuditTrailV2() = default;
TALBCBSAuditTrailV2::~TALBCBSAuditTrailV2() = default;

// Reads a file whose lines all share one layout, so no tags are compared and every line becomes a
// record, an empty one included. The callback is not used.
void TALBCBSAuditTrailV2::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    Clear();
    if (Data.Count() == 0)
        return;
    // Decided once, from the first line: exactly 500 characters means the longer layout, any other
    // length the 300-column one. Later lines are read the same way whatever their own length.
    const TClaimRecordClass Class = Data.Get(0).size() == 500 ? ClaimRecordClass<TALBCBSATRecV1_1>()
                                                              : ClaimRecordClass<TALBCBSATRecV1>();
    for (int i = 0; i < Data.Count(); ++i) {
        AddLine(*this, Class, Data.Get(i), i + 1);
        // AddLine has moved the record into the file, so it is fetched back as the last one.
        TClaimRecord *Record = ClaimRecord(RecordCount() - 1);
        // Must follow the storing of the text: the constructor named the record "REC", and here it
        // takes the content of its first field, columns 1 to 3.
        Record->ClaimRecordName = Record->ClaimField(0)->AsString();
    }
}

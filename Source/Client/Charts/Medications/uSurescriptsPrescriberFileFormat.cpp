/*
 * Describes the prescriber directory's fixed-width record, and recognises and parses such files.
 * The table gives each field's first and last column, counted from 1 and both included; the record
 * class passes it with the record length to the directory base, which does the parsing. The ranges
 * join without a gap from 1 to 1416, the value of RecordLength, so a changed width moves all later
 * ranges, the length and, for fields up to Zip, the recognition pattern.
 */
#include "uSurescriptsPrescriberFileFormat.h"

#include <QRegularExpression>

#include <iterator>

namespace {

// The pharmacy directory's fields, in another order and spelt with blanks.
const TSurescriptsDirectoryFieldDef PrescriberFields[] = {
    {"SPI", 1, 13},
    {"DEA", 14, 38},
    {"State License Number", 39, 63},
    {"Specialty Code Primary", 64, 66},
    {"Prefix Name", 67, 76},
    {"Last Name", 77, 111},
    {"First Name", 112, 146},
    {"Middle Name", 147, 181},
    {"Suffix Name", 182, 191},
    {"Clinic Name", 192, 226},
    {"Address Line 1", 227, 261},
    {"Address Line 2", 262, 296},
    {"City", 297, 331},
    {"State", 332, 333},
    {"Zip", 334, 344},
    {"Phone Primary", 345, 369},
    {"Fax", 370, 394},
    {"Email", 395, 474},
    {"Phone Alt 1", 475, 499},
    {"Phone Alt 1 Qualifier", 500, 502},
    {"Phone Alt 2", 503, 527},
    {"Phone Alt 2 Qualifier", 528, 530},
    {"Phone Alt 3", 531, 555},
    {"Phone Alt 3 Qualifier", 556, 558},
    {"Phone Alt 4", 559, 583},
    {"Phone Alt 4 Qualifier", 584, 586},
    {"Phone Alt 5", 587, 611},
    {"Phone Alt 5 Qualifier", 612, 614},
    {"Active Start Time", 615, 636},
    {"Active End Time", 637, 658},
    {"Service Level", 659, 663},
    {"Partner Account", 664, 698},
    {"Last Modified Date", 699, 720},
    {"Record Change", 721, 721},
    {"Old Service Level", 722, 726},
    {"Text Service Level", 727, 826},
    {"Text Service Level Change", 827, 926},
    {"Version", 927, 931},
    {"NPI", 932, 941},
    {"NPI Location", 942, 954},
    {"Specialty Type 1", 955, 989},
    {"Specialty Type 2", 990, 1024},
    {"Specialty Type 3", 1025, 1059},
    {"Specialty Type 4", 1060, 1094},
    {"File ID", 1095, 1129},
    {"Medicare Number", 1130, 1164},
    {"Medicaid Number", 1165, 1199},
    {"Dentist License Number", 1200, 1234},
    {"UPIN", 1235, 1269},
    {"PPO Number", 1270, 1304},
    {"Social Security", 1305, 1339},
    {"Prior Authorization", 1340, 1374},
    {"Mutually Defined", 1375, 1409},
    {"In-Store NCPDP ID", 1410, 1416},
};

} // namespace

// The table has static storage, so a pointer to it stays valid for the life of any record.
TSurescriptsPrescriberClaimRecord::TSurescriptsPrescriberClaimRecord(TZOLTFlatFile *AOwner)
    : TSurescriptsDirectoryRecord(AOwner, PrescriberFields, int(std::size(PrescriberFields)),
                                  RecordLength) {}

TSurescriptsPrescriberFlatFile::TSurescriptsPrescriberFlatFile() = default;
TSurescriptsPrescriberFlatFile::~TSurescriptsPrescriberFlatFile() = default;

bool TSurescriptsPrescriberFlatFile::IsDataThisFormat(TStrings &Data) {
    // SPI, columns 14 to 331, State and the first five digits of Zip: 13 + 318 + 2 + 5 = 338,
    // from the start of the line.
    static const QRegularExpression Pattern(QStringLiteral("^\\d{13}.{318}[A-Za-z]{2}\\d{5}"));
    // 338 is the number of characters the pattern covers, so a shorter line could not match
    // anyway. The pattern has no end anchor: what follows the fifth Zip digit is not tested. Being
    // static, it is built once and reused.
    return FirstLineMatches(Data, 338, Pattern);
}

// The callback is unnamed because it is not used: the parse passes nothing to it.
void TSurescriptsPrescriberFlatFile::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    ParseDirectory(Data, ClaimRecordClass<TSurescriptsPrescriberClaimRecord>());
}

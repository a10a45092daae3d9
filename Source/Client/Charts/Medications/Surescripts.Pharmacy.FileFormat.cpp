/*
 * Reads the pharmacy directory: a fixed table gives the columns, and a parse turns each line of
 * text into one record. IsDataThisFormat tests only the first line, while ParseLines hands the
 * whole text to ParseDirectory with the pharmacy record class. That shared routine works for a
 * record class of another directory too, because a record gets its table, field count and length
 * through its constructor. The fields themselves are declared later, in AfterConstruction.
 */
#include "Surescripts.Pharmacy.FileFormat.h"

#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"

#include <QRegularExpression>

#include <iterator>

namespace {

// Positions count from 1 and both ends belong to the field: State, 183 to 184, is two characters.
// The ranges follow one another without a gap, and the last one ends at 1493, the RecordLength in
// the header. A change of one width therefore moves every row below it and that constant.
const TSurescriptsDirectoryFieldDef PharmacyFields[] = {
    {"NCPDPID", 1, 7},
    {"StoreNumber", 8, 42},
    {"StoreName", 43, 77},
    {"AddressLine1", 78, 112},
    {"AddressLine2", 113, 147},
    {"City", 148, 182},
    {"State", 183, 184},
    {"Zip", 185, 195},
    {"PhonePrimary", 196, 220},
    {"Fax", 221, 245},
    {"Email", 246, 325},
    {"PhoneAlt1", 326, 350},
    {"PhoneAlt1Qualifier", 351, 353},
    {"PhoneAlt2", 354, 378},
    {"PhoneAlt2Qualifier", 379, 381},
    {"PhoneAlt3", 382, 406},
    {"PhoneAlt3Qualifier", 407, 409},
    {"PhoneAlt4", 410, 434},
    {"PhoneAlt4Qualifier", 435, 437},
    {"PhoneAlt5", 438, 462},
    {"PhoneAlt5Qualifier", 463, 465},
    {"ActiveStartTime", 466, 487},
    {"ActiveEndTime", 488, 509},
    {"ServiceLevel", 510, 514},
    {"PartnerAccount", 515, 549},
    {"LastModifiedDate", 550, 571},
    {"CrossStreet", 572, 606},
    {"RecordChange", 607, 607},
    {"OldServiceLevel", 608, 612},
    {"TextServiceLevel", 613, 712},
    {"TextServiceLevelChange", 713, 812},
    {"Version", 813, 817},
    {"NPI", 818, 827},
    {"SpecialtyType1", 828, 862},
    {"SpecialtyType2", 863, 897},
    {"SpecialtyType3", 898, 932},
    {"SpecialtyType4", 933, 967},
    {"FileID", 968, 1002},
    {"StateLicenseNumber", 1003, 1037},
    {"MedicareNumber", 1038, 1072},
    {"MedicaidNumber", 1073, 1107},
    {"PPONumber", 1108, 1142},
    {"PayerID", 1143, 1177},
    {"BINLocationNumber", 1178, 1212},
    {"DEANumber", 1213, 1247},
    {"HIN", 1248, 1282},
    {"SecondaryCoverage", 1283, 1317},
    {"NAICCode", 1318, 1352},
    {"PromotionNumber", 1353, 1387},
    {"SocialSecurity", 1388, 1422},
    {"PriorAuthorization", 1423, 1457},
    // 36 columns, one more than its neighbours.
    {"MutuallyDefined", 1458, 1493},
};

} // namespace

// -- what both directories share

TSurescriptsDirectoryRecord::TSurescriptsDirectoryRecord(
    TZOLTFlatFile *AOwner, const TSurescriptsDirectoryFieldDef *Fields, int FieldCount,
    int RecordLength)
    : TClaimRecord(AOwner)
    , FFields(Fields)
    , FFieldCount(FieldCount)
    , FRecordLength(RecordLength) {
    ClaimRecordType = TClaimRecordType::crtFixed;
    ClaimRecordName = QStringLiteral("Record");
}

TSurescriptsDirectoryRecord::~TSurescriptsDirectoryRecord() = default;

// The record keeps only a pointer to the table, so the table must outlive it; a static array does.
// Fields are numbered from 1 in table order, so a row put in the middle renumbers those after it.
void TSurescriptsDirectoryRecord::AfterConstruction() {
    TClaimRecord::AfterConstruction();
    for (int i = 0; i < FFieldCount; ++i)
        AddNewField(i + 1, QString::fromLatin1(FFields[i].Name), FFields[i].StartPos,
                    FFields[i].EndPos);
    // The length is given separately and not computed from the table, so the two must be kept in
    // step.
    SetClaimRecordLength(FRecordLength);
}

TSurescriptsDirectoryFlatFile::~TSurescriptsDirectoryFlatFile() = default;

// Replaces whatever the file object held before; records of an earlier parse are gone after Clear.
void TSurescriptsDirectoryFlatFile::ParseDirectory(TStrings &Data, TClaimRecordClass RecordClass) {
    Clear();
    // Declared outside the call because Lines is a reference that may refer to it; it has to live
    // until the loop ends.
    TZOLTFlatFileLines Own;
    const TZOLTFlatFileLines &Lines = TZOLTFlatFileLines::Of(Data, Own);
    SetParsedBytes(Lines.Bytes());
    ReserveRecords(Lines.Count());
    // Worked out once for the class, then passed with every line, so the loop does not repeat it
    // per record.
    const int Layout =
        ParsedRecordLayout(RecordClass, RecordClass->Create, RecordClass->CreateBare);
    TZOLTFlatFileLines::TCursor Cursor;
    QByteArrayView Line;
    while (Lines.Next(Cursor, Line))
        AddParsedRecord(Layout, RecordClass->Create, Line, Cursor.Index);
}

bool TSurescriptsDirectoryFlatFile::FirstLineMatches(TStrings &Data, int MinLength,
                                                     const QRegularExpression &Pattern) {
    // Without a first line there is nothing to test, so empty data is never this format.
    if (Data.Count() < 1)
        return false;
    QByteArray Own;
    const QByteArrayView First = TZOLTFlatFileLines::FirstLine(Data, Own);
    // Windows-1252 is one byte a character: the length in bytes is the length in characters.
    if (First.size() < MinLength)
        return false;
    return Pattern.match(Windows1252ToString(First.toByteArray())).hasMatch();
}

// -- the pharmacy directory

TSurescriptsPharmacyRecord::TSurescriptsPharmacyRecord(TZOLTFlatFile *AOwner)
    : TSurescriptsDirectoryRecord(AOwner, PharmacyFields, int(std::size(PharmacyFields)),
                                  RecordLength) {}

TSurescriptsPharmacyFlatFile::TSurescriptsPharmacyFlatFile() = default;
TSurescriptsPharmacyFlatFile::~TSurescriptsPharmacyFlatFile() = default;

bool TSurescriptsPharmacyFlatFile::IsDataThisFormat(TStrings &Data) {
    // NCPDPID, the five 35-character fields, State and the first five digits of Zip:
    // 7 + 175 + 2 + 5 = 189, searched anywhere in the line.
    static const QRegularExpression Pattern(QStringLiteral("\\d{7}.{175}[A-Za-z]{2}\\d{5}"));
    // 189 is also the shortest text the pattern can match, so the length test turns away no line
    // that would have matched. In a line that starts at column 1 the digits take 1 to 7, the free
    // characters 8 to 182, State 183 to 184 and the Zip digits 185 to 189.
    return FirstLineMatches(Data, 189, Pattern);
}

// The callback is left unused: this parse reports nothing to it.
void TSurescriptsPharmacyFlatFile::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    ParseDirectory(Data, ClaimRecordClass<TSurescriptsPharmacyRecord>());
}

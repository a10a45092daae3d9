/*
 * Turns a 277CA acknowledgement file into audit trails and passes them on to be stored. The bytes
 * are cut into interchanges, and each is loaded into a segment file that a helper walks with one
 * forward cursor. The Parse methods share that cursor: each starts on the HL of its level and
 * leaves the cursor on the next HL, on the IEA or at the end, which the loops above it rely on.
 * Batch messages and the batch flag gather in members until the interchange is done, while claims
 * go straight into the trail.
 */
#include "ANSI.X12.v5010.t277CA.Parser.h"

#include "uANSIX12v5010_277.h"
#include "uAuditTrailPersistentObjects.h"
#include "uAuditTrailSvcClient.h"
#include "uEDIPlugInManager.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uZOLTLib.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>

namespace {

const QString AcceptedAction = QStringLiteral("WQ");

bool IsAccepted(const TX12v5010STC &STC) {
    return STC.ActionCode()->AsString() == AcceptedAction;
}

// An X12 date (CCYYMMDD), whatever the workstation's date format.
TDateTime X12Date(const QString &Text) {
    // The text 20240315 gives 15 March 2024, while 20240230 matches the pattern but is no calendar
    // day and raises.
    const QDate Day = QDate::fromString(Text.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!Day.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text));
    return QDateToDateTime(Day);
}

// For 20240301-20240305 the dash is at index 8, so the start is the first 8 characters and the end
// is what follows index 8. A bad end date raises after Start has been set, which does no lasting
// harm because the caller then drops the whole trail.
void SetRange(TZOLTPersistentDateTimeField &Start, TZOLTPersistentDateTimeField &End,
              const QString &Text) {
    const qsizetype Dash = Text.indexOf(QLatin1Char('-'));
    if (Dash < 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid date range").arg(Text));
    Start.SetValue(X12Date(Text.left(Dash)));
    End.SetValue(X12Date(Text.mid(Dash + 1)));
}

void SetSingle(TZOLTPersistentDateTimeField &Start, TZOLTPersistentDateTimeField &End,
               const QString &Text) {
    Start.SetValue(X12Date(Text));
    End.SetValue(Start.Value());
}

// The interchanges of a file, each with what follows its IEA up to the next ISA: an ISA is of
// fixed width, so its last character is the file's segment terminator.
QList<QByteArray> SplitInterchanges(const QByteArray &Bytes) {
    // The fixed-width ISA takes 106 characters, offsets 0 to 105. With no ISA, or one cut short,
    // there are no separators to read, so the bytes go back as one piece and the parser reports
    // what is wrong with them.
    const qsizetype Start = Bytes.indexOf("ISA");
    if (Start < 0 || Bytes.size() < Start + 106)
        return {Bytes};
    // The element separator is the character right after the letters ISA, and the terminator is
    // the one at offset 105.
    const char Element = Bytes[Start + 3];
    const char Terminator = Bytes[Start + 105];
    const QByteArray Next = QByteArray("ISA") + Element;
    QList<QByteArray> Result;
    // Starting at 0 rather than at the ISA keeps any leading bytes in the first piece, so the
    // pieces joined together are again the whole input.
    qsizetype From = 0;
    for (qsizetype At = Bytes.indexOf(Terminator, Start); At >= 0;
         At = Bytes.indexOf(Terminator, At + 1)) {
        // Line breaks after a terminator are stepped over for the comparison and stay with the
        // interchange they follow.
        qsizetype After = At + 1;
        while (After < Bytes.size() && (Bytes[After] == '\r' || Bytes[After] == '\n'))
            ++After;
        // Only ISA plus the element separator directly behind a terminator starts a new piece, so
        // the letters ISA inside a data element do not split the file.
        if (Bytes.mid(After, 4) == Next) {
            Result << Bytes.mid(From, After - From);
            From = After;
        }
    }
    Result << Bytes.mid(From);
    return Result;
}

// Amount elements may be blank; those give a default Currency and never reach the number parser.
Currency AmountOf(TClaimField *Field) {
    const QString Text = Field->AsString().trimmed();
    return Text.isEmpty() ? Currency() : Currency::FromString(Text);
}

} // namespace

TANSIX12v5010t277CAParser::TANSIX12v5010t277CAParser() = default;
TANSIX12v5010t277CAParser::~TANSIX12v5010t277CAParser() = default;

// The second character is the index into the table, so the order of the texts matters: A3 gives
// entry 3, the unprocessable claim. The size test comes first to keep the indexing in range. The
// match is exact, so a3 or a padded code gives Unknown.
QString TANSIX12v5010t277CAParser::CategoryDescription(const QString &Code) {
    static const char *const Texts[] = {
        "Forwarded-The claim/encounter has been forwarded to another entity.",
        "Receipt-The claim/encounter has been received. This does not mean that the claim has "
        "been accepted for adjudication.",
        "Accepted-The claim/encounter has been accepted into the adjudication system.",
        "Returned as unprocessable claim-The claim/encounter has been rejected and has not been "
        "entered into the adjudication system.",
        "Not Found-The claim/encounter can not be found in the adjudication system.",
        "Split Claim-The claim/encounter has been split upon acceptance into the adjudication "
        "system.",
        "Rejected for Missing Information - The claim/encounter is missing the information "
        "specified in the Status details and has been rejected.",
        "Rejected for Invalid Information - The claim/encounter has invalid information as "
        "specified in the Status details and has been rejected.",
        "Rejected for relational field in error."};
    if (Code.size() == 2 && Code[0] == QLatin1Char('A') && Code[1] >= QLatin1Char('0') &&
        Code[1] <= QLatin1Char('8'))
        return QString::fromUtf8(Texts[Code[1].unicode() - '0']);
    return QStringLiteral("Unknown");
}

// Needs FCodes, which exists only while ParseAuditTrailFile runs. Blank or non-numeric codes give
// an empty text, and leading zeros do not matter: 021 is looked up as 21.
QString TANSIX12v5010t277CAParser::StatusText(const QString &Code) const {
    bool Ok = false;
    const int Number = Code.trimmed().toInt(&Ok);
    if (!Ok || Number < 0)
        return {};
    // A code the list lacks is named, never a failed read: the file's other claims still count.
    return FCodes->TextOf(Number);
}

void TANSIX12v5010t277CAParser::ParseAuditTrailFile(const QString &FileName,
                                                    const QString &OrigFileName,
                                                    TAuditTrailList *List, int ClaimProfileID) {
    if (!List)
        throw EAssertionFailed(QStringLiteral("Assertion failure: AuditTrailList is nil"));
    // The dictionary, file and helper live for one call only; the guard below frees them on return
    // and on an exception alike.
    FCodes = std::make_unique<TANSIX12v5010_277ClaimStatusCodes>();
    FMessages.clear();
    const auto Release = qScopeGuard([this] {
        FHelper.reset();
        FFile.reset();
        FCodes.reset();
    });
    QFile Raw(FileName);
    if (!Raw.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, Raw.errorString()));
    const QByteArray Bytes = Raw.readAll();
    // Latin-1 maps each byte to one character, so the stored text keeps every byte of the file.
    // Each trail gets the text of the whole file, not just its own interchange.
    const QString RawFileData = QString::fromLatin1(Bytes);
    // A failed read takes back what it added, so the caller's list holds whole files only.
    const int Before = List->Count();
    try {
        // Each interchange is read on its own: the envelope reader stops at text after an IEA.
        for (const QByteArray &Interchange : SplitInterchanges(Bytes)) {
            FFile = std::make_unique<TANSIX12v5010_277>();
            FHelper = std::make_unique<TANSIX12v5010ParseHelper>(FFile.get());
            // A broken envelope is told after the walk, so a cut file names the segment it
            // lacks.
            QString EnvelopeFault;
            // Only a format error is held back here; any other exception ends the read at once. If
            // the walk below raises too, its more precise message is the one the caller sees.
            try {
                FFile->ReadFromBytes(Interchange);
            } catch (const EZOLTFlatFileFormatError &E) {
                EnvelopeFault = E.Message();
            }
            FHelper->Initialize();
            // Without this test a piece with no ISA, such as an empty file, would skip the loop
            // below and pass as a successful read with no trails.
            if (!FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010ISA>()))
                throw Exception(QStringLiteral("Could not find record type: ISA"));
            while (FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010ISA>())) {
                TAuditTrail *Trail = List->Add();
                // Messages and flag are reset for each trail, so a rejection in one interchange
                // does not mark the next.
                FMessages.clear();
                FBatchAccepted = true;
                ParseInterchange(*Trail);
                Trail->SetBatchAccepted(FBatchAccepted);
                Trail->SetClaimProfileID(ClaimProfileID);
                // This is the day the file is read; the date from the file itself is set in
                // ParseInterchange.
                Trail->DateReceived()->SetValue(Date());
                Trail->SetOriginalFilename(OrigFileName);
                Trail->SetPlainText(false);
                Trail->SetRawFileData(RawFileData);
                if (!FMessages.isEmpty())
                    Trail->SetAuditTrailMessage(FMessages.join(QStringLiteral("\r\n")));
                // Moves past the IEA so that the loop condition tests the segment after it.
                FHelper->SkipSingleRecordIfType(RecordWithIDClass<TX12v5010IEA>());
            }
            if (!EnvelopeFault.isEmpty())
                throw Exception(EnvelopeFault);
        }
    } catch (...) {
        // Deletes from the end down to the old count: a list of 2 that grew to 5 loses indexes 4,
        // 3 and 2, and the caller's own entries stay untouched.
        while (List->Count() > Before)
            List->Delete(List->Count() - 1);
        throw;
    }
}

// The end of the data counts as well as the IEA, so the loops also finish on a file that was cut
// off.
bool TANSIX12v5010t277CAParser::AtEndOfInterchange() const {
    return FHelper->Eof() || FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010IEA>());
}

// A cursor already on an HL or IEA stays put, since that segment is the next one to be read.
// Otherwise the remaining segments of the level are passed unread.
void TANSIX12v5010t277CAParser::SkipToHLOrIEA() {
    if (!FHelper->IsCurrRecordType(
            {RecordWithIDClass<TX12v5010HL>(), RecordWithIDClass<TX12v5010IEA>()}))
        FHelper->NextUntil({RecordWithIDClass<TX12v5010HL>(), RecordWithIDClass<TX12v5010IEA>()},
                           false);
}

// Levels 20, 21, 19, PT, PT, 19, PT give one trail with three claims: the source and receiver are
// read first, then each pass of the outer loop takes a provider and the inner loop its patients.
// The trail's date comes from the first BHT; the BHT of a further transaction set is skipped on
// the way to its HL.
void TANSIX12v5010t277CAParser::ParseInterchange(TAuditTrail &Trail) {
    const auto HL = RecordWithIDClass<TX12v5010HL>();
    FHelper->NextUntil(RecordWithIDClass<TX12v5010BHT>(), true);
    Trail.AuditTrailDate()->SetValue(
        X12Date(FHelper->CurrRecAs<TX12v5010BHT>()->Date()->AsString()));
    FHelper->NextUntil(HL, true);
    ParseSourceAndReceiver(Trail);
    while (!AtEndOfInterchange()) {
        // A further transaction set of the interchange: its claims join this audit trail.
        if (LevelCode() == QLatin1String("20")) {
            ParseSourceAndReceiver(Trail);
            continue;
        }
        ParseProvider();
        while (!AtEndOfInterchange()) {
            if (!FHelper->IsCurrRecordType(HL))
                throw Exception(
                    QStringLiteral("At end of patient level, but not on HL or IEA.  CurrRec is: ") +
                    FHelper->CurrRec()->ClaimRecordName);
            // A new provider or source ends the inner loop without moving the cursor, so the outer
            // loop still finds that HL. Any other level goes to ParsePatient, which raises unless
            // it is PT.
            const QString Level = LevelCode();
            if (Level == QLatin1String("19") || Level == QLatin1String("20"))
                break;
            ParsePatient(Trail);
        }
    }
}

// The cast gives null on a segment that is not an HL, and the empty string then matches none of
// the level codes.
QString TANSIX12v5010t277CAParser::LevelCode() const {
    const auto *HL = dynamic_cast<TX12v5010HL *>(FHelper->CurrRec());
    return HL ? HL->HierarchialLevelCode()->AsString() : QString();
}

void TANSIX12v5010t277CAParser::ParseSourceAndReceiver(TAuditTrail &Trail) {
    // Information source.
    FHelper->CheckRecordType(RecordWithIDClass<TX12v5010HL>());
    // The cursor stands on the source's own HL and has to reach the receiver's; what lies between
    // is not read.
    FHelper->NextUntil(RecordWithIDClass<TX12v5010HL>(), true);
    ParseReceiver(Trail);
}

// The flag is only ever cleared here, so one rejecting status decides the whole trail, whatever
// statuses follow. A code without a text is shown as the bare code, so the rejection still leaves
// a message.
void TANSIX12v5010t277CAParser::ParseBatchStatuses(const QString &Prefix) {
    while (FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010STC>())) {
        const auto *STC = FHelper->CurrRecAs<TX12v5010STC>();
        if (!IsAccepted(*STC)) {
            FBatchAccepted = false;
            const QString Code = STC->HealthCareClaimStatus1()->IndustryCode2()->AsString();
            const QString Text = StatusText(Code);
            FMessages << Prefix + (Text.isEmpty() ? Code : Text);
        }
        FHelper->NextRec();
    }
}

// Reads the segments in their fixed order, NM1, TRN, STC, QTY, AMT, each of which may be absent.
// An unexpected segment ends the loops, and the rest of the level is then skipped.
void TANSIX12v5010t277CAParser::ParseReceiver(TAuditTrail &Trail) {
    FHelper->CheckRecordType(RecordWithIDClass<TX12v5010HL>());
    FHelper->NextRec();
    FHelper->SkipSingleRecordIfType(RecordWithIDClass<TX12v5010NM1>());
    FHelper->SkipSingleRecordIfType(RecordWithIDClass<TX12v5010TRN>());
    ParseBatchStatuses(QString());
    // The guide makes the counts and amounts optional; each qualifier adds to its own, so the
    // sets of one interchange add up.
    while (FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010QTY>())) {
        const auto *QTY = FHelper->CurrRecAs<TX12v5010QTY>();
        const QString Qualifier = QTY->QuantityQualifier()->AsString();
        // StrToInt raises on a blank or non-numeric count, which fails the whole file.
        const int Value = StrToInt(QTY->QuantityValue()->AsString().trimmed());
        // Two transaction sets with accepted counts of 5 and 3 add 8 to the trail. Quantities with
        // other qualifiers are passed over.
        if (Qualifier == QLatin1String("90"))
            Trail.SetAcceptedClaims(Trail.AcceptedClaims() + Value);
        else if (Qualifier == QLatin1String("AA"))
            Trail.SetRejectedClaims(Trail.RejectedClaims() + Value);
        FHelper->NextRec();
    }
    while (FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010AMT>())) {
        const auto *AMT = FHelper->CurrRecAs<TX12v5010AMT>();
        const QString Qualifier = AMT->AmountQualifierCode()->AsString();
        if (Qualifier == QLatin1String("YU"))
            Trail.SetAcceptedAmount(Trail.AcceptedAmount() + AmountOf(AMT->MonetaryAmount()));
        else if (Qualifier == QLatin1String("YY"))
            Trail.SetRejectedAmount(Trail.RejectedAmount() + AmountOf(AMT->MonetaryAmount()));
        FHelper->NextRec();
    }
    SkipToHLOrIEA();
}

void TANSIX12v5010t277CAParser::ParseProvider() {
    FHelper->CheckRecordType(RecordWithIDClass<TX12v5010HL>());
    if (FHelper->CurrRecAs<TX12v5010HL>()->HierarchialLevelCode()->AsString() !=
        QLatin1String("19"))
        throw Exception(QStringLiteral("HL Parent ID is not Provider Level"));
    // The NM1 is required at this level, unlike the receiver's, because its name goes into the
    // messages.
    FHelper->NextRecCheckType(RecordWithIDClass<TX12v5010NM1>());
    const auto *NM1 = FHelper->CurrRecAs<TX12v5010NM1>();
    const QString Name =
        ZOLTLib::BuildName(NM1->NameFirst()->AsString(), NM1->NameMiddle()->AsString(),
                           NM1->NameLastOrOrganizationName()->AsString(), QString());
    FHelper->NextRec();
    FHelper->SkipSingleRecordIfType(RecordWithIDClass<TX12v5010TRN>());
    // A status refused here rejects the whole batch, and the prefix tells which provider it came
    // from.
    ParseBatchStatuses(QStringLiteral("Provider Level (") + Name + QStringLiteral("): "));
    SkipToHLOrIEA();
}

// Reads one PT level in segment order: the trace, the claim's statuses, its references and dates,
// then the service lines, each with its own statuses and dates. The claim is added to the trail
// before it is read; if a later step raises, it goes away with the trail.
void TANSIX12v5010t277CAParser::ParsePatient(TAuditTrail &Trail) {
    const auto STCClass = RecordWithIDClass<TX12v5010STC>();
    const auto REFClass = RecordWithIDClass<TX12v5010REF>();
    const auto DTPClass = RecordWithIDClass<TX12v5010DTP>();
    if (FHelper->CurrRecAs<TX12v5010HL>()->HierarchialLevelCode()->AsString() !=
        QLatin1String("PT"))
        throw Exception(QStringLiteral("HL Parent ID is not Patient Level - Line: ") +
                        QString::number(FHelper->CurrRecIdx()));
    TAuditTrailClaim *Claim = Trail.ClaimList()->Add();
    FHelper->NextRec();
    FHelper->SkipSingleRecordIfType(RecordWithIDClass<TX12v5010NM1>());
    FHelper->CheckRecordType(RecordWithIDClass<TX12v5010TRN>());
    const auto *TRN = FHelper->CurrRecAs<TX12v5010TRN>();
    if (TRN->TraceTypeCode()->AsString().trimmed() != QLatin1String("2"))
        throw Exception(QStringLiteral("TRN Trace Type Code is not 2: ") +
                        TRN->TraceTypeCode()->AsString());
    // The trace number is taken as the patient ID, so it has to be a whole number; anything else
    // raises.
    Claim->SetPatientID(StrToInt(TRN->ReferenceID()->AsString().trimmed()));
    // At least one STC is required. Without this check a claim with no status at all would keep
    // Accepted true and be recorded as accepted.
    FHelper->NextRecCheckType(STCClass);
    // Every status of the claim counts: it is accepted only when all say so.
    bool Accepted = true;
    bool First = true;
    while (FHelper->IsCurrRecordType(STCClass)) {
        const auto *STC = FHelper->CurrRecAs<TX12v5010STC>();
        // The claim amount comes from the first STC alone, so later statuses do not overwrite it.
        if (First)
            Claim->SetClaimAmount(AmountOf(STC->MonetaryAmount1()));
        First = false;
        if (!IsAccepted(*STC)) {
            Accepted = false;
            const auto *Status = STC->HealthCareClaimStatus1();
            const QString Category = Status->IndustryCode1()->AsString();
            // The category is added even when the status code has no text, so a refused claim with
            // category A3 and an unlisted status still shows why it was returned.
            Claim->ClaimMessage()->AddCodeDescIfNotBlank(Category, CategoryDescription(Category));
            const QString Code = Status->IndustryCode2()->AsString();
            const QString Text = StatusText(Code);
            if (!Text.isEmpty())
                Claim->ClaimMessage()->AddCodeDescIfNotBlank(Code, Text);
        }
        FHelper->NextRec();
    }
    Claim->SetClaimAccepted(Accepted);
    FHelper->NextWhile(REFClass);
    while (FHelper->IsCurrRecordType(DTPClass)) {
        const auto *DTP = FHelper->CurrRecAs<TX12v5010DTP>();
        // Only dates with qualifier 472 are stored as service dates; other DTP segments are passed
        // over.
        if (DTP->DateTimeQualifier()->AsString() == QLatin1String("472")) {
            const QString Format = DTP->DateTimePeriodFormatQualifier()->AsString();
            const QString Period = DTP->DateTimePeriod()->AsString();
            if (Format == QLatin1String("D8"))
                SetSingle(*Claim->ServiceDateStart(), *Claim->ServiceDateEnd(), Period);
            else if (Format == QLatin1String("RD8"))
                SetRange(*Claim->ServiceDateStart(), *Claim->ServiceDateEnd(), Period);
            else
                throw Exception(QStringLiteral("Invalid DTP format qualifier: ") + Format);
        }
        FHelper->NextRec();
    }
    // Every service line of the claim.
    while (FHelper->IsCurrRecordType(RecordWithIDClass<TX12v5010SVC>())) {
        const auto *SVC = FHelper->CurrRecAs<TX12v5010SVC>();
        TAuditTrailLineItem *Line = Claim->LineItemList()->Add();
        Line->SetProcedureCode(
            SVC->CompositeMedicalProcedureIdentifier1()->AdjudicatedProcedureCode()->AsString());
        Line->SetLineItemAmount(AmountOf(SVC->MonetaryAmount1()));
        // Each service line must be followed by an STC, or the read raises.
        FHelper->NextRecCheckType(STCClass);
        while (FHelper->IsCurrRecordType(STCClass)) {
            const auto *STC = FHelper->CurrRecAs<TX12v5010STC>();
            // Line statuses only add messages to the line. The claim's accepted flag was settled
            // above from its own statuses and does not change here. All three status composites
            // are looked at, where the claim level uses the first, and those without a text add
            // nothing.
            if (!IsAccepted(*STC))
                for (const auto *Status :
                     {STC->HealthCareClaimStatus1(), STC->HealthCareClaimStatus2(),
                      STC->HealthCareClaimStatus3()}) {
                    const QString Text = StatusText(Status->IndustryCode2()->AsString());
                    if (!Text.isEmpty())
                        Line->LineItemMessage()->AddLine(Text);
                }
            FHelper->NextRec();
        }
        FHelper->NextWhile(REFClass);
        while (FHelper->IsCurrRecordType(DTPClass)) {
            const auto *DTP = FHelper->CurrRecAs<TX12v5010DTP>();
            if (DTP->DateTimeQualifier()->AsString() == QLatin1String("472")) {
                const QString Period = DTP->DateTimePeriod()->AsString();
                // Formats other than RD8 are read as a single date here, where the claim level
                // raises on an unknown format. A value that is not a plain date still raises in
                // X12Date.
                if (DTP->DateTimePeriodFormatQualifier()->AsString() == QLatin1String("RD8"))
                    SetRange(*Line->ServiceDateStart(), *Line->ServiceDateEnd(), Period);
                else
                    SetSingle(*Line->ServiceDateStart(), *Line->ServiceDateEnd(), Period);
            }
            FHelper->NextRec();
        }
    }
    SkipToHLOrIEA();
}

// -- TIANSI2775010

void TIANSI2775010::RequestParams(TZOLTParamCollection &) {}

// The save comes after the complete parse, so a file that raises stores nothing.
void TIANSI2775010::ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                                        int ClaimProfileID, const TZOLTStatusProc &) {
    TAuditTrailListWrapper Wrapper;
    TANSIX12v5010t277CAParser().ParseAuditTrailFile(FileName, OrigFileName, Wrapper.Items(),
                                                    ClaimProfileID);
    SaveAuditTrailsToDB(Wrapper);
}

namespace {
// The static object registers the reader when the program loads and puts an empty opener under the
// same ID when it is destroyed. The opener makes a new reader on each call, so no state is shared
// between reads.
struct T277Registrar {
    T277Registrar() {
        SetEDIPlugInOpener(
            QLatin1String(ANSIX12v5010::AuditTrail277EDIID), []() -> TInterfacePtr<IInterface> {
                return TInterfacePtr<IEDIAuditTrailReader>(NewInterfaced<TIANSI2775010>());
            });
    }
    ~T277Registrar() { SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::AuditTrail277EDIID), {}); }
} The277Registrar;
} // namespace

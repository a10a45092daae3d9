/*
 * Turns an acknowledgement file into a status on the claim batch it answers. ReadFuncAck reduces
 * the segments to a control number and a status letter; ProcessFuncAckFile looks for that number
 * in BillHist before it stores the file and updates the rows. The look-up has to come first,
 * because an UPDATE that matches no row succeeds without a word. The registrar at the end offers
 * the reader under its EDI ID.
 */
#include "uANSIX12v5010FuncAck.h"

#include "uEDIPlugInManager.h"
#include "uRemitParseData.h"

#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010_999.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

namespace {

bool Rejects(const QString &Code) {
    return Code == QLatin1String("R") || Code == QLatin1String("M") || Code == QLatin1String("W") ||
           Code == QLatin1String("X");
}

} // namespace

// The loop only gathers flags and the letter is chosen after the last segment, so the order of the
// segments does not change the status.
TFuncAckResult ReadFuncAck(const TANSIX12v5010_999 &File, const TZOLTStatusProc &Status) {
    TFuncAckResult Result;
    bool Rejected = false;
    bool Errors = false;
    bool Accepted = false;
    bool Acknowledged = false;
    QString Interchange;
    const int Count = File.RecordCount();
    for (int i = 0; i < Count; ++i) {
        if (Status) {
            bool Cancelled = false;
            Status(int(ZOLTLib::CalcPercent(std::uint32_t(i), std::uint32_t(Count))), QString(),
                   Cancelled);
        }
        const QString &ID = File.RecordName(i);
        if (ID == QLatin1String("AK1")) {
            // -1 means no number yet, so a second AK1 leaves the first one's number in place.
            if (Result.ControlNumber == -1)
                Result.ControlNumber = File.ClaimRecord(i)->ClaimField(2)->AsString().toInt();
        } else if (ID == QLatin1String("TA1")) {
            TClaimRecord *TA1 = File.ClaimRecord(i);
            // Set without a test, unlike the AK1 number: a TA1 replaces what an AK1 gave before
            // it, and an AK1 that follows finds the number taken.
            Result.ControlNumber = TA1->ClaimField(1)->AsString().toInt();
            Interchange = TA1->ClaimField(4)->AsString().trimmed();
        } else if (ID == QLatin1String("IK5") || ID == QLatin1String("AK9")) {
            // Set whatever the code is, so that the TA104 can no longer decide once a set or group
            // has been answered.
            Acknowledged = true;
            const QString Code = File.ClaimRecord(i)->ClaimField(1)->AsString().trimmed();
            Rejected = Rejected || Rejects(Code);
            if (ID == QLatin1String("IK5")) {
                Errors = Errors || Code == QLatin1String("E");
                Accepted = Accepted || Code == QLatin1String("A");
            }
        }
    }
    // The worst answer wins: IK5 codes of A, E and A give "E", and a further "R" among them gives
    // "R".
    if (Rejected)
        Result.BatchStatus = QStringLiteral("R");
    else if (Errors)
        Result.BatchStatus = QStringLiteral("E");
    else if (Accepted)
        Result.BatchStatus = QStringLiteral("A");
    else if (!Acknowledged &&
             (Interchange == QLatin1String("A") || Interchange == QLatin1String("E")))
        Result.BatchStatus = Interchange;
    else
        Result.BatchStatus = QStringLiteral("R");
    return Result;
}

void TIANSI9995010::ProcessFuncAckFile(const QString &FileName, const QString &OrigFileName, int,
                                       const TZOLTStatusProc &Status) {
    TANSIX12v5010_999 File;
    File.ReadFromFile(FileName);
    const TFuncAckResult Result = ReadFuncAck(File, Status);
    {
        // The block ends the query's life before the file is stored.
        TZOLTAbstractQuery Batches;
        Batches.SQL()->SetText(
            QStringLiteral("SELECT COUNT(*) AS N FROM BillHist WHERE EDICount = :EDICount"));
        Batches.ParamByName(QStringLiteral("EDICount"))->SetAsInteger(Result.ControlNumber);
        Batches.Open();
        if (Batches.FieldByName(QStringLiteral("N"))->AsInteger() == 0)
            throw Exception(
                Result.ControlNumber == -1
                    ? QStringLiteral("The acknowledgement %1 names no claim batch.")
                          .arg(OrigFileName)
                    : QStringLiteral("No claim batch was sent with the control number %1 that "
                                     "the acknowledgement %2 names.")
                          .arg(Result.ControlNumber)
                          .arg(OrigFileName));
    }
    const QString FileID = ZOLTLib::CreateGUIDAsString();
    // The update runs as a callback of the store, under the FileID that the file is stored with.
    // It captures locals by reference, so it must not outlive this call.
    StoreResponseFile(FileName, FileID, [&] {
        TZOLTAbstractQuery Update;
        Update.SQL()->SetText(QStringLiteral(
            "UPDATE BillHist SET BatchStatus = :BatchStatus, FAOBJMANID = :FAObjManID, "
            "FAORIGFILENAME = :FAOrigFilename WHERE EDICount = :EDICount"));
        Update.ParamByName(QStringLiteral("BatchStatus"))->SetAsString(Result.BatchStatus);
        Update.ParamByName(QStringLiteral("FAObjManID"))->SetAsString(FileID);
        Update.ParamByName(QStringLiteral("FAOrigFilename"))->SetAsString(OrigFileName);
        Update.ParamByName(QStringLiteral("EDICount"))->SetAsInteger(Result.ControlNumber);
        Update.ExecSQL();
    });
}

namespace {

// The first function sets the opener, the second replaces it with an empty one.
const TZOLTPlugInRegistrar FuncAckFormats(
    [] {
        SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::FuncAck999EDIID), [] {
            return TInterfacePtr<IInterface>(NewInterfaced<TIANSI9995010>());
        });
    },
    [] { SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::FuncAck999EDIID), {}); });

} // namespace

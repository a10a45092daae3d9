/*
 * Fills the list of claims ready to send, picks the paper or electronic profile of the insurer for
 * each, and records a batch once a run is over. GetClaims reads the database into cdsClaims;
 * UpdateClaimStatus later walks that same list, so what it holds at that moment is what gets
 * recorded. UpdatePaperPrintCallback takes the same route after a print run, without a file. The
 * BillHistUpdate methods instead collect rows in memory until BillHistUpdateCommit writes them.
 * Both routes write through TClaimBatchWriter inside InDefaultTrans, while TClaimBatchFile takes
 * the stored claim file out again when the batch fails.
 */
#include "uClaimData.h"

#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/GUID.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>

#include <cmath>

KV_DEFINE_CLASS(TdatClaimData, TComponent)

namespace {

Q_LOGGING_CATEGORY(lcClaimData, "kelva.billing.claims")

QString CdText(const char *Source) {
    return QCoreApplication::translate("uClaimData", Source);
}

// Application message: claim states changed.
constexpr int CdClaimStatesChanged = 46;

// The claims ready to send with their visit, the insurance period that covers the visit and its
// billing order's insurer. The query asks for no order: the list keeps the server's.
constexpr const char *CdClaimsSelect =
    "SELECT TRANS.TRANSACTIONID, TRANS.TRANSACTIONDATE, TRANS.PATIENTID, "
    "TRANS.TRANSACTIONAMOUNT, TRANS.LINKEDTRANSACTIONID, TRANS.DETAILID, TRANS.DOCTORID, "
    "TRANS.LOCATIONID, PATCLAIM.PATIENTCLAIMID, PATCLAIM.INSURANCEORDERID, PATCLAIM.CLAIMSTATUS, "
    "PATCLAIM.CORRECTEDCLAIM, PATCLAIM.VOIDEDCLAIM, VISTRANS.TRANSACTIONID AS VISITTRANSACTIONID, "
    "VISITS.BILLINGDOCTORID, INSCOMP.PAPERCLAIMPROFILEID, INSCOMP.PAPERPROVIDERNUMBERTYPEID, "
    "INSCOMP.EMCCLAIMPROFILEID, INSCOMP.EMCPROVIDERNUMBERTYPEID, INSCOMP.EMCCORRECTEDCLAIMS, "
    "INSCOMP.EMCPRIMARYCLAIMSONLY, PATINSLI.ORDERID "
    "FROM TRANS "
    "INNER JOIN PATCLAIM ON PATCLAIM.PATIENTCLAIMID = TRANS.DETAILID "
    "INNER JOIN TRANS VISTRANS ON TRANS.LINKEDTRANSACTIONID = VISTRANS.TRANSACTIONID "
    "INNER JOIN VISITS ON VISITS.VISITID = VISTRANS.DETAILID "
    "INNER JOIN PATINSHI ON PATINSHI.PATIENTID = VISTRANS.PATIENTID AND PATINSHI.STARTDATE <= "
    "VISTRANS.TRANSACTIONDATE AND (PATINSHI.ENDDATE >= VISTRANS.TRANSACTIONDATE OR "
    "PATINSHI.ENDDATE IS NULL) "
    "INNER JOIN PATINSLI ON PATINSLI.PATIENTINSURANCEHISTORYID = "
    "PATINSHI.PATIENTINSURANCEHISTORYID AND PATINSLI.ORDERID = PATCLAIM.INSURANCEORDERID "
    "INNER JOIN PATINS ON PATINS.PATIENTINSURANCEID = PATINSLI.PATIENTINSURANCEID "
    "INNER JOIN INSCOMP ON INSCOMP.INSURANCEID = PATINS.INSURANCEID "
    "WHERE TRANS.TRANSACTIONTYPE = 'I' AND PATCLAIM.CLAIMSTATUS = 'R' AND TRANS.POSTSTATUS = 'P'";

constexpr const char *CdBillHistInsert =
    "INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, BillingHistoryTime, "
    "BillingHistoryType, BatchStatus, EDICount, ClaimProfileID, ObjManID) VALUES "
    "(:BillingHistoryID, :BillingHistoryDate, :BillingHistoryTime, :BillingHistoryType, "
    ":BatchStatus, :EDICount, :ClaimProfileID, :ObjManID)";
constexpr const char *CdBillHDtInsert =
    "INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, PatientID, TransactionID, "
    "SubTransactionID, PatientClaimID) VALUES (:BillingHistoryDetailID, :BillingHistoryID, "
    ":PatientID, :TransactionID, :SubTransactionID, :PatientClaimID)";
// Matches on the claim's key alone and does not look at the old status, so it overwrites whatever
// status the row has.
constexpr const char *CdClaimStatusUpdate =
    "UPDATE PatClaim SET ClaimStatus = :ClaimStatus WHERE PatientClaimID = :PatientClaimID";
// The claim's transaction leads to both halves of the record: LinkedTransactionID is the visit
// transaction whose charge lines are written to the history, DetailID the PatientClaimID whose
// status changes.
constexpr const char *CdTransSelect =
    "SELECT PatientID, LinkedTransactionID, DetailID FROM Trans WHERE TransactionID = "
    ":TransactionID";
// Run with the visit's transaction, not the claim's, since the charge lines belong to the visit.
constexpr const char *CdSubTransSelect =
    "SELECT SubTransactionID FROM SubTrans WHERE TransactionID = :TransactionID";

// Flags are stored as text and only an exact "T" counts as set; a lower-case "t" or any other text
// reads as false.
bool CdFlag(const TField &Field) {
    return Field.AsString() == u"T";
}

// The order here is a contract: GetClaims and AppendClaim hand AppendRecord bare values by
// position. A field added or moved here must be added or moved in the Values list of GetClaims
// too, or values land in the wrong columns.
void CdAddClaimFields(TClientDataSet &Claims) {
    const auto Add = [&](const char *Name, TFieldType Type) {
        Claims.FieldDefs().Add(QLatin1String(Name), Type);
    };
    Add("TransactionID", TFieldType::ftInteger);
    Add("DoctorID", TFieldType::ftInteger);
    Add("PatientID", TFieldType::ftInteger);
    Add("LinkedTransactionID", TFieldType::ftInteger);
    Add("InsuranceOrderID", TFieldType::ftInteger);
    Add("TransactionAmount", TFieldType::ftCurrency);
    Add("ClaimProfileID", TFieldType::ftInteger);
    Add("DetailID", TFieldType::ftInteger);
    Add("LocationID", TFieldType::ftInteger);
    Add("ProviderNumberTypeID", TFieldType::ftInteger);
    Add("CorrectedClaim", TFieldType::ftBoolean);
    Add("VoidedClaim", TFieldType::ftBoolean);
}

// The statements of one batch, prepared once and bound per row.
class TClaimBatchWriter {
public:
    TClaimBatchWriter() {
        FBillHist.SQL()->SetText(QLatin1String(CdBillHistInsert));
        FBillHDt.SQL()->SetText(QLatin1String(CdBillHDtInsert));
        FClaimStatus.SQL()->SetText(QLatin1String(CdClaimStatusUpdate));
    }
    // BatchStatus, EDICount and ObjManID are passed beside the batch because TBillHist does not
    // carry them; the deferred queue has no place for them and passes fixed values.
    void AddBatch(const TBillHist &Batch, const QString &BatchStatus, int EDICount,
                  const QString &ObjManID) {
        Set(FBillHist, "BillingHistoryID")->SetAsString(Batch.BillingHistoryID);
        Set(FBillHist, "BillingHistoryDate")->SetAsDateTime(Batch.BillingHistoryDate);
        Set(FBillHist, "BillingHistoryTime")->SetAsDateTime(Batch.BillingHistoryTime);
        Set(FBillHist, "BillingHistoryType")->SetAsString(Batch.BillingHistoryType);
        Set(FBillHist, "BatchStatus")->SetAsString(BatchStatus);
        Set(FBillHist, "EDICount")->SetAsInteger(EDICount);
        Set(FBillHist, "ClaimProfileID")->SetAsInteger(Batch.ClaimProfileID);
        Set(FBillHist, "ObjManID")->SetAsString(ObjManID);
        FBillHist.ExecSQL();
    }
    void AddDetail(const TBillHistDetail &Detail) {
        Set(FBillHDt, "BillingHistoryDetailID")->SetAsString(Detail.BillingHistoryDetailID);
        Set(FBillHDt, "BillingHistoryID")->SetAsString(Detail.BillingHistoryID);
        Set(FBillHDt, "PatientID")->SetAsInteger(Detail.PatientID);
        Set(FBillHDt, "TransactionID")->SetAsInteger(Detail.TransactionID);
        Set(FBillHDt, "SubTransactionID")->SetAsInteger(Detail.SubTransactionID);
        // An unknown claim (0) is written as null, so that the history row does not point to a
        // claim numbered 0. The else branch matters because the statement is reused: without
        // Clear, the claim of the previous row would stay bound.
        TParam *Claim = Set(FBillHDt, "PatientClaimID");
        if (Detail.PatientClaimID > 0)
            Claim->SetAsInteger(Detail.PatientClaimID);
        else
            Claim->Clear();
        FBillHDt.ExecSQL();
    }
    void SetClaimStatus(int PatientClaimID, const QString &Status) {
        Set(FClaimStatus, "ClaimStatus")->SetAsString(Status);
        Set(FClaimStatus, "PatientClaimID")->SetAsInteger(PatientClaimID);
        FClaimStatus.ExecSQL();
    }

private:
    static TParam *Set(TZOLTAbstractQuery &Query, const char *Name) {
        return Query.ParamByName(QLatin1String(Name));
    }
    TZOLTAbstractQuery FBillHist;
    TZOLTAbstractQuery FBillHDt;
    TZOLTAbstractQuery FClaimStatus;
};

// The sent file in the object manager until the batch is recorded; a batch that fails takes it
// out again, so that no stored object is left that no history row names.
class TClaimBatchFile {
public:
    // An empty name means a batch without a file: nothing is stored, ObjManID stays empty and the
    // destructor has nothing to undo. A file that cannot be opened raises here.
    explicit TClaimBatchFile(const QString &ClaimFile) {
        if (ClaimFile.isEmpty())
            return;
        QFile File(ClaimFile);
        if (!File.open(QIODevice::ReadOnly))
            throw Exception(CdText("The claim file %1 cannot be read: %2")
                                .arg(QDir::toNativeSeparators(ClaimFile), File.errorString()));
        TMemoryStream Data;
        const QByteArray Bytes = File.readAll();
        Data.Write(Bytes.constData(), Bytes.size());
        // Writing leaves the position at the end; rewinding lets a reader that starts at the
        // current position get the whole file.
        Data.SetPosition(0);
        TMemoryStream None;
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
        if (!FObjMan)
            throw Exception(CdText("The object manager is not available."));
        const QString ID = NewBillingHistoryID();
        FObjMan->EditObject(ID, &Data, &None, TObjectManagerConstsDataType::PlainText,
                            TObjectManagerConstsCompression::Pkzip);
        // Set only after EditObject has returned, because a filled FObjManID is what tells the
        // destructor that there is an object to delete.
        FObjManID = ID;
    }
    // A copy would hold the same ID, and the copy destroyed first could delete an object the other
    // one has been told to keep.
    TClaimBatchFile(const TClaimBatchFile &) = delete;
    TClaimBatchFile &operator=(const TClaimBatchFile &) = delete;
    // Usually runs while the exception that failed the batch is unwinding. A second exception
    // leaving a destructor would end the program, so a failed delete is logged with the object's
    // ID and goes no further.
    ~TClaimBatchFile() {
        if (FKept || FObjManID.isEmpty())
            return;
        try {
            FObjMan->DeleteObject(FObjManID);
        } catch (const Exception &E) {
            qCWarning(lcClaimData) << "the file of a failed claim batch stays in the object "
                                      "manager as"
                                   << FObjManID << ":" << E.Message();
        }
    }
    const QString &ObjManID() const { return FObjManID; }
    // To be called once the transaction has gone through; any earlier, and a later failure would
    // leave the object behind.
    void Keep() { FKept = true; }

private:
    TInterfacePtr<IZOLTObjMan> FObjMan;
    QString FObjManID;
    bool FKept = false;
};

} // namespace

QString ClaimsReadySelect() {
    return QLatin1String(CdClaimsSelect);
}

QString NewBillingHistoryID() {
    return TGUID::NewGuid().ToString(false, false);
}

QString ClaimRunFilePath(const QString &RunFolder, const QString &FileName) {
    const QString Name = FileName.trimmed();
    // QDir::filePath returns an absolute name unchanged, so the separators must be refused before
    // the join. The colon covers Windows drive names such as "C:x.txt". The ".." test looks at the
    // whole name, so "a..b" is refused as well, although it names no folder.
    if (Name.contains(u'/') || Name.contains(u'\\') || Name.contains(QLatin1String("..")) ||
        Name.contains(u':'))
        throw Exception(CdText("The claim file name \"%1\" may not name a folder; enter a "
                               "file name alone in the claim profile.")
                            .arg(FileName));
    // With the folder "/runs/5", the name " claims.txt " gives "/runs/5/claims.txt": the blanks
    // around it are gone by now.
    return QDir(RunFolder).filePath(Name);
}

TdatClaimData::TdatClaimData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsClaims = new TClientDataSet(this);
    cdsClaims->SetName(QStringLiteral("cdsClaims"));
    // The field definitions must be complete before CreateDataSet, which builds the empty
    // in-memory table from them.
    CdAddClaimFields(*cdsClaims);
    cdsClaims->CreateDataSet();
}

TdatClaimData::~TdatClaimData() = default;

void TdatClaimData::GetClaims() {
    // Both results of the previous call go first, so that a query that raises leaves an empty list
    // and not an outdated one.
    cdsClaims->EmptyDataSet();
    FReturnedTwice.clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(ClaimsReadySelect());
    Query.Open();
    // The fields are looked up by name once, before the loop; each reference then reads the row
    // the query currently stands on.
    const auto F = [&](const char *Name) -> TField & {
        return *Query.FieldByName(QLatin1String(Name));
    };
    TField &TransactionID = F("TRANSACTIONID");
    TField &PatientID = F("PATIENTID");
    TField &Amount = F("TRANSACTIONAMOUNT");
    TField &Linked = F("LINKEDTRANSACTIONID");
    TField &DetailID = F("DETAILID");
    TField &DoctorID = F("DOCTORID");
    TField &LocationID = F("LOCATIONID");
    TField &ClaimID = F("PATIENTCLAIMID");
    TField &InsuranceOrderID = F("INSURANCEORDERID");
    TField &Corrected = F("CORRECTEDCLAIM");
    TField &Voided = F("VOIDEDCLAIM");
    TField &BillingDoctorID = F("BILLINGDOCTORID");
    TField &PaperProfile = F("PAPERCLAIMPROFILEID");
    TField &PaperNumberType = F("PAPERPROVIDERNUMBERTYPEID");
    TField &EMCProfile = F("EMCCLAIMPROFILEID");
    TField &EMCNumberType = F("EMCPROVIDERNUMBERTYPEID");
    TField &EMCCorrected = F("EMCCORRECTEDCLAIMS");
    TField &EMCPrimaryOnly = F("EMCPRIMARYCLAIMSONLY");
    TField &OrderID = F("ORDERID");

    // Two insurance periods that both cover a visit return its claim twice, next to each other
    // or not: such a claim is left out whole, whichever of its rows came first.
    struct TRow {
        std::vector<Variant> Values;
        int PatientID = 0;
        int ClaimID = 0;
    };
    std::vector<TRow> Rows;
    // Counts the rows of each claim. With claims 7, 9, 7, Rows receives 7 and 9 while Seen[7] ends
    // at 2, and the second pass then lists 9 alone. The decision has to wait for that second pass,
    // since the first row of 7 cannot know that another one follows.
    QHash<int, int> Seen;
    for (; !Query.Eof(); Query.Next()) {
        TRow Row;
        Row.ClaimID = ClaimID.AsInteger();
        Row.PatientID = PatientID.AsInteger();
        if (++Seen[Row.ClaimID] > 1)
            continue;
        // Paper is chosen when the insurer has no electronic profile, when it takes only primary
        // claims electronically and this order is above 1, or when the claim is corrected and the
        // insurer does not take corrections electronically. With electronic profile 5, paper
        // profile 2, EMCPRIMARYCLAIMSONLY "T" and ORDERID 2, the claim goes to profile 2.
        const bool ToPaper = EMCProfile.IsNull() || EMCProfile.AsInteger() == 0 ||
                             (CdFlag(EMCPrimaryOnly) && OrderID.AsInteger() > 1) ||
                             (CdFlag(Corrected) && !CdFlag(EMCCorrected));
        // The visit's billing doctor wins over the doctor of the transaction if there is one: 4
        // and 12 give 4, while null or 0 and 12 give 12.
        const int BillingDoctor = BillingDoctorID.IsNull() ? 0 : BillingDoctorID.AsInteger();
        // Twelve values in the order of CdAddClaimFields. Profile and provider number type both
        // follow ToPaper, so that the number type always belongs to the chosen profile's side.
        Row.Values = {
            Variant(TransactionID.AsInteger()),
            Variant(BillingDoctor >= 1 ? BillingDoctor : DoctorID.AsInteger()),
            Variant(Row.PatientID),
            Variant(Linked.AsInteger()),
            Variant(InsuranceOrderID.AsInteger()),
            Variant(Amount.AsCurrency()),
            Variant(ToPaper ? PaperProfile.AsInteger() : EMCProfile.AsInteger()),
            Variant(DetailID.AsInteger()),
            Variant(LocationID.AsInteger()),
            Variant(ToPaper ? PaperNumberType.AsInteger() : EMCNumberType.AsInteger()),
            Variant(CdFlag(Corrected)),
            Variant(CdFlag(Voided)),
        };
        Rows.push_back(std::move(Row));
    }
    for (const TRow &Row : Rows) {
        if (Seen.value(Row.ClaimID) > 1) {
            // Reached once per claim however many rows came back, because Rows holds just the
            // first of them. The name stays empty until NameReturnedTwice fills it.
            FReturnedTwice.append(
                {Row.PatientID, QString(), Row.ClaimID,
                 CdText("Claim returned twice - patient insurance is likely no correctly "
                        "configured: Patient ID %1, Claim ID: %2")
                     .arg(Row.PatientID)
                     .arg(Row.ClaimID)});
            continue;
        }
        cdsClaims->AppendRecord(Row.Values);
    }
    NameReturnedTwice();
    for (const TClaimReturnedTwice &Claim : FReturnedTwice)
        qCWarning(lcClaimData).noquote() << Claim.Message;
    // Folds the appended rows into the base data, so that a freshly loaded list does not count as
    // a set of pending changes.
    cdsClaims->MergeChangeLog();
    cdsClaims->First();
}

// Fetches the names of all reported patients with one query instead of one per claim. A patient
// with two reported claims is in the list twice, which IN tolerates, and both entries get the
// name.
void TdatClaimData::NameReturnedTwice() {
    if (FReturnedTwice.isEmpty())
        return;
    QList<int> IDs;
    for (const TClaimReturnedTwice &Claim : FReturnedTwice)
        IDs << Claim.PatientID;
    TZOLTAbstractQuery Names;
    Names.SQL()->SetText(QStringLiteral(
        "SELECT PatientID, LastName, FirstName FROM Patients WHERE PatientID IN (SELECT value "
        "FROM json_each(:List))"));
    Names.ParamByName(QStringLiteral("List"))->SetAsString(ZOLTSqlList(IDs));
    Names.Open();
    QHash<int, QString> ByID;
    for (; !Names.Eof(); Names.Next())
        ByID.insert(Names.Fields()[0]->AsInteger(), Names.Fields()[1]->AsString() +
                                                        QStringLiteral(", ") +
                                                        Names.Fields()[2]->AsString());
    // A patient the query did not return gets an empty name; the entry itself stays, and its
    // message still carries the patient ID.
    for (TClaimReturnedTwice &Claim : FReturnedTwice)
        Claim.PatientName = ByID.value(Claim.PatientID);
}

// Copies the current row of Source by position, so Source must have the same fields in the same
// order as cdsClaims.
void TdatClaimData::AppendClaim(TClientDataSet &Source) {
    std::vector<Variant> Values;
    const TFields &Fields = Source.Fields();
    for (int I = 0; I < Fields.Count(); ++I)
        Values.push_back(Fields[I]->Value());
    cdsClaims->AppendRecord(Values);
}

// Adds to what the list already holds and does not look for claims that are there already. The
// cursor of Source is left at its end.
void TdatClaimData::CopyFrom(TdatClaimData &Data) {
    TClientDataSet &Source = *Data.cdsClaims;
    for (Source.First(); !Source.Eof(); Source.Next())
        AppendClaim(Source);
}

void TdatClaimData::UpdateClaimStatus(const QString &ClaimFile, const QString &StatusType,
                                      int ClaimProfileID, int EDICount,
                                      const TZOLTStatusProc &Status) {
    // Stored before the transaction starts and declared outside it: if the work below raises, File
    // is destroyed without Keep and removes the object. An unreadable claim file raises here,
    // before any row is written.
    TClaimBatchFile File(ClaimFile);
    // Built once, so that every detail row below carries the same BillingHistoryID.
    TBillHist Batch{NewBillingHistoryID(), Date(), Time(), StatusType, ClaimProfileID};
    InDefaultTrans([&] {
        TClaimBatchWriter Writer;
        // The letter P has two meanings here: as StatusType it stands for paper, as BatchStatus
        // for pending. Type "E" is therefore stored with status "P", type "P" with status "A".
        Writer.AddBatch(Batch, StatusType == u"E" ? QStringLiteral("P") : QStringLiteral("A"),
                        EDICount, File.ObjManID());
        TZOLTAbstractQuery Trans;
        Trans.SQL()->SetText(QLatin1String(CdTransSelect));
        TZOLTAbstractQuery SubTrans;
        SubTrans.SQL()->SetText(QLatin1String(CdSubTransSelect));
        const int Total = cdsClaims->RecordCount();
        int Count = 0;
        TField &TransactionID = *cdsClaims->FieldByName(QStringLiteral("TransactionID"));
        for (cdsClaims->First(); !cdsClaims->Eof(); cdsClaims->Next()) {
            ++Count;
            if (Status) {
                bool Cancelled = false;
                // The conversion to double keeps the fraction: claim 1 of 3 reports 33, claim 3 of
                // 3 reports 100, where an integer division would give 0 for the first two. Total
                // cannot be 0 inside the loop.
                Status(int(std::trunc(double(Count) / Total * 100)),
                       CdText("Updating status of claim %1 of %2").arg(Count).arg(Total),
                       Cancelled);
            }
            Trans.Close();
            Trans.ParamByName(QStringLiteral("TransactionID"))
                ->SetAsInteger(TransactionID.AsInteger());
            Trans.Open();
            // A claim whose transaction row no longer exists gets neither a status nor detail
            // rows; the rest of the batch goes on.
            if (Trans.Eof())
                continue;
            const int PatientID = Trans.FieldByName(QStringLiteral("PatientID"))->AsInteger();
            const int Visit = Trans.FieldByName(QStringLiteral("LinkedTransactionID"))->AsInteger();
            const int ClaimID = Trans.FieldByName(QStringLiteral("DetailID"))->AsInteger();
            // Status "S" takes the claim out of ClaimsReadySelect, which asks for "R", so the next
            // GetClaims does not offer it again.
            Writer.SetClaimStatus(ClaimID, QStringLiteral("S"));
            SubTrans.Close();
            SubTrans.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Visit);
            SubTrans.Open();
            TField &Line = *SubTrans.FieldByName(QStringLiteral("SubTransactionID"));
            // One row per charge line: a visit with three lines gives three rows with the same
            // claim and batch but a new detail ID each. A visit without lines gives none, though
            // its claim is still marked as sent.
            for (; !SubTrans.Eof(); SubTrans.Next())
                Writer.AddDetail({NewBillingHistoryID(), Batch.BillingHistoryID, PatientID, Visit,
                                  Line.AsInteger(), ClaimID});
        }
    });
    File.Keep();
    // Sent after the transaction, so that a window that reloads on it reads the new claim states.
    AppMessage(this, QString(), CdClaimStatesChanged, 0, 0);
}

void TdatClaimData::UpdatePaperPrintCallback(int Pages, int ClaimProfileID, bool Confirm) {
    if (Confirm) {
        const QString Question =
            CdText("Did all insurance forms print correctly?\nNumber of expected pages: %1")
                .arg(Pages);
        const bool Printed =
            OnConfirmPrinted
                ? OnConfirmPrinted(Question)
                : KelMsgBox(CdText("Confirm"), CdText("Confirm"), Question, QString(), QString(),
                            TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1,
                            0, ZOLTSoundOn()) == TZOLTMessageBoxResult::frYes;
        // On No nothing is recorded: the claims keep their status and the next GetClaims can offer
        // them for another run.
        if (!Printed)
            return;
    }
    UpdateClaimStatus(QString(), QStringLiteral("P"), ClaimProfileID, 0, nullptr);
}

void TdatClaimData::BillHistUpdateAdd(const QString &BHID, TDateTime BHDate, TDateTime BHTime,
                                      const QString &BHType, int ClaimProfileID) {
    FBillHist.push_back({BHID, BHDate, BHTime, BHType, ClaimProfileID});
}

void TdatClaimData::BillHistUpdateAddDetail(const QString &BHDetailID, const QString &BHID,
                                            int PatientID, int TransactionID, int SubTransactionID,
                                            int PatientClaimID) {
    FBillHistDetail.push_back(
        {BHDetailID, BHID, PatientID, TransactionID, SubTransactionID, PatientClaimID});
}

void TdatClaimData::BillHistUpdateAddClmSts(int PatientClaimID, const QString &ClaimStatus) {
    FBillHistClmSts.push_back({PatientClaimID, ClaimStatus});
}

void TdatClaimData::BillHistUpdateClear() {
    FBillHist.clear();
    FBillHistDetail.clear();
    FBillHistClmSts.clear();
}

// Batches are written before the detail rows that refer to them, and the claim states come last.
// The queue may hold several batches; each detail finds its own through BillingHistoryID.
void TdatClaimData::BillHistUpdateCommit() {
    InDefaultTrans([&] {
        TClaimBatchWriter Writer;
        for (const TBillHist &Batch : FBillHist)
            Writer.AddBatch(Batch, QStringLiteral("A"), 0, QString());
        for (const TBillHistDetail &Detail : FBillHistDetail)
            Writer.AddDetail(Detail);
        for (const TBillHistClmSts &Claim : FBillHistClmSts)
            Writer.SetClaimStatus(Claim.PatientClaimID, Claim.ClaimStatus);
    });
    // Reached only if the transaction did not raise, so a failed commit can be repeated with the
    // same queue.
    BillHistUpdateClear();
}

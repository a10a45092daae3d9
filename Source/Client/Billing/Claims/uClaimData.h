#pragma once

#include "uZOLTInclude.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class TClientDataSet;

// The claim list that travels through submission: every insurance claim ready to be sent, each
// with the claim profile it goes to (the insurer's paper or electronic one), and the record of a
// sent or printed batch in the billing history (BillHist, a BillHDt row per charge line of each
// claim, the sent file in the object manager). Reads and writes the main connection "DBMain".

// One entry of the deferred billing-history queue. The profile is the batch's own; the queue of
// a printed form leaves it 0.
struct TBillHist {
    QString BillingHistoryID;
    TDateTime BillingHistoryDate;
    TDateTime BillingHistoryTime;
    QString BillingHistoryType;
    int ClaimProfileID = 0;
};

struct TBillHistDetail {
    QString BillingHistoryDetailID;
    QString BillingHistoryID;
    int PatientID = 0;
    int TransactionID = 0;
    int SubTransactionID = 0;
    // The claim the line was sent on; 0 when the caller does not know it.
    int PatientClaimID = 0;
};

struct TBillHistClmSts {
    int PatientClaimID = 0;
    QString ClaimStatus;
};

// A claim the selection returned more than once (two insurance periods of its patient cover the
// visit): left out of the list, so that it is never sent twice.
struct TClaimReturnedTwice {
    int PatientID = 0;
    // "Last, First", for the list a user reads.
    QString PatientName;
    int PatientClaimID = 0;
    // "Claim returned twice - patient insurance is likely no correctly configured: ..."
    QString Message;
};

class TdatClaimData : public TComponent {
    KV_CLASS(TdatClaimData, TComponent)

public:
    explicit TdatClaimData(TComponent *AOwner = nullptr);
    ~TdatClaimData() override;

    // Empties cdsClaims and fills it with every claim ready to send. A claim returned twice is
    // left out and listed in ClaimsReturnedTwice; the others are kept.
    void GetClaims();
    const QList<TClaimReturnedTwice> &ClaimsReturnedTwice() const { return FReturnedTwice; }

    // Appends the rows of Data.cdsClaims that its filter shows, field by field.
    void CopyFrom(TdatClaimData &Data);

    // Records a sent batch of every claim of the list: one BillHist row (StatusType "E"
    // electronic, pending; "P" paper, accepted), the claims "S", a BillHDt row per charge line
    // of each claim's visit, and ClaimFile (unless empty) in the object manager. All of it is
    // stored, or none: a failure removes the stored file again. Then message 46 goes to every
    // open window.
    void UpdateClaimStatus(const QString &ClaimFile, const QString &StatusType, int ClaimProfileID,
                           int EDICount, const TZOLTStatusProc &Status);

    // After a paper print run: asks whether all forms printed (when Confirm) and records the
    // batch as a paper batch on Yes or without asking.
    void UpdatePaperPrintCallback(int Pages, int ClaimProfileID, bool Confirm);

    void BillHistUpdateAdd(const QString &BHID, TDateTime BHDate, TDateTime BHTime,
                           const QString &BHType, int ClaimProfileID = 0);
    void BillHistUpdateAddDetail(const QString &BHDetailID, const QString &BHID, int PatientID,
                                 int TransactionID, int SubTransactionID, int PatientClaimID = 0);
    void BillHistUpdateAddClmSts(int PatientClaimID, const QString &ClaimStatus);
    void BillHistUpdateClear();
    // Writes the queue in one transaction (a batch "A", EDICount 0, no stored file), then
    // clears it; after a failure the queue stays as it was.
    void BillHistUpdateCommit();

    // The asking of UpdatePaperPrintCallback, for a caller without the message box.
    std::function<bool(const QString &Question)> OnConfirmPrinted;

    TClientDataSet *cdsClaims = nullptr;

private:
    void AppendClaim(TClientDataSet &Source);
    void NameReturnedTwice();

    QList<TClaimReturnedTwice> FReturnedTwice;
    std::vector<TBillHist> FBillHist;
    std::vector<TBillHistDetail> FBillHistDetail;
    std::vector<TBillHistClmSts> FBillHistClmSts;
};

// The statement that selects the claims ready to send, with their insurers' profiles.
QString ClaimsReadySelect();

// A GUID as the billing history keeps its keys: 32 hexadecimal digits, no braces or dashes.
QString NewBillingHistoryID();

// The path of a claim file named by a profile's FILENAME inside the run's folder: a name with a
// path separator or ".." raises, so that a profile can never make a run write outside its folder.
QString ClaimRunFilePath(const QString &RunFolder, const QString &FileName);

#pragma once

#include "uPaperClaimReport.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TQRCustomBand;
class TQRLabel;
class TQRShape;
class TQRTeeth;

// The ADA dental claim form (1994 revision) on plain paper: the claim data in its boxes, the
// tooth chart of box 36 and, unless it is switched off, the form's artwork (uADAArtwork). One
// page a claim with fifteen service lines; a claim of more lines goes on over further pages,
// box 41 reading "CONT." until the last. A claim that cannot be printed whole (its visit, its
// PatClaim row, a line's procedure or the treating doctor's billing doctor is missing) is left
// out of the run and of the claim list, so that the confirmation never marks it sent, and is
// listed for the user.

// The form takes no parameters of its own.
struct TADAOptions : TPaperFormOptions {};

// One claim as the form prints it: its boxes' texts by field name and its service lines.
struct TADALine {
    QString Tooth;
    QString Surface;
    QString Description;
    QString Date;
    QString ProcNo;
    // Quantity times the unit price, half-up to the cent: the lines add up to box 41.
    Currency Fee;
};
struct TADAClaim {
    int TransactionID = 0;
    bool Estimate = false;
    QHash<QString, QString> Fields;
    QList<TADALine> Lines;
    Currency Total;
    // Why it cannot be printed; empty when it can.
    QString Problem;
};

// A claim row of the claim list: TransactionID, LinkedTransactionID (its visit) and DetailID (its
// PatClaim row).
struct TADAClaimKey {
    int TransactionID = 0;
    int LinkedTransactionID = 0;
    int PatientClaimID = 0;
};

// Reads the claims' data for the form through the main connection, in the keys' order: each
// table once for the whole run, not once a claim.
QList<TADAClaim> ReadADAClaims(const QList<TADAClaimKey> &Keys);

class TfrmADA : public TfrmPaperClaimReport {
    Q_OBJECT
    KV_CLASS(TfrmADA, TfrmPaperClaimReport)

public:
    explicit TfrmADA(TComponent *AOwner);
    ~TfrmADA() override;

    // Sets the report up and runs it (PaperOptions as read from the profile's lines).
    void ADA();

    // A data field by its name ("lblSection41_TotalFeeCharged_Dollars").
    TQRLabel *Field(const QString &Name) const;
    // The claims left out of the run, "Last, First (claim n): why".
    const QStringList &SkippedClaims() const { return FSkipped; }

    TQRCustomBand *DetailBand1 = nullptr;
    TQRShape *shpTeethHolder = nullptr;
    TQRTeeth *Teeth = nullptr;

    void OpenDatasets() override;
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;

    static constexpr int LinesPerPage = 15;

private:
    void FormCreate();
    void DetailBand1BeforePrint();

    QHash<QString, TQRLabel *> FFields;
    // Each field's own font size, which a long text may lower for one claim.
    QHash<const TQRLabel *, double> FSizes;
    QList<TADAClaim> FClaims;
    // The pages of the run: claim index and page of that claim.
    QList<std::pair<int, int>> FPages;
    int FPage = -1;
    QStringList FSkipped;
};

// The "ADA" entry of the paper-form registry: no parameters, no sample.
class TIADA : public TZOLTInterfacedObject, public IPaperIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IPaperIntf)

public:
    bool PrintClaims(const TStringList &RcvParams, bool APreview,
                     TdatClaimData *datClaims) override;
    bool PrintSample(const TStringList &RcvParams, bool Preview) override;
    void RequestParams(const QString &svcReq, const QString &Param1,
                       TZOLTParamCollection &RetParams) override;
    bool PrepareClaims(const TStringList &RcvParams, TStringList &RetParams) override;
};

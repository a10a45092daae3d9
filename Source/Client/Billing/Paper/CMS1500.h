#pragma once

#include "uPaperClaimReport.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Currency.h"

#include <QHash>
#include <QString>

#include <memory>

class TClientDataSet;
struct TCMS1500Lookups;
class TQRCustomBand;
class TQRLabel;
class TQRImage;
class TQRSubDetail;

// The CMS-1500 (02/12) paper form: only the data, each value at its box on pre-printed stock,
// in Courier New 10 pt. One page holds the claim header (boxes 1 to 23), six service lines and
// the footer (25 to 33); more lines continue on further pages. Without claims it prints every
// field's placeholder so that the stock can be aligned and the offsets set.

enum class TCMSPrintMode { hpmReal, hpmSample };

// A charge line as box 24 prints it, read once per claim.
struct TCMS1500Line {
    // Day numbers; 0 for none.
    double StartDate = 0;
    double EndDate = 0;
    QString NDCNumber;
    QString NDCQuantityQual;
    QString NDCQuantity;
    QString ProcedureCode;
    QString POS;
    QString Modifiers[4];
    // The letters of the visit diagnoses the line points at.
    QString Pointers;
    Currency Charges;
    QString Quantity;
    bool EPSDT = false;
    bool EMG = false;
    bool Lab = false;
    bool RequiresReferral = false;
    // The payments applied to the line.
    Currency Paid;
};

struct TCMS1500Options : TPaperFormOptions {
    TCMSPrintMode PrintMode = TCMSPrintMode::hpmReal;
    // Hundredths of an inch.
    int XOffset = 0;
    int YOffset = 0;
    // Inches from the band's left edge.
    double AddrX = 3.75;
    bool AutoHospital = false;
    bool ShowAmountOnContPages = false;
    QString PrintOnOtherInsurance = QStringLiteral("B");
    QString AddressIn32 = QStringLiteral("B");
    QString NameIn33 = QStringLiteral("B");
    bool PrintIndividualNPIIn33a = false;
    bool PrintLegacyProvNums = false;
    bool KentuckyMedicaid = false;
    bool NDCColumnD = false;
    bool Box11NONEWhenBlank = false;
    bool AllUppercase = false;
};
// The form's parameters from a profile's lines; an empty or non-numeric value reads as its
// default.
void ReadCMS1500Options(TCMS1500Options &Options, const TStrings &Params);

class TfrmCMS1500 : public TfrmPaperClaimReport {
    Q_OBJECT
    KV_CLASS(TfrmCMS1500, TfrmPaperClaimReport)

public:
    explicit TfrmCMS1500(TComponent *AOwner);
    ~TfrmCMS1500() override;

    TCMS1500Options Options;
    // Sets the report up from Options (page shift, bands, data) and runs it.
    void CMS1500();
    // The set-up alone: the report then makes its pages with Prepare.
    void SetUpCMS1500();

    // Every field by name ("lblPatientName"), as laid out.
    TQRLabel *Field(const QString &Name) const;

    TQRCustomBand *PageHeaderBand1 = nullptr;
    TQRCustomBand *DetailBand1 = nullptr;
    TQRSubDetail *bndTreatmentSubDetail = nullptr;
    TQRCustomBand *PageFooterBand1 = nullptr;
    TQRImage *imgSignature = nullptr;
    TClientDataSet *memSubTrans = nullptr;

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void OpenDatasets() override;

private:
    void CreateLayout();
    void PageHeaderBand1BeforePrint();
    void FillClaim();
    void bndTreatmentSubDetailBeforePrint();
    void bndTreatmentSubDetailAfterPrint();
    void PageFooterBand1BeforePrint();
    void FillSample();
    void SetText(const char *Name, const QString &Value);
    void SetCheck(const char *Name, bool Checked);
    void ClearFields(const QList<TQRLabel *> &Fields);
    QString Up(const QString &Value) const;
    // "mm dd yyyy" or "mm dd yy" as the insurance company prints years; empty for 0.
    QString FormDate(double Day) const;

    std::unique_ptr<TCMS1500Lookups> FLookups;
    QHash<QString, TQRLabel *> FFields;
    QList<TQRLabel *> FClaimFields;
    QList<TQRLabel *> FLineFields;
    int LastClaimID = -1;
    int FPatClaimID = -1;
    int FClmProfID = 0;
    bool PrintFourDigitYears = true;
    int FPOSCodeCollectionID = 0;
    QString FProvNPINum;
    QString FProvNum;
    QString FProvIDType;
    Currency ClaimCharges;
    Currency AmountPaid;
    bool FFillTotals = true;
    int FLineCounter = 1;
    QHash<int, TCMS1500Line> FLines;
    // The current claim's lines and how many of them have printed.
    int FLineCount = 0;
    int FLineIndex = 0;
};

// The "CMS-1500" entry of the paper-form registry.
class TICMS1500 : public TZOLTInterfacedObject, public IPaperIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IPaperIntf)

public:
    bool PrintClaims(const TStringList &RcvParams, bool APreview,
                     TdatClaimData *datClaims) override;
    bool PrintSample(const TStringList &RcvParams, bool Preview) override;
    void RequestParams(const QString &svcReq, const QString &Param1,
                       TZOLTParamCollection &RetParams) override;
    bool PrepareClaims(const TStringList &RcvParams, TStringList &RetParams) override;
};

namespace PaperForms {
inline constexpr char CMS1500EDIID[] = "CMS-1500";
} // namespace PaperForms

// The payments applied to each line of a visit (SubTransactionID to the amount paid, positive):
// the ledger's payment rows that name the line. Adjustments and write-offs are not payments.
QHash<int, Currency> ClaimLinePayments(int VisitTransactionID);

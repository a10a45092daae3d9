#pragma once

#include "uZOLTReport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class TMemDataSet;

struct TRemitReportOptionSet {
    bool Preview = true;
};

// The texts of remark codes for the remit report's glossary: each code found with its
// description, in code order. The default reads the practice's remark-code table.
using TRemitRemarkGlossary =
    std::function<std::vector<std::pair<QString, QString>>(const QStringList &Codes)>;
// Sets the source (an empty one: the default again); the previous one.
TRemitRemarkGlossary SetRemitRemarkGlossary(TRemitRemarkGlossary Source);

// One text line of the GRP/RC-AMT column: group, "-", code, blanks and the amount, 15
// characters; one too long for that gives the group and code, and the amount on a line of its
// own.
QStringList RemitAdjustmentLines(const QString &GroupCode, const QString &AdjustmentCode,
                                 std::int64_t Cents);
// Whole cents as "#,##0.00".
QString RemitReportMoney(std::int64_t Cents);

// The remit report: a remittance advice in the style of a payer's paper remittance, one page
// group per remit of its list: payer and payee, each claim with its lines, the claim's totals,
// interest, late filing charge and net, then the remit's totals and the glossary of the remark
// codes its claims carry. Read on the main connection.
class TfrmRemitReport : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmRemitReport, TfrmZOLTReport)

public:
    explicit TfrmRemitReport(TComponent *AOwner);
    ~TfrmRemitReport() override;

    void AddRemit(const QString &RemitID);
    void SetOptions(const TRemitReportOptionSet &Value) { FOptions = Value; }
    const TRemitReportOptionSet &Options() const { return FOptions; }
    void OpenDatasets() override;

    TMemDataSet *memReport = nullptr;
    // One row per printed line of a claim (a line-less claim has one row of none).
    TMemDataSet *cdsRows = nullptr;

    struct TLine {
        QString ServDate, POS, NOS, Proc, Mods;
        std::int64_t Billed = 0, Allowed = 0, Deduct = 0, Coins = 0, ProvPd = 0;
        QStringList GrpRc;
    };
    struct TClaim {
        QString Name, HIC, Account, ICN, MOA, TransferredTo;
        std::int64_t PatientResp = 0, Billed = 0, Allowed = 0, Deduct = 0, Coins = 0, WriteOff = 0,
                     ProvPd = 0, Interest = 0, LateFiling = 0;
        QStringList GrpRc;
        std::vector<TLine> Lines;
    };
    struct TRemit {
        QStringList Payer, Payee;
        QString RemitDate, CheckDate, CheckNumber;
        int Claims = 0;
        std::int64_t Billed = 0, Allowed = 0, Deduct = 0, Coins = 0, WriteOff = 0, ProvPd = 0,
                     CheckAmount = 0;
        QStringList Codes;
        QString Glossary;
        std::vector<TClaim> ClaimList;
    };
    const std::vector<TRemit> &Remits() const { return FRemits; }

private:
    void BuildBands();
    TRemit ReadRemit(const QString &RemitID);
    const TRemit &CurrentRemit() const;
    const TClaim &CurrentClaim() const;
    const TLine *CurrentLine() const;

    TRemitReportOptionSet FOptions;
    std::vector<TRemit> FRemits;
    int FShownRemit = -1;
    int FShownClaim = -1;
};

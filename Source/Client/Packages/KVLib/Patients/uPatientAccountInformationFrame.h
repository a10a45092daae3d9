#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include "RTL/Currency.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QRadioButton;
class QTableWidget;
class TqnAlertPanel;

enum class TAlertType { atCaution = 0, atWarning = 1 };

// One alert of the strip; its controls are the alert panel's.
struct KVLIB_EXPORT TAlert {
    QString FCaption;
    TAlertType FAlertType = TAlertType::atCaution;
    // "ZOLTBalloonWarning" for a caution, "ZOLTBalloonError" for a warning.
    QString ImageName() const;
};

// A policy in force today, as the Insurance view lists it.
struct TPatIns {
    std::int32_t PatientInsuranceLinkID = 0;
    std::int32_t PatientInsuranceID = 0;
    std::int32_t InsuranceOrderID = 0;
    std::int32_t PatientID = 0;
    bool IsLink = false;
    QString PatientName;
    std::int32_t InsuranceID = 0;
    QString InsuranceName;
    Currency Copay;
    bool IsPercent = false;
    QString Relationship;
};

// The compact account summary embedded by the billing account tab and the appointment editor:
// the person's alerts above the balances, the aging or the insurance in force today. It reads
// what it shows and writes nothing.
class KVLIB_EXPORT TfraPatientAccountInformation : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraPatientAccountInformation, TZOLTFrame)

public:
    explicit TfraPatientAccountInformation(TComponent *AOwner);
    ~TfraPatientAccountInformation() override;

    // The patient, his responsible party (0: himself) and the owner's callback after a height
    // change; "Balances" chosen and everything read.
    void SetPatientID(std::int32_t PatientID, std::int32_t RespPatientID,
                      std::function<void()> Resize);
    void UpdateFormInfo();
    void GetAlerts();
    // The frame's height follows the alert strip (its height + ViewsHeight).
    void ResizeFrame();
    // Below the alerts: the views' choice and the values, in lines of ViewLine pixels.
    static constexpr int ViewsHeight = 59;
    static constexpr int ViewLine = 14;
    // 43 (a visit) and 48 (a payment) of this patient refresh.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    const std::vector<TAlert> &Alerts() const { return FAlerts; }
    const std::vector<TPatIns> &PatIns() const { return FPatIns; }
    // "$#,##0.00;($#,##0.00)".
    static QString FormatMoney(Currency Value);

    TqnAlertPanel *pnlAlerts = nullptr;
    QWidget *pnlViews = nullptr;
    QRadioButton *rbnBalances = nullptr;
    QRadioButton *rbnAging = nullptr;
    QRadioButton *rbnInsurance = nullptr;
    // Balances: rows "Selected Patient" and "Whole Family", columns Patient, Insurance,
    // Employer, Total. Aging: rows Patient, Insurance, Employer, five age columns.
    QTableWidget *grdInfo = nullptr;
    QTableWidget *grdInsurance = nullptr;

private:
    void ViewChanged();
    void ShowBalances();
    void ShowAging();
    void ShowInsurance();
    void AddAlert(const QString &Caption, TAlertType Type);

    std::int32_t FPatientID = 0;
    std::int32_t FRespPatientID = 0;
    std::function<void()> FResize;
    std::vector<TAlert> FAlerts;
    std::vector<TPatIns> FPatIns;
};

#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>

class TMemDataSet;
class TQRLabel;
class TQRMemo;
class TQRSubDetail;
class TStringList;
class TZOLTAbstractQuery;
class TdatDoctorsData;
class TdatEncounterData;
class TdatInsuranceData;
class TdatPatientData;

class TBillingReportOptions : public TObject {
public:
    bool Preview = false;
};

// One encounter per cdsMain row: the patient, the coverage on the encounter's day, the
// diagnoses and the in-house procedures priced from the patient's fee schedule.
class TfrmBillingReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmBillingReport, TfrmZOLTReportGeneric)

public:
    explicit TfrmBillingReport(TComponent *AOwner);
    ~TfrmBillingReport() override;

    void DetailBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand);
    void bndInsuranceBeforePrint(TQRCustomBand *Sender, bool &PrintBand);
    void bndDiagnosisBeforePrint(TQRCustomBand *Sender, bool &PrintBand);
    void bndProceduresBeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    // The procedure code, a blank and each modifier given, blank-separated.
    static QString CodeComplete(const QString &Code, const QStringList &Modifiers);
    // The positions 0 to 29 of the given diagnosis order numbers, ascending, blank-separated.
    static QString DiagPositions(const QStringList &OrderIDs);

    std::unique_ptr<TBillingReportOptions> FOptions;
    TMemDataSet *cdsMain = nullptr;
    TZOLTAbstractQuery *qryDiagCode = nullptr;
    TMemDataSet *cdsDiagCode = nullptr;
    TZOLTAbstractQuery *qryProcCode = nullptr;
    TMemDataSet *cdsProcCode = nullptr;
    TZOLTAbstractQuery *qryChOrd2Pr = nullptr;
    TMemDataSet *cdsChOrd2Pr = nullptr;
    // The coverage links of the encounter's day, with their company and numbers.
    TMemDataSet *cdsInsurance = nullptr;
    TdatEncounterData *datEncounterData = nullptr;
    TdatPatientData *datPatientData = nullptr;
    TdatDoctorsData *datDoctorsData = nullptr;
    TdatInsuranceData *datInsuranceData = nullptr;

    TQRLabel *txtName = nullptr;
    TQRLabel *txtBirthDate = nullptr;
    TQRLabel *txtPatientID = nullptr;
    TQRLabel *txtChartNumber = nullptr;
    TQRMemo *mmoAddress = nullptr;
    TQRLabel *txtEncounterDate = nullptr;
    TQRLabel *txtProvider = nullptr;
    TQRSubDetail *bndInsurance = nullptr;
    TQRLabel *txtInsOrder = nullptr;
    TQRLabel *txtInsCompany = nullptr;
    TQRLabel *txtInsContract = nullptr;
    TQRLabel *txtInsGroup = nullptr;
    TQRSubDetail *bndDiagnosis = nullptr;
    TQRLabel *txtDiagOrder = nullptr;
    TQRLabel *txtDiagCode = nullptr;
    TQRLabel *txtDiagName = nullptr;
    TQRSubDetail *bndProcedures = nullptr;
    TQRLabel *txtProcCode = nullptr;
    TQRLabel *txtProcName = nullptr;
    TQRLabel *txtProcQty = nullptr;
    TQRLabel *txtProcPrice = nullptr;
    TQRLabel *txtProcTotal = nullptr;
    TQRLabel *txtProcDiags = nullptr;
    TQRLabel *txtProcNoFee = nullptr;

private:
    void LoadEncounter(const QString &EncounterID, int FeeScheduleID);
    void LoadInsurance(int PatientID, TDateTime EncounterDate);

    // PROBLEMID=ORDERID of the diagnoses printed so far for this encounter.
    std::unique_ptr<TStringList> FProblemPositions;
};

// "Billing Report": nothing to choose; holds the encounter to print.
class TfrmBillingReportOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmBillingReportOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmBillingReportOptions(TComponent *AOwner);
    ~TfrmBillingReportOptions() override;

    void Open(const QString &EncounterID, QWidget *ParentForm);
    const QString &EncounterID() const { return FEncounterID; }
    void Print(bool Preview) override;
    void FormNeedString(int Kind, QString &Text) override;

private:
    QString FEncounterID;
};

// The report item's object. The Encounters tab hands "ENCOUNTERID=<id>", the note editor the
// bare ID; the report list nothing.
class TBillingReportWrapper : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemIntf,
                              public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
    static QString EncounterOf(const QString &CustomStrData);
};

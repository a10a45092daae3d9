#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportOptions.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDoctorSelectDataFrame;
class TLocationSelectDataFrame;
class TPatientSvcClient;
class TSuperbillSelectDataFrame;
class TfrmSuperbill;
class IZOLTSearchSelectResult;

// "Superbill Options": a superbill for one patient (generated, or pre-printed by the server),
// or a sample of one definition.
class KVLIB_EXPORT TfrmSuperbillOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmSuperbillOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmSuperbillOptions(TComponent *AOwner);
    ~TfrmSuperbillOptions() override;

    // The view right of "Superbills" (without it the window closes), then shown over the
    // parent.
    void Open(QWidget *ParentForm);
    void OpenSampleSuperbill(int SuperbillID, QWidget *ParentForm);
    void OpenSinglePatient(int PatientID, QWidget *ParentForm);

    // Below 1: none. Shows the patient and the patient's default provider and superbill.
    void SetPatientID(int PatientID);
    int PatientID() const { return FPatientID; }
    // The chosen provider's superbill ("SB") preselected.
    void DoctorChange();

    bool CheckValidity() override;
    void Print(bool Preview) override;

    // The form a generated print goes through (made per print, releases itself); a test may
    // look at it before its job runs.
    TfrmSuperbill *FReport = nullptr;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabSingle = nullptr;
    QWidget *tabSample = nullptr;
    QDateEdit *dtpVisitDate = nullptr;
    QLineEdit *edtPatient = nullptr;
    QToolButton *btnPatient = nullptr;
    TDoctorSelectDataFrame *fraDoctor = nullptr;
    QLabel *lblDefaultDoctor = nullptr;
    TSuperbillSelectDataFrame *fraSuperbill = nullptr;
    QLabel *lblDefaultSuperbill = nullptr;
    QCheckBox *chkPreprinted = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TSuperbillSelectDataFrame *fraSampleSuperbill = nullptr;

private:
    class TPatientReceiver;
    void PrintPreprinted(bool Preview);
    int FPatientID = -1;
    std::unique_ptr<TPatientSvcClient> PatientSvc;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

KVLIB_EXPORT void SingleSuperbill(int PatientID, QWidget *ParentForm);
KVLIB_EXPORT void SampleSuperbill(int SuperbillID, QWidget *ParentForm);
KVLIB_EXPORT void GenericOpenSuperbillOptions(QWidget *ParentForm);

#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportOptions.h"

#include "uStatement.h"

#include "RTL/DateTime.h"

#include <cstdint>
#include <functional>
#include <memory>

class QRadioButton;
class TBillingReportPatientBox;
class TKelDatePicker;
class TZOLTDataList;
class TfrmZOLTRichViewEditSubform;

// "Receipt Options": one day's receipt for a patient or the patient's family, with a note at
// its foot, printed or previewed through the printed statement.
class TfrmReceiptOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmReceiptOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmReceiptOptions(TComponent *AOwner);
    ~TfrmReceiptOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void Print(bool Preview) override;

    std::int32_t PatientID() const { return FPatientID; }
    void SetPatientID(std::int32_t Value);
    TDateTime ReceiptDate() const;
    void SetReceiptDate(TDateTime Value);

    TBillingReportPatientBox *bedPatientID = nullptr;
    QRadioButton *rdoFamily = nullptr;
    QRadioButton *rdoPatientOnly = nullptr;
    TKelDatePicker *fdpReceiptDate = nullptr;
    TfrmZOLTRichViewEditSubform *frmNote = nullptr;

private:
    std::int32_t FPatientID = 0;
    std::unique_ptr<TZOLTDataList> FSettings;
};

namespace uReceiptOptions {
// How a built receipt reaches the printed statement (StatementPatients unless replaced, as
// tests replace it); an empty one restores it.
using TReceiptStatementPrint =
    std::function<bool(const TStatementPatientOptionSet &Options, QWidget *Parent)>;
void SetReceiptStatementPrint(TReceiptStatementPrint Print);

// The open window brought forward (true), else a new one for the patient and date, executed
// over ParentForm: its result.
bool OpenReceiptOptions(std::int32_t PatientID, QWidget *ParentForm, TDateTime ReceiptDate);
// The open window brought forward, else a new one without a patient.
void OpenReceiptOptions();
} // namespace uReceiptOptions

// The "Receipt" report item: PATIENTID (none or 0 and less: no patient) and STARTDATE (the
// locale's date; today when missing or unreadable).
class TReceiptWrapper : public TZOLTInterfacedObject,
                        public IZOLTPlugInItemIntf,
                        public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

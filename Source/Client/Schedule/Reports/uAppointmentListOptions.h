#pragma once

#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QCheckBox;
class QLabel;
class QRadioButton;
class TKelDatePicker;
class TKelEditButton;
class TZOLTAbstractQuery;
class TZOLTDataList;
class TfraAppointmentResourceSelect;

// "Appointment List Options": the range, one resource or all, one patient or all, a page per
// resource, and a patient custom field to show.
class TfrmAppointmentListOptions : public TfrmZOLTReportOptions, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentListOptions, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTSearchSelectResult)

public:
    explicit TfrmAppointmentListOptions(TComponent *AOwner);
    ~TfrmAppointmentListOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void OpenDataSets() override;
    void Print(bool Preview) override;

    void SetDates(TDateTime StartDate, TDateTime EndDate);
    // Above 0: "Select a specific patient" with that patient.
    void SetPatient(int PatientID);
    int PatientID() const { return FPatientID; }
    // The chosen definition; 0 for none.
    int CustomFieldDefID() const;
    // The patient manager for the choice.
    void ChoosePatient();
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Last,
                                TZOLTSearchCancel &Cancel) override;
    // Shows what the two radio groups ask for.
    void UpdatePanels();

    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    QCheckBox *chkPageBreak = nullptr;
    TfraAppointmentResourceSelect *fraResource = nullptr;
    QRadioButton *rdoAllPatients = nullptr;
    QRadioButton *rdoSpecificPatient = nullptr;
    QLabel *lblPatient = nullptr;
    TKelEditButton *edtPatient = nullptr;
    QRadioButton *rdoNoCustomField = nullptr;
    QRadioButton *rdoCustomField = nullptr;
    QLabel *lblCustomField = nullptr;
    QComboBox *cbxCustomField = nullptr;
    TZOLTAbstractQuery *qryCustomFields = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    int FPatientID = 0;
};

namespace uAppointmentListOptions {
// The open window to front, unchanged; else a new one with the dates and, for a PatientID of 1
// or more, that patient.
void OpenForPatient(int PatientID, QWidget *ParentForm, TDateTime StartDate, TDateTime EndDate);
void OpenForDates(QWidget *ParentForm, TDateTime StartDate, TDateTime EndDate);
} // namespace uAppointmentListOptions

class TAppointmentListWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // STARTDATE and ENDDATE of the lines, today when missing or not dates.
    void Execute(const QString &CustomStrData) override;
};

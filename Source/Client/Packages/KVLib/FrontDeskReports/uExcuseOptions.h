#pragma once

#include "KVLibGlobal.h"
#include "uListReportOptions.h"
#include "uZOLTSearchInclude.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QTabWidget;
class TKelDatePicker;
class TZOLTButtonEdit;
class TfrmRichViewEditSubform;

// "Excuse Options": the work or school excuse letter of one patient, with the dates in care,
// the return date, the limitations of the variant and free comments in rich text. The report
// item's permission guards it; the window has none of its own.
class KVLIB_EXPORT TfrmExcuseOptions final : public TfrmKelvaListReportOptions,
                                             public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmExcuseOptions, TfrmKelvaListReportOptions)
    KV_INTERFACES(TfrmKelvaListReportOptions, IZOLTSearchSelectResult)

public:
    explicit TfrmExcuseOptions(TComponent *AOwner);
    ~TfrmExcuseOptions() override;

    // An ID of 0 or less is no patient.
    void SetPatient(int PatientID, const QString &PatientName);
    int PatientID() const { return FPatientID; }
    QString PatientName() const { return FPatientName; }

    // The patient search for a choice, with this window as the receiver.
    void bedPatientIDClick();
    // Work or School: the return label and which limitations show.
    void pgeMainChange();

    // The patient, then the "from" date against the "to" date, then a set return date.
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;

    // Only the patient manager's choices are taken.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QTabWidget *pgeMain = nullptr;
    QWidget *tabWork = nullptr;
    QWidget *tabSchool = nullptr;
    TZOLTButtonEdit *bedPatientID = nullptr;
    TKelDatePicker *fdpStart = nullptr;
    TKelDatePicker *fdpEnd = nullptr;
    TKelDatePicker *fdpReturn = nullptr;
    QLabel *lblReturn = nullptr;
    QLineEdit *edtNature = nullptr;
    QGroupBox *grpWorkLimitations = nullptr;
    QCheckBox *chkRestrictions = nullptr;
    QCheckBox *chkLightWork = nullptr;
    QGroupBox *grpSchoolLimitations = nullptr;
    QComboBox *cbxPhysEd = nullptr;
    QComboBox *cbxRecess = nullptr;
    QGroupBox *grpComments = nullptr;

    TfrmRichViewEditSubform *Comments() const { return FComments; }

private:
    int FPatientID = 0;
    QString FPatientName;
    TfrmRichViewEditSubform *FComments = nullptr;
};

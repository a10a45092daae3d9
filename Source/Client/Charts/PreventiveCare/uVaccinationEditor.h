#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

class IEncounterPlanCallback;
class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TDAMemDataTable;
class TDBEdit;
class TDoctorSelectDataFrame;
class TKelButton;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TLocationSelectDataFrame;
class TUserSelectDataFrame;
class TVaccineSelectDataFrame;
class TVaccineVISGrid;
class TZOLTButtonEdit;
class TZOLTDBTimeEdit;

namespace uVaccinationEditor {
// A new vaccination of the patient as an MDI child; the plan passes its encounter, doctor and
// itself, the chart tab no encounter, -1 and no callback (values of 0 or less are not stored).
void AddVaccination(std::int32_t APatientID, const QString &APatientName,
                    const QString &AEncounterID, int ADoctorID, int ALocationID,
                    IEncounterPlanCallback *ACallback);
// The stored vaccination as an MDI child.
void EditVaccination(const QString &VaccinationID, IEncounterPlanCallback *ACallback);
} // namespace uVaccinationEditor

// One dose of one vaccine for one patient: given here, recorded from history, refused, or
// ordered and not yet given. An ordered one stays ordered until "Record administration" (and a
// save) records that the logged-in user gave it now; opening it changes nothing. A stored
// vaccination shows and keeps its own statements; a new one, or a change of vaccine, takes the
// vaccine's defaults. Validation is the server's, shown at the control of the field.
class TfrmVaccinationEditor final : public TfrmKelvaEditorDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmVaccinationEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult)

public:
    explicit TfrmVaccinationEditor(TComponent *AOwner);
    ~TfrmVaccinationEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteVaccination.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(std::int32_t APatientID, const QString &APatientName, const QString &AEncounterID,
             int ADoctorID, int ALocationID, QWidget *AParentForm,
             IEncounterPlanCallback *ACallback);
    bool Edit(const QString &ID, QWidget *AParentForm, IEncounterPlanCallback *ACallback);
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // The patient manager's choice (other searches are ignored).
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The vaccine changed: by the user (the lot cleared, an empty dosage takes the vaccine's
    // default amount, the statements replaced by the vaccine's defaults) or by opening the
    // record (a new one takes the defaults, a stored one keeps its statements).
    void VaccineChanged(bool ByUser);
    // The "Lot" box for the vaccine: each lot as its number and " - " received date; the only
    // lot is taken while editing.
    void RefreshLotList(const QString &VaccineID);
    // The statements become the vaccine's defaults, with new keys.
    void RebuildVISList(const QString &VaccineID);
    // "Site" is open only with a route.
    void RouteChanged();
    // A warning at the lot when it expired before the day of administration.
    void CheckLotExpiry();
    // "Record administration": an ordered vaccination becomes given now by the logged-in user;
    // the order's date stays. Stored on save.
    void RecordAdministration();
    // "ID - name", or "< None Selected >".
    void ShowPatient();
    void SelectPatient();

    std::int32_t PatientID() const { return FPatientID; }
    const QString &PatientName() const { return FPatientName; }

    TZOLTButtonEdit *bedPatient = nullptr;
    TVaccineSelectDataFrame *fraVaccine = nullptr;
    QSpinBox *spnSequence = nullptr;
    TKelDBDatePicker *dtpDate = nullptr;
    TZOLTDBTimeEdit *edtTime = nullptr;
    TUserSelectDataFrame *fraGivenBy = nullptr;
    TDBEdit *edtDosage = nullptr;
    QLabel *lblLot = nullptr;
    TKelDBIDComboBox *cbxLot = nullptr;
    TKelDBIDComboBox *cbxRoute = nullptr;
    QLabel *lblSite = nullptr;
    TKelDBIDComboBox *cbxSite = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TKelDBIDComboBox *cbxVFCEligibility = nullptr;
    TKelDBIDComboBox *cbxInformationSource = nullptr;
    QPlainTextEdit *mmoComments = nullptr;
    QCheckBox *chkRefused = nullptr;
    TKelDBIDComboBox *cbxRefusalReason = nullptr;
    QCheckBox *chkPastVaccination = nullptr;
    QCheckBox *chkPastVaricella = nullptr;
    TVaccineVISGrid *VIS = nullptr;
    TKelButton *bbnRecordAdministration = nullptr;

    TDAMemDataTable *tblVIS = nullptr;
    TDAMemDataTable *tblDefaultVIS = nullptr;
    TDAMemDataTable *tblLots = nullptr;

private:
    void BuildControls();
    void DataChanged(TField *Field);
    void ShowComments();
    QString FieldText(const char *Name) const;
    void UpdateAdministrationCommand();
    // The chosen vaccine's usual dose; none when it has none.
    std::optional<double> DefaultAmount() const;

    int FDoctorID = 0;
    int FLocationID = 0;
    QString FEncounterID;
    std::int32_t FPatientID = -1;
    QString FPatientName;
    // The plan that opened the editor; held while it is open, never called.
    IEncounterPlanCallback *FEncounterCallback = nullptr;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
    // The listed lots' expiration dates by key (lots without one are not here).
    QMap<QString, TDateTime> FLotExpiry;
    // The dosage the last vaccine chosen gave the record (a dosage the user typed differs).
    std::optional<double> FDefaultAmount;
    // Not saved yet.
    bool FIsNew = false;
    // Set while the record is loaded or rebuilt by code: its changes are not the user's.
    bool FLoading = false;
};

#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QTextEdit;
class TMemDataSet;
class TQRChildBand;
class TQRLabel;
class TQRMemo;
class TQRSubDetail;
class TZOLTAbstractQuery;
class TZOLTButtonEdit;
class TZOLTDataList;
class TdatDiagnosisData;
class TdatEncounterData;
class TdatMedicationData;
class TdatOfficeData;
class TdatPatientData;
class TfrmEncounterNoteEngine;

namespace uPatientData {
class TPatient;
}

class TCurrentHealthReportOptionSet : public TObject {
public:
    bool ShowMedications = true;
    bool ShowProblems = true;
    bool ShowAllergies = true;
    bool ShowSocialHistory = true;
    bool ShowFamilyHistory = true;
    bool ShowMedicalHistory = true;
    bool Preview = false;
    int PatientID = 0;
};

// One patient's row of the phone query, as the phone texts are built from it.
struct TCurrentHealthPhoneRow {
    int PatientID = 0;
    int MainPhoneID = 0;
    int PhoneID = 0;
    QString Number;
    QString Type;
    QString Extension;
};

// A one-patient summary: the patient, the office, the active problems, medications and
// allergies, and the social, family and medical histories.
class TfrmCurrentHealthReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmCurrentHealthReport, TfrmZOLTReportGeneric)

public:
    explicit TfrmCurrentHealthReport(TComponent *AOwner);
    ~TfrmCurrentHealthReport() override;

    // Prints or previews; the data is loaded when the job runs (OpenDatasets).
    void CurrentHealthReport();
    // Everything the options ask for, and the bands switched to match.
    void OpenDatasets() override;

    void TitleBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand) override;

    // The patient's lines and the responsible party's (" (RP)" on each), the chosen main phone
    // marked " (Primary)": the patient's own, else the party's. Masked is the number as shown.
    static QStringList PhoneLines(const std::vector<TCurrentHealthPhoneRow> &Rows, int PatientID,
                                  const std::function<QString(const QString &)> &Masked);
    // The stored quantity to four places, without trailing zeros; text that is no number as
    // it is.
    static QString QuantityText(const QString &Stored);
    // The quantity, a blank and the units (the blank only when both are there).
    static QString QuantityWithUnits(const QString &Quantity, const QString &Units);

    std::unique_ptr<TCurrentHealthReportOptionSet> FOptions;
    std::unique_ptr<uPatientData::TPatient> FPatient;
    TfrmEncounterNoteEngine *FNoteEngine = nullptr;
    QTextEdit *rvwMain = nullptr;
    // Set by the detail band: the history band prints once for it.
    bool FPrintHistory = false;

    TMemDataSet *memReport = nullptr;
    TMemDataSet *memProbs = nullptr;
    TMemDataSet *memMeds = nullptr;
    TMemDataSet *memAllergies = nullptr;
    TZOLTAbstractQuery *qryChBridge = nullptr;
    TZOLTAbstractQuery *qryChAlrgUp = nullptr;
    TZOLTAbstractQuery *qryPatPhoneNumbers = nullptr;
    TdatPatientData *datPatientData = nullptr;
    TdatEncounterData *datEncounterData = nullptr;
    TdatDiagnosisData *datDiagnosisData = nullptr;
    TdatMedicationData *datMedicationData = nullptr;
    TdatOfficeData *datOfficeData = nullptr;

    TQRSubDetail *bndProblemsHeader = nullptr;
    TQRSubDetail *bndProblems = nullptr;
    TQRSubDetail *bndMedicationsHeader = nullptr;
    TQRSubDetail *bndMedications = nullptr;
    TQRSubDetail *bndAllergiesHeader = nullptr;
    TQRSubDetail *bndAllergies = nullptr;
    TQRSubDetail *bndHistory = nullptr;
    TQRChildBand *bndSocialHistory = nullptr;
    TQRChildBand *bndFamilyHistory = nullptr;
    TQRChildBand *bndMedicalHistory = nullptr;
    TQRMemo *mmoSocialHistory = nullptr;
    TQRMemo *mmoFamilyHistory = nullptr;
    TQRMemo *mmoMedicalHistory = nullptr;

private:
    void LoadPatient();
    void LoadPhones();
    void LoadProblems();
    void LoadAllergies();
    void LoadMedications();
    // The patient-level sections of the class, as plain text.
    QString HistoryText(const QString &BridgeType);
    void SwitchBands();
};

// "Current Health Summary Report Options": what to show and the patient.
class TfrmCurrentHealthReportOptions : public TfrmZOLTReportOptions,
                                       public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmCurrentHealthReportOptions, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTSearchSelectResult)

public:
    explicit TfrmCurrentHealthReportOptions(TComponent *AOwner);
    ~TfrmCurrentHealthReportOptions() override;

    void Open(int PatientID, QWidget *ParentForm);
    int PatientID() const { return FPatientID; }
    void SetPatientID(int Value);

    bool CheckValidity() override;
    void Print(bool Preview) override;
    void FormNeedString(int Kind, QString &Text) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QCheckBox *chkAllergies = nullptr;
    QCheckBox *chkMedications = nullptr;
    QCheckBox *chkProblems = nullptr;
    QCheckBox *chkSocialHistory = nullptr;
    QCheckBox *chkMedicalHistory = nullptr;
    QCheckBox *chkFamilyHistory = nullptr;
    TZOLTButtonEdit *bedPatientID = nullptr;

private:
    QList<QCheckBox *> Boxes() const;

    int FPatientID = 0;
    std::unique_ptr<TZOLTDataList> FSettings;
    // The patient manager holds this, not the window, as it may outlive it.
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

// The report item's object: "PATIENTID=<id>" from the custom data.
class TCurrentHealthReportWrapper : public TZOLTInterfacedObject,
                                    public IZOLTPlugInItemIntf,
                                    public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
    // 0 when missing or not a number.
    static int PatientOf(const QString &CustomStrData);
};

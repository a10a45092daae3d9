#pragma once

#include "uCentralInclude.h"
#include "uChartTabExplorer.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QToolBar;
class TfraAllergyFrame;
class TfraFlowsheet;
class TfraFrameMedications;
class TfraFrameProblems;
class TfrmFamilyHealthHistorySubform;
class TfrmHistorySubform;
class TZOLTFormHandler;

// The windows of later subsystems that the Summary tab's toolbar opens for its patient. Each
// empty one says which subsystem brings it.
struct TChartsSummaryWindows {
    std::function<void(std::int32_t PatientID)> OpenHealthInfoExchange;
    std::function<void(std::int32_t PatientID, const QString &GroupID, QWidget *Parent)>
        OpenPrescriptionWriter;
    std::function<void(std::int32_t PatientID)> OpenProcessPrescriptions;
};
TChartsSummaryWindows &ChartsSummaryWindows();

// The Central tab "Summary": the patient's allergies, flowsheet, medications and problems,
// the family, social and medical histories, and a toolbar of patient actions.
class TfrmChartTabCurrentHealth : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmChartTabCurrentHealth, TfrmZOLTDBForm)

public:
    explicit TfrmChartTabCurrentHealth(TComponent *AOwner);
    ~TfrmChartTabCurrentHealth() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    void SetCentral(ICentral *Central) { FCentral = Central; }
    // Patient 0 is only stored.
    void SetPatient(const PatientPassRec &Patient, TZOLTFormHandler *FormHandler);
    const PatientPassRec &Patient() const { return FPatient; }

    TfrmFamilyHealthHistorySubform *FamilyHistory() const { return FFamily; }
    TfrmHistorySubform *SocialHistory() const { return FSocial; }
    TfrmHistorySubform *MedicalHistory() const { return FMedical; }
    // The toolbar's actions, by caption.
    QAction *ToolbarAction(const QString &Caption) const;

    QToolBar *barMain = nullptr;
    QWidget *pnlLeft = nullptr;
    QWidget *pnlRight = nullptr;
    QWidget *pnlBottom = nullptr;
    TfraAllergyFrame *fraAllergy = nullptr;
    TfraFlowsheet *fraFlowsheet = nullptr;
    TfraFrameMedications *fraMedications = nullptr;
    TfraFrameProblems *fraProblems = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void LayoutSides();
    void LayoutBottom();
    void PrintSummary();
    void NewMessage();

    ICentral *FCentral = nullptr;
    TZOLTFormHandler *FCentralFormHandler = nullptr;
    PatientPassRec FPatient;
    TfrmFamilyHealthHistorySubform *FFamily = nullptr;
    TfrmHistorySubform *FSocial = nullptr;
    TfrmHistorySubform *FMedical = nullptr;
};

// The object of the "Summary" item.
class TCentralCurrentHealthWrapper : public TChartsTabWrapper {
public:
    TCentralCurrentHealthWrapper();

    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmChartTabCurrentHealth *Form() const {
        return static_cast<TfrmChartTabCurrentHealth *>(FTabForm.data());
    }

private:
    ICentral *FCentral = nullptr;
};

TZOLTPlugInFactoryProc CentralCurrentHealthFactory();

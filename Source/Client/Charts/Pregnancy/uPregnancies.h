#pragma once

#include "uChartTabExplorer.h"

#include "uPatientInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TZOLTDataList;
class TZOLTROSvcClientDataModule;
class TdxDBGrid;
class ICentral;

// The Central tab "Pregnancies": the shown patient's pregnancies, the way into the pregnancy
// editor (add a past or current one, edit, delete). Refreshes when the server announces a
// pregnancy change of the shown patient; its grid's layout is each user's own.
class TfrmPregnancies : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmPregnancies, TfrmZOLTDBForm)

public:
    explicit TfrmPregnancies(TComponent *AOwner);
    ~TfrmPregnancies() override;

    void SetCentral(ICentral *Central) { FCentral = Central; }
    void SetPatient(const PatientPassRec &Patient);
    void LoadPregnancies();
    void UpdateState();

    void AddPast();
    void AddCurrent();
    void EditClick();
    void DeleteClick();
    // The options of the focused pregnancy's antepartum or postpartum record.
    void PrintAntepartum();
    void PrintPostpartum();
    void GroupingClick();
    void PickColumnsClick();
    QString FocusedPregnancyID() const;
    std::int32_t PatientID() const { return FPatient.PatientID; }
    // How many times the list was read.
    int Loads() const { return FLoads; }

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void FormDestroy(TObject *Sender) override;

    TDAMemDataTable *tblPregnancies = nullptr;
    TDataSource *dsrPregnancies = nullptr;
    TdxDBGrid *grdMain = nullptr;
    QLabel *lblNoPregnancies = nullptr;
    QToolBar *tbrMain = nullptr;
    QMenu *popMain = nullptr;
    QMenu *mnuAdd = nullptr;
    QAction *actAdd = nullptr;
    QAction *actAddPast = nullptr;
    QAction *actAddCurrent = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QMenu *mnuPrint = nullptr;
    QAction *actPrint = nullptr;
    QAction *actPrintAntepartum = nullptr;
    QAction *actPrintPostpartum = nullptr;
    QAction *actGrouping = nullptr;
    QAction *actPickColumns = nullptr;

private:
    bool HasRows() const;
    std::int32_t FocusedDoctorID() const;
    void WriteLayout();
    void Unsubscribe();
    void PlaceNoPregnancies();

    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
    TZOLTROSvcClientDataModule *FClient = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    std::unique_ptr<TZOLTDataList> FSettings;
    bool FSubscribed = false;
    int FLoads = 0;
};

// The Central tab item's object: owns its form until the panel is freed.
class TCentralPregnanciesWrapper : public TChartsTabWrapper {
public:
    TCentralPregnanciesWrapper();

    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmPregnancies *Form() const;
};

namespace uPregnancies {
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uPregnancies

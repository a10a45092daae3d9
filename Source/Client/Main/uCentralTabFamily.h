#pragma once

#include "uCentralInclude.h"
#include "uPatientInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TZOLTDataList;
class TdxDBTreeList;

// The Central tab "Family": everybody under the responsible party of the patient's account,
// with chart number, birth date, age and balances; the Central window switches to the one
// chosen.
class TfrmCentralTabFamily : public TfrmZOLTDBForm, public ICentralPlugInIntf {
    Q_OBJECT
    KV_CLASS(TfrmCentralTabFamily, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, ICentralPlugInIntf)

public:
    explicit TfrmCentralTabFamily(TComponent *AOwner);
    ~TfrmCentralTabFamily() override;

    void Init(ICentral *Central) override { FCentral = Central; }
    // The family of the responsible patient, or of the patient himself without one.
    void SetPatient(const PatientPassRec &Patient) override;
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }

    // The Central window to the focused person, who keeps the focus when the tab reloads.
    void SwitchToSelected();

    TDAMemDataTable *tblFamily = nullptr;
    TDataSource *dsrFamily = nullptr;
    TdxDBTreeList *tlsMain = nullptr;
    QToolBar *tbrMain = nullptr;
    QMenu *popMain = nullptr;
    QAction *actSwitch = nullptr;
    QAction *actPickColumns = nullptr;

private:
    ICentral *FCentral = nullptr;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::int32_t FPatientID = -1;
    std::int32_t FLastPatID = -1;
    TDARemoteDataAdapter *FAdapter = nullptr;
};

// The Central tab item's object: the form, placed by the Central window.
TZOLTPlugInFactoryProc CentralFamilyTabFactory();

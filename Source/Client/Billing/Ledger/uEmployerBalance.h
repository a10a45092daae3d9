#pragma once

#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

class QAction;
class QLabel;
class QToolBar;
class TDARemoteDataAdapter;
class TDAMemDataTable;
class TDataSource;
class TZOLTButtonEdit;
class TdxDBGrid;

// "Employer Balance": the open transactions one chosen employer owes ("EmployerBalance" of
// "EmployersBalanceSvc"), with the patient, the provider and the totals.
class TfrmEmployerBalance : public TfrmZOLTChoice, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmEmployerBalance, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    explicit TfrmEmployerBalance(TComponent *AOwner);
    ~TfrmEmployerBalance() override;

    // The employer manager in select mode.
    void bedEmployerButtonClick();
    // The employer chosen: its name in the box, its rows loaded.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void SetEmployer(const QString &EmployerID, const QString &EmployerName);
    void actOpenPatientExecute();

    QString EmployerID() const { return FEmployerID; }

    QToolBar *tbrMain = nullptr;
    TZOLTButtonEdit *bedEmployer = nullptr;
    QAction *actOpenPatient = nullptr;
    QLabel *lblEmpty = nullptr;
    TdxDBGrid *grdEmployerBalance = nullptr;
    TDAMemDataTable *tblEmployerBalance = nullptr;
    TDataSource *dsrEmployerBalance = nullptr;

private:
    void ShowEmptyState();

    TDARemoteDataAdapter *FAdapter = nullptr;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    QString FEmployerID;
};

// The QuickNav item's object: each run opens another window.
class TEmployerBalanceWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExGrid.h"
#include "uZOLTSearchInclude.h"

#include <QString>

class QWidget;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// "Drug Manager": the practice's drug library searched by name (anywhere, at the beginning or
// the whole name, in any letter case; what the user typed is matched literally) and active
// status. Add and Edit open the drug editor. Drugs are never deleted, they are retired with
// their Inactive flag: Delete stays disabled and says so.
class TfrmDrugManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmDrugManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmDrugManager(TComponent *AOwner);
    ~TfrmDrugManager() override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    // A drug saved anywhere (118) shows in the open results.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void UpdateFormInfo(bool Requery) override;

    // The current row's drug; empty without one.
    QString TradeName() const;
    QString DrugID() const;
    QString Ext_Drug_ID() const;

    TInspectorCategoryRow *catMain = nullptr;
    TInspectorTextRow *rowDrugName = nullptr;
    TInspectorPickRow *rowMatches = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    QString Column(const char *Field) const;
    // The typed name, as the statement compares it; empty when none is asked for.
    QString SearchedName(bool ShowAll) const;
    int MatchIndex() const;
};

// The plug-in object of the drug library's items: executed it manages the library; other
// modules reach its select mode through IZOLTSearch.
class TDrugManagerWrapper : public TZOLTInterfacedObject,
                            public IZOLTSearch,
                            public IZOLTPlugInItemExecuteIntf,
                            public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearch, IZOLTPlugInItemExecuteIntf,
                  IZOLTPlugInItemIntf)

public:
    TDrugManagerWrapper();
    ~TDrugManagerWrapper() override;

    void Execute(const QString &CustomStrData) override;
    void Manage(QWidget *ParentForm);
    // An application-modal manager choosing for ResIntf; never shows its results on its own.
    bool Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResIntf,
                IZOLTSearchCheckValidity *CheckIntf, bool AllowMultiSelect,
                bool AutoShowResults) override;
};

namespace uDrugManager {
// The drug manager choosing one drug for ResultIntf, which receives the form: it reads
// TfrmDrugManager's TradeName, DrugID and Ext_Drug_ID.
bool SelectDrug(QWidget *CallingForm, IZOLTSearchSelectResult *ResultIntf);
// The open drug manager to front, else a new MDI one managing. True.
bool ManageDrugs(QWidget *ParentForm);
} // namespace uDrugManager

#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExGrid.h"

#include <QString>
#include <QStringList>

class QAction;
class QWidget;
class IZOLTSearchSelectResult;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// "Template Broker Manager": the section brokers searched by name (anywhere, in any letter case,
// what was typed taken literally) and active status. Brokers are never deleted: Delete makes one
// inactive. Several rows can be selected and exported together; a broker saved anywhere (88)
// shows in the open results. The note editor's "Search All Elements" selects through it.
class TfrmTemplateBrokerManager : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmTemplateBrokerManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmTemplateBrokerManager(TComponent *AOwner);
    ~TfrmTemplateBrokerManager() override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // Export follows Edit: enabled while there are results.
    void UpdateFormInfo(bool Requery) override;
    bool Manage(QWidget *ParentForm) override;

    // The focused row's broker; empty without one.
    QString FocusedBrokerID() const;
    // The selected rows' brokers in the order they were selected (the focused one without a
    // selection).
    QStringList SelectedBrokerIDs() const;

    void ImportClick();
    void ExportClick();

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowElementName = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;
    QAction *itmImport = nullptr;
    QAction *itmExport = nullptr;

protected:
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    QString SearchedName(bool ShowAll) const;
};

// The navigator's "Template Brokers".
class TTemplateBrokerManagerWrapper : public TZOLTInterfacedObject,
                                      public IZOLTPlugInItemExecuteIntf,
                                      public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    TTemplateBrokerManagerWrapper();
    ~TTemplateBrokerManagerWrapper() override;
    void Execute(const QString &CustomStrData) override;
};

namespace uTemplateBrokerManager {
// The open manager to front, else a new MDI one managing.
void ManageTemplateBrokers(QWidget *ParentForm);
// A system broker is refused with the server's word for it; then the "Templates" delete right
// and, with Verify, the inactivation question. The broker is made inactive and message 50 sent.
bool DeleteTemplateBroker(const QString &TemplateBrokerID, bool Verify, QWidget *Manager);
// A separate manager choosing several brokers for ResultIntf; the results are not shown at once.
bool MultiSelectTemplateBrokers(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
// Shown when a system broker is to be edited or made inactive.
void ShowSystemBrokerRefusal();
} // namespace uTemplateBrokerManager

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorDA.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class IZOLTWorkflowSvc;
class QAction;
class QCheckBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDBEdit;
class TZOLTDiagramBlock;
class TZOLTDiagramControl;
class TZOLTFlowDiagram;
class TZOLTWorkflowAvailableBase;
class TZOLTWorkflowAvailableObjects;
class TZOLTWorkflowDefinition;
class TZOLTWorkflowDefinitionObject;

// "Workflow Editor": one workflow record (name, inactive flag) and its definition: the
// catalogue of building blocks the server offers, the diagram of the workflow's objects and
// links, and the issues of the server's validation. The record saves through the table, the
// definition through SetDefinition right after.
class KVLIB_EXPORT TfrmZOLTWorkflowEditor : public TfrmZOLTEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTWorkflowEditor, TfrmZOLTEditorDA)

public:
    explicit TfrmZOLTWorkflowEditor(TComponent *AOwner);
    ~TfrmZOLTWorkflowEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteWorkflow through a service client made for the call.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // The catalogue, then the record's definition, drawn.
    void CustomFillDataTables(const QString &ID, bool &Handled) override;
    void NewRecord() override;
    void PrepareToEdit(QWidget *AParentForm) override;
    // The record, then the definition.
    void SaveChanges() override;

    // The editor's service: svcMain's workflow interface.
    TInterfacePtr<IZOLTWorkflowSvc> WorkflowSvc() const;

    // -- commands, as the controls run them
    // Every selected catalogue entry (not the group nodes) as a new object and block.
    void AddSelectedAvailableObjects();
    // A new object of the available object, with its block at (10, 10).
    TZOLTDiagramBlock *AddObject(TZOLTWorkflowAvailableBase *Available, const QString &Group);
    void Validate();
    // Marks the block of the issue's object with a red border 4 wide.
    void IssueClicked(QTreeWidgetItem *Item);
    // Asks "Confirm Delete", then deletes the selected controls.
    void DeleteSelected();

    TZOLTWorkflowDefinition *WorkflowDef() const { return FWorkflowDef.get(); }
    TZOLTWorkflowAvailableObjects *AvailableObjects() const { return FAvailableObjects.get(); }

    TDBEdit *edtWorkflowName = nullptr;
    QCheckBox *chkInactive = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *actSelect = nullptr;
    QAction *actInsertLine = nullptr;
    QAction *actDelete = nullptr;
    QAction *actValidate = nullptr;
    TZOLTFlowDiagram *Diagram = nullptr;
    QTreeWidget *lstIssues = nullptr;
    QTreeWidget *tvAvailableObjects = nullptr;

private:
    // The loaded definition as blocks and lines; its objects placed in rows, since the stream
    // carries no positions.
    void DrawDefinition();
    TZOLTDiagramBlock *NewBlock(TZOLTWorkflowDefinitionObject *Object, const QString &Name,
                                const QRectF &Rect);
    void FillAvailableObjects();
    void ShowInactive();
    void DiagramRemoved(TZOLTDiagramControl *Control);
    void DiagramInserted(TZOLTDiagramControl *Control);
    void DiagramDblClick();

    std::unique_ptr<TZOLTWorkflowDefinition> FWorkflowDef;
    std::unique_ptr<TZOLTWorkflowAvailableObjects> FAvailableObjects;
    bool FDrawing = false;
};

// The same window on the core library's copy of the service ("WorkflowSvc") with the
// application's Data Abstract stream format; the editor of "ZOLTWORKFLOWITEM".
class KVLIB_EXPORT TfrmWorkflowEditor : public TfrmZOLTWorkflowEditor {
    Q_OBJECT
    KV_CLASS(TfrmWorkflowEditor, TfrmZOLTWorkflowEditor)

public:
    explicit TfrmWorkflowEditor(TComponent *AOwner);
    ~TfrmWorkflowEditor() override;

    void FormCreate(TObject *Sender) override;
};

#pragma once

#include "uKelvaRecordKindEditor.h"

#include "RTL/Interfaces.h"

#include <QString>

class IZOLTSearchSelectResult;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;

// "Procedure Type Editor": a type's name and its procedures (the links table
// "ProceduresMatchingType", sent with the type's save). "Add Procedure" takes procedures from
// the procedure manager's multi-select, each with the type it had before; "Remove" takes the
// current one out.
class TfrmProcedureTypeEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmProcedureTypeEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmProcedureTypeEditor(TComponent *AOwner);
    ~TfrmProcedureTypeEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteProcedureType; nothing for an empty key.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void OpenDatasets() override;
    // The type, then its links, in one request.
    void SaveChanges() override;

    // The procedure manager in multi-select mode, this editor receiving.
    void AddProcedures();
    // A link to the procedure unless it has one; the editor is modified either way. False when
    // it was linked already.
    bool AddProcedure(int ProcedureCodeID, const QString &Code, const QString &Name,
                      const QString &PreviousTypeName);
    void RemoveProcedure();
    // "Remove", the empty text and the footer follow the links.
    void UpdateProceduresInfo();

    TDAMemDataTable *tblProcedures = nullptr;
    TDataSource *dsrProcedures = nullptr;
    QToolBar *barProcedures = nullptr;
    TdxDBGrid *grdProcedures = nullptr;
    QMenu *popProcedures = nullptr;
    QAction *actAddProcedure = nullptr;
    QAction *actRemove = nullptr;
    QLabel *lblNoProcedures = nullptr;
    QLabel *lblProceduresFooter = nullptr;

private:
    class TSelectReceiver;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// The family's openers: a new MDI editor, or the type's open one to front.
bool AddProcedureTypeMDI(QWidget *ParentForm);
void EditProcedureTypeMDI(const QString &ProcTypeID, QWidget *ParentForm);

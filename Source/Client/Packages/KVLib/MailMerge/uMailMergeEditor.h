#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTParamCollectionRenderInspector.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TInspector;
class TdxDBTreeList;
class TfraZOLTObjectFrame;
class TZOLTParamCollectionInspector;

// A mail-merge template: its name and status, its document (through the object frame, in
// design mode with the items of its merge type and its user variables), the document options
// and the user variables. Saving stores the document object first and then the rows, so a row
// never names an object that was not stored.
class KVLIB_EXPORT TfrmMailMergeEditor final : public TfrmKelvaRecordKindEditor,
                                               public IZOLTParamCollectionCallbackIntf,
                                               public IZOLTMailMergeUserVariableIntf,
                                               public IZOLTObjectEditorCallback {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTParamCollectionCallbackIntf,
                  IZOLTMailMergeUserVariableIntf, IZOLTObjectEditorCallback)

public:
    explicit TfrmMailMergeEditor(TComponent *AOwner);
    ~TfrmMailMergeEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteMailMerge: the row, its variables and its document object.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    using TfrmKelvaRecordKindEditor::Add;
    // A new template of that merge type whose document is a new object of that type.
    bool Add(int MMTypeID, int ObjTypeID, QWidget *ParentForm);

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;

    // The items of the merge type's collections, then one per user variable; computes the next
    // unique ID below every existing one.
    void GetMailMergeItems();
    // The user items again from the rows, and the whole list to the document editor.
    void RebuildUserItems();
    int NextUniqueID() const { return FNextUniqueID; }
    const TZOLTMailMergeItemList &MailMergeItems() const { return FMMItems; }
    // The document editor's mail-merge side; raises without one.
    TInterfacePtr<IZOLTMailMergeSupport> MailMergeSupport() const;

    // The user-variable list's commands.
    void AddUserVariable();
    void EditUserVariable();
    void DeleteUserVariable();
    void MoveUserVariable(bool Up);
    void UpdateUserVariableButtons();

    // IZOLTMailMergeUserVariableIntf
    QString AddToUserVariables(TZOLTMailMergeUserVariable *UserVariable) override;
    TZOLTMailMergeUserVariable *GetUserVariableInfo(const QString &UserVariableID) override;
    // IZOLTParamCollectionCallbackIntf
    bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) override;
    void ParamCollModified(TZOLTParamCollItem *Item) override;
    // IZOLTObjectEditorCallback
    void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void OnModified(TObject *Sender) override;

    QWidget *pnlEditor = nullptr;
    TfraZOLTObjectFrame *fraObject = nullptr;
    QWidget *pnlOptions = nullptr;
    TInspector *insOptions = nullptr;
    QWidget *pnlUserVariables = nullptr;
    TdxDBTreeList *tlsUserVariables = nullptr;
    QLabel *lblNoUserVariables = nullptr;
    QToolBar *barUserVariables = nullptr;
    QAction *itmUVAdd = nullptr;
    QAction *itmUVEdit = nullptr;
    QAction *itmUVDelete = nullptr;
    QAction *itmUVMoveUp = nullptr;
    QAction *itmUVMoveDown = nullptr;
    TDAMemDataTable *tblUserVariables = nullptr;
    TDataSource *dsrUserVariables = nullptr;

private:
    // Every row's ORDERID is its place in Keys (the list as it stands when empty), from 0.
    void RenumberUserVariables(const QStringList &Keys = {});
    QStringList UserVariableKeys();
    // Moved rows before the row Before (last when empty), as a drop in the list does.
    void DropUserVariables(const QStringList &Moved, const QString &Before);
    void ReorderUserVariables(const QStringList &Keys, const QString &Focus);

    TZOLTMailMergeItemList FMMItems;
    std::unique_ptr<TZOLTParamCollectionInspector> FOptions;
    std::unique_ptr<TZOLTMailMergeUserVariable> FUserVariableInfo;
    int FNextUniqueID = -1;
    int FAddMMTypeID = 0;
    int FAddObjTypeID = 0;
};

KVLIB_EXPORT bool AddMailMergeMDI(int MMTypeID, int ObjTypeID, QWidget *ParentForm);
KVLIB_EXPORT bool EditMailMergeMDI(const QString &MailMergeID, QWidget *ParentForm);

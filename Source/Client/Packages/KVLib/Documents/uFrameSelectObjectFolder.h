#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QString>

class QLineEdit;
class TDataSource;
class TdxDBTreeList;
class TField;
class TMemDataSet;
class TZOLTAbstractQuery;

// Picks a folder of one folder type from a drop-down tree. The first entry is blank: no folder,
// an empty ID. Init must run before anything is shown.
class KVLIB_EXPORT TfraSelectObjectFolder : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraSelectObjectFolder, TZOLTFrame)

public:
    explicit TfraSelectObjectFolder(TComponent *AOwner);
    ~TfraSelectObjectFolder() override;

    void AfterConstruction() override;

    // The folders of FolderType; the chosen folder's ID goes to FolderIDField (may be nullptr).
    void Init(int FolderType, TField *FolderIDField);
    QString GetObjFldID() const;
    // The folder of the ID shown as chosen (the blank entry for an ID not listed); the field
    // is left as it is.
    void SelectObjFldID(const QString &ID);

    // The drop-down: opens under the edit; a click on a node closes it and takes the node.
    void DropDown();
    void CloseUp(bool Accept);
    bool DroppedDown() const;

    QLineEdit *edtObjectFolderID = nullptr;
    TdxDBTreeList *tlsFolders = nullptr;
    TMemDataSet *memObjFld = nullptr;
    TDataSource *dsObjFld = nullptr;
    TZOLTAbstractQuery *qryObjFld = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void LoadFolders();
    void ShowCurrentName();

    int FFolderType = -1;
    TField *FFolderIDField = nullptr;
};

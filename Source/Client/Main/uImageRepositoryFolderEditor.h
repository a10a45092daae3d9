#pragma once

#include "uKelvaRecordKindEditor.h"

#include <QString>

#include <memory>

class QGroupBox;
class QRadioButton;
class TImageRepositoryFolder;
class TImageRepositorySvcClient;
struct TKelvaRecordKind;

// The image repository's folders as a record kind: the folder editor's table on
// "ImageRepositorySvc", keyed by a 32-digit GUID.
const TKelvaRecordKind &ImageRepositoryFolderRecordKind();

// A folder of the image repository: its name and whether only its owner or every user has it.
class TfrmImageRepositoryFolderEditor : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmImageRepositoryFolderEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmImageRepositoryFolderEditor(TComponent *AOwner);
    ~TfrmImageRepositoryFolderEditor() override;

    void FormNeedString(int Kind, QString &Text) override;
    QString NeedDataName(bool Capitalised) override;
    bool CheckValidity() override;
    // A new folder of the logged-in user's.
    void NewRecord() override;
    // The access buttons show the record's owner.
    void OpenDatasets() override;
    void SaveChanges() override;
    // The folder saved announces itself (FolderModified) with the editor as sender.
    void AfterSave() override;
    // Its folder deleted elsewhere cancels and closes the editor without asking.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    TDBEdit *edtImgRepFolderName = nullptr;
    QGroupBox *grpAccess = nullptr;
    QRadioButton *rdoOnlyUser = nullptr;
    QRadioButton *rdoGlobal = nullptr;

private:
    void ShowAccess();
    // Puts the record in edit and sets its owner: the logged-in user, or 0 for everyone.
    void SetAccess(bool Global);

    bool FShowingAccess = false;
    // The folder as the last save sent it.
    std::unique_ptr<TImageRepositoryFolder> FSaved;
};

// Brings the folder's open editor forward, or opens one on it.
void EditImageRepositoryFolder(const QString &FolderID);
// The delete right of "IMGREPFOLDER" and (with Verify) the user's Yes, then FolderDelete on Svc
// and the FolderDeleted message. False when refused or declined.
bool DeleteImageRepositoryFolder(const QString &FolderID, bool Verify, QWidget *ParentForm,
                                 TImageRepositorySvcClient &Svc);

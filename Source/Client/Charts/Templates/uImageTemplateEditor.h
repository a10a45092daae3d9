#pragma once

#include "uKelvaRecordKindEditor.h"

#include "RTL/Interfaces.h"

class IZOLTObjMan;
class QCheckBox;
class TDBEdit;
class TZOLTImageFrame1;

// One image template: its name, whether it is inactive, and its picture, loaded from a file
// and kept as a PNG in the object manager under the template's ID.
class TfrmImageTemplateEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmImageTemplateEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmImageTemplateEditor(TComponent *AOwner);
    ~TfrmImageTemplateEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's Delete, which removes the row and its picture together.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active.
    void NewRecord() override;
    // The stored picture shown.
    void OpenDatasets() override;
    // A new picture stored first, then the row naming it.
    void SaveChanges() override;
    // The globals' object manager unless given.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);

    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;
    TZOLTImageFrame1 *frmImage = nullptr;

private:
    void PictureLoaded();

    TInterfacePtr<IZOLTObjMan> FObjMan;
    qint64 FShownPicture = 0;
    bool FPictureChanged = false;
};

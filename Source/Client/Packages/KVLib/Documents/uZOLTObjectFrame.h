#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTObjectInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class IZOLTObjMan;
class QLabel;
class TMemoryStream;
class TZOLTPlugInConsumerHelper;
class TZOLTPlugInItem;

// Shows one object of the object manager through the editor registered for its data type, and
// stores it back. One editor at a time: an object of the same type reuses it.
class KVLIB_EXPORT TfraZOLTObjectFrame : public TZOLTFrame,
                                         public IZOLTMailMergeUserVariableIntf,
                                         public IZOLTObjectEditorCallback {
    Q_OBJECT
    KV_CLASS(TfraZOLTObjectFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTMailMergeUserVariableIntf, IZOLTObjectEditorCallback)

public:
    // Made through TZOLTFrame::Create<TfraZOLTObjectFrame>(AOwner, AParent, ACallback).
    TfraZOLTObjectFrame(TComponent *AOwner, QWidget *AParent, IZOLTObjectEditorCallback *ACallback);
    ~TfraZOLTObjectFrame() override;

    void AfterConstruction() override;

    // An ID the object manager does not know is a lab-result reference: the lab-result viewer
    // gets the ID as its content. An empty ID drops the editor.
    void LoadObject(const QString &ObjID);
    // Both return the new object's ID.
    QString NewObject(int AObjTypeID, int AObjCompID);
    QString NewObjectFromStreams(int AObjTypeID, int AObjCompID, TMemoryStream *Stream1,
                                 TMemoryStream *Stream2);
    // Raises without an editor.
    void Save();
    bool IsModified() const;

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool MinimalUI() const { return FMinimalUI; }
    void SetMinimalUI(bool Value);
    QString ObjID() const { return FObjID; }
    int ObjTypeID() const { return FObjTypeID; }
    int ObjCompID() const { return FObjCompID; }

    // The editor of the type, kept when it is the current one; none when nothing is registered.
    void GetEditor(int TypeID);
    IZOLTObjectEditorPlugInIntf *CurrentEditor() const { return CurrEditor.get(); }
    TZOLTPlugInItem *CurrentItem() const { return CurrItem; }

    // IZOLTObjectEditorCallback: to the host's callback.
    void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void OnModified(TObject *Sender) override;
    // IZOLTMailMergeUserVariableIntf: to the host's callback when it has the interface.
    QString AddToUserVariables(TZOLTMailMergeUserVariable *UserVariable) override;
    TZOLTMailMergeUserVariable *GetUserVariableInfo(const QString &UserVariableID) override;

    QLabel *lblNoViewer = nullptr;

private:
    void DropEditor();
    void ShowInEditor();

    std::unique_ptr<TMemoryStream> FStream1;
    std::unique_ptr<TMemoryStream> FStream2;
    bool FReadOnly = true;
    QString FObjID;
    int FObjTypeID = -1;
    int FObjCompID = 0;
    bool FMinimalUI = false;
    TInterfacePtr<IZOLTObjectEditorCallback> Callback;
    std::unique_ptr<TZOLTPlugInConsumerHelper> Helper;
    TInterfacePtr<IZOLTObjectEditorPlugInIntf> CurrEditor;
    TZOLTPlugInItem *CurrItem = nullptr;
    TInterfacePtr<IZOLTObjMan> ObjMan;
};

#pragma once

#include "KVLibGlobal.h"

#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <functional>

class QWidget;
class TComponent;
class TMemoryStream;

// What a host gives a document-object editor: the texts of a printed page's header and
// footer lines, and word of every change.
class KVLIB_EXPORT IZOLTObjectEditorCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{4C4D0F74-D77C-4F74-A9FD-86C056B7127E}")
    virtual void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                           QString &Center, QString &RightSide) = 0;
    virtual void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                           QString &Center, QString &RightSide) = 0;
    virtual void OnModified(TObject *Sender) = 0;

protected:
    ~IZOLTObjectEditorCallback() override;
};

// A callback answered by functions, for hosts whose only wish is a header text and a change
// notice (the record editors' comments).
class KVLIB_EXPORT TZOLTObjectEditorCallbackEvents : public TInterfacedObject,
                                                     public IZOLTObjectEditorCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTObjectEditorCallback)

public:
    TZOLTObjectEditorCallbackEvents();
    ~TZOLTObjectEditorCallbackEvents() override;

    void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void OnModified(TObject *Sender) override;

    // The left text of the header and footer lines; empty: none.
    std::function<QString()> OnHeaderText;
    std::function<QString()> OnFooterText;
    std::function<void()> OnChange;
};

// Which part of an object to copy into new streams.
enum class TZOLTObjectEditorCopyToNewStreamOption { cnsAll, cnsSelected, cnsNotSelected };

// A document-object editor or viewer: a plug-in item of the document-object item type whose
// index is the data type it shows. After the panel's three operations, in slot order.
class KVLIB_EXPORT IZOLTObjectEditorPlugInIntf : public IZOLTPlugInItemPanelIntf {
public:
    KV_INTERFACE_ID("{4330F85C-D06A-47A0-8A98-D167BFAC4DEA}")
    virtual void Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback, bool ReadOnly) = 0;
    virtual bool Print(bool ShowPrintOptions) = 0;
    virtual bool Fax() = 0;
    virtual bool IsModified() = 0;
    virtual bool IsEmpty() = 0;
    virtual void SetModified(bool Value) = 0;
    virtual void SetReadOnly(bool Value) = 0;
    virtual void SetMinimalUI(bool Value) = 0;
    virtual void RefreshEditor() = 0;
    virtual void Clear() = 0;
    virtual void HandMessage(int Sender, int Msg, int Param1, int Param2) = 0;
    virtual void GetObjectInStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                    TZOLTObjectEditorCopyToNewStreamOption Option) = 0;
    virtual void InvertSelection() = 0;
    virtual void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) = 0;
    virtual void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                               bool ResetModified) = 0;
    virtual bool FuncSupported(int FuncNum) = 0;

protected:
    ~IZOLTObjectEditorPlugInIntf() override;
};

// The base of the document-object editors here: the operations they leave empty, and the
// functions they support (0 and 3).
class KVLIB_EXPORT TZOLTObjectEditorPlugInWrapper : public TZOLTInterfacedObject,
                                                    public IZOLTObjectEditorPlugInIntf,
                                                    public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemPanelIntf, IZOLTObjectEditorPlugInIntf,
                  IZOLTPlugInItemIntf)

public:
    TZOLTObjectEditorPlugInWrapper();
    ~TZOLTObjectEditorPlugInWrapper() override;

    void Prepare(QWidget *) override {}
    void RefreshEditor() override {}
    void Clear() override {}
    void HandMessage(int, int, int, int) override {}
    void InvertSelection() override {}
    bool FuncSupported(int FuncNum) override { return FuncNum == 0 || FuncNum == 3; }

    void ForwardItem() {}
    void ReplyToItem() {}
    TComponent *GetComponentByName(const QString &) { return nullptr; }
};

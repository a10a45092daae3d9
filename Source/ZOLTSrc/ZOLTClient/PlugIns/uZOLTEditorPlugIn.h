#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTFrame.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"
#include "RTL/Variants.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QTabWidget;
class QWidget;
class TfrmZOLTEditorBase;
class TFrame;
class TZOLTFormHandler;

// What an editor offers the pages that editor plug-ins add to it.
class KVLIB_EXPORT IZOLTEditorPlugInCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{24B5583C-FA68-48FD-99FA-31FD631DBDAE}")
    // The record changed.
    virtual void SetModified() = 0;
    virtual TZOLTFormHandler *GetFormHandler() = 0;
    // The editor's standard complaint about a control of the page.
    virtual void IssueAtControl(QWidget *Control, const QString &PriCap, const QString &PriMsg,
                                TZOLTFormUserNotificationType NotificationType,
                                const QString &SecCap = {}, const QString &SecMsg = {}) = 0;
};

// What the helper offers its pages.
class KVLIB_EXPORT IZOLTEditorPlugInHelperCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6FFA3B3F-69BB-4AEC-9473-A724323295A1}")
    // Brings the page of that list position to front (to show a problem on it, say).
    virtual void PlugInNeedsFocus(int Idx) = 0;
};

// A page that a module adds to another module's editor.
class KVLIB_EXPORT IZOLTEditorPlugIn : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6ED21F9A-3A15-4964-BFA0-F8B63156C1C3}")
    // KeyValue is the primary key of the editor's record.
    virtual void Init(const Variant &KeyValue,
                      const TInterfacePtr<IZOLTEditorPlugInCallback> &EditorCallback,
                      const TInterfacePtr<IZOLTEditorPlugInHelperCallback> &HelperCallback) = 0;
    virtual void SetParent(QWidget *Parent) = 0;
    virtual bool CheckValidity() = 0;
    virtual void Save() = 0;
    virtual void SetPlugInIndex(int Idx) = 0;
};

// An item whose page may be made as soon as the tabs are, not when its tab is first shown.
class KVLIB_EXPORT TZOLTEditorPlugInItem : public TZOLTPlugInItem {
public:
    TZOLTEditorPlugInItem();
    ~TZOLTEditorPlugInItem() override;

    // The flag only from another editor plug-in item.
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    bool AlwaysInstantiate = false;
};

// The base of a page. It counts its interface references and frees itself when the last one
// goes, so it lives as long as the helper holds it. Made without owner, like every frame:
// TZOLTFrame::Create<TMyPage>(nullptr); references taken before AfterConstruction has run
// (and the message bus's own) do not count.
class KVLIB_EXPORT TZOLTEditorPlugInFrame : public TZOLTFrame,
                                            public IZOLTEditorPlugIn,
                                            public IZOLTPlugInItemIntf {
    Q_OBJECT
    KV_CLASS(TZOLTEditorPlugInFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTEditorPlugIn, IZOLTPlugInItemIntf)

public:
    explicit TZOLTEditorPlugInFrame(TComponent *AOwner);
    ~TZOLTEditorPlugInFrame() override;

    void AfterConstruction() override;

    // IZOLTEditorPlugIn: stores the callbacks, then the page's initialisation with the key.
    void Init(const Variant &KeyValue,
              const TInterfacePtr<IZOLTEditorPlugInCallback> &EditorCallback,
              const TInterfacePtr<IZOLTEditorPlugInHelperCallback> &HelperCallback) override;
    void SetParent(QWidget *Parent) override;
    bool CheckValidity() override;
    void Save() override;
    void SetPlugInIndex(int Idx) override;

    // -1 and nothing while designed or not yet constructed.
    int _AddRef() override;
    int _Release() override;

    TInterfacePtr<IZOLTEditorPlugInCallback> EditorCallback;
    TInterfacePtr<IZOLTEditorPlugInHelperCallback> HelperCallback;
    int PlugInListIndex = 0;

protected:
    // What each page does.
    virtual bool DoCheckValidity() = 0;
    virtual void DoInit(const Variant &KeyValue) = 0;
    virtual void DoSave() = 0;

private:
    bool Counting() const;

    std::atomic<int> FRefCount{0};
    bool FUncounted = true;
};

// Loads the pages of an editor's item type, makes each page once, hands it the key and the
// editor's callback, and hands the editor's validation and saving on to the pages made so far.
class KVLIB_EXPORT TZOLTEditorPlugInHelper : public TZOLTInterfacedObjectNoRef,
                                             public IZOLTEditorPlugInHelperCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTEditorPlugInHelperCallback)

public:
    TZOLTEditorPlugInHelper(const QString &PlugInItemTypeID, const QString &Supports);
    TZOLTEditorPlugInHelper(const TZOLTEditorPlugInHelper &) = delete;
    TZOLTEditorPlugInHelper &operator=(const TZOLTEditorPlugInHelper &) = delete;
    // Lets go of the pages first.
    ~TZOLTEditorPlugInHelper() override;

    // The page of the item at that list position, made once: empty when it was made (or tried)
    // before, or when the item's object is no editor plug-in. A new page learns its list
    // position, then gets Init with the stored key and callbacks.
    TInterfacePtr<IZOLTEditorPlugIn> Instantiate(int ListIdx);
    // Stores both and hands them to every page made so far.
    void Init(const Variant &KeyValue,
              const TInterfacePtr<IZOLTEditorPlugInCallback> &EditorCallback);
    // The pages in the order they were made; the first invalid one stops the asking.
    bool CheckValidity();
    void Save();
    void PlugInNeedsFocus(int Idx) override;

    std::unique_ptr<TZOLTPlugInConsumerHelper> PlugIns;
    std::vector<TInterfacePtr<IZOLTEditorPlugIn>> PlugInInterfaces;
    std::vector<bool> Instantiated;

protected:
    virtual void DoPlugInNeedsFocus(int Idx) = 0;

    Variant FKeyValue;
    TInterfacePtr<IZOLTEditorPlugInCallback> FEditorCallback;
};

// The pages as tabs of the editor's tab widget, from position StartIdx on, each page made when
// its tab is first shown (or at once for an item that asks for it). A tab is a component of the
// editor named "tab" and the title without blanks: a title that makes no component name, or two
// items of one title, make the rendering fail with the component library's error.
class KVLIB_EXPORT TZOLTEditorPlugInHelperDXPageControl : public TZOLTEditorPlugInHelper {
public:
    TZOLTEditorPlugInHelperDXPageControl(QTabWidget *PageCtrl, int StartIdx,
                                         const QString &PlugInItemTypeID,
                                         const QString &Supports = QString());
    ~TZOLTEditorPlugInHelperDXPageControl() override;

    // The tab of each item, in item order.
    const std::vector<QPointer<TFrame>> &Tabs() const { return FTabArray; }

protected:
    void DoPlugInNeedsFocus(int Idx) override;

private:
    void Render();
    void CreateTabPage(int ListIdx);
    void PageChanged(int PageIndex);

    QPointer<QTabWidget> FPageCtrl;
    std::vector<QPointer<TFrame>> FTabArray;
    int FStartIdx;
    // Handlers connected before keep running first: Qt calls them in connection order.
    QMetaObject::Connection FChange;
};

// The editor's side of the pages, handed to them as their editor callback.
class KVLIB_EXPORT TZOLTEditorPlugInEditorCallback : public TZOLTInterfacedObjectNoRef,
                                                     public IZOLTEditorPlugInCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTEditorPlugInCallback)

public:
    explicit TZOLTEditorPlugInEditorCallback(TfrmZOLTEditorBase *Editor);
    ~TZOLTEditorPlugInEditorCallback() override;

    void SetModified() override;
    TZOLTFormHandler *GetFormHandler() override;
    void IssueAtControl(QWidget *Control, const QString &PriCap, const QString &PriMsg,
                        TZOLTFormUserNotificationType NotificationType, const QString &SecCap,
                        const QString &SecMsg) override;

private:
    QPointer<TfrmZOLTEditorBase> FEditor;
};

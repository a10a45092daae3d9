#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include <functional>

class QWidget;
class TZOLTFormHandler;

// The item types whose panels the configuration window lists.
inline constexpr char ConfigureItemTypeID[] = "0F0A98BD84D642BFBEA734164BABB488";
inline constexpr char AdministrationItemTypeID[] = "ACB15EE49BD54C4BA8552D5C73C23B06";

// A settings panel of the configuration window.
class KVLIB_EXPORT IZOLTConfigurePlugInIntf : public IZOLTPlugInItemPanelIntf {
public:
    KV_INTERFACE_ID("{3C023C32-5B53-4C1D-8BAB-EEAA0C8FC246}")
    virtual bool CheckValidity() = 0;
    virtual void Save() = 0;
    QWidget *GetWinControl() override = 0;
    virtual void SetFormHandler(TZOLTFormHandler *AFormHandler) = 0;
    void FreePanel() override = 0;
};

// The real panel behind a wrapper.
class KVLIB_EXPORT IZOLTConfigurePlugInWrapperIntf : public IZOLTConfigurePlugInIntf {
public:
    KV_INTERFACE_ID("{4C4A47F9-122E-4075-866E-EDE776E0DE6C}")
    virtual void Show() = 0;
};

// A configuration item; PreloginVisible ones are listed before anybody logged in.
class KVLIB_EXPORT TZOLTConfigurePlugInItem : public TZOLTPlugInItem {
public:
    TZOLTConfigurePlugInItem();
    ~TZOLTConfigurePlugInItem() override;
    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    bool PreloginVisible = false;
};

// What a configuration item's factory returns: makes the panel on the first Prepare
// (OnNeedObject) and forwards to it; frees it when it goes.
class KVLIB_EXPORT TZOLTConfigurePlugInWrapper : public TZOLTInterfacedObject,
                                                 public IZOLTConfigurePlugInIntf,
                                                 public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTConfigurePlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    TZOLTConfigurePlugInWrapper();
    ~TZOLTConfigurePlugInWrapper() override;

    void Prepare(QWidget *AParent) override;
    bool CheckValidity() override;
    void Save() override;
    QWidget *GetWinControl() override;
    void SetFormHandler(TZOLTFormHandler *AFormHandler) override;
    void FreePanel() override;

    TInterfacePtr<IZOLTConfigurePlugInWrapperIntf> Obj;

protected:
    virtual TInterfacePtr<IZOLTConfigurePlugInWrapperIntf> OnNeedObject(QWidget *AParent) = 0;

private:
    void CheckObj() const;
};

// The base of embedded settings panels: loads its settings in DoInit and stores them in DoSave.
class KVLIB_EXPORT TfrmZOLTConfigurePanel : public TfrmZOLTForm,
                                            public IZOLTConfigurePlugInWrapperIntf {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConfigurePanel, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTConfigurePlugInWrapperIntf, IZOLTConfigurePlugInIntf,
                  IZOLTPlugInItemPanelIntf)

public:
    explicit TfrmZOLTConfigurePanel(TComponent *AOwner);
    ~TfrmZOLTConfigurePanel() override;

    virtual void DoInit();
    virtual void DoSave();
    bool CheckValidity() override;
    void Save() override;
    void Prepare(QWidget *AParent) override;
    QWidget *GetWinControl() override;
    void SetFormHandler(TZOLTFormHandler *AFormHandler) override;
    void FreePanel() override;
    void Show() override;

    // Not owned.
    TZOLTFormHandler *ConfigFormHandler = nullptr;
};

// Embeds a panel form into a parent: the same shape for TfrmZOLTConfigurePanel descendants and
// other forms that implement the wrapper interface. Factory makes the form owned by AParent.
class KVLIB_EXPORT TZOLTConfigurePanelPlugInWrapper : public TZOLTConfigurePlugInWrapper {
public:
    using TFactory = std::function<TfrmZOLTForm *(QWidget *AParent)>;
    explicit TZOLTConfigurePanelPlugInWrapper(TFactory AClass);
    ~TZOLTConfigurePanelPlugInWrapper() override;

protected:
    TInterfacePtr<IZOLTConfigurePlugInWrapperIntf> OnNeedObject(QWidget *AParent) override;

private:
    TFactory FClass;
};

// Places a panel form into its host: a child of AParent filling it, shown.
KVLIB_EXPORT void ZOLTEmbedPanelForm(TfrmZOLTForm *Form, QWidget *AParent);

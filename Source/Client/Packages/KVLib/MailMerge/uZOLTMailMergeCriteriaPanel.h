#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"

class QLabel;
class QFrame;

// One collapsible panel of the merge wizard's criteria column: it owns one kind of merge
// parameter, shows the choice in its title and colours its header by validity (green valid,
// red not).
class KVLIB_EXPORT TfrmZOLTMailMergeCriterialPanel
    : public TfrmZOLTDBForm,
      public IZOLTPlugInItemMailMergeCriteriaPanelIntf {
    Q_OBJECT
    KV_CLASS(TfrmZOLTMailMergeCriterialPanel, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTPlugInItemMailMergeCriteriaPanelIntf)

public:
    explicit TfrmZOLTMailMergeCriterialPanel(TComponent *AOwner);
    ~TfrmZOLTMailMergeCriterialPanel() override;

    static constexpr TColor ValidColor = TColor(0x00B9ED7E);
    static constexpr TColor InvalidColor = TColor(0x008484FF);

    // IZOLTPlugInItemMailMergeCriteriaPanelIntf
    void NotifyParamsChanged(TZOLTMailMergeParamList &Params) override;
    void Expand() override { SetExpanded(true); }
    void Collapse() override { SetExpanded(false); }
    bool IsValid(bool Silent) override;
    bool IsExpanded() override { return FExpanded; }
    int AbsoluteBottom() override;
    // Raises "<class name>.Init: No intf passed" without the wizard.
    void Init(IZOLTMailMergeExecuteFormIntf *Intf, QWidget *AParent) override;

    virtual void UpdateState();
    virtual void CheckValidity(bool Silent, bool &Valid);
    virtual void ParamsChanged(TZOLTMailMergeParamList &Params);
    virtual void RegisterParams();

    void SetExpanded(bool Value);
    void SetTitle(const QString &Value);
    QString Title() const;
    // The header's colour as the state left it.
    TColor HeaderColor() const { return FHeaderColor; }
    // The plus/minus picture as drawn last.
    const QImage &PlusMinusImage() const { return FPlusMinus; }

    IZOLTMailMergeExecuteFormIntf *ExecuteFormIntf = nullptr;
    QFrame *pnlHeader = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *imgPlusMinus = nullptr;
    QWidget *pnlContent = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // The height the panel takes expanded: header and content.
    void SetContentHeight(int Height);
    static constexpr int HeaderHeight = 20;

private:
    void DrawPlusMinus();

    bool FExpanded = true;
    int FLastHeight = 0;
    TColor FHeaderColor = clBtnFace;
    QImage FPlusMinus;
};

// What a criteria item's factory returns: it owns one panel form, forwards the panel's
// operations to it and answers other interface queries through the form (the iterator of the
// multiple-patients panel).
class KVLIB_EXPORT TZOLTMailMergeCriteriaPanelWrapper
    : public TZOLTInterfacedObject,
      public IZOLTPlugInItemIntf,
      public IZOLTPlugInItemMailMergeCriteriaPanelIntf {
public:
    explicit TZOLTMailMergeCriteriaPanelWrapper(TfrmZOLTMailMergeCriterialPanel *AForm);
    ~TZOLTMailMergeCriteriaPanelWrapper() override;

    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;

    void NotifyParamsChanged(TZOLTMailMergeParamList &Params) override;
    void Expand() override;
    void Collapse() override;
    bool IsValid(bool Silent) override;
    bool IsExpanded() override;
    int AbsoluteBottom() override;
    void Init(IZOLTMailMergeExecuteFormIntf *Intf, QWidget *AParent) override;

    TfrmZOLTMailMergeCriterialPanel *Form() const { return FForm; }

private:
    TfrmZOLTMailMergeCriterialPanel *FForm;
};

// A plug-in factory: a wrapper over a new panel form without an owner.
template <class T> TZOLTPlugInFactoryProc ZOLTMailMergeCriteriaPanelFactory() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTMailMergeCriteriaPanelWrapper>(TfrmZOLTForm::Create<T>(nullptr)));
    };
}

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"

#include <functional>
#include <memory>

class TfrmZOLTMailMergeFinishPanel;

// A way to finish a merge (print, store, fax): a form that the finish dialog hosts. Execute
// runs once per record of a multi-record merge, after one BeforeExecute.
class KVLIB_EXPORT TfrmZOLTMailMergeFinishPanel : public TfrmZOLTDBForm,
                                                  public IZOLTPlugInItemMailMergeFinishPanelIntf {
    Q_OBJECT
    KV_CLASS(TfrmZOLTMailMergeFinishPanel, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTPlugInItemMailMergeFinishPanelIntf)

public:
    explicit TfrmZOLTMailMergeFinishPanel(TComponent *AOwner);
    ~TfrmZOLTMailMergeFinishPanel() override;

    // Made through the base form's Create, then Init.
    template <class T>
    static T *Create(TComponent *AOwner, QWidget *AParent, TZOLTMailMergeParamList *AParams,
                     IZOLTMailMergeExecuteFormIntf *AExecFormIntf) {
        T *Form = TfrmZOLTForm::Create<T>(AOwner);
        Form->Init(AParent, AParams, AExecFormIntf);
        return Form;
    }

    // Takes the parent, keeps the two and shows the panel.
    void Init(QWidget *AParent, TZOLTMailMergeParamList *AParams,
              IZOLTMailMergeExecuteFormIntf *AExecFormIntf) override;
    // Only stores the value.
    void SetSelected(bool Value) override;
    bool GetSelected() override { return Selected; }

    bool Selected = false;
    TZOLTMailMergeParamList *Params = nullptr;
    IZOLTMailMergeExecuteFormIntf *ExecFormIntf = nullptr;
};

// The form of a finish panel, made with the application as owner by the wrapper's first Init.
using TZOLTMailMergeFinishPanelFactory = std::function<TfrmZOLTMailMergeFinishPanel *(
    TComponent *AOwner, QWidget *AParent, TZOLTMailMergeParamList *AParams,
    IZOLTMailMergeExecuteFormIntf *AExecFormIntf)>;

template <class T> TZOLTMailMergeFinishPanelFactory ZOLTMailMergeFinishPanelClass() {
    return [](TComponent *AOwner, QWidget *AParent, TZOLTMailMergeParamList *AParams,
              IZOLTMailMergeExecuteFormIntf *AExecFormIntf) -> TfrmZOLTMailMergeFinishPanel * {
        return TfrmZOLTMailMergeFinishPanel::Create<T>(AOwner, AParent, AParams, AExecFormIntf);
    };
}

// What a finish item's factory returns: it makes its form on the first Init, forwards the
// panel operations to it and frees it with itself.
class KVLIB_EXPORT TZOLTMailMergeFinishPanelWrapper
    : public TZOLTInterfacedObject,
      public IZOLTPlugInItemMailMergeFinishPanelIntf,
      public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemMailMergeFinishPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    explicit TZOLTMailMergeFinishPanelWrapper(TZOLTMailMergeFinishPanelFactory FormClass);
    ~TZOLTMailMergeFinishPanelWrapper() override;

    void Init(QWidget *AParent, TZOLTMailMergeParamList *AParams,
              IZOLTMailMergeExecuteFormIntf *AExecFormIntf) override;
    void SetSelected(bool Value) override;
    bool GetSelected() override;
    bool Execute() override;
    void BeforeExecute() override;
    bool CheckValidity() override;

    TfrmZOLTMailMergeFinishPanel *Form() const { return FForm; }

private:
    TfrmZOLTMailMergeFinishPanel &Checked() const;

    TZOLTMailMergeFinishPanelFactory FFormClass;
    TfrmZOLTMailMergeFinishPanel *FForm = nullptr;
};

// A plug-in factory over a finish-panel form class.
template <class T> TZOLTPlugInFactoryProc ZOLTMailMergeFinishPanelItemFactory() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTMailMergeFinishPanelWrapper>(ZOLTMailMergeFinishPanelClass<T>()));
    };
}

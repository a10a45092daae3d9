#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTMailMergeInclude.h"

#include "RTL/Interfaces.h"
#include "uZOLTInterfacedObjects.h"

#include <QList>

class QComboBox;
class QLabel;
class TStrings;

// "Insurance Item Options": which policy (primary, secondary, tertiary) the selected insurance
// fields of a template read.
class KVLIB_EXPORT TfrmMailMergeInsuranceOptions final : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeInsuranceOptions, TfrmZOLTChoice)

public:
    explicit TfrmMailMergeInsuranceOptions(TComponent *AOwner);
    ~TfrmMailMergeInsuranceOptions() override;

    // The lists stay the inserted items' own; it keeps its copy of the list of them. Selects the
    // policy of the first and shows the dialog.
    void Open(const QList<TStrings *> &OptionList, IZOLTMailMergeEditorIntf *ModifiedCallback,
              QWidget *ParentForm);
    // Fills the dialog without showing it.
    void Prepare(const QList<TStrings *> &OptionList, IZOLTMailMergeEditorIntf *ModifiedCallback);

    bool CheckValidity() override;
    // The chosen policy into every list that differs, each change reported to the callback.
    void GoodClick() override;
    void FormNeedString(int Kind, QString &Text) override;

    QLabel *lblPolicy = nullptr;
    QComboBox *cboPolicy = nullptr;

private:
    QList<TStrings *> FOptionList;
    TInterfacePtr<IZOLTMailMergeEditorIntf> FCallback;
};

// The options editor registered for the insurance fields.
class KVLIB_EXPORT TMailMergeInsuranceOptionsWrapper final
    : public TZOLTInterfacedObject,
      public IZOLTPlugInItemIntf,
      public IZOLTPlugInItemMailMergeOptionsUIIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeOptionsUIIntf)

public:
    void EditOptions(const QList<TStrings *> &OptionList,
                     IZOLTMailMergeEditorIntf *ModifiedCallback, QWidget *ParentForm) override;
};

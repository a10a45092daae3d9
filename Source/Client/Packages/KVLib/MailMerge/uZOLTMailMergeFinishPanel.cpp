/*
 * Hosts a finish form behind a wrapper that can exist long before the form does. The wrapper keeps
 * a factory, runs it on the first Init and passes later calls to the form through Checked, so Init
 * has to come first. The form only borrows the parameter list and the execute form, which must
 * outlive its use of them.
 */
#include "uZOLTMailMergeFinishPanel.h"

#include "UI/Forms.h"

#include <QLayout>

KV_DEFINE_CLASS(TfrmZOLTMailMergeFinishPanel, TfrmZOLTDBForm)

TfrmZOLTMailMergeFinishPanel::TfrmZOLTMailMergeFinishPanel(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {}

TfrmZOLTMailMergeFinishPanel::~TfrmZOLTMailMergeFinishPanel() = default;

void TfrmZOLTMailMergeFinishPanel::Init(QWidget *AParent, TZOLTMailMergeParamList *AParams,
                                        IZOLTMailMergeExecuteFormIntf *AExecFormIntf) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetParent(AParent);
    // A parent without a layout still becomes the parent, but nothing then positions the panel.
    if (AParent && AParent->layout())
        AParent->layout()->addWidget(this);
    Params = AParams;
    ExecFormIntf = AExecFormIntf;
    Show();
}

void TfrmZOLTMailMergeFinishPanel::SetSelected(bool Value) {
    Selected = Value;
}

TZOLTMailMergeFinishPanelWrapper::TZOLTMailMergeFinishPanelWrapper(
    TZOLTMailMergeFinishPanelFactory FormClass)
    : FFormClass(std::move(FormClass)) {}

TZOLTMailMergeFinishPanelWrapper::~TZOLTMailMergeFinishPanelWrapper() {
    // Null when Init never ran, which delete accepts.
    delete FForm;
}

TfrmZOLTMailMergeFinishPanel &TZOLTMailMergeFinishPanelWrapper::Checked() const {
    if (!FForm)
        throw Exception(QStringLiteral("TZOLTMailMergeFinishPanelWrapper: Init was not called"));
    return *FForm;
}

void TZOLTMailMergeFinishPanelWrapper::Init(QWidget *AParent, TZOLTMailMergeParamList *AParams,
                                            IZOLTMailMergeExecuteFormIntf *AExecFormIntf) {
    // A later Init is ignored along with its arguments: the form keeps the parent and parameters
    // of the first.
    if (!FForm)
        FForm = FFormClass(&Application(), AParent, AParams, AExecFormIntf);
}

void TZOLTMailMergeFinishPanelWrapper::SetSelected(bool Value) {
    Checked().SetSelected(Value);
}

bool TZOLTMailMergeFinishPanelWrapper::GetSelected() {
    return Checked().GetSelected();
}

bool TZOLTMailMergeFinishPanelWrapper::Execute() {
    return Checked().Execute();
}

void TZOLTMailMergeFinishPanelWrapper::BeforeExecute() {
    Checked().BeforeExecute();
}

bool TZOLTMailMergeFinishPanelWrapper::CheckValidity() {
    return Checked().CheckValidity();
}

/*
 * Offers printing as one choice among the finish panels, as a single checkbox, and registers it as
 * a plug-in item. BeforeExecute arms a flag, and Execute then hands the printing to the execute
 * form, using that flag to decide whether a multi-record merge shows the print options.
 */
#include "uMailMergeFinishPrint.h"

#include "uZOLTPlugInClientHelper.h"

#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>

KV_DEFINE_CLASS(TfrmMailMergeFinishPrint, TfrmZOLTMailMergeFinishPanel)

TfrmMailMergeFinishPrint::TfrmMailMergeFinishPrint(TComponent *AOwner)
    : TfrmZOLTMailMergeFinishPanel(AOwner) {
    auto *Layout = new QHBoxLayout(this);
    chkPrint = new QCheckBox(QCoreApplication::translate("uMailMergeFinishPrint", "Print"), this);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    Layout->addWidget(chkPrint);
    resize(300, 40);
    connect(chkPrint, &QCheckBox::clicked, this,
            [this](bool Checked) { Guarded([&] { Selected = Checked; }); });
    // Must follow the creation of chkPrint, which SetSelected dereferences.
    SetSelected(true);
}

TfrmMailMergeFinishPrint::~TfrmMailMergeFinishPrint() = default;

void TfrmMailMergeFinishPrint::SetSelected(bool Value) {
    TfrmZOLTMailMergeFinishPanel::SetSelected(Value);
    // setChecked does not emit clicked, so this cannot re-enter the handler connected in the
    // constructor.
    chkPrint->setChecked(Value);
}

void TfrmMailMergeFinishPrint::BeforeExecute() {
    FPrintFlag = true;
}

bool TfrmMailMergeFinishPrint::Execute() {
    if (!ExecFormIntf)
        return false;
    if (!ExecFormIntf->IsMultiMailMerge())
        return ExecFormIntf->PrintMailMerge(true);
    // If record 1 is cancelled and record 2 prints, the flag passed is true, true, then false from
    // record 3 on.
    const bool Printed = ExecFormIntf->PrintMailMerge(FPrintFlag);
    if (Printed)
        FPrintFlag = false;
    return Printed;
}

namespace {
const TZOLTPlugInRegistrar MailMergeFinishPrintItem([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = ZOLTMailMergeConsts().PlugInTypeIDs().Finish;
    Item->Index = QStringLiteral("A769C8DA8E584FFBB5AA82DF5851FC7A");
    Item->Title = QCoreApplication::translate("uMailMergeFinishPrint", "Print");
    Item->OrderID = 0;
    Item->Supports = ZOLTMailMergeConsts().Supports().MultiMailMerge;
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item),
                                   ZOLTMailMergeFinishPanelItemFactory<TfrmMailMergeFinishPrint>());
});
} // namespace

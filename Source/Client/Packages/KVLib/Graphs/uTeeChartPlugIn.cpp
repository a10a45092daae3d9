/*
 * Lets the document viewers show stored charts. A static registrar adds an item whose factory
 * makes one wrapper per request. The host then calls Init, which creates the window, and the
 * wrapper passes loading, saving and mode changes on to it.
 */
#include "uTeeChartPlugIn.h"

#include "uObjectManagerInclude.h"
#include "uTeeChartFastReport.h"
#include "uZOLTPlugInClientHelper.h"

KV_DEFINE_CLASS(TfrmTeeChartPlugIn, TfrmZOLTTeeChartPlugIn)

TfrmTeeChartPlugIn::~TfrmTeeChartPlugIn() = default;

TZOLTTeeChartFastReport *TfrmTeeChartPlugIn::NeedTeeChartFastReport() {
    return new TTeeChartFastReport;
}

TTeeChartPlugInWrapper::TTeeChartPlugInWrapper() = default;

TTeeChartPlugInWrapper::~TTeeChartPlugInWrapper() {
    // The pointer is null when the host's window has already freed the form, and deleting null
    // does nothing.
    delete Form.data();
}

TfrmTeeChartPlugIn &TTeeChartPlugInWrapper::Window() const {
    // Throws before Init and also after the host has destroyed the form.
    if (!Form)
        throw Exception(QStringLiteral("The chart viewer has not been initialized"));
    return *Form;
}

void TTeeChartPlugInWrapper::Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback,
                                  bool ReadOnly) {
    // A repeated Init keeps the first window and ignores the new arguments.
    if (Form)
        return;
    Form = CreateObjectViewer<TfrmTeeChartPlugIn>(
        dynamic_cast<TComponent *>(Owner), Owner, {}, Callback, ReadOnly);
}

void TTeeChartPlugInWrapper::SetReadOnly(bool Value) {
    Window().SetReadOnly(Value);
}

void TTeeChartPlugInWrapper::SetMinimalUI(bool Value) {
    Window().SetMinimalUI(Value);
}

void TTeeChartPlugInWrapper::GetObjectInStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                                TZOLTObjectEditorCopyToNewStreamOption) {
    // False leaves the modified state as it was, since this only takes a copy.
    Window().SaveToStreams(Stream1, Stream2, false);
}

void TTeeChartPlugInWrapper::LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) {
    Window().LoadFromStreams(Stream1, Stream2);
}

void TTeeChartPlugInWrapper::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                           bool ResetModified) {
    Window().SaveToStreams(Stream1, Stream2, ResetModified);
}

namespace {

const TZOLTPlugInRegistrar TeeChartViewer([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers);
    Item->Index = QString::number(TObjectManagerConstsDataType::TeeChart);
    Item->Title = QStringLiteral("Tee Charts");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTeeChartPlugInWrapper>());
    });
});

} // namespace

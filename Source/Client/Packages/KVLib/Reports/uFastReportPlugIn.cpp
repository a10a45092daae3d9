/*
 * Presents the report viewer form as a plug-in for documents of the FastReport type. The registrar
 * supplies a factory for wrappers, and each wrapper holds one form, which Init creates. The other
 * calls reach that form through Window, so Init must come first.
 */
#include "uFastReportPlugIn.h"

#include "uObjectManagerInclude.h"
#include "uPreviewFastReportExport.h"
#include "uZOLTPlugInClientHelper.h"

#include "UI/frxPreview.h"

KV_DEFINE_CLASS(TfrmFastReportPlugIn, TfrmZOLTFastReportPlugIn)

TfrmFastReportPlugIn::~TfrmFastReportPlugIn() = default;

TfrmZOLTPreviewFastReportExport *TfrmFastReportPlugIn::NeedExportForm() {
    return TfrmZOLTForm::CreateAppModal<TfrmPreviewFastReportExport>(&Application());
}

TFastReportPlugInWrapper::TFastReportPlugInWrapper() = default;

TFastReportPlugInWrapper::~TFastReportPlugInWrapper() {
    // Deleting null does nothing, so a wrapper that was never initialized can be destroyed too.
    delete Form.data();
}

TfrmFastReportPlugIn &TFastReportPlugInWrapper::Window() const {
    // A call before Init ends in an exception here instead of reaching through a null pointer.
    if (!Form)
        throw Exception(QStringLiteral("The report viewer has not been initialized"));
    return *Form;
}

void TFastReportPlugInWrapper::Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback,
                                    bool ReadOnly) {
    // A second Init is ignored together with its arguments: the first owner, callback and
    // read-only state stay, and SetReadOnly is the way to change the last.
    if (Form)
        return;
    // Owner is passed twice, as component and as widget; the component is null when the widget
    // isn't a TComponent.
    Form = TfrmZOLTFastReportPlugIn::CreatePlugIn<TfrmFastReportPlugIn>(
        dynamic_cast<TComponent *>(Owner), Owner, {}, Callback, ReadOnly);
}

bool TFastReportPlugInWrapper::Print(bool) {
    Window().FRPreview->Print();
    // True tells just that Print returned without throwing.
    return true;
}

bool TFastReportPlugInWrapper::Fax() {
    Window().FaxThroughToolbar();
    return true;
}

bool TFastReportPlugInWrapper::IsModified() {
    return Window().Modified();
}

void TFastReportPlugInWrapper::SetModified(bool Value) {
    Window().SetModified(Value);
}

void TFastReportPlugInWrapper::SetReadOnly(bool Value) {
    Window().SetReadOnly(Value);
}

void TFastReportPlugInWrapper::SetMinimalUI(bool Value) {
    Window().SetMinimalUI(Value);
}

void TFastReportPlugInWrapper::GetObjectInStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                                  TZOLTObjectEditorCopyToNewStreamOption) {
    // False leaves the modified state alone, since handing out a copy is not a save; the copy
    // option has no effect here.
    Window().SaveToStreams(Stream1, Stream2, false);
}

void TFastReportPlugInWrapper::LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) {
    Window().LoadFromStreams(Stream1, Stream2);
}

void TFastReportPlugInWrapper::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                             bool ResetModified) {
    Window().SaveToStreams(Stream1, Stream2, ResetModified);
}

namespace {

const TZOLTPlugInRegistrar FastReportViewer([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers);
    // The index is the data type's number written as text.
    Item->Index = QString::number(TObjectManagerConstsDataType::FastReport);
    Item->Title = QStringLiteral("Fast Reports");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TFastReportPlugInWrapper>());
    });
});

} // namespace

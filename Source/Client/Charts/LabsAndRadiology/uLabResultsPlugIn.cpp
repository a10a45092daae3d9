/*
 * Shows a lab result as a report made by the server. ShowLabResult stores the ID from the stream
 * and runs a helper that works back through the viewer: GetReportFromServer requests the report,
 * the preview factory offers the viewer itself as the preview form, and ReportEmpty puts a label
 * in place of the preview. TLabResultsPlugInWrapper stands between the host and this window, and
 * Init must come before the calls that go through Viewer(). The rest registers a workflow template
 * for incoming results and the viewer's plug-in item.
 */
#include "uLabResultsPlugIn.h"

#include "uChartsSvcClients.h"
#include "uPlugInIntfCharts.h"

#include "uObjectManagerInclude.h"
#include "uReportFastReportServerSideHelper.h"
#include "uZOLTFastReportPlugIn.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTWorkflowDesign.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/Streams.h"
#include "UI/Forms.h"
#include "UI/frxPreview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmLabResultsPlugIn, TfrmFastReportPlugIn)

namespace {

QString LrvText(const char *Source) {
    return QCoreApplication::translate("uLabResultsPlugIn", Source);
}

// Shows the downloaded report in the viewer itself.
class TLabResultsPreviewFastReportFactory : public TZOLTPreviewFastReportFactory {
public:
    explicit TLabResultsPreviewFastReportFactory(TfrmLabResultsPlugIn *Viewer)
        : FViewer(Viewer) {}

protected:
    // FViewer is a QPointer here, so this gives null instead of a dangling pointer once the viewer
    // has been destroyed.
    TfrmZOLTPreviewFastReport *NeedPreviewForm() override { return FViewer; }

private:
    QPointer<TfrmLabResultsPlugIn> FViewer;
};

class TLabResultsFastReportServerSideHelper : public TZOLTReportFastReportServerSideHelper {
public:
    explicit TLabResultsFastReportServerSideHelper(TfrmLabResultsPlugIn *Viewer)
        : FViewer(Viewer) {}

protected:
    TZOLTPreviewFastReportFactory *NeedPreviewFactory() override {
        return new TLabResultsPreviewFastReportFactory(FViewer);
    }
    TZOLTServerToClientFileTransferQueueSvcHelper *NeedFileTransferHelper() override {
        return TReportFastReportServerSideHelper::NewSessionFileTransferHelper();
    }

private:
    // A plain pointer is enough, as the helper is a local of ShowLabResult and runs on the viewer
    // it points to.
    TfrmLabResultsPlugIn *FViewer;
};

} // namespace

TfrmLabResultsPlugIn::TfrmLabResultsPlugIn(TComponent *AOwner)
    : TfrmFastReportPlugIn(AOwner) {
    lblNotFound = new QLabel(LrvText("Lab result not found"), this);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setAlignment(Qt::AlignCenter);
    lblNotFound->hide();
    // Shares the preview's layout, so whichever of the two is visible takes the space. With
    // another kind of layout the label remains a child of the window, outside any layout.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(FRPreview->parentWidget()->layout()))
        Layout->addWidget(lblNotFound);
}

TfrmLabResultsPlugIn::~TfrmLabResultsPlugIn() = default;

// The ID must be stored before the helper runs, because GetReportFromServer reads it from the
// member. A null stream leaves the ID empty, and the request is still made with it.
void TfrmLabResultsPlugIn::ShowLabResult(TMemoryStream *Stream1) {
    FLabResultID.clear();
    if (Stream1) {
        Stream1->SetPosition(0);
        FLabResultID = Stream1->Bytes();
    }
    // Undoes what ReportEmpty did for an earlier result. It has to happen before the helper
    // starts, or it would hide the label again after a "not found" answer.
    lblNotFound->hide();
    FRPreview->show();
    TLabResultsFastReportServerSideHelper Helper(this);
    Helper.GeneratePullAndPrint(this, true);
    UpdateFormActions();
}

void TfrmLabResultsPlugIn::GetReportFromServer(QString &FileID) {
    TLabResultReportOptions Options;
    // Turns each byte of the ID into one character, with no decoding that could fail.
    Options.SetGroupID(QString::fromLatin1(FLabResultID));
    TReportsChartSvcClient Client;
    FileID = Client.ReportsChartSvc->LabResultReport(&Options);
}

void TfrmLabResultsPlugIn::ReportEmpty() {
    FRPreview->hide();
    lblNotFound->show();
}

TLabResultsPlugInWrapper::TLabResultsPlugInWrapper() = default;

TLabResultsPlugInWrapper::~TLabResultsPlugInWrapper() {
    // If the window has already been destroyed, for instance with its Qt parent, the QPointer is
    // null and the delete does nothing.
    delete Form.data();
}

// Turns a call made before Init, or after the window is gone, into an exception instead of a null
// access.
TfrmLabResultsPlugIn &TLabResultsPlugInWrapper::Viewer() const {
    if (!Form)
        throw Exception(QStringLiteral("The lab result viewer has not been initialized"));
    return *Form;
}

void TLabResultsPlugInWrapper::Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback,
                                    bool ReadOnly) {
    // While the window exists, a further Init is ignored along with its owner, callback and
    // read-only flag; a change of the flag goes through SetReadOnly.
    if (Form)
        return;
    // The cast gives a null component owner when the widget is not a TComponent; the widget itself
    // is passed separately.
    Form = TfrmZOLTFastReportPlugIn::CreatePlugIn<TfrmLabResultsPlugIn>(
        dynamic_cast<TComponent *>(Owner), Owner, {}, Callback, ReadOnly);
}

bool TLabResultsPlugInWrapper::Print(bool) {
    Viewer().FRPreview->Print();
    return true;
}

bool TLabResultsPlugInWrapper::Fax() {
    Viewer().FaxThroughToolbar();
    return true;
}

void TLabResultsPlugInWrapper::SetModified(bool Value) {
    Viewer().SetModified(Value);
}

void TLabResultsPlugInWrapper::SetReadOnly(bool Value) {
    Viewer().SetReadOnly(Value);
}

void TLabResultsPlugInWrapper::SetMinimalUI(bool Value) {
    Viewer().SetMinimalUI(Value);
}

// The ID is all there is to load, so the second stream is not looked at.
void TLabResultsPlugInWrapper::LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *) {
    Viewer().ShowLabResult(Stream1);
}

void TLabResultsPlugInWrapper::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                             bool ResetModified) {
    // Both streams are checked before either is cleared, so a failed call leaves the other one's
    // content untouched.
    if (!Stream1 || !Stream2)
        throw Exception(QStringLiteral("One or more streams is nil!"));
    Stream1->Clear();
    Stream2->Clear();
    // Tests Form itself rather than calling Viewer(), so saving also works before Init.
    if (ResetModified && Form)
        Form->SetModified(false);
}

// -- the incoming lab result of workflows

namespace {

class TLabResultIncoming : public TZOLTWorkflowData {
public:
    TLabResultIncoming() {
        FID = QStringLiteral("LABRESULTINCOMING");
        FName = LrvText("Lab Result");
        FFromTemplate = true;
    }
};

class TLabResultWorkflowDesignTemplate : public TZOLTWorkflowDesignTemplate {
public:
    void FillDataList(TZOLTWorkflowDataList *DataList) override {
        // The base class fills in its own entries first, and the lab result is added to them.
        TZOLTWorkflowDesignTemplate::FillDataList(DataList);
        // The key repeats the FID set in TLabResultIncoming; change both together.
        DataList->Add(QStringLiteral("LABRESULTINCOMING"),
                      TZOLTWorkflowData::Create<TLabResultIncoming>());
    }
};

const TZOLTWorkflowDesignTemplateRegistrar
    LabResultTemplate(QStringLiteral("LABRESULTINCOMING"), [] {
        return std::unique_ptr<TZOLTWorkflowDesignTemplate>(new TLabResultWorkflowDesignTemplate);
    });

} // namespace

void RegisterLabResultsViewer() {
    // Without the charts plug-in object nothing is registered and no error is raised, so this must
    // be called once that object exists.
    if (!ChartsPlugIn())
        return;
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers);
    Item->Index = QString::number(TObjectManagerConstsDataType::LabResults);
    Item->Title = LrvText("Lab Results");
    // The item is moved into the plug-in object, so Item is empty afterwards. The factory makes a
    // new wrapper on each call, and each wrapper has its own window.
    ChartsPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TLabResultsPlugInWrapper>());
    });
}

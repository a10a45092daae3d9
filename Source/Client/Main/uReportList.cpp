/*
 * Provides the reports window and the plug-in object that opens it. The factory makes a wrapper
 * whose Execute looks for an open window and, failing that, creates an MDI child. The window sets
 * its caption, help context and file filters, and hands a chosen file to the fast report preview.
 */
#include "uReportList.h"

#include "uZOLTReportPreview.h"

#include "uPreviewFastReport.h"

#include "uZOLTInterfacedObjects.h"

#include <QCoreApplication>
#include <QFileDialog>

KV_DEFINE_CLASS(TfrmReportList, TfrmZOLTReportList)

namespace {

QString RlwText(const char *Text) {
    return QCoreApplication::translate("uReportList", Text);
}

class TReportListWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override {
        // Looked up by class name as text, so renaming the class means changing this string too.
        if (ShowExistingWindow(QStringLiteral("TfrmReportList")))
            return;
        TfrmZOLTForm::CreateMDI<TfrmReportList>(&Application())->Open(nullptr);
    }
};

} // namespace

TfrmReportList::TfrmReportList(TComponent *AOwner)
    : TfrmZOLTReportList(AOwner) {
    SetCaption(RlwText("Reports and Graphs"));
    SetHelpContext(1325);
    // The preview saves reports as .KRP: those load here as well.
    OpenDialog->setNameFilters(ReportFileNameFilters(RlwText(
        "Kelvaro Report Files (*.rpt)|*.rpt|Kelvaro Report Files (*.KRP *.krp)|*.KRP;*.krp")));
}

TfrmReportList::~TfrmReportList() = default;

void TfrmReportList::LoadReportFile(const QString &FileName) {
    (new TPreviewFastReportFactory)->Print(true, FileName, false);
}

TZOLTPlugInFactoryProc ReportListWrapperFactory() {
    // Makes the wrapper alone; the window waits for Execute.
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TReportListWrapper>()); };
}

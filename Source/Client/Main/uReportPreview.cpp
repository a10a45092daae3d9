/*
 * Puts the program's own preview window and save dialog on top of the general ones. A static
 * registrar makes this window the one that previews open, and NewPreview builds it for both the
 * MDI and the modal route. Printing either goes back to the report through PrintRequest or asks
 * for the printer options here. Fax and Route/File convert the pages to a TIFF stream and pass it
 * to an interface of the globals.
 */
#include "uReportPreview.h"

#include "uObjectManagerInclude.h"
#include "uPrinterOptions.h"
#include "uZOLTReport.h"
#include "uZOLTReportLib.h"

#include "KelButton.h"

#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTRouteInclude.h"

#include "UI/Guard.h"
#include "UI/frxPreview.h"

#include "RTL/Streams.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

KV_DEFINE_CLASS(TfrmReportPreview, TfrmZOLTReportPreview)
KV_DEFINE_CLASS(TfrmReportExport, TfrmZOLTReportExport)

namespace {

QString RpvText(const char *Text) {
    return QCoreApplication::translate("uReportPreview", Text);
}

// Used for the widget's minimum size and for the computed start size, which keeps the two in
// agreement.
constexpr int MinPreviewWidth = 635;
constexpr int MinPreviewHeight = 470;

// Every banded report's preview opens the program's window.
const struct TPreviewClassRegistrar {
    TPreviewClassRegistrar() {
        RegisterPreviewClass(
            [](const TRptDocument &Pages) { TfrmReportPreviewInterface::Show(Pages); });
    }
    // Withdraws the lambda when static objects are destroyed, so it does not stay registered after
    // its registrar.
    ~TPreviewClassRegistrar() { RegisterPreviewClass(nullptr); }
} PreviewClassRegistrar;

// Copies field by field, so a setting that is not listed here keeps the target's value.
void CopyPrinterSettings(const TQuickRepPrinterSettings &From, TQuickRepPrinterSettings &To) {
    To.PrinterIndex = From.PrinterIndex;
    To.OutputBin = From.OutputBin;
    To.FirstPage = From.FirstPage;
    To.LastPage = From.LastPage;
    To.Copies = From.Copies;
}

} // namespace

TfrmReportPreview::TfrmReportPreview(TComponent *AOwner, const TRptDocument *APrinter)
    : TfrmZOLTReportPreview(AOwner, APrinter) {
    SetCaption(RpvText("Print Preview"));
    SetHelpContext(963);
    lblPages->setText(RpvText("Page"));
    setMinimumSize(MinPreviewWidth, MinPreviewHeight);
    itmFax = new QAction(RpvText("Fax"), this);
    itmFax->setObjectName(QStringLiteral("itmFax"));
    itmRouteFile = new QAction(RpvText("Route/File"), this);
    itmRouteFile->setObjectName(QStringLiteral("itmRouteFile"));
    // Beside Save To File.
    QAction *Before = tbrMain->actions().value(tbrMain->actions().indexOf(itmSaveToFile) + 1);
    // Both are inserted in front of the same action, so Fax comes first and Route/File after it.
    // If Save To File is the last action, value() gives null for the index past the end, and
    // insertAction then appends.
    tbrMain->insertAction(Before, itmFax);
    tbrMain->insertAction(Before, itmRouteFile);
    QObject::connect(itmFax, &QAction::triggered, this,
                     [this] { Guarded([this] { FaxClick(); }); });
    QObject::connect(itmRouteFile, &QAction::triggered, this,
                     [this] { Guarded([this] { RouteFileClick(); }); });
}

TfrmReportPreview::~TfrmReportPreview() = default;

void TfrmReportPreview::GetFormSizeAndPos(const QRect &R, int &AWidth, int &AHeight, int &ALeft,
                                          int &ATop) {
    // The MDI area, centred, never below the least size.
    AWidth = std::max(R.width(), MinPreviewWidth);
    AHeight = std::max(R.height(), MinPreviewHeight);
    // When the area is large enough this adds 0. An area 400 wide at left 0 gives a width of 635
    // and a left of (400 - 635) / 2 = -117, so the window sticks out about evenly on both sides.
    ALeft = R.left() + (R.width() - AWidth) / 2;
    ATop = R.top() + (R.height() - AHeight) / 2;
}

void TfrmReportPreview::PrintClick() {
    if (PrintRequest) {
        // The report asks for its printer options itself.
        PrintRequest();
        return;
    }
    // Reached when the report gave no print request. A null QRPrinter() ends the call quietly, as
    // in FaxClick and RouteFileClick.
    if (!QRPrinter())
        return;
    if (!uPrinterOptions::OpenPrinterOptions(&PrinterSettings(), QRPrinter(), this))
        return;
    PrintPages();
}

TfrmZOLTReportExport *TfrmReportPreview::NeedExportForm() {
    return TfrmZOLTForm::CreateAppModal<TfrmReportExport>(this);
}

void TfrmReportPreview::FaxClick() {
    if (!QRPrinter())
        return;
    TZOLTNewFaxTIFStream NewFax;
    ConvertReportToTIFFStream(NewFax.Stream(), *QRPrinter());
    const TInterfacePtr<IZOLTGlobalsFax> Fax = CheckZOLTGlobalsForFaxIntf();
    // The conversion wrote to this stream, so it is rewound before SendFax gets it. NewFax is a
    // local object: its address holds good until this method returns.
    NewFax.Stream()->SetPosition(0);
    Fax->SendFax(&NewFax);
}

void TfrmReportPreview::RouteFileClick() {
    if (!QRPrinter())
        return;
    TZOLTNewRoute NewRoute;
    ConvertReportToTIFFStream(NewRoute.Stream(), *QRPrinter());
    NewRoute.ObjTypeID = TObjectManagerConstsDataType::TIF;
    NewRoute.ObjCompID = TObjectManagerConstsCompression::Pkzip;
    const TInterfacePtr<IZOLTGlobalsRoute> Route = CheckZOLTGlobalsForRouteIntf();
    // Rewound after the conversion for the same reason as in FaxClick; NewRoute too lives just to
    // the end of the method.
    NewRoute.Stream()->SetPosition(0);
    Route->SendRoute(&NewRoute, nullptr);
}

// ---- save dialog

TfrmReportExport::TfrmReportExport(TComponent *AOwner)
    : TfrmZOLTReportExport(AOwner) {
    FAppName = RpvText("Kelvaro");
    FAppFileExt = QStringLiteral("KRP");
    SetHelpContext(5331);
    if (bbnHelp)
        bbnHelp->SetHelpContext(5003);
    if (bbnCancel)
        bbnCancel->SetHelpContext(5002);
}

TfrmReportExport::~TfrmReportExport() = default;

// ---- the preview class

namespace {
// Shared by Show and ShowModal. The form comes back filled but not shown; the caller has to call
// ClassFormShow.
TfrmReportPreview *NewPreview(const TRptDocument &APrinter, bool Modal) {
    TfrmReportPreview *Form =
        Modal ? TfrmZOLTForm::CreateAppModal<TfrmReportPreview>(&Application(), &APrinter)
              : TfrmZOLTForm::CreateMDISizeable<TfrmReportPreview>(&Application(), &APrinter);
    // Without a report being previewed, the window keeps its own printer settings and PrintClick
    // takes the printer options route.
    if (TCustomQuickRep *Report = PreviewingReport()) {
        CopyPrinterSettings(*Report->PrinterSettings(), Form->PrinterSettings());
        // The owner has to be a TfrmZOLTReport to hand over a print request; for another owner the
        // cast gives null and PrintRequest is left as it was.
        if (auto *Made = dynamic_cast<TfrmZOLTReport *>(Report->Owner()))
            Form->PrintRequest = Made->PreviewPrintRequest();
    }
    QString Caption = RpvText("Print Preview");
    // A document titled "Aging" gives "Print Preview - Aging"; one without a title keeps the plain
    // caption.
    if (!APrinter.Title.isEmpty())
        Caption += QStringLiteral(" - ") + APrinter.Title;
    Form->SetCaption(Caption);
    Form->qrpPreview->SetZoomMode(TfrxZoomMode::zmPageWidth);
    return Form;
}
} // namespace

TfrmReportPreview *TfrmReportPreviewInterface::Show(const TRptDocument &APrinter) {
    TfrmReportPreview *Form = NewPreview(APrinter, false);
    Form->ClassFormShow();
    return Form;
}

void TfrmReportPreviewInterface::ShowModal(const TRptDocument &APrinter) {
    NewPreview(APrinter, true)->ClassFormShow();
}

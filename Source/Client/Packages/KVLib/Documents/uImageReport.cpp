/*
 * Prints one or two pictures from blob fields under a title, once a permission check has passed.
 * The print functions create the form and call OpenReport, which turns the fields into picture
 * bytes, sizes the bands and starts the report. The bands form a chain of detail, second image and
 * flag. When the empty flag band at its end has printed, it sets the flag that stops the report
 * asking for more data, so that band must stay linked whichever layout is used.
 */
#include "uImageReport.h"

#include "uDBImageFrame.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

KV_DEFINE_CLASS(TfrmImageReport, TfrmZOLTReportGeneric)

namespace {

// The picture as the report keeps it: JPEG as stored, anything else it can read as PNG.
QByteArray PrintablePicture(TField *Field) {
    const QByteArray Blob = Field ? Field->AsBytes() : QByteArray();
    // Has to stay ahead of the JPEG test: a blob that is no picture fails here, so two matching
    // first bytes alone don't get it into the report.
    const QImage Image = DecodeDBImage(Blob);
    if (Blob.startsWith("\xFF\xD8"))
        return Blob;
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Png;
}

// The band gets the same margin below the picture as above it: with Top at 0.1, a 3 inch picture
// needs 3 + 2 x 0.1 = 3.2 inches.
void ShowPicture(TQRImage *Image, TQRCustomBand *Band, const QByteArray &Picture, float SizeX,
                 float SizeY) {
    Image->Picture()->SetData(Picture);
    Image->Stretch = true;
    Image->Width = SizeX;
    Image->Height = SizeY;
    Band->Height = SizeY + 2 * Image->Top;
}

const TZOLTPlugInRegistrar ImageReportPermission(
    [] {
        ZOLTPermissionsMasterList()->AddPermissionExecute(PrintImagesPermission(),
                                                          PrintImagesPermission());
    },
    [] { ZOLTPermissionsMasterList()->RemovePermission(PrintImagesPermission()); });

} // namespace

// The translated text is itself the permission's key, so registering, removing and checking it all
// go through this function.
QString PrintImagesPermission() {
    return QCoreApplication::translate("uImageReport", "Print Images");
}

TfrmImageReport::TfrmImageReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetFormName(QStringLiteral("frmImageReport"));
    imgImage1 = new TQRImage(DetailBand1);
    imgImage1->SetName(QStringLiteral("imgImage1"));
    imgImage1->Top = 0.1;
    bndSecondImage = new TQRChildBand(qrpReport);
    bndSecondImage->SetName(QStringLiteral("bndSecondImage"));
    bndSecondImage->ParentBand = DetailBand1;
    imgImage2 = new TQRImage(bndSecondImage);
    imgImage2->SetName(QStringLiteral("imgImage2"));
    imgImage2->Top = 0.1;
    bndFlag = new TQRChildBand(qrpReport);
    bndFlag->SetName(QStringLiteral("bndFlag"));
    bndFlag->ParentBand = bndSecondImage;
    // Takes no room on the page; the band is there for its AfterPrint event.
    bndFlag->Height = 0;
    bndFlag->AfterPrint = [this](TQRCustomBand *, bool) { FFlagPrinted = true; };
    // One detail record: more data until the flag band has printed.
    qrpReport->OnNeedData = [this](TObject *, bool &MoreData) { MoreData = !FFlagPrinted; };
    // Assigning BeforePrint replaces the handler already there, so that one is kept and called
    // after the reset.
    const auto Inherited = qrpReport->BeforePrint;
    qrpReport->BeforePrint = [this, Inherited](TCustomQuickRep *Sender, bool &Print) {
        // Left true by an earlier run, the flag would make OnNeedData report no data and no
        // picture would print.
        FFlagPrinted = false;
        if (Inherited)
            Inherited(Sender, Print);
    };
}

TfrmImageReport::~TfrmImageReport() = default;

void TfrmImageReport::OpenReport(TField *APicture1, TField *APicture2, const QString &Title,
                                 float SizeX, float SizeY, TStrings *DescStringList,
                                 bool APreview) {
    // Both decoded first, so a bad blob prints nothing at all.
    const QByteArray First = PrintablePicture(APicture1);
    const QByteArray Second = APicture2 ? PrintablePicture(APicture2) : QByteArray();
    ShowPicture(imgImage1, DetailBand1, First, SizeX, SizeY);
    if (APicture2) {
        ShowPicture(imgImage2, bndSecondImage, Second, SizeX, SizeY);
    } else {
        // Without a second picture the flag band moves up to the detail band. Under the disabled
        // band it might not print, and MoreData would then stay true.
        bndSecondImage->ParentBand = nullptr;
        bndFlag->ParentBand = DetailBand1;
        bndSecondImage->Enabled = false;
    }
    qrpReport->ReportTitle = Title;
    // Without a list the report's description stays as it is.
    if (DescStringList)
        qrpReport->Description()->Assign(*DescStringList);
    PrintReport(APreview);
}

namespace {

void PrintImages(TField *APicture1, TField *APicture2, const QString &Title, float SizeX,
                 float SizeY, TStrings *DescStringList, bool APreview) {
    if (!ZOLTCheckPermission(QStringLiteral("TfrmImageReport"), PrintImagesPermission(),
                             TZOLTPermissionFlag::perView, false))
        return;
    auto *Report = TfrmZOLTForm::Create<TfrmImageReport>(&Application());
    try {
        Report->OpenReport(APicture1, APicture2, Title, SizeX, SizeY, DescStringList, APreview);
    } catch (...) {
        // The application owns the form, so after a failure it would live on until exit; it is
        // released before the error goes on to the caller.
        Report->Release();
        throw;
    }
}

} // namespace

void PrintImageReport(TField *APicture1, const QString &Title, float SizeX, float SizeY,
                      TStrings *DescStringList, bool APreview) {
    PrintImages(APicture1, nullptr, Title, SizeX, SizeY, DescStringList, APreview);
}

// A null APicture2 gives the same layout as PrintImageReport.
void Print2ImageReport(TField *APicture1, TField *APicture2, const QString &Title, float SizeX,
                       float SizeY, TStrings *DescStringList, bool APreview) {
    PrintImages(APicture1, APicture2, Title, SizeX, SizeY, DescStringList, APreview);
}

/*
 * Lays out a common report page: a title band with page number, print time and description, a
 * smaller page header, and a detail band that is left without content. Small local helpers create
 * and place the objects, and AddLabel adds text to a band in the same way. The description and the
 * print time are filled in while the report is generated, not when it is built. Positions and
 * sizes are in inches, font sizes in points.
 */
#include "uZOLTReportGeneric.h"

#include "uKelvaAppGlobals.h"

#include "Report/QuickRpt.h"
#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

KV_DEFINE_CLASS(TfrmZOLTReportGeneric, TfrmZOLTReport)

namespace {

// Letter paper is 8.5 in wide; less the base report's two margins of 0.5 in, 7.5 in remain.
constexpr double GenericBandWidth = 7.5;

template <class T>
T *GenericAdd(TQRCustomBand *Band, const QString &Name, double Left, double Top, double Width,
              double Height, double FontSize) {
    auto *Object = new T(Band);
    Object->SetName(Name);
    Object->Left = Left;
    Object->Top = Top;
    Object->Width = Width;
    Object->Height = Height;
    // A size of 0 leaves the object's font as it was created; the line shape QRShape1 passes 0.
    if (FontSize > 0)
        Object->Font()->SetSize(FontSize);
    return Object;
}

TQRSysData *GenericSysData(TQRCustomBand *Band, const QString &Name, TQRSysDataType Data,
                           double Left, double Top, double Width, double FontSize) {
    // Points become inches at 72 to the inch, and the factor 1.3 adds room around the line: 16
    // points give a height of about 0.29, 8 points about 0.14.
    auto *Sys = GenericAdd<TQRSysData>(Band, Name, Left, Top, Width, FontSize / 72 * 1.3, FontSize);
    Sys->Data = Data;
    return Sys;
}

TQRBand *GenericBand(TComponent *Report, const QString &Name, TQRBandType Kind, double Height) {
    auto *Band = new TQRBand(Report);
    Band->SetName(Name);
    Band->BandType = Kind;
    Band->Height = Height;
    Band->Width = GenericBandWidth;
    return Band;
}

} // namespace

TfrmZOLTReportGeneric::TfrmZOLTReportGeneric(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , Now([] { return QDateTime::currentDateTime(); }) {
    const QString Page = QCoreApplication::translate("uZOLTReportGeneric", "Page");

    TitleBand1 = GenericBand(qrpReport, QStringLiteral("TitleBand1"), TQRBandType::rbTitle, 0.97);
    // The description starts at 0.44 and is 0.5 high, so it ends at 0.94, just inside the band's
    // 0.97. A longer text stretches the memo, and the band has to stretch with it.
    TitleBand1->Stretch = true;
    sysReportTitle = GenericSysData(TitleBand1, QStringLiteral("sysReportTitle"),
                                    TQRSysDataType::qrsReportTitle, 0, 0, 5.4, 16);
    // The captions stand at 5.6, clear of the title that ends at 5.4. They are 0.5 wide, so the
    // values follow at 6.1, and their width of 1.4 ends at 7.5, the band's right edge.
    lblPageTitle = AddLabel(TitleBand1, QStringLiteral("lblPageTitle"), Page, 5.6, 0.02, 0.5, 8);
    sysPageNumberTitle = GenericSysData(TitleBand1, QStringLiteral("sysPageNumberTitle"),
                                        TQRSysDataType::qrsPageNumber, 6.1, 0.02, 1.4, 8);
    lblPrintedTitle =
        AddLabel(TitleBand1, QStringLiteral("lblPrintedTitle"),
                 QCoreApplication::translate("uZOLTReportGeneric", "Printed"), 5.6, 0.18, 0.5, 8);
    // The caption stays empty because OnPrint supplies the text when the label prints.
    txtPrintedTitle =
        AddLabel(TitleBand1, QStringLiteral("txtPrintedTitle"), QString(), 6.1, 0.18, 1.4, 8);
    txtPrintedTitle->OnPrint = [this](TQRCustomLabel *Sender, QString &Value) {
        txtPrintedTitlePrint(Sender, Value);
    };
    QRShape1 = GenericAdd<TQRShape>(TitleBand1, QStringLiteral("QRShape1"), 0, 0.36,
                                    GenericBandWidth, 0.04, 0);
    QRShape1->Shape = TQRShapeType::qrsHorLine;
    mmoReportDescription = GenericAdd<TQRMemo>(TitleBand1, QStringLiteral("mmoReportDescription"),
                                               0, 0.44, GenericBandWidth, 0.5, 8);
    mmoReportDescription->WordWrap = true;
    mmoReportDescription->AutoStretch = true;
    TitleBand1->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) {
        TitleBand1BeforePrint(Sender, Print);
    };

    PageHeaderBand1 =
        GenericBand(qrpReport, QStringLiteral("PageHeaderBand1"), TQRBandType::rbPageHeader, 0.26);
    // Uses the same columns as the title band, at 10 points.
    sysReportTitleHeader = GenericSysData(PageHeaderBand1, QStringLiteral("sysReportTitleHeader"),
                                          TQRSysDataType::qrsReportTitle, 0, 0.02, 5.4, 10);
    lblPageHeader =
        AddLabel(PageHeaderBand1, QStringLiteral("lblPageHeader"), Page, 5.6, 0.02, 0.5, 10);
    sysPageNumberHeader = GenericSysData(PageHeaderBand1, QStringLiteral("sysPageNumberHeader"),
                                         TQRSysDataType::qrsPageNumber, 6.1, 0.02, 1.4, 10);

    DetailBand1 =
        GenericBand(qrpReport, QStringLiteral("DetailBand1"), TQRBandType::rbDetail, 0.42);
}

TfrmZOLTReportGeneric::~TfrmZOLTReportGeneric() = default;

TQRLabel *TfrmZOLTReportGeneric::AddLabel(TQRCustomBand *Band, const QString &Name,
                                          const QString &Caption, double Left, double Top,
                                          double Width, double FontSize) {
    // A FontSize of 0 or less takes the report font's size. The height follows from the size
    // really used, so the base report's 10 points give about 0.18.
    const double Size = FontSize > 0 ? FontSize : qrpReport->Font()->Size();
    auto *Label = GenericAdd<TQRLabel>(Band, Name, Left, Top, Width, Size / 72 * 1.3, Size);
    Label->Caption = Caption;
    return Label;
}

void TfrmZOLTReportGeneric::SetHeaderColor(TQRCustomBand *Band) {
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    // The globals' own default.
    constexpr std::int32_t GenericHeaderColor = 13816530;
    // Without the application's globals the band still gets a colour, from the constant above.
    Band->Color = Globals ? Globals->BandColor : GenericHeaderColor;
}

void TfrmZOLTReportGeneric::TitleBand1BeforePrint(TQRCustomBand *, bool &) {
    // Copied just before the band prints, so a description set after construction still appears.
    mmoReportDescription->Lines()->Assign(*qrpReport->Description());
}

void TfrmZOLTReportGeneric::txtPrintedTitlePrint(TQRCustomLabel *, QString &Value) {
    // Now is a stored function, so the clock is read at each print of the label. The C locale
    // keeps the text the same under every user's language; with AP the hours run to 12, so a
    // quarter past two in the afternoon prints as 02:15 PM.
    Value = QLocale::c().toString(Now(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

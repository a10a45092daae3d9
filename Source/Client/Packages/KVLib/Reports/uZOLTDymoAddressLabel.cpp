/*
 * Lays out and prints address labels for a label printer, one page per row of memMain. The
 * constructor builds the table, the page, one detail band and its turned text lines once. Before
 * each run PrepareReport turns FOptions into captions and sizes, and DymoLabel then hands over to
 * PrintReport. While printing, the band's BeforePrint handler fills the four address lines from
 * the current row, so memMain must be filled and the options set before DymoLabel is called.
 */
#include "uZOLTDymoAddressLabel.h"

#include "uZOLTAddressLabel.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

KV_DEFINE_CLASS(TfrmZOLTDymoAddressLabel, TfrmZOLTReport)

namespace {

// The layout is drawn in screen pixels.
constexpr double Px(double Pixels) {
    // Converts at 96 pixels to the inch, so Px(384) is 4.0 and Px(48) is 0.5. Page sizes and
    // margins are plain inches, so any pixel figure has to pass through here first.
    return Pixels / 96.0;
}

TQRLabel *DymoLine(TQRCustomBand *Band, const char *Name, double Left, double Size) {
    auto *Line = new TQRLabel(Band);
    Line->SetName(QLatin1String(Name));
    Line->Rotation = 270;
    Line->Font()->SetName(QStringLiteral("Arial"));
    Line->Font()->SetSize(Size);
    Line->Left = Px(Left);
    Line->Top = Px(4);
    // The text is turned, so Width is the room for the height of one line. Size 12 gives 19.2
    // pixels, inside the 20-pixel step between address lines; size 10 gives 16, inside the
    // 17-pixel step of the return lines. A larger font needs a larger step.
    Line->Width = Px(Size * 1.6);
    Line->Height = Px(204);
    return Line;
}

} // namespace

TfrmZOLTDymoAddressLabel::TfrmZOLTDymoAddressLabel(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , FOptions(std::make_unique<TDymoLabelOptions>()) {
    SetFormName(QStringLiteral("frmZOLTDymoAddressLabel"));
    memMain = NewAddressLabelTable(this);
    qrpReport->DataSet = memMain;
    qrpReport->PrintIfEmpty = false;
    TQRPage *Page = qrpReport->Page();
    Page->SetPaperSize(TQRPaperSize::Custom);
    Page->SetWidth(4.0);
    Page->SetLength(2.312);
    Page->TopMargin = Page->BottomMargin = Page->LeftMargin = Page->RightMargin = 0.05;
    DetailBand1 = new TQRBand(qrpReport);
    DetailBand1->SetName(QStringLiteral("DetailBand1"));
    DetailBand1->BandType = TQRBandType::rbDetail;
    DetailBand1->Width = Px(372);
    DetailBand1->Height = Px(212);
    // Each row starts a new page, which is what puts one address on each label.
    DetailBand1->ForceNewPage = true;
    lblLine1 = DymoLine(DetailBand1, "lblLine1", 80, 12);
    lblLine2 = DymoLine(DetailBand1, "lblLine2", 60, 12);
    lblLine3 = DymoLine(DetailBand1, "lblLine3", 40, 12);
    lblLine4 = DymoLine(DetailBand1, "lblLine4", 20, 12);
    shpLine = new TQRShape(DetailBand1);
    shpLine->SetName(QStringLiteral("shpLine"));
    shpLine->Shape = TQRShapeType::qrsVertLine;
    shpLine->Left = Px(250);
    shpLine->Top = Px(4);
    shpLine->Width = Px(2);
    shpLine->Height = Px(204);
    lblReturnName = DymoLine(DetailBand1, "lblReturnName", 340, 10);
    lblReturnStreet = DymoLine(DetailBand1, "lblReturnStreet", 323, 10);
    lblReturnStreet2 = DymoLine(DetailBand1, "lblReturnStreet2", 306, 10);
    lblReturnCSZ = DymoLine(DetailBand1, "lblReturnCSZ", 289, 10);
    DetailBand1->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) {
        DetailBand1BeforePrint(Sender, Print);
    };
}

TfrmZOLTDymoAddressLabel::~TfrmZOLTDymoAddressLabel() = default;

void TfrmZOLTDymoAddressLabel::PrepareReport() {
    // Return[0] to Return[3] are read without a check, so AddressLabelLines has to give at least
    // four entries, blank ones included.
    const QStringList Return = AddressLabelLines(FOptions->ReturnName, FOptions->ReturnStreet,
                                                 FOptions->ReturnStreet2, FOptions->ReturnCSZ);
    lblReturnName->Caption = Return[0];
    lblReturnStreet->Caption = Return[1];
    lblReturnStreet2->Caption = Return[2];
    lblReturnCSZ->Caption = Return[3];
    TQRPage *Page = qrpReport->Page();
    double FirstLine = 80;
    switch (FOptions->LabelSize) {
    case TDymoLabelSize::dlsAddress30251:
        Page->SetWidth(Px(336));
        Page->SetLength(Px(108));
        DetailBand1->Width = Px(330);
        DetailBand1->Height = Px(98);
        shpLine->Enabled = false;
        FirstLine = 75;
        break;
    case TDymoLabelSize::dlsLargeAddress30256:
        // Everything the small label changes is set back here, so one form can print both sizes in
        // turn.
        Page->SetWidth(Px(384));
        Page->SetLength(Px(222));
        DetailBand1->Width = Px(372);
        DetailBand1->Height = Px(212);
        shpLine->Enabled = true;
        break;
    case TDymoLabelSize::dlsFolder30327:
        break;
    }
    TQRLabel *Lines[] = {lblLine1, lblLine2, lblLine3, lblLine4};
    for (int I = 0; I < 4; ++I) {
        // Later lines sit further left: from 80 they fall at 80, 60, 40 and 20, and from 75 at 75,
        // 55, 35 and 15. This must follow the switch, which settles FirstLine and the band height.
        Lines[I]->Left = Px(FirstLine - 20 * I);
        Lines[I]->Height = DetailBand1->Height - Px(8);
    }
    for (TQRLabel *Line : {lblReturnName, lblReturnStreet, lblReturnStreet2, lblReturnCSZ}) {
        // The return address shows only together with the divider, so shpLine->Enabled is the
        // single switch for both.
        Line->Enabled = shpLine->Enabled;
        Line->Height = DetailBand1->Height - Px(8);
    }
    shpLine->Height = DetailBand1->Height - Px(8);
}

void TfrmZOLTDymoAddressLabel::DymoLabel() {
    PrepareReport();
    PrintReport(FOptions->Preview);
}

void TfrmZOLTDymoAddressLabel::DetailBand1BeforePrint(TQRCustomBand *, bool &) {
    const auto Value = [this](const char *Name) {
        return memMain->FieldByName(QLatin1String(Name))->AsString();
    };
    const QStringList Lines =
        AddressLabelLines(Value("Name"), Value("Street"), Value("Street2"), Value("CSZ"));
    lblLine1->Caption = Lines[0];
    lblLine2->Caption = Lines[1];
    lblLine3->Caption = Lines[2];
    lblLine4->Caption = Lines[3];
}

/*
 * Rebuilds each source report inside the target report, walking from page to band to control.
 * Convert makes the page, stacks the bands and passes every band that has a counterpart to
 * AddObjects, which creates one view per control it recognizes. Positions are added up in inches
 * and turned into pixels only when they are stored. Names are chosen by asking the target which
 * ones are taken, so an object has to get its name before the next one is named.
 */
#include "qnConverterQuickReportToFastReport.h"

#include "Report/QuickRpt.h"
#include "Report/frxClass.h"

#include "Log/CodeSite.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

namespace {

// Layouts measure in inches, report files in screen pixels.
constexpr double ConvPixelsPerInch = 96;
// Pen and frame widths: thousandths of an inch against pixels.
double ConvPenPixels(int thousandths) {
    // The constant is a double, so fractions survive: a pen of 10 thousandths gives 10 * 96 / 1000
    // = 0.96 pixels.
    return thousandths * ConvPixelsPerInch / 1000;
}

TfrxBand *ConvNewBand(TQRBandType Kind, TComponent *Page) {
    switch (Kind) {
    case TQRBandType::rbTitle:
        return new TfrxHeader(Page);
    case TQRBandType::rbPageHeader:
        return new TfrxPageHeader(Page);
    case TQRBandType::rbDetail:
        return new TfrxDetailData(Page);
    case TQRBandType::rbPageFooter:
        return new TfrxPageFooter(Page);
    case TQRBandType::rbGroupHeader:
        return new TfrxGroupHeader(Page);
    case TQRBandType::rbGroupFooter:
        return new TfrxGroupFooter(Page);
    case TQRBandType::rbColumnHeader:
        return new TfrxColumnHeader(Page);
    case TQRBandType::rbChild:
        return new TfrxChild(Page);
    // The null returned below makes Convert pass over the band, so AddObjects never sees its
    // controls.
    case TQRBandType::rbSummary:
    case TQRBandType::rbSubDetail:
    case TQRBandType::rbOverlay:
        break;
    }
    return nullptr;
}

TfrxHAlign ConvAlign(TAlignment Alignment) {
    switch (Alignment) {
    case TAlignment::taRightJustify:
        return TfrxHAlign::haRight;
    case TAlignment::taCenter:
        return TfrxHAlign::haCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return TfrxHAlign::haLeft;
}

bool ConvIsLine(TQRShapeType Shape) {
    return Shape == TQRShapeType::qrsVertLine || Shape == TQRShapeType::qrsHorLine;
}

} // namespace

TConverterQuickReportToFastReport::TConverterQuickReportToFastReport() = default;
TConverterQuickReportToFastReport::~TConverterQuickReportToFastReport() = default;

void TConverterQuickReportToFastReport::Convert() {
    if (FSourceList.isEmpty())
        throw Exception(QStringLiteral("No quickreports have been added to SourceList!"));
    if (!FTarget)
        throw Exception(QStringLiteral("Target not assigned"));
    FTarget->Clear();
    for (int i = 0; i < FSourceList.size(); ++i) {
        auto *Page = new TfrxReportPage(FTarget);
        SetFrxUniqueName(Page);
        Page->SetDefaults();
        // Bands stand one under the other as the layout lists them.
        double Top = 0;
        for (TQRCustomBand *Band : FSourceList[i]->Bands()) {
            // Kept before Top moves on. The height is added even for a band that is then skipped,
            // so the bands below keep their distance: a 1 inch title, a 0.5 inch summary and a
            // footer put the footer at 1.5 inches, or 144 pixels.
            const double BandTop = Top;
            Top += Band->Height;
            TfrxBand *FrxBand = ConvNewBand(Band->BandType, Page);
            if (!FrxBand)
                continue;
            SetFrxUniqueName(FrxBand);
            FrxBand->Top = BandTop * ConvPixelsPerInch;
            FrxBand->Height = Band->Height * ConvPixelsPerInch;
            AddObjects(Band, FrxBand, i);
        }
    }
}

// Each branch creates the view with its own settings and leaves it in View; the shared tail then
// sets name and place. Control positions go over without the band's offset, because the view is
// created under the converted band.
void TConverterQuickReportToFastReport::AddObjects(TQRCustomBand *Band, TfrxComponent *FrxBand,
                                                   int ReportIndex) {
    for (TQRPrintable *Control : Band->Printables()) {
        TfrxView *View = nullptr;
        if (auto *Label = dynamic_cast<TQRCustomLabel *>(Control)) {
            auto *Memo = new TfrxMemoView(FrxBand);
            Memo->GapX = 0;
            Memo->GapY = 0;
            Memo->HAlign = ConvAlign(Label->Alignment);
            // Lines are read only when the caption is empty; a label with both keeps the caption.
            Memo->SetText(!Label->Caption.isEmpty() ? Label->Caption : Label->Lines()->Text());
            Memo->Font()->Assign(Label->Font());
            View = Memo;
        } else if (auto *Shape = dynamic_cast<TQRShape *>(Control)) {
            if (ConvIsLine(Shape->Shape)) {
                View = new TfrxLineView(FrxBand);
                View->Color = Shape->PenColor;
            } else {
                auto *FrxShape = new TfrxShapeView(FrxBand);
                switch (Shape->Shape) {
                case TQRShapeType::qrsRectangle:
                    FrxShape->Shape = TfrxShapeKind::skRectangle;
                    break;
                case TQRShapeType::qrsCircle:
                    FrxShape->Shape = TfrxShapeKind::skEllipse;
                    break;
                case TQRShapeType::qrsRoundRect:
                    FrxShape->Shape = TfrxShapeKind::skRoundRectangle;
                    break;
                // Only logged: the view stays with the kind its constructor gave it and still gets
                // a name, a place and a frame width.
                default:
                    CodeSite().Send(QStringLiteral("Unknown shape type"), Shape->Name());
                    break;
                }
                View = FrxShape;
            }
            View->FrameWidth = ConvPenPixels(Shape->PenWidth);
        } else if (auto *Image = dynamic_cast<TQRImage *>(Control)) {
            auto *Picture = new TfrxPictureView(FrxBand);
            Picture->Picture()->Assign(Image->Picture());
            View = Picture;
        } else if (auto *Check = dynamic_cast<TQRCheckBox *>(Control)) {
            auto *Box = new TfrxCheckBoxView(FrxBand);
            Box->FrameWidth = ConvPenPixels(Check->FrameWidth);
            Box->Checked = Check->Checked;
            Box->CheckStyle = TfrxCheckStyle::csLineCross;
            View = Box;
        } else {
            CodeSite().Send(QStringLiteral("Unknown object type"),
                            Control->Name() + QStringLiteral(" (") + Control->ClassName() +
                                QStringLiteral(")"));
            continue;
        }
        View->SetName(GuaranteeUniqueName(Control->Name(), ReportIndex));
        View->Left = Control->Left * ConvPixelsPerInch;
        View->Top = Control->Top * ConvPixelsPerInch;
        View->Width = Control->Width * ConvPixelsPerInch;
        View->Height = Control->Height * ConvPixelsPerInch;
    }
}

// The suffix counts reports from 1 and is appended again for as long as the name is taken. In the
// third report (index 2) a second Label1 becomes Label1_3, and Label1_3_3 if that exists too.
QString TConverterQuickReportToFastReport::GuaranteeUniqueName(const QString &Name,
                                                               int ReportIndex) const {
    QString Result = Name;
    const QString Suffix = QStringLiteral("_%1").arg(ReportIndex + 1);
    while (FTarget->FindObject(Result))
        Result += Suffix;
    return Result;
}

void TConverterQuickReportToFastReport::SetFrxUniqueName(TComponent *Component) const {
    // TfrxDetailData gives DetailData1, then DetailData2. The page class is the exception:
    // TfrxReportPage is cut to ReportPage and then shortened to Page, which gives Page1.
    QString Base = Component->ClassName();
    if (Base.startsWith(QLatin1String("Tfrx")))
        Base.remove(0, 4);
    if (Base == QLatin1String("ReportPage"))
        Base = QStringLiteral("Page");
    // Ends at the first number the target does not know, so a gap in the numbering is filled
    // before the end is extended.
    for (int n = 1;; ++n) {
        const QString Name = Base + QString::number(n);
        if (!FTarget->FindObject(Name)) {
            Component->SetName(Name);
            return;
        }
    }
}

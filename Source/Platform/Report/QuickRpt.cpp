/*
 * Turns a report's bands and the objects on them into a document of positioned page items, and
 * hands that document to a printer or a preview. Property tables for the layout classes come
 * first, then the generator, then the entry points. Prepare runs a generator over one report: it
 * walks the records, lays each band out at its own origin and places it at a running vertical
 * position, starting columns and pages as room runs out. Print and Preview both prepare first and
 * then pass on the finished pages. A composite report prepares its reports in turn and joins their
 * pages.
 */
#include "Report/QuickRpt.h"

#include "Report/ReportRender.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <utility>

KV_DEFINE_EXCEPTION(EInvalidGraphic)

namespace {

// Stands for the page count in a text until the last page is known.
const QChar QRPageCountMark(0xE000);

// Like the other enum tables here, a function-local static: it is built at the first call, so it
// can be used from other static initialisers whatever order they run in.
const TEnumInfo &QRPaperSizeInfo() {
    static const TEnumInfo info(QStringLiteral("TQRPaperSize"),
                                {"Letter", "Legal", "A4", "Custom"});
    return info;
}
const TEnumInfo &QROrientationInfo() {
    static const TEnumInfo info(QStringLiteral("TPrinterOrientation"),
                                {"poPortrait", "poLandscape"});
    return info;
}
const TEnumInfo &QRAlignmentInfo() {
    static const TEnumInfo info(QStringLiteral("TAlignment"),
                                {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}
const TEnumInfo &QRShapeTypeInfo() {
    static const TEnumInfo info(QStringLiteral("TQRShapeType"),
                                {"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine",
                                 "qrsTopAndBottom", "qrsRightAndLeft", "qrsRoundRect"});
    return info;
}
const TEnumInfo &QRSysDataInfo() {
    static const TEnumInfo info(QStringLiteral("TQRSysDataType"),
                                {"qrsPageNumber", "qrsPageCount", "qrsReportTitle",
                                 "qrsColumnNumber", "qrsDate", "qrsTime", "qrsDateTime",
                                 "qrsDetailNo"});
    return info;
}
const TEnumInfo &QRFontStyleInfo() {
    static const TEnumInfo info(QStringLiteral("TFontStyle"),
                                {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return info;
}
const TEnumInfo &QROptionInfo() {
    static const TEnumInfo info(QStringLiteral("TQuickRepOption"),
                                {"FirstPageHeader", "LastPageFooter"});
    return info;
}

// The set properties need plain functions over a bit mask; this pair and the next adapt the font's
// style and the report's options to that form.
std::uint64_t QRFontStyleGet(const TQRFont &f) {
    return f.Style();
}
void QRFontStyleSet(TQRFont &f, std::uint64_t v) {
    f.SetStyle(v);
}
std::uint64_t QROptionsGet(const TCustomQuickRep &r) {
    return r.Options;
}
void QROptionsSet(TCustomQuickRep &r, std::uint64_t v) {
    r.Options = v;
}

// Tells a picture by its leading bytes alone: the PNG signature or the start of a JPEG stream.
// Empty data matches neither, so callers that accept "no picture" must test for it first.
bool QRIsPicture(const QByteArray &data) {
    return data.startsWith("\x89PNG\r\n\x1a\n") || data.startsWith("\xFF\xD8\xFF");
}

// Returned by reference, so SetReportPreviewHook can store into it and ShowReportPreview can test
// it; it is empty until a hook is set.
TReportPreviewHook &QRPreviewHook() {
    static TReportPreviewHook hook;
    return hook;
}

// A reference to the pointer itself, so that Preview can swap it and put the earlier value back.
TCustomQuickRep *&QRPreviewing() {
    static TCustomQuickRep *report = nullptr;
    return report;
}

} // namespace

// ---- layout classes

KV_BEGIN_CLASS(TQRFont, TPersistent)
    .Property("Name", &TQRFont::Name, &TQRFont::SetName)
    .Default(QStringLiteral("Arial"))
    .Property("Size", &TQRFont::Size, &TQRFont::SetSize)
    .Default(10.0)
    .Property("Color", &TQRFont::Color, &TQRFont::SetColor)
    .Default(0)
    .Set("Style", QStringLiteral("TFontStyles"), QRFontStyleInfo(), &QRFontStyleGet,
         &QRFontStyleSet)
    .Default(0);
KV_END_CLASS

void TQRFont::Assign(const TPersistent *source) {
    if (const auto *f = dynamic_cast<const TQRFont *>(source)) {
        FName = f->FName;
        FSize = f->FSize;
        FColor = f->FColor;
        FStyle = f->FStyle;
        return;
    }
    TPersistent::Assign(source);
}

// The page font keeps its size in hundredths of the font's unit, rounded to nearest: 8.25 becomes
// 825. The colour is not part of it; LayOutLabel sets that on the text item.
TRptFont TQRFont::PageFont() const {
    TRptFont f;
    f.Name = FName;
    f.Size = std::int32_t(std::lround(FSize * 100));
    f.Style = std::uint8_t(FStyle);
    return f;
}

KV_BEGIN_CLASS(TQRPicture, TPersistent).Property("Data", &TQRPicture::Data, &TQRPicture::SetData);
KV_END_CLASS

void TQRPicture::SetData(const QByteArray &value) {
    // Empty data is accepted and clears the picture. The check comes before the assignment, so
    // refused data leaves the present picture as it was.
    if (!value.isEmpty() && !QRIsPicture(value))
        throw EInvalidGraphic(QStringLiteral("Unknown picture file format"));
    FData = value;
}

void TQRPicture::LoadFromFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    // Goes through SetData so that a file's content meets the same format check as data set
    // directly.
    SetData(file.readAll());
}

void TQRPicture::Assign(const TPersistent *source) {
    if (const auto *p = dynamic_cast<const TQRPicture *>(source)) {
        FData = p->FData;
        return;
    }
    TPersistent::Assign(source);
}

// The stored Width and Length are the paper's own sides, read through PaperWidth and PaperLength.
// They do not change with the orientation, unlike what Width() and Length() return.
KV_BEGIN_CLASS(TQRPage, TPersistent)
    .Enum("PaperSize", QRPaperSizeInfo(), &TQRPage::PaperSize, &TQRPage::SetPaperSize)
    .Default(0)
    .Enum("Orientation", QROrientationInfo(), &TQRPage::Orientation, &TQRPage::SetOrientation)
    .Default(0)
    .Property("Width", &TQRPage::PaperWidth, &TQRPage::SetWidth)
    .Default(8.5)
    .Property("Length", &TQRPage::PaperLength, &TQRPage::SetLength)
    .Default(11.0)
    .Property("TopMargin", &TQRPage::TopMargin)
    .Default(0.5)
    .Property("BottomMargin", &TQRPage::BottomMargin)
    .Default(0.5)
    .Property("LeftMargin", &TQRPage::LeftMargin)
    .Default(0.5)
    .Property("RightMargin", &TQRPage::RightMargin)
    .Default(0.5)
    .Property("Columns", &TQRPage::Columns)
    .Default(1)
    .Property("ColumnSpace", &TQRPage::ColumnSpace)
    .Default(0.0);
KV_END_CLASS

void TQRPage::SetPaperSize(TQRPaperSize value) {
    FPaperSize = value;
    // Sizes are kept in inches, so A4's 210 by 297 mm become about 8.27 by 11.69. Custom leaves
    // both sides as they are, which lets the setters below switch to it without losing a size.
    switch (value) {
    case TQRPaperSize::Letter:
        FPaperWidth = 8.5;
        FPaperLength = 11;
        break;
    case TQRPaperSize::Legal:
        FPaperWidth = 8.5;
        FPaperLength = 14;
        break;
    case TQRPaperSize::A4:
        FPaperWidth = 210 / 25.4;
        FPaperLength = 297 / 25.4;
        break;
    case TQRPaperSize::Custom:
        break;
    }
}

// Landscape swaps the sides only on reading: Letter stays stored as 8.5 by 11 and reads as 11 wide
// and 8.5 long. The generator takes its page size from this pair.
double TQRPage::Width() const {
    return FOrientation == TPrinterOrientation::poLandscape ? FPaperLength : FPaperWidth;
}
double TQRPage::Length() const {
    return FOrientation == TPrinterOrientation::poLandscape ? FPaperWidth : FPaperLength;
}
// Sets the paper's side, not the oriented one: in landscape this changes what Length() returns.
// Setting the value already held keeps the named size, so 8.5 on Letter stays Letter while 9 turns
// it into Custom.
void TQRPage::SetWidth(double value) {
    if (value == FPaperWidth)
        return;
    FPaperWidth = value;
    FPaperSize = TQRPaperSize::Custom;
}
void TQRPage::SetLength(double value) {
    if (value == FPaperLength)
        return;
    FPaperLength = value;
    FPaperSize = TQRPaperSize::Custom;
}

KV_BEGIN_CLASS(TQuickRepPrinterSettings, TPersistent)
    .Property("PrinterIndex", &TQuickRepPrinterSettings::PrinterIndex)
    .Default(-1)
    .Property("OutputBin", &TQuickRepPrinterSettings::OutputBin)
    .Default(0)
    .Property("FirstPage", &TQuickRepPrinterSettings::FirstPage)
    .Default(0)
    .Property("LastPage", &TQuickRepPrinterSettings::LastPage)
    .Default(0)
    .Property("Copies", &TQuickRepPrinterSettings::Copies)
    .Default(1);
KV_END_CLASS

KV_BEGIN_CLASS(TQRPrintable, TComponent)
    .Property("Left", &TQRPrintable::Left)
    .Property("Top", &TQRPrintable::Top)
    .Property("Width", &TQRPrintable::Width)
    .Property("Height", &TQRPrintable::Height)
    .Property("Enabled", &TQRPrintable::Enabled)
    .Default(true)
    .Property("Font", &TQRPrintable::Font)
    .Property("Color", &TQRPrintable::Color)
    .Default(0xFFFFFF)
    .Property("Transparent", &TQRPrintable::Transparent)
    .Default(true)
    .Property("Frame", &TQRPrintable::Frame);
KV_END_CLASS

TQRPrintable::TQRPrintable(TComponent *owner)
    : TComponent(owner)
    , FFont(std::make_unique<TQRFont>())
    , FFrame(std::make_unique<TQRFrame>()) {}
TQRPrintable::~TQRPrintable() = default;

// The band is the object's owner; the result is null when the owner is something else or there is
// none.
TQRCustomBand *TQRPrintable::Band() const {
    return dynamic_cast<TQRCustomBand *>(Owner());
}

KV_BEGIN_CLASS(TQRCustomLabel, TQRPrintable)
    .Property("Caption", &TQRCustomLabel::Caption)
    .Property("Lines", &TQRCustomLabel::Lines)
    .Enum("Alignment", QRAlignmentInfo(), &TQRCustomLabel::Alignment)
    .Default(0)
    .Property("WordWrap", &TQRCustomLabel::WordWrap)
    .Default(false)
    .Property("AutoStretch", &TQRCustomLabel::AutoStretch)
    .Default(false)
    .Property("Rotation", &TQRCustomLabel::Rotation)
    .Default(0);
KV_END_CLASS

TQRCustomLabel::TQRCustomLabel(TComponent *owner)
    : TQRPrintable(owner)
    , FLines(std::make_unique<TStringList>()) {}
TQRCustomLabel::~TQRCustomLabel() = default;

// The caption wins, and the lines serve only when it is empty. The report argument is for the
// overrides, which need its data set or its counters.
QString TQRCustomLabel::PrintText(TQuickRep &) const {
    return Caption.isEmpty() ? FLines->Text() : Caption;
}

KV_DEFINE_CLASS(TQRLabel, TQRCustomLabel)
KV_DEFINE_CLASS(TQRMemo, TQRCustomLabel)

KV_BEGIN_CLASS(TQRDBText, TQRCustomLabel)
    .Property("DataSet", &TQRDBText::DataSet)
    .Property("DataField", &TQRDBText::DataField);
KV_END_CLASS

QString TQRDBText::PrintText(TQuickRep &report) const {
    // The object's own data set comes before the report's, so one band can show fields of several
    // data sets.
    TDataSet *ds = DataSet ? DataSet : report.DataSet;
    // A missing or closed data set, or an empty field name, prints as empty text instead of
    // raising an error.
    if (!ds || !ds->Active() || DataField.isEmpty())
        return QString();
    return ds->FieldByName(DataField)->AsString();
}

KV_BEGIN_CLASS(TQRSysData, TQRCustomLabel)
    .Enum("Data", QRSysDataInfo(), &TQRSysData::Data)
    .Default(0)
    .Property("Text", &TQRSysData::Text);
KV_END_CLASS

QString TQRSysData::PrintText(TQuickRep &report) const {
    // Read afresh for each object at the moment it is laid out, so a long report may show
    // different times on its pages.
    const QDateTime now = QDateTime::currentDateTime();
    // Text is a prefix in each case: with "Page " on the third page the result is "Page 3". The
    // counters are those the generator keeps in the report while it runs.
    switch (Data) {
    case TQRSysDataType::qrsPageNumber:
        return Text + QString::number(report.PageNumber());
    case TQRSysDataType::qrsPageCount:
        // The total is not known while pages are still being made, so the mark goes into the text
        // and the generator's FillPageCount replaces it at the end.
        return Text + QRPageCountMark;
    case TQRSysDataType::qrsReportTitle:
        return Text + report.ReportTitle;
    case TQRSysDataType::qrsColumnNumber:
        return Text + QString::number(report.ColumnNumber());
    case TQRSysDataType::qrsDate:
        return Text + now.toString(QStringLiteral("MM/dd/yyyy"));
    case TQRSysDataType::qrsTime:
        return Text + now.toString(QStringLiteral("h:mm AP"));
    case TQRSysDataType::qrsDateTime:
        return Text + now.toString(QStringLiteral("MM/dd/yyyy h:mm AP"));
    case TQRSysDataType::qrsDetailNo:
        return Text + QString::number(report.RecordNumber());
    }
    return Text;
}

KV_BEGIN_CLASS(TQRShape, TQRPrintable)
    .Enum("Shape", QRShapeTypeInfo(), &TQRShape::Shape)
    .Default(0)
    .Property("PenWidth", &TQRShape::PenWidth)
    .Default(10)
    .Property("PenColor", &TQRShape::PenColor)
    .Default(0)
    .Property("Filled", &TQRShape::Filled)
    .Default(false)
    .Property("BrushColor", &TQRShape::BrushColor)
    .Default(0xFFFFFF);
KV_END_CLASS

KV_BEGIN_CLASS(TQRImage, TQRPrintable)
    .Property("Picture", &TQRImage::Picture)
    .Property("Stretch", &TQRImage::Stretch)
    .Default(false);
KV_END_CLASS

TQRImage::TQRImage(TComponent *owner)
    : TQRPrintable(owner)
    , FPicture(std::make_unique<TQRPicture>()) {}
TQRImage::~TQRImage() = default;

// Has no content of its own: the generator asks its OnLayOut handler for ready items and moves
// them to the object's place.
KV_DEFINE_CLASS(TQRItemsPrintable, TQRPrintable)

KV_BEGIN_CLASS(TQRCheckBox, TQRPrintable)
    .Property("Checked", &TQRCheckBox::Checked)
    .Default(false)
    .Property("FrameWidth", &TQRCheckBox::FrameWidth)
    .Default(10);
KV_END_CLASS

KV_BEGIN_CLASS(TQRFrame, TPersistent)
    .Property("DrawTop", &TQRFrame::DrawTop)
    .Default(false)
    .Property("DrawBottom", &TQRFrame::DrawBottom)
    .Default(false)
    .Property("DrawLeft", &TQRFrame::DrawLeft)
    .Default(false)
    .Property("DrawRight", &TQRFrame::DrawRight)
    .Default(false)
    .Property("Color", &TQRFrame::Color)
    .Default(0)
    .Property("Width", &TQRFrame::Width)
    .Default(10);
KV_END_CLASS

void TQRFrame::Assign(const TPersistent *source) {
    if (const auto *f = dynamic_cast<const TQRFrame *>(source)) {
        DrawTop = f->DrawTop;
        DrawBottom = f->DrawBottom;
        DrawLeft = f->DrawLeft;
        DrawRight = f->DrawRight;
        Color = f->Color;
        Width = f->Width;
        return;
    }
    TPersistent::Assign(source);
}

KV_BEGIN_CLASS(TQRCustomBand, TComponent)
    .Enum("BandType", QRBandTypeEnumInfo(), &TQRCustomBand::BandType)
    .Property("Height", &TQRCustomBand::Height)
    .Property("Width", &TQRCustomBand::Width)
    .Default(0.0)
    .Property("Enabled", &TQRCustomBand::Enabled)
    .Default(true)
    .Property("ForceNewPage", &TQRCustomBand::ForceNewPage)
    .Default(false)
    .Property("ForceNewColumn", &TQRCustomBand::ForceNewColumn)
    .Default(false)
    .Property("Stretch", &TQRCustomBand::Stretch)
    .Default(false)
    .Property("LinkBand", &TQRCustomBand::LinkBand)
    .Property("Color", &TQRCustomBand::Color)
    .Default(0xFFFFFF)
    .Property("Frame", &TQRCustomBand::Frame);
KV_END_CLASS

TQRCustomBand::TQRCustomBand(TComponent *owner)
    : TComponent(owner)
    , FFrame(std::make_unique<TQRFrame>()) {}
TQRCustomBand::~TQRCustomBand() = default;

// Null when the owner is not a TQuickRep.
TQuickRep *TQRCustomBand::ParentReport() const {
    return dynamic_cast<TQuickRep *>(Owner());
}

// Keeps the order of the components, which is also the order in which LayOut appends their items
// to the band.
QList<TQRPrintable *> TQRCustomBand::Printables() const {
    QList<TQRPrintable *> result;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *p = dynamic_cast<TQRPrintable *>(Components(i)))
            result.append(p);
    return result;
}

KV_DEFINE_CLASS(TQRBand, TQRCustomBand)

KV_BEGIN_CLASS(TQRChildBand, TQRCustomBand).Property("ParentBand", &TQRChildBand::ParentBand);
KV_END_CLASS
TQRChildBand::TQRChildBand(TComponent *owner)
    : TQRCustomBand(owner) {
    // The generator sorts bands by BandType and then casts to the class, so both have to agree for
    // the band to be taken up. The group and sub-detail constructors set their types for the same
    // reason.
    BandType = TQRBandType::rbChild;
}

KV_BEGIN_CLASS(TQRGroup, TQRCustomBand)
    .Property("Expression", &TQRGroup::Expression)
    .Property("FooterBand", &TQRGroup::FooterBand);
KV_END_CLASS
TQRGroup::TQRGroup(TComponent *owner)
    : TQRCustomBand(owner) {
    BandType = TQRBandType::rbGroupHeader;
}

KV_BEGIN_CLASS(TQRSubDetail, TQRCustomBand).Property("DataSet", &TQRSubDetail::DataSet);
KV_END_CLASS
TQRSubDetail::TQRSubDetail(TComponent *owner)
    : TQRCustomBand(owner) {
    BandType = TQRBandType::rbSubDetail;
}

// Used by the band's property table further up and, unlike the other enum tables, not confined to
// this file's unnamed namespace.
const TEnumInfo &QRBandTypeEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TQRBandType"),
                                {"rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter", "rbSummary",
                                 "rbGroupHeader", "rbGroupFooter", "rbSubDetail", "rbColumnHeader",
                                 "rbOverlay", "rbChild"});
    return info;
}

// By default only LastPageFooter is on: the page header is left off the first page until
// FirstPageHeader is added to Options.
KV_BEGIN_CLASS(TCustomQuickRep, TComponent)
    .Property("Page", &TCustomQuickRep::Page)
    .Property("PrinterSettings", &TCustomQuickRep::PrinterSettings)
    .Property("Font", &TCustomQuickRep::Font)
    .Property("ReportTitle", &TCustomQuickRep::ReportTitle)
    .Property("Description", &TCustomQuickRep::Description)
    .Property("DataSet", &TCustomQuickRep::DataSet)
    .Set("Options", QStringLiteral("TQuickRepOptions"), QROptionInfo(), &QROptionsGet,
         &QROptionsSet)
    .Default(std::int64_t(LastPageFooter))
    .Property("PrintIfEmpty", &TCustomQuickRep::PrintIfEmpty)
    .Default(true);
KV_END_CLASS
KV_DEFINE_CLASS(TQuickRep, TCustomQuickRep)

TCustomQuickRep::TCustomQuickRep(TComponent *owner)
    : TComponent(owner)
    , FPage(std::make_unique<TQRPage>())
    , FPrinterSettings(std::make_unique<TQuickRepPrinterSettings>())
    , FFont(std::make_unique<TQRFont>())
    , FDescription(std::make_unique<TStringList>()) {}
TCustomQuickRep::~TCustomQuickRep() = default;

// The component order matters to the generator: groups nest in this order, outermost first, and
// sub-details print in it.
QList<TQRCustomBand *> TCustomQuickRep::Bands() const {
    QList<TQRCustomBand *> result;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *b = dynamic_cast<TQRCustomBand *>(Components(i)))
            result.append(b);
    return result;
}

void SetReportPreviewHook(TReportPreviewHook hook) {
    QRPreviewHook() = std::move(hook);
}

// Does nothing when no hook is set.
void ShowReportPreview(const TRptDocument &pages) {
    if (QRPreviewHook())
        QRPreviewHook()(pages);
}

namespace {
// A static object, so the classes register during static initialisation. TQRItemsPrintable and
// TQRCompositeReport are not in the list.
const TClassRegistrar QRClasses{&TQuickRep::StaticClassInfo(),    &TQRBand::StaticClassInfo(),
                                &TQRChildBand::StaticClassInfo(), &TQRGroup::StaticClassInfo(),
                                &TQRSubDetail::StaticClassInfo(), &TQRLabel::StaticClassInfo(),
                                &TQRMemo::StaticClassInfo(),      &TQRDBText::StaticClassInfo(),
                                &TQRSysData::StaticClassInfo(),   &TQRShape::StaticClassInfo(),
                                &TQRImage::StaticClassInfo(),     &TQRCheckBox::StaticClassInfo()};
} // namespace

// ---- generation

// One band laid out at its own origin, before it is put on a page.
struct TQRBandOut {
    QList<TRptItem> Items;
    // Starts as the band's set height and grows only when the band stretches.
    TRptUnit Height = 0;
};

// Makes the pages of one report in one run. The constructor fixes the page measures and sorts the
// bands, Run walks the data, PrintBand decides on breaks and calls handlers, LayOut builds a
// band's items at origin 0,0, and PutOnPage moves them to the current column and advances FY.
// Since all state starts from the constructor, each run needs a new object.
class TQRGenerator {
public:
    explicit TQRGenerator(TCustomQuickRep &report)
        : FReport(report)
        , FQuick(static_cast<TQuickRep &>(report)) {
        const TQRPage &page = *report.Page();
        FPageWidth = RptFromInches(page.Width());
        FPageHeight = RptFromInches(page.Length());
        FLeft = RptFromInches(page.LeftMargin);
        FTop = RptFromInches(page.TopMargin);
        FRight = FPageWidth - RptFromInches(page.RightMargin);
        FBottom = FPageHeight - RptFromInches(page.BottomMargin);
        // At least one column, as the column width below divides by this count.
        FColumns = std::max(1, page.Columns);
        FGap = RptFromInches(page.ColumnSpace);
        // The gaps between the columns are taken off before dividing. With 7.5 inches between the
        // margins, two columns and a gap of 0.5, each column is (7.5 - 0.5) / 2 = 3.5 inches wide.
        FColumnWidth = (FRight - FLeft - (FColumns - 1) * FGap) / FColumns;
        // This happens before the report's BeforePrint handler runs. Enabled is read once here for
        // bands other than child bands, so during the run a band is held back through the print
        // flag of its own BeforePrint.
        for (TQRCustomBand *band : report.Bands()) {
            // A child band may be switched on by its parent's BeforePrint.
            if (!band->Enabled && band->BandType != TQRBandType::rbChild)
                continue;
            // For the types with a single slot, the last enabled band of that type is the one
            // used; groups, sub-details and child bands are collected in order.
            switch (band->BandType) {
            case TQRBandType::rbTitle:
                FTitle = band;
                break;
            case TQRBandType::rbPageHeader:
                FPageHeader = band;
                break;
            case TQRBandType::rbPageFooter:
                FPageFooter = band;
                break;
            case TQRBandType::rbColumnHeader:
                FColumnHeader = band;
                break;
            case TQRBandType::rbDetail:
                FDetail = band;
                break;
            case TQRBandType::rbSummary:
                FSummary = band;
                break;
            case TQRBandType::rbGroupHeader:
                if (auto *g = dynamic_cast<TQRGroup *>(band))
                    FGroups.append(g);
                break;
            case TQRBandType::rbSubDetail:
                if (auto *s = dynamic_cast<TQRSubDetail *>(band))
                    FSubDetails.append(s);
                break;
            case TQRBandType::rbChild:
                if (auto *c = dynamic_cast<TQRChildBand *>(band))
                    FChildren.append(c);
                break;
            // Group footers are not collected here: each is reached through the FooterBand of its
            // group.
            case TQRBandType::rbGroupFooter:
            case TQRBandType::rbOverlay:
                break;
            }
        }
    }

    TRptDocument Run() {
        FDoc.Title = FReport.ReportTitle;
        bool printReport = true;
        // A handler that clears the flag ends the run with a document that has a title but no
        // pages. AfterPrint is not called then, nor for an empty data set that is not to be
        // printed.
        if (FReport.BeforePrint)
            FReport.BeforePrint(&FReport, printReport);
        if (!printReport)
            return FDoc;
        TDataSet *ds = FReport.DataSet;
        if (ds) {
            if (!ds->Active())
                ds->Open();
            // Rewinds the data set, so that preparing again, or after other code moved the cursor,
            // still covers all its records.
            ds->First();
            // With PrintIfEmpty set, an empty data set goes on: title, headers and summary print,
            // and the loop below ends at once.
            if (ds->Eof() && !FReport.PrintIfEmpty)
                return FDoc;
        }
        // Has to come before the first band, because Place draws on the last page of the document.
        NewPage();
        if (FTitle)
            PrintBand(FTitle, true);
        // On the first page the title stands above the page header; on later pages EndPage starts
        // with the header.
        PrintPageHeader();
        StartColumns();

        QStringList values;
        bool first = true;
        while (MoreData()) {
            // Counted before the bands print, so handlers and qrsDetailNo see 1 for the first
            // record. It is also what ends a report without data after one pass.
            ++FReport.FRecordNumber;
            QStringList current;
            for (TQRGroup *g : FGroups)
                current.append(GroupValue(g));
            // The outermost group whose value changed; it and the groups inside it end and begin
            // again. From (US, Boston) to (US, Austin) level is 1, so only the inner group breaks.
            // From (US, Boston) to (UK, Boston) level is 0 and both do. With no change level
            // equals the group count and neither loop below prints.
            int level = 0;
            if (!first)
                while (level < current.size() && current[level] == values[level])
                    ++level;
            // Footers close from the innermost group outwards, and headers then open from the
            // outermost inwards.
            if (!first)
                for (int i = int(FGroups.size()) - 1; i >= level; --i)
                    PrintGroupFooter(FGroups[i]);
            for (int i = first ? 0 : level; i < current.size(); ++i)
                PrintBand(FGroups[i], false);
            values = current;
            first = false;
            if (FDetail)
                PrintBand(FDetail, false);
            for (TQRSubDetail *sub : FSubDetails)
                PrintSubDetail(sub);
            if (ds)
                ds->Next();
        }
        // Closes the groups still open after the last record. With no records none was opened, and
        // first is still true.
        if (!first)
            for (int i = int(FGroups.size()) - 1; i >= 0; --i)
                PrintGroupFooter(FGroups[i]);
        if (FSummary)
            PrintBand(FSummary, true);
        // EndPage prints the footers of the earlier pages, so this option concerns the last page
        // alone. A report of one page has no footer without it.
        if (FPageFooter && (FReport.Options & LastPageFooter))
            PrintPageFooter();
        // Only now is the number of pages final, with the summary placed as well.
        FillPageCount();
        if (FReport.AfterPrint)
            FReport.AfterPrint(&FReport);
        return FDoc;
    }

private:
    // Called once for each pass of the main loop. A data set takes precedence over OnNeedData, and
    // a handler that leaves the flag alone ends the report.
    bool MoreData() {
        if (FReport.DataSet)
            return !FReport.DataSet->Eof();
        if (FReport.OnNeedData) {
            bool more = false;
            FReport.OnNeedData(&FReport, more);
            return more;
        }
        // Without data the detail prints once.
        return FReport.RecordNumber() == 0;
    }

    // The value whose change starts a new group, compared as text. The handler comes first;
    // otherwise Expression is taken as the name of a field in the report's data set. Without
    // either the value is empty for each record, so the group begins once and lasts to the end.
    QString GroupValue(TQRGroup *group) {
        if (group->OnGetValue)
            return group->OnGetValue(group);
        TDataSet *ds = FReport.DataSet;
        if (!ds || group->Expression.isEmpty())
            return QString();
        return ds->FieldByName(group->Expression)->AsString();
    }

    void PrintGroupFooter(TQRGroup *group) {
        if (group->FooterBand && group->FooterBand->Enabled)
            PrintBand(group->FooterBand, false);
    }

    void PrintSubDetail(TQRSubDetail *sub) {
        // Runs before the data set is looked at, so the handler can still assign it or adjust it
        // to the current master record.
        if (sub->OnMasterRow)
            sub->OnMasterRow(sub);
        // Without a data set the band prints once per master record.
        if (!sub->DataSet) {
            PrintBand(sub, false);
            return;
        }
        if (!sub->DataSet->Active())
            sub->DataSet->Open();
        for (sub->DataSet->First(); !sub->DataSet->Eof(); sub->DataSet->Next())
            PrintBand(sub, false);
    }

    // ---- pages and columns

    TRptPage &Page() { return FDoc.Pages.last(); }

    // Resets what belongs to a page: column 1, the position at the top margin, the lower limit and
    // the pending header. The page number is the count of pages made so far, so it starts at 1. No
    // band is printed here; the callers do that in their own order.
    void NewPage() {
        TRptPage page;
        page.Width = FPageWidth;
        page.Height = FPageHeight;
        FDoc.Pages.append(page);
        FReport.FPageNumber = int(FDoc.Pages.size());
        FReport.FColumnNumber = 1;
        FColumn = 0;
        FY = FTop;
        // The footer's height is kept free at the bottom of each page, even where the footer ends
        // up not being printed.
        FLimit = FBottom - (FPageFooter ? BandHeight(FPageFooter) : 0);
        // Later pages get the header in any case, the first page only with the FirstPageHeader
        // option.
        FPageHeaderPending = FReport.FPageNumber > 1 || (FReport.Options & FirstPageHeader);
    }

    void EndPage() {
        // The footer has to be drawn before NewPage, while the page it belongs to is still the
        // last one and PageNumber still names it.
        if (FPageFooter)
            PrintPageFooter();
        NewPage();
        PrintPageHeader();
        StartColumns();
    }

    // The header's handler may change the footer's height: the page's room follows it.
    void PrintPageHeader() {
        if (FPageHeader && FPageHeaderPending) {
            // Cleared before printing, so that the header is printed at most once for each page.
            FPageHeaderPending = false;
            PrintBand(FPageHeader, true);
        }
        FLimit = FBottom - (FPageFooter ? BandHeight(FPageFooter) : 0);
    }

    void StartColumns() {
        // FColumnTop is where the following columns begin, below the title and page header of this
        // page. FColumnStart is where their bands begin, below the column header.
        FColumnTop = FY;
        if (FColumnHeader)
            PrintBand(FColumnHeader, false);
        FColumnStart = FY;
    }

    // Moves to the next column of the page, or to a new page after the last one. The column header
    // is repeated at the top of each column.
    void NextColumn() {
        if (FColumn + 1 < FColumns) {
            ++FColumn;
            FReport.FColumnNumber = FColumn + 1;
            FY = FColumnTop;
            if (FColumnHeader)
                PrintBand(FColumnHeader, false);
            FColumnStart = FY;
        } else {
            EndPage();
        }
    }

    // True while nothing stands in the column below its header. The break rules test it, since
    // breaking there would leave an empty column or page behind and gain no room.
    bool AtColumnStart() const { return FY <= FColumnStart; }

    // Works outside PrintBand: it is placed up from the bottom margin and does not move FY. A
    // footer that stretches therefore grows upwards.
    void PrintPageFooter() {
        bool print = true;
        if (FPageFooter->BeforePrint)
            FPageFooter->BeforePrint(FPageFooter, print);
        if (!print)
            return;
        const TQRBandOut out = LayOut(FPageFooter, FRight - FLeft);
        Place(out.Items, FLeft, FBottom - out.Height);
    }

    TRptUnit BandHeight(TQRCustomBand *band) const { return RptFromInches(band->Height); }

    // ---- bands

    // Prints a band and its children; wide bands span the page, others the column.
    void PrintBand(TQRCustomBand *band, bool wide) {
        // At most one of these breaks is made before a band. ForceNewPage has no effect while the
        // first page is still untouched, so a report does not begin with a blank page.
        if (band->ForceNewPage && !(FDoc.Pages.size() == 1 && FY == FTop) && !AtColumnStart())
            EndPage();
        else if (band->ForceNewColumn && !AtColumnStart())
            NextColumn();
        else if (band->LinkBand && !LinkedFit(band))
            wide ? EndPage() : NextColumn();
        // The handler runs after a break made above, so it sees the new page and column numbers,
        // and before the layout, so changes it makes to the height or the objects still count.
        bool print = true;
        if (band->BeforePrint)
            band->BeforePrint(band, print);
        if (print) {
            // The width is used for the band's colour and frame; the objects keep their own
            // positions and widths.
            const TRptUnit width = band->Width > 0 ? RptFromInches(band->Width)
                                   : wide          ? FRight - FLeft
                                                   : FColumnWidth;
            TQRBandOut out = LayOut(band, width);
            PutOnPage(std::move(out), wide);
        }
        // Called for a band that was held back too, with print telling which it was. The child
        // bands of a band held back are skipped.
        if (band->AfterPrint)
            band->AfterPrint(band, print);
        if (!print)
            return;
        // Enabled is read at this point, after the parent's handlers, which may have switched the
        // child on or off. Children of a child follow through the recursion.
        for (TQRChildBand *child : FChildren)
            if (child->ParentBand == band && child->Enabled)
                PrintBand(child, wide);
    }

    // Whether the band and the enabled bands of its links fit what is left of the column
    // (always, when they would not fit a whole page either).
    bool LinkedFit(TQRCustomBand *band) const {
        TRptUnit needed = BandHeight(band);
        // Links may form a circle; the set ends the walk at a band already counted.
        QSet<const TQRCustomBand *> seen{band};
        for (TQRCustomBand *next = band->LinkBand; next && !seen.contains(next);
             next = next->LinkBand) {
            seen.insert(next);
            if (next->Enabled)
                needed += BandHeight(next);
        }
        // With FY at 9600, a limit of 10000 and linked bands needing 500, the answer is no and a
        // break follows. If they needed more than a whole page's room the answer is yes, because a
        // break would not bring them together.
        return FY + needed <= FLimit || needed > FLimit - FTop;
    }

    TRptUnit BandLeft(bool wide) const {
        // With a left margin of 500, columns 3500 wide and a gap of 500, the second column starts
        // at 500 + 1 * 4000 = 4500.
        return wide ? FLeft : FLeft + FColumn * (FColumnWidth + FGap);
    }

    void PutOnPage(TQRBandOut out, bool wide) {
        // A band that does not fit moves on as a whole first. Only one that is too tall even from
        // the start of a column reaches the loop below.
        if (FY + out.Height > FLimit && !AtColumnStart()) {
            wide ? EndPage() : NextColumn();
        }
        // A band taller than what is left continues in the next column or page, cut between
        // its items.
        while (FY + out.Height > FLimit && out.Height > 0) {
            // Measured again on each round, as a new page's header and footer may leave different
            // room.
            const TRptUnit room = FLimit - FY;
            QList<TRptItem> now;
            QList<TRptItem> later;
            for (TRptItem &item : out.Items)
                (item.Top + item.Height <= room ? now : later).append(std::move(item));
            if (later.isEmpty() || now.isEmpty()) {
                // Nothing can be cut off: the band prints whole, clipped by the page.
                out.Items = now.isEmpty() ? later : now;
                break;
            }
            // The rest moves up by the top of its highest item. With room for 400 and items at
            // 0-150, 150-300 and 300-450, the first two stay, cut is 300, and the third starts at
            // 0 in the next column with 150 left of the height.
            TRptUnit cut = later.first().Top;
            for (const TRptItem &item : later)
                cut = std::min(cut, item.Top);
            Place(now, BandLeft(wide), FY);
            FY = FLimit;
            wide ? EndPage() : NextColumn();
            for (TRptItem &item : later)
                item.Top -= cut;
            out.Items = later;
            out.Height -= cut;
        }
        Place(out.Items, BandLeft(wide), FY);
        FY += out.Height;
    }

    void Place(const QList<TRptItem> &items, TRptUnit x, TRptUnit y) {
        TRptPage &page = Page();
        // Taken by copy: the items come in band coordinates and are moved to page coordinates
        // here.
        for (TRptItem item : items) {
            item.Left += x;
            item.Top += y;
            // The item's page and its index before the append. Indices stay valid while the lists
            // grow, where pointers into them would not.
            if (item.Kind == TRptItemKind::Text && item.Text.contains(QRPageCountMark))
                FCountFixups.append({int(FDoc.Pages.size()) - 1, int(page.Items.size())});
            page.Items.append(std::move(item));
        }
    }

    // Only the noted items are touched, so the whole document need not be searched. The mark is
    // replaced wherever it stands in the text, keeping what surrounds it.
    void FillPageCount() {
        const QString count = QString::number(FDoc.Pages.size());
        for (const auto &[page, item] : FCountFixups)
            FDoc.Pages[page].Items[item].Text.replace(QRPageCountMark, count);
    }

    // ---- objects

    TQRBandOut LayOut(TQRCustomBand *band, TRptUnit width) {
        TQRBandOut out;
        out.Height = BandHeight(band);
        for (TQRPrintable *p : band->Printables()) {
            if (!p->Enabled)
                continue;
            bool print = true;
            if (p->BeforePrint)
                p->BeforePrint(p, print);
            if (!print)
                continue;
            // The layout of an object follows its BeforePrint, which may thus still change or hide
            // it for this one printing of the band.
            const TRptUnit bottom = LayOutObject(p, out.Items);
            // A stretching band grows to its lowest object but does not shrink below its set
            // height.
            if (band->Stretch)
                out.Height = std::max(out.Height, bottom);
        }
        // Comes after the objects because the colour and frame need the final height.
        LayOutBackground(band, width, out);
        return out;
    }

    // The band's colour under its objects and its frame over them, over the whole band.
    static void LayOutBackground(TQRCustomBand *band, TRptUnit width, TQRBandOut &out) {
        constexpr std::int32_t clWhite = 0xFFFFFF;
        // White counts as no colour: such a band adds no background item.
        if (band->Color != clWhite) {
            TRptItem fill;
            fill.Kind = TRptItemKind::Shape;
            fill.Width = width;
            fill.Height = out.Height;
            fill.PenWidth = 0;
            fill.Filled = true;
            fill.BrushColor = ReportColorToArgb(band->Color);
            out.Items.prepend(fill);
        }
        LayOutFrame(*band->Frame(), 0, 0, width, out.Height, out.Items);
    }

    // Adds the object's items and its frame; returns where it ends.
    TRptUnit LayOutObject(TQRPrintable *p, QList<TRptItem> &items) {
        TRptItem base;
        base.Left = RptFromInches(p->Left);
        base.Top = RptFromInches(p->Top);
        base.Width = RptFromInches(p->Width);
        base.Height = RptFromInches(p->Height);
        const TRptUnit bottom = LayOutContent(p, base, items);
        // The height runs to where the content ended, so the frame of a stretched text encloses
        // all of its lines.
        LayOutFrame(*p->Frame(), base.Left, base.Top, base.Width, bottom - base.Top, items);
        return bottom;
    }

    static void LayOutFrame(const TQRFrame &frame, TRptUnit x, TRptUnit y, TRptUnit width,
                            TRptUnit height, QList<TRptItem> &items) {
        TRptItem line;
        line.Kind = TRptItemKind::Line;
        line.PenWidth = frame.Width;
        line.Color = ReportColorToArgb(frame.Color);
        // Each side is a line item starting at left, top and reaching as far as its width and
        // height: a horizontal line has height 0, a vertical one width 0.
        const auto add = [&](bool draw, TRptUnit left, TRptUnit top, TRptUnit w, TRptUnit h) {
            if (!draw)
                return;
            TRptItem l = line;
            l.Left = left;
            l.Top = top;
            l.Width = w;
            l.Height = h;
            items.append(l);
        };
        add(frame.DrawTop, x, y, width, 0);
        add(frame.DrawBottom, x, y + height, width, 0);
        add(frame.DrawLeft, x, y, 0, height);
        add(frame.DrawRight, x + width, y, 0, height);
    }

    // Picks the layout by the object's class and returns where the object ends, which stretching
    // bands and the frame use. base is a copy, so changes to it here do not reach the caller.
    TRptUnit LayOutContent(TQRPrintable *p, TRptItem base, QList<TRptItem> &items) {
        if (auto *label = dynamic_cast<TQRCustomLabel *>(p))
            return LayOutLabel(label, base, items);
        if (auto *own = dynamic_cast<TQRItemsPrintable *>(p)) {
            TRptUnit bottom = base.Top + base.Height;
            // Without a handler the object prints nothing but still takes up its box.
            if (!own->OnLayOut)
                return bottom;
            for (TRptItem item : own->OnLayOut(base.Width)) {
                item.Left += base.Left;
                item.Top += base.Top;
                // A stretching object keeps all items and grows with them. Otherwise an item
                // reaching below the box is dropped whole, while later ones that fit still print.
                if (own->AutoStretch)
                    bottom = std::max(bottom, item.Top + item.Height);
                else if (item.Top + item.Height > base.Top + base.Height)
                    continue;
                items.append(std::move(item));
            }
            return bottom;
        }
        if (auto *shape = dynamic_cast<TQRShape *>(p)) {
            LayOutShape(shape, base, items);
        } else if (auto *image = dynamic_cast<TQRImage *>(p)) {
            if (!image->Picture()->Empty()) {
                base.Kind = TRptItemKind::Image;
                base.Data = image->Picture()->Data();
                base.ImageFormat =
                    base.Data.startsWith("\x89PNG") ? TRptImageFormat::Png : TRptImageFormat::Jpeg;
                // Without Stretch a picture keeps its natural size, counted as 96 pixels to 1000
                // units: 192 pixels give 2000. Each side is limited to the box. When the size
                // cannot be read, the picture takes the whole box.
                if (!image->Stretch) {
                    QBuffer buffer(&base.Data);
                    const QSize size = QImageReader(&buffer).size();
                    if (size.isValid()) {
                        base.Width = std::min(base.Width, TRptUnit(size.width() * 1000 / 96));
                        base.Height = std::min(base.Height, TRptUnit(size.height() * 1000 / 96));
                    }
                }
                items.append(base);
            }
        } else if (auto *check = dynamic_cast<TQRCheckBox *>(p)) {
            // The box is a square with the shorter side of the object, at its top left corner.
            const TRptUnit side = std::min(base.Width, base.Height);
            base.Kind = TRptItemKind::Shape;
            base.Width = base.Height = side;
            base.PenWidth = check->FrameWidth;
            base.Color = 0xFF000000;
            items.append(base);
            if (check->Checked) {
                TRptItem line = base;
                line.Kind = TRptItemKind::Line;
                items.append(line);
                // The second stroke of the cross: it starts at the lower left corner and, with a
                // negative height, runs up to the upper right.
                line.Top += side;
                line.Height = -side;
                items.append(line);
            }
        }
        return base.Top + base.Height;
    }

    TRptUnit LayOutLabel(TQRCustomLabel *label, TRptItem base, QList<TRptItem> &items) {
        QString text = label->PrintText(FQuick);
        // The handler has the last word on the text, before it is measured and split into lines.
        if (label->OnPrint)
            label->OnPrint(label, text);
        base.Kind = TRptItemKind::Text;
        base.Font = label->Font()->PageFont();
        base.Color = ReportColorToArgb(label->Font()->Color());
        base.HAlign = label->Alignment == TAlignment::taRightJustify ? TRptHAlign::Right
                      : label->Alignment == TAlignment::taCenter     ? TRptHAlign::Center
                                                                     : TRptHAlign::Left;
        // Turned text goes out as one item over the whole box, without wrapping or stretching.
        // Angles other than 90 and 270 are laid out as upright text.
        if (label->Rotation == 90 || label->Rotation == 270) {
            base.Rotation = std::uint16_t(label->Rotation);
            base.Text = text;
            items.append(base);
            return base.Top + base.Height;
        }
        const TRptUnit lineHeight = TRptTextMeasure::LineStep(base.Font);
        // Without WordWrap the width of 1e9 is far beyond a page, so lines are not wrapped to fit
        // the box.
        const QStringList lines = label->WordWrap
                                      ? TRptTextMeasure::WrapLines(base.Font, text, base.Width)
                                      : TRptTextMeasure::WrapLines(base.Font, text, 1e9);
        const TRptUnit boxBottom = base.Top + base.Height;
        TRptUnit y = base.Top;
        for (const QString &line : lines) {
            // Lines that would cross the bottom of the box are left out, except the first, which
            // prints even in a box too low for it. In a box 400 high with lines of 150, two lines
            // end at 300 and the third, ending at 450, is dropped.
            if (!label->AutoStretch && y > base.Top && y + lineHeight > boxBottom)
                break;
            TRptItem item = base;
            item.Top = y;
            item.Height = lineHeight;
            item.Text = line;
            items.append(item);
            y += lineHeight;
        }
        // AutoStretch only lets the label grow: a short text still ends at the bottom of its box.
        return label->AutoStretch ? std::max(boxBottom, y) : boxBottom;
    }

    static void LayOutShape(TQRShape *shape, TRptItem base, QList<TRptItem> &items) {
        base.PenWidth = shape->PenWidth;
        base.Color = ReportColorToArgb(shape->PenColor);
        TRptItem line = base;
        line.Kind = TRptItemKind::Line;
        // The helpers keep the other measure from the base box, so a horizontal line spans its
        // width and a vertical one its height.
        const auto horizontal = [&](TRptUnit y) {
            TRptItem l = line;
            l.Top = y;
            l.Height = 0;
            items.append(l);
        };
        const auto vertical = [&](TRptUnit x) {
            TRptItem l = line;
            l.Left = x;
            l.Width = 0;
            items.append(l);
        };
        // The line shapes add their lines and return; the three closed shapes fall out of the
        // switch to share the item built below. Filling applies to those alone.
        switch (shape->Shape) {
        case TQRShapeType::qrsHorLine:
            horizontal(base.Top + base.Height / 2);
            return;
        case TQRShapeType::qrsVertLine:
            vertical(base.Left + base.Width / 2);
            return;
        case TQRShapeType::qrsTopAndBottom:
            horizontal(base.Top);
            horizontal(base.Top + base.Height);
            return;
        case TQRShapeType::qrsRightAndLeft:
            vertical(base.Left);
            vertical(base.Left + base.Width);
            return;
        case TQRShapeType::qrsRectangle:
        case TQRShapeType::qrsCircle:
        case TQRShapeType::qrsRoundRect:
            break;
        }
        base.Kind = TRptItemKind::Shape;
        base.ShapeKind = shape->Shape == TQRShapeType::qrsCircle ? TRptShapeKind::Ellipse
                         : shape->Shape == TQRShapeType::qrsRoundRect
                             ? TRptShapeKind::RoundRectangle
                             : TRptShapeKind::Rectangle;
        base.Filled = shape->Filled;
        base.BrushColor = ReportColorToArgb(shape->BrushColor);
        items.append(base);
    }

    TCustomQuickRep &FReport;
    // The same object as FReport, in the type that PrintText takes.
    TQuickRep &FQuick;
    TRptDocument FDoc;
    TQRCustomBand *FTitle = nullptr;
    TQRCustomBand *FPageHeader = nullptr;
    TQRCustomBand *FPageFooter = nullptr;
    TQRCustomBand *FColumnHeader = nullptr;
    TQRCustomBand *FDetail = nullptr;
    TQRCustomBand *FSummary = nullptr;
    // Outermost group first; Run compares the group values by this index.
    QList<TQRGroup *> FGroups;
    QList<TQRSubDetail *> FSubDetails;
    QList<TQRChildBand *> FChildren;
    // Page index and item index of each text that holds the page count mark, filled by Place and
    // used up by FillPageCount.
    QList<std::pair<int, int>> FCountFixups;
    // Page size and margin lines, all measured from the top left corner of the sheet.
    TRptUnit FPageWidth = 0, FPageHeight = 0, FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
    TRptUnit FGap = 0, FColumnWidth = 0;
    int FColumns = 1;
    // Counted from 0, while the report's FColumnNumber counts from 1.
    int FColumn = 0;
    // FY is where the next band goes and FLimit the lowest line it may reach.
    TRptUnit FY = 0, FLimit = 0, FColumnTop = 0, FColumnStart = 0;
    bool FPageHeaderPending = false;
};

// The counters must be back at 0 before the run: a report without data prints its detail only
// while the record number is 0. The pages are replaced once the run has finished, so an exception
// from it leaves the previous pages in place.
void TCustomQuickRep::Prepare() {
    FPageNumber = 0;
    FColumnNumber = 0;
    FRecordNumber = 0;
    FPages = TQRGenerator(*this).Run();
}

void TCustomQuickRep::Print() {
    // Looked up first, so that without a printer the error comes before handlers run and data sets
    // are opened.
    TRptPrinter *printer = ReportPrinter();
    if (!printer)
        throw EReportPagesError(QStringLiteral("There is no printer to print to"));
    Prepare();
    TRptPrintJob job;
    job.Title = ReportTitle;
    job.PrinterIndex = FPrinterSettings->PrinterIndex;
    job.OutputBin = FPrinterSettings->OutputBin;
    job.FirstPage = FPrinterSettings->FirstPage;
    job.LastPage = FPrinterSettings->LastPage;
    job.Copies = FPrinterSettings->Copies;
    printer->Print(FPages, job);
}

void TCustomQuickRep::Preview() {
    Prepare();
    // A preview may be opened from within another, so the outer report is remembered and put back
    // afterwards.
    TCustomQuickRep *const outer = std::exchange(QRPreviewing(), this);
    try {
        ShowReportPreview(FPages);
    } catch (...) {
        // Restored on an exception as well, or PreviewingReport would go on naming a report that
        // is no longer shown.
        QRPreviewing() = outer;
        throw;
    }
    QRPreviewing() = outer;
}

// Null unless a preview hook is running; in nested previews it is the innermost report.
TCustomQuickRep *PreviewingReport() {
    return QRPreviewing();
}

// ---- composite

KV_DEFINE_CLASS(TQRCompositeReport, TCustomQuickRep)

TQRCompositeReport::TQRCompositeReport(TComponent *owner)
    : TCustomQuickRep(owner) {}
TQRCompositeReport::~TQRCompositeReport() = default;

void TQRCompositeReport::Prepare() {
    // The list is built anew for each preparation, so reports from an earlier run are not added
    // twice.
    FReports.clear();
    if (OnAddReports)
        OnAddReports(this);
    TRptDocument document;
    document.Title = ReportTitle;
    // Each report is prepared completely before the next one starts, so page numbers and page
    // counts are those of the single report, not of the joined document. as_const keeps the loop
    // from detaching the list.
    for (TCustomQuickRep *report : std::as_const(FReports)) {
        report->Prepare();
        document.Pages += report->QRPrinter().Pages;
    }
    SetQRPrinter(std::move(document));
}

void TQRCompositeReport::Print() {
    TCustomQuickRep::Print();
    // Comes last, when the pages have been handed to the printer and the handler may let go of the
    // reports.
    if (OnCanFree)
        OnCanFree(this);
}

void TQRCompositeReport::Preview() {
    TCustomQuickRep::Preview();
    // As in Print, called once the preview call has returned.
    if (OnCanFree)
        OnCanFree(this);
}

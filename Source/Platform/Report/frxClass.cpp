/*
 * Turns a layout of pages, bands and views into finished pages and passes those pages on to files,
 * filters, a printer or a preview. PrepareReport makes one TfrxPrepare, which builds a temporary
 * TQuickRep for each report page, runs it and appends the result to FPrepared. Handlers and
 * bracketed expressions are evaluated by callbacks while the engine runs, so layout objects must
 * outlive that run. Page totals are filled in last, once all pages exist. Export, Print and
 * ShowPreparedReport work on whatever FPrepared holds and prepare nothing themselves, so
 * PrepareReport or a load into PreparedPages has to come first.
 */
#include "Report/frxClass.h"

#include "Report/ReportRender.h"

#include "DB/DB.h"
#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr double FrxPixelsPerInch = 96;
constexpr double FrxMmPerInch = 25.4;
// Stands for the count of all prepared pages until the last is made.
const QChar FrxTotalPagesMark(0xE001);

// The names stand in the order of the enumerators in frxClass.h, so a new enumerator needs its
// name at the same position. A function-local static is built on first use, which keeps the class
// tables below independent of static initialization order.
const TEnumInfo &FrxHAlignInfo() {
    static const TEnumInfo info(QStringLiteral("TfrxHAlign"),
                                {"haLeft", "haRight", "haCenter", "haBlock"});
    return info;
}
const TEnumInfo &FrxShapeInfo() {
    static const TEnumInfo info(
        QStringLiteral("TfrxShapeKind"),
        {"skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond"});
    return info;
}
const TEnumInfo &FrxCheckStyleInfo() {
    static const TEnumInfo info(
        QStringLiteral("TfrxCheckStyle"),
        {"csCross", "csCheck", "csLineCross", "csPlus", "csTick", "csMinus"});
    return info;
}
const TEnumInfo &FrxOrientationInfo() {
    static const TEnumInfo info(QStringLiteral("TPrinterOrientation"),
                                {"poPortrait", "poLandscape"});
    return info;
}

// Bands and views are stored in pixels while the engine's properties are set in inches here: 48
// pixels become 0.5.
double FrxInches(double pixels) {
    return pixels / FrxPixelsPerInch;
}

// Searches depth first and returns the first match, never the parent itself. With duplicate names
// the earlier branch wins: a view inside the first page is found before a second page of the same
// name.
TComponent *FrxFind(const TComponent *parent, const QString &name) {
    for (int i = 0; i < parent->ComponentCount(); ++i) {
        TComponent *c = parent->Components(i);
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
        if (TComponent *found = FrxFind(c, name))
            return found;
    }
    return nullptr;
}

// "Field", "[Field]", "<Field>" or DataSet."Field": the field's name.
QString FrxFieldName(QString expression) {
    // The wrappers come off from the outside in, so the order of the steps matters:
    // [<Orders."Name">] becomes <Orders."Name">, then Orders."Name", then Name. Text without
    // wrappers is only trimmed.
    expression = expression.trimmed();
    if (expression.startsWith(QLatin1Char('[')) && expression.endsWith(QLatin1Char(']')))
        expression = expression.mid(1, expression.size() - 2).trimmed();
    if (expression.startsWith(QLatin1Char('<')) && expression.endsWith(QLatin1Char('>')))
        expression = expression.mid(1, expression.size() - 2).trimmed();
    // In Orders."Name" the dot is at 6 and the size is 13, so mid(8, 4) takes Name without its
    // quotes. The data set's name is dropped and plays no part in the lookup.
    const qsizetype dot = expression.indexOf(QLatin1String(".\""));
    if (dot >= 0 && expression.endsWith(QLatin1Char('"')))
        expression = expression.mid(dot + 2, expression.size() - dot - 3);
    return expression;
}

// A null or inactive data set and an unknown field all give an empty string, so a misspelt field
// prints as nothing and raises no error here.
QString FrxFieldValue(TDataSet *ds, const QString &expression) {
    if (!ds || !ds->Active())
        return QString();
    TField *field = ds->FindField(FrxFieldName(expression));
    return field ? field->AsString() : QString();
}

} // namespace

// ---- classes

KV_BEGIN_CLASS(TfrxComponent, TComponent)
    .Property("Left", &TfrxComponent::Left)
    .Default(0.0)
    .Property("Top", &TfrxComponent::Top)
    .Default(0.0)
    .Property("Width", &TfrxComponent::Width)
    .Default(0.0)
    .Property("Height", &TfrxComponent::Height)
    .Default(0.0);
// Each Default in these class tables equals the member's initializer in frxClass.h; the two have
// to be changed together.
KV_END_CLASS

TfrxReport *TfrxComponent::Report() const {
    // Climbs the chain of owners, so it works from a page, band or view at any depth, and gives
    // nullptr for a component that no report owns.
    for (TComponent *c = Owner(); c; c = c->Owner())
        if (auto *r = dynamic_cast<TfrxReport *>(c))
            return r;
    return nullptr;
}

KV_BEGIN_CLASS(TfrxView, TfrxComponent)
    .Property("Font", &TfrxView::Font)
    .Property("Color", &TfrxView::Color)
    .Default(0x1FFFFFFF)
    .Property("FrameWidth", &TfrxView::FrameWidth)
    .Default(1.0)
    .Property("Visible", &TfrxView::Visible)
    .Default(true);
KV_END_CLASS

TfrxView::TfrxView(TComponent *owner)
    : TfrxComponent(owner)
    , FFont(std::make_unique<TQRFont>()) {}
TfrxView::~TfrxView() = default;

KV_BEGIN_CLASS(TfrxMemoView, TfrxView)
    .Property("Memo", &TfrxMemoView::Memo)
    .Enum("HAlign", FrxHAlignInfo(), &TfrxMemoView::HAlign)
    .Default(0)
    .Property("WordWrap", &TfrxMemoView::WordWrap)
    .Default(true)
    .Property("AutoStretch", &TfrxMemoView::AutoStretch)
    .Default(false)
    .Property("AllowExpressions", &TfrxMemoView::AllowExpressions)
    .Default(true)
    .Property("Rotation", &TfrxMemoView::Rotation)
    .Default(0)
    .Property("GapX", &TfrxMemoView::GapX)
    .Default(2.0)
    .Property("GapY", &TfrxMemoView::GapY)
    .Default(1.0);
KV_END_CLASS

TfrxMemoView::TfrxMemoView(TComponent *owner)
    : TfrxView(owner)
    , FMemo(std::make_unique<TStringList>()) {}
TfrxMemoView::~TfrxMemoView() = default;

// No line break follows the last line, and a memo without lines gives an empty text.
QString TfrxMemoView::Text() const {
    QStringList lines;
    for (int i = 0; i < FMemo->Count(); ++i)
        lines.append(FMemo->Strings(i));
    return lines.join(QLatin1Char('\n'));
}
void TfrxMemoView::SetText(const QString &value) {
    FMemo->SetText(value);
}

KV_DEFINE_CLASS(TfrxLineView, TfrxView)

KV_BEGIN_CLASS(TfrxShapeView, TfrxView)
    .Enum("Shape", FrxShapeInfo(), &TfrxShapeView::Shape)
    .Default(0);
KV_END_CLASS

KV_BEGIN_CLASS(TfrxPictureView, TfrxView)
    .Property("Picture", &TfrxPictureView::Picture)
    .Property("Stretched", &TfrxPictureView::Stretched)
    .Default(true);
KV_END_CLASS

TfrxPictureView::TfrxPictureView(TComponent *owner)
    : TfrxView(owner)
    , FPicture(std::make_unique<TQRPicture>()) {}
TfrxPictureView::~TfrxPictureView() = default;

KV_DEFINE_CLASS(TfrxCustomItemsView, TfrxView)

KV_BEGIN_CLASS(TfrxCheckBoxView, TfrxView)
    .Property("Checked", &TfrxCheckBoxView::Checked)
    .Default(true)
    .Enum("CheckStyle", FrxCheckStyleInfo(), &TfrxCheckBoxView::CheckStyle)
    .Default(0);
KV_END_CLASS

KV_BEGIN_CLASS(TfrxBand, TfrxComponent)
    .Property("Stretched", &TfrxBand::Stretched)
    .Default(false)
    .Property("StartNewPage", &TfrxBand::StartNewPage)
    .Default(false)
    .Property("Visible", &TfrxBand::Visible)
    .Default(true)
    .Property("Child", &TfrxBand::Child);
KV_END_CLASS

KV_DEFINE_CLASS(TfrxReportTitle, TfrxBand)
KV_DEFINE_CLASS(TfrxHeader, TfrxBand)
KV_DEFINE_CLASS(TfrxPageHeader, TfrxBand)
KV_DEFINE_CLASS(TfrxPageFooter, TfrxBand)
KV_DEFINE_CLASS(TfrxColumnHeader, TfrxBand)
KV_DEFINE_CLASS(TfrxGroupFooter, TfrxBand)
KV_DEFINE_CLASS(TfrxChild, TfrxBand)
KV_DEFINE_CLASS(TfrxReportSummary, TfrxBand)

KV_BEGIN_CLASS(TfrxMasterData, TfrxBand)
    .Property("DataSet", &TfrxMasterData::DataSet)
    .Property("RowCount", &TfrxMasterData::RowCount)
    .Default(0);
KV_END_CLASS
KV_DEFINE_CLASS(TfrxDetailData, TfrxMasterData)

KV_BEGIN_CLASS(TfrxGroupHeader, TfrxBand)
    .Property("Condition", &TfrxGroupHeader::Condition)
    .Property("Footer", &TfrxGroupHeader::Footer);
KV_END_CLASS

KV_BEGIN_CLASS(TfrxReportPage, TfrxComponent)
    .Property("PaperWidth", &TfrxReportPage::PaperWidth)
    .Default(215.9)
    .Property("PaperHeight", &TfrxReportPage::PaperHeight)
    .Default(279.4)
    .Enum("Orientation", FrxOrientationInfo(), &TfrxReportPage::Orientation)
    .Default(0)
    .Property("LeftMargin", &TfrxReportPage::LeftMargin)
    .Default(10.0)
    .Property("RightMargin", &TfrxReportPage::RightMargin)
    .Default(10.0)
    .Property("TopMargin", &TfrxReportPage::TopMargin)
    .Default(10.0)
    .Property("BottomMargin", &TfrxReportPage::BottomMargin)
    .Default(10.0)
    .Property("Columns", &TfrxReportPage::Columns)
    .Default(0)
    .Property("ColumnGap", &TfrxReportPage::ColumnGap)
    .Default(0.0);
KV_END_CLASS

void TfrxReportPage::SetDefaults() {
    PaperWidth = 215.9;
    PaperHeight = 279.4;
    Orientation = TPrinterOrientation::poPortrait;
    // 12.7 mm is half an inch. A page that never gets this call keeps the 10 mm margins of its
    // initializers.
    LeftMargin = RightMargin = TopMargin = BottomMargin = 12.7;
    Columns = 0;
    ColumnGap = 0;
}

KV_DEFINE_CLASS(TfrxCustomExportFilter, TComponent)
KV_DEFINE_CLASS(TfrxPDFExport, TfrxCustomExportFilter)
KV_DEFINE_CLASS(TfrxSimpleTextExport, TfrxCustomExportFilter)

void TfrxPDFExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    WriteReportPdf(document, output);
}

namespace {

// A page's texts at their places on a character grid of 10 columns and 6 lines to the inch. A
// text never covers the one before it on its line: it moves right past it, one blank between.
QString GridPageText(const TRptPage &page, bool emptyLines, bool deleteEmptyColumns) {
    struct TPlaced {
        int Col;
        const QString *Text;
    };
    // The map keeps rows sorted from top to bottom, whatever order the items have on the page. The
    // pointers in TPlaced refer to texts inside page, which stays unchanged throughout.
    std::map<int, std::vector<TPlaced>> rows;
    for (const TRptItem &item : page.Items)
        if (item.Kind == TRptItemKind::Text && !item.Text.trimmed().isEmpty()) {
            // The row comes from the item's vertical middle, so texts of different heights on one
            // printed line tend to share a row. With 1000 units to the inch, Top 500 and Height
            // 160 give (1000 + 160) * 6 / 2000 = 3. The 64-bit product avoids overflow, and items
            // above the page's edge go to row 0.
            const int row =
                std::max(0, int((std::int64_t(item.Top) * 2 + item.Height) * 6 / (2 * RptPerInch)));
            // Adding half an inch's units before the division rounds to the nearest column: with
            // 1000 units to the inch, Left 1250 gives (12500 + 500) / 1000 = 13.
            const int col =
                std::max(0, int((std::int64_t(item.Left) * 10 + RptPerInch / 2) / RptPerInch));
            rows[row].push_back({col, &item.Text});
        }
    // A page without visible text gives an empty string even when empty lines are kept. It also
    // protects rows.begin() below.
    if (rows.empty())
        return QString();
    QStringList lines;
    std::vector<bool> anyUsed;
    // Counting from row 0 also keeps the blank lines above the first text. Without emptyLines the
    // loop that adds blanks never runs.
    int nextRow = emptyLines ? 0 : rows.begin()->first;
    for (auto &[row, texts] : rows) {
        for (; emptyLines && nextRow < row; ++nextRow) {
            lines.append(QString());
        }
        nextRow = row + 1;
        // The sort is stable, so texts that start in the same column keep the order of the page's
        // items.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const TPlaced &a, const TPlaced &b) { return a.Col < b.Col; });
        QString line;
        std::vector<bool> cells;
        for (const TPlaced &text : texts) {
            // With "Total" already at column 0, a text meant for column 3 moves to max(3, 5 + 1) =
            // 6. The first text of a line keeps its own column.
            const int col = line.isEmpty() ? text.Col : std::max(text.Col, int(line.size()) + 1);
            line += QString(col - line.size(), QLatin1Char(' ')) + *text.Text;
            cells.resize(line.size(), false);
            // The whole span of a text counts as used, including blanks inside it, so removing
            // empty columns can't squeeze words within a text.
            std::fill(cells.begin() + col, cells.end(), true);
        }
        if (anyUsed.size() < cells.size())
            anyUsed.resize(cells.size(), false);
        // Use is gathered over all rows of the page. A column is dropped only if no row needs it,
        // which keeps the rows aligned with each other.
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (cells[c])
                anyUsed[c] = true;
        lines.append(line);
    }
    if (deleteEmptyColumns) {
        // Leading blank columns go; any other run of them becomes one blank.
        std::vector<bool> keep(anyUsed.size(), false);
        bool seen = false;
        for (std::size_t c = 0; c < anyUsed.size(); ++c) {
            // A blank column stays only when the one before it is used: with columns 2 to 4 and 9
            // used, 0 and 1 go, 5 stays and 6 to 8 go. seen can't be true at c = 0, so c - 1 never
            // runs below zero.
            keep[c] = anyUsed[c] || (seen && anyUsed[c - 1]);
            seen = seen || anyUsed[c];
        }
        for (QString &line : lines) {
            QString kept;
            kept.reserve(line.size());
            // keep is as wide as the widest line, so the index is in range for every line, blank
            // ones included.
            for (int c = 0; c < line.size(); ++c)
                if (keep[std::size_t(c)])
                    kept += line[c];
            line = kept;
        }
    }
    for (QString &line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TfrxSimpleTextExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    if (CharacterGrid) {
        QStringList pages;
        for (const TRptPage &page : document.Pages)
            pages.append(GridPageText(page, EmptyLines, DeleteEmptyColumns));
        // Each page ends its last line before the form feed, and the final page gets just the line
        // break. Pages without text still take their place between the separators.
        output.write(pages.join(QStringLiteral("\n\f")).toUtf8() + '\n');
        return;
    }
    QStringList pages;
    for (const TRptPage &page : document.Pages) {
        QStringList lines;
        // Texts come in item order, not sorted by position. Unlike on the grid, a text made only
        // of blanks still gets its line.
        for (const TRptItem &item : page.Items)
            if (item.Kind == TRptItemKind::Text && !item.Text.isEmpty())
                lines.append(item.Text);
        pages.append(lines.join(QLatin1Char('\n')));
    }
    output.write(pages.join(QStringLiteral("\n\f")).toUtf8() + '\n');
}

KV_BEGIN_CLASS(TfrxReport, TComponent)
    .Property("Title", &TfrxReport::Title)
    .Property("Copies", &TfrxReport::Copies)
    .Default(1);
KV_END_CLASS

namespace {
// Lists the classes that can be created as they are; the bases TfrxComponent, TfrxView and
// TfrxBand and the abstract TfrxCustomItemsView and TfrxCustomExportFilter are left out.
const TClassRegistrar FrxClasses{
    &TfrxReport::StaticClassInfo(),        &TfrxReportPage::StaticClassInfo(),
    &TfrxReportTitle::StaticClassInfo(),   &TfrxHeader::StaticClassInfo(),
    &TfrxPageHeader::StaticClassInfo(),    &TfrxPageFooter::StaticClassInfo(),
    &TfrxColumnHeader::StaticClassInfo(),  &TfrxGroupHeader::StaticClassInfo(),
    &TfrxGroupFooter::StaticClassInfo(),   &TfrxChild::StaticClassInfo(),
    &TfrxReportSummary::StaticClassInfo(), &TfrxMasterData::StaticClassInfo(),
    &TfrxDetailData::StaticClassInfo(),    &TfrxMemoView::StaticClassInfo(),
    &TfrxLineView::StaticClassInfo(),      &TfrxShapeView::StaticClassInfo(),
    &TfrxPictureView::StaticClassInfo(),   &TfrxCheckBoxView::StaticClassInfo(),
    &TfrxPDFExport::StaticClassInfo(),     &TfrxSimpleTextExport::StaticClassInfo()};
} // namespace

// ---- preview pages

void TfrxPreviewPages::SaveToStream(QIODevice &stream) const {
    const QByteArray bytes = SaveReportPages(FDocument);
    // A short write counts as a failure too, not just an error result.
    if (stream.write(bytes) != bytes.size())
        throw EReportPagesError(QStringLiteral("The report pages could not be written"));
}

void TfrxPreviewPages::LoadFromStream(QIODevice &stream) {
    // Reads from the stream's current position to its end. The old pages are replaced only after
    // loading has succeeded; if it raises, they stay.
    FDocument = LoadReportPages(stream.readAll());
}

void TfrxPreviewPages::SaveToFile(const QString &fileName) const {
    SaveReportPagesToFile(FDocument, fileName);
}

void TfrxPreviewPages::LoadFromFile(const QString &fileName) {
    FDocument = LoadReportPagesFromFile(fileName);
}

// ---- preparing: each page becomes a banded report for the engine

class TfrxPrepare {
public:
    // Lives for one PrepareReport call and appends to the pages already in out.
    TfrxPrepare(TfrxReport &report, TRptDocument &out)
        : FReport(report)
        , FOut(out) {}

    // Bands are created in a first pass and linked in a second, because a band can refer to one
    // that comes later. The engine report is a local that the callbacks capture by reference, so
    // they are valid only until this method returns.
    void Page(TfrxReportPage *page) {
        TQuickRep rep;
        rep.ReportTitle = FReport.Title;
        rep.Options = FirstPageHeader | LastPageFooter;
        TQRPage &qp = *rep.Page();
        // The engine takes inches: Letter's 215.9 by 279.4 mm becomes 8.5 by 11.
        qp.SetWidth(page->PaperWidth / FrxMmPerInch);
        qp.SetLength(page->PaperHeight / FrxMmPerInch);
        qp.SetOrientation(page->Orientation);
        qp.LeftMargin = page->LeftMargin / FrxMmPerInch;
        qp.RightMargin = page->RightMargin / FrxMmPerInch;
        qp.TopMargin = page->TopMargin / FrxMmPerInch;
        qp.BottomMargin = page->BottomMargin / FrxMmPerInch;
        // A page stores 0 for no columns, while the engine gets at least one.
        qp.Columns = std::max(1, page->Columns);
        qp.ColumnSpace = page->ColumnGap / FrxMmPerInch;

        // Counts the pages made before this one so that numbering runs on: with 3 pages done, the
        // engine's page 1 is reported as 4.
        const int firstPage = int(FOut.Pages.size());
        QHash<TfrxBand *, TQRCustomBand *> made;
        // Gathered before any band is made: a band that another names as its Child must become a
        // TQRChildBand whatever its own class is, even if it comes before its parent.
        QList<TfrxBand *> children;
        for (TfrxBand *band : page->Children<TfrxBand>())
            if (band->Child)
                children.append(band->Child);
        TfrxMasterData *master = nullptr;
        for (TfrxBand *band : page->Children<TfrxBand>()) {
            TQRCustomBand *qb = nullptr;
            if (children.contains(band)) {
                qb = new TQRChildBand(&rep);
            } else if (auto *group = dynamic_cast<TfrxGroupHeader *>(band)) {
                auto *g = new TQRGroup(&rep);
                const QString condition = group->Condition;
                // FData is read when the engine asks, not now, since it is set only after all
                // bands are built.
                g->OnGetValue = [this, condition](TQRGroup *) {
                    return FrxFieldValue(FData, condition);
                };
                qb = g;
            } else if (auto *detail = dynamic_cast<TfrxDetailData *>(band)) {
                // TfrxDetailData derives from TfrxMasterData, so it has to be tested before the
                // general case; otherwise it could be taken for the page's master.
                auto *s = new TQRSubDetail(&rep);
                s->DataSet = detail->DataSet;
                qb = s;
            } else {
                qb = new TQRBand(&rep);
                qb->BandType = band->BandKind();
                // Only the first master band drives the rows. Later ones are still made as bands,
                // but their DataSet and RowCount are not used.
                if (auto *data = dynamic_cast<TfrxMasterData *>(band); data && !master)
                    master = data;
            }
            qb->Height = FrxInches(band->Height);
            qb->Stretch = band->Stretched;
            qb->ForceNewPage = band->StartNewPage;
            qb->Enabled = band->Visible;
            qb->BeforePrint = [this, band, &rep, firstPage](TQRCustomBand *, bool &print) {
                // The number is set before the handler runs, so the handler and [Page#] both see
                // the current page. Visible is read after it, so a handler can decide about this
                // very print.
                FReport.FPageNumber = firstPage + rep.PageNumber();
                if (band->OnBeforePrint)
                    band->OnBeforePrint(band);
                print = band->Visible;
            };
            for (TfrxView *view : band->Children<TfrxView>())
                View(view, qb, band->Stretched);
            made.insert(band, qb);
        }
        for (TfrxBand *band : page->Children<TfrxBand>()) {
            // The cast holds because every Child named on this page was made as a TQRChildBand
            // above. The contains test skips a Child that lies on another page.
            if (band->Child && made.contains(band->Child))
                static_cast<TQRChildBand *>(made[band->Child])->ParentBand = made[band];
            if (auto *group = dynamic_cast<TfrxGroupHeader *>(band); group && group->Footer)
                static_cast<TQRGroup *>(made[band])->FooterBand = made.value(group->Footer);
        }
        if (master && master->DataSet) {
            rep.DataSet = master->DataSet;
            FData = master->DataSet;
        } else if (master) {
            // Without a data set the band prints at least once, even with the default RowCount of
            // 0. For 3 rows the callback answers true three times and false on the fourth call;
            // its counter lives in the lambda and starts anew for each report page.
            const int rows = std::max(1, master->RowCount);
            rep.OnNeedData = [rows, count = 0](TObject *, bool &more) mutable {
                more = count++ < rows;
            };
        }
        // Lets [Line#] ask the running report for its record number. It is cleared afterwards
        // because rep is destroyed when the method ends.
        FRep = &rep;
        rep.Prepare();
        FRep = nullptr;
        FOut.Pages.append(rep.QRPrinter().Pages);
    }

    // Must run after the last Page call, when the total is known. The total includes pages kept
    // from an earlier run, whose own marks were already replaced then. Every U+E001 in a text is
    // replaced, so report texts can't use that character themselves.
    void Finish() {
        const QString count = QString::number(FOut.Pages.size());
        for (TRptPage &page : FOut.Pages)
            for (TRptItem &item : page.Items)
                if (item.Kind == TRptItemKind::Text)
                    item.Text.replace(FrxTotalPagesMark, count);
    }

private:
    // Makes the engine's counterpart of a view by its class and ties the two together with
    // callbacks. stretch is the band's setting at build time, and content grows only if both the
    // view and its band allow it.
    void View(TfrxView *view, TQRCustomBand *band, bool stretch) {
        TQRPrintable *p = nullptr;
        if (auto *memo = dynamic_cast<TfrxMemoView *>(view)) {
            auto *label = new TQRLabel(band);
            label->Caption = memo->Text();
            // haBlock has no counterpart here and prints left-justified.
            label->Alignment = memo->HAlign == TfrxHAlign::haRight    ? TAlignment::taRightJustify
                               : memo->HAlign == TfrxHAlign::haCenter ? TAlignment::taCenter
                                                                      : TAlignment::taLeftJustify;
            label->WordWrap = memo->WordWrap;
            label->AutoStretch = memo->AutoStretch && stretch;
            label->Rotation = memo->Rotation;
            // Expansion waits until the label prints, so each row gets its own field values and
            // page number.
            label->OnPrint = [this, memo](TQRCustomLabel *, QString &value) {
                if (memo->AllowExpressions)
                    value = Expand(value);
            };
            p = label;
            // The gaps inset the text on both sides: Left 10, Width 100 and GapX 2 give 12 and 96
            // pixels, or 0.125 and 1 inch. A view narrower than its gaps gets width 0, not a
            // negative one.
            p->Left = FrxInches(view->Left + memo->GapX);
            p->Top = FrxInches(view->Top + memo->GapY);
            p->Width = FrxInches(std::max(0.0, view->Width - 2 * memo->GapX));
            p->Height = FrxInches(std::max(0.0, view->Height - 2 * memo->GapY));
        } else if (dynamic_cast<TfrxLineView *>(view)) {
            auto *shape = new TQRShape(band);
            // The longer side decides the direction; equal sides give a horizontal line.
            shape->Shape =
                view->Width >= view->Height ? TQRShapeType::qrsHorLine : TQRShapeType::qrsVertLine;
            p = shape;
        } else if (auto *sv = dynamic_cast<TfrxShapeView *>(view)) {
            auto *shape = new TQRShape(band);
            shape->Shape = sv->Shape == TfrxShapeKind::skEllipse ? TQRShapeType::qrsCircle
                           : sv->Shape == TfrxShapeKind::skRoundRectangle
                               ? TQRShapeType::qrsRoundRect
                               : TQRShapeType::qrsRectangle;
            // 0x1FFFFFFF means no colour, so the shape stays unfilled and shows only its outline.
            if (view->Color != 0x1FFFFFFF) {
                shape->Filled = true;
                shape->BrushColor = view->Color;
            }
            p = shape;
        } else if (auto *pv = dynamic_cast<TfrxPictureView *>(view)) {
            auto *image = new TQRImage(band);
            // The picture is handed over once, while the band is built; the callback below
            // refreshes only a memo's text.
            image->Picture()->Assign(pv->Picture());
            image->Stretch = pv->Stretched;
            p = image;
        } else if (auto *own = dynamic_cast<TfrxCustomItemsView *>(view)) {
            auto *items = new TQRItemsPrintable(band);
            items->AutoStretch = own->AutoStretch && stretch;
            items->OnLayOut = [own](TRptUnit width) { return own->LayOutItems(width); };
            p = items;
        } else if (auto *cv = dynamic_cast<TfrxCheckBoxView *>(view)) {
            auto *check = new TQRCheckBox(band);
            check->Checked = cv->Checked;
            // Pixels become whole thousandths of an inch: 1 pixel gives 10.4, rounded to 10, and 2
            // give 21.
            check->FrameWidth = int(std::lround(view->FrameWidth * 1000 / FrxPixelsPerInch));
            p = check;
        }
        // A view of any other class has no counterpart and is left out of the pages.
        if (!p)
            return;
        // A memo already has its place with the gaps taken off, which this would overwrite.
        if (!dynamic_cast<TfrxMemoView *>(view)) {
            p->Left = FrxInches(view->Left);
            p->Top = FrxInches(view->Top);
            p->Width = FrxInches(view->Width);
            p->Height = FrxInches(view->Height);
        }
        if (auto *shape = dynamic_cast<TQRShape *>(p)) {
            shape->PenWidth = int(std::lround(view->FrameWidth * 1000 / FrxPixelsPerInch));
            // Lines and shapes draw in the colour of the view's font; Color serves only as the
            // fill.
            shape->PenColor = view->Font()->Color();
        }
        p->Font()->Assign(view->Font());
        p->Enabled = view->Visible;
        // The view's handler runs first, so its changes to the memo's text and to Visible count
        // for this print. The cast holds because a memo view always makes a TQRLabel.
        p->BeforePrint = [view, p](TQRPrintable *, bool &print) {
            if (view->OnBeforePrint)
                view->OnBeforePrint(view);
            // The handler may have given the memo its text for this print.
            if (auto *memo = dynamic_cast<TfrxMemoView *>(view))
                static_cast<TQRLabel *>(p)->Caption = memo->Text();
            print = view->Visible;
        };
    }

    QString Expand(const QString &text) const {
        // Matches the innermost brackets with something between them, so [] stays as it is and
        // [[A]] keeps its outer pair. On page 2, "Page [Page#] of [TotalPages#]" becomes "Page 2
        // of " and the mark that Finish replaces.
        static const QRegularExpression token(QStringLiteral("\\[([^\\[\\]]+)\\]"));
        QString result;
        qsizetype last = 0;
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            result += text.mid(last, m.capturedStart() - last);
            last = m.capturedEnd();
            // The built-in names go before fields, so a field called Date is reached only in its
            // qualified form, DataSet."Date". Inserted values are not scanned again, so brackets
            // in a field's text print as they stand.
            const QString name = m.captured(1).trimmed();
            const QDateTime now = QDateTime::currentDateTime();
            if (name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
                result += QString::number(FReport.FPageNumber);
            else if (name.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
                result += FrxTotalPagesMark;
            else if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
                result += now.toString(QStringLiteral("MM/dd/yyyy"));
            else if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
                result += now.toString(QStringLiteral("h:mm AP"));
            else if (name.compare(QLatin1String("Report.Title"), Qt::CaseInsensitive) == 0)
                result += FReport.Title;
            else if (name.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0)
                result += QString::number(FRep ? FRep->RecordNumber() : 0);
            else
                result += FrxFieldValue(FData, name);
        }
        result += text.mid(last);
        return result;
    }

    TfrxReport &FReport;
    TRptDocument &FOut;
    // Not owned. It is set from the driving master band after the page's bands exist, which is why
    // the callbacks read it through this object.
    TDataSet *FData = nullptr;
    TQuickRep *FRep = nullptr;
};

TfrxReport::TfrxReport(TComponent *owner)
    : TComponent(owner) {}
TfrxReport::~TfrxReport() = default;

QList<TfrxReportPage *> TfrxReport::Pages() const {
    QList<TfrxReportPage *> result;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto *p = dynamic_cast<TfrxReportPage *>(Components(i)))
            result.append(p);
    return result;
}

TComponent *TfrxReport::FindObject(const QString &name) const {
    return FrxFind(this, name);
}

// Destroys everything the report owns, so pointers obtained from Pages or FindObject are invalid
// afterwards.
void TfrxReport::Clear() {
    DestroyComponents();
    Title.clear();
    Copies = 1;
    FPrepared.Clear();
}

// With clearLastReport false the new pages follow the old ones, and the document takes the current
// Title. The result then is true even if this run added nothing, since it looks at the whole
// document.
bool TfrxReport::PrepareReport(bool clearLastReport) {
    if (clearLastReport)
        FPrepared.Clear();
    TRptDocument &doc = FPrepared.Document();
    doc.Title = Title;
    TfrxPrepare prepare(*this, doc);
    for (TfrxReportPage *page : Pages())
        prepare.Page(page);
    prepare.Finish();
    return !doc.Pages.isEmpty();
}

bool TfrxReport::Export(TfrxCustomExportFilter *filter) {
    if (!filter)
        return false;
    // A stream takes precedence over FileName and is left open, as its owner is the caller. A file
    // is emptied on opening and closed when this method returns.
    if (filter->Stream) {
        filter->ExportPages(FPrepared.Document(), *filter->Stream);
        return true;
    }
    QFile file(filter->FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EReportPagesError(QStringLiteral("Cannot write the file %1: %2")
                                    .arg(filter->FileName, file.errorString()));
    filter->ExportPages(FPrepared.Document(), file);
    return true;
}

void TfrxReport::Print() {
    TRptPrinter *printer = ReportPrinter();
    if (!printer)
        throw EReportPagesError(QStringLiteral("There is no printer to print to"));
    // The page range and printer keep their defaults, so the whole document goes to the default
    // printer.
    TRptPrintJob job;
    // Pages loaded from a file carry their own title.
    job.Title = Title.isEmpty() ? FPrepared.Document().Title : Title;
    job.Copies = Copies;
    printer->Print(FPrepared.Document(), job);
}

void TfrxReport::ShowPreparedReport() {
    ShowReportPreview(FPrepared.Document());
}

void TfrxReport::SaveToFile(const QString &fileName) const {
    TFileStream stream(fileName, fmCreate);
    // The cast only satisfies the writer's signature. FPrepared is not among the published
    // properties, so this stores the layout and not the finished pages.
    WriteComponentToStream(stream, const_cast<TfrxReport *>(this));
}

void TfrxReport::LoadFromFile(const QString &fileName) {
    // Clearing first keeps old pages from mixing with the loaded ones. It also means that the
    // former layout and its prepared pages are gone even if opening or reading the file fails.
    Clear();
    TFileStream stream(fileName, fmOpenRead);
    ReadComponentFromStream(stream, this);
}

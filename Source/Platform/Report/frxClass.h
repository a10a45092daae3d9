#pragma once

#include "Report/QuickRpt.h"

#include <QIODevice>

// The report-file face of the report engine: a TfrxReport owns pages, pages own bands, bands
// own views, all found by name. Positions and sizes of bands and views are in screen pixels
// (96 to the inch), paper and margins in millimetres, as report files store them. Preparing
// turns each page's bands into the banded engine's and adds its pages to PreparedPages.

class TfrxReport;
class TfrxBand;

enum class TfrxHAlign { haLeft, haRight, haCenter, haBlock };
enum class TfrxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond };
enum class TfrxCheckStyle { csCross, csCheck, csLineCross, csPlus, csTick, csMinus };

// Anything of a report that has a place: pages, bands, views.
class KVRTL_EXPORT TfrxComponent : public TComponent {
    KV_CLASS(TfrxComponent, TComponent)

public:
    using TComponent::TComponent;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    TfrxReport *Report() const;
    // Owned components of a class, in order.
    template <class C> QList<C *> Children() const {
        QList<C *> result;
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto *c = dynamic_cast<C *>(Components(i)))
                result.append(c);
        return result;
    }
};

class KVRTL_EXPORT TfrxView : public TfrxComponent {
    KV_CLASS(TfrxView, TfrxComponent)

public:
    explicit TfrxView(TComponent *owner = nullptr);
    ~TfrxView() override;
    TQRFont *Font() const { return FFont.get(); }
    std::int32_t Color = 0x1FFFFFFF; // clNone
    // Of the frame (lines and shapes draw with it), in pixels.
    double FrameWidth = 1;
    bool Visible = true;
    std::function<void(TfrxComponent *sender)> OnBeforePrint;

private:
    std::unique_ptr<TQRFont> FFont;
};

// A text; "[...]" in it are filled when it prints: [Page#], [TotalPages#], [Date], [Time],
// [Line#], [Report.Title], or a field of the band's data set as [Field] or [DataSet."Field"].
class KVRTL_EXPORT TfrxMemoView : public TfrxView {
    KV_CLASS(TfrxMemoView, TfrxView)

public:
    explicit TfrxMemoView(TComponent *owner = nullptr);
    ~TfrxMemoView() override;
    TStrings *Memo() const { return FMemo.get(); }
    QString Text() const;
    void SetText(const QString &value);
    TfrxHAlign HAlign = TfrxHAlign::haLeft;
    bool WordWrap = true;
    // Grows with its text.
    bool AutoStretch = false;
    // Off: the text prints as it stands, "[...]" included.
    bool AllowExpressions = true;
    int Rotation = 0;
    double GapX = 2;
    double GapY = 1;

private:
    std::unique_ptr<TStrings> FMemo;
};

class KVRTL_EXPORT TfrxLineView : public TfrxView {
    KV_CLASS(TfrxLineView, TfrxView)

public:
    using TfrxView::TfrxView;
};

class KVRTL_EXPORT TfrxShapeView : public TfrxView {
    KV_CLASS(TfrxShapeView, TfrxView)

public:
    using TfrxView::TfrxView;
    TfrxShapeKind Shape = TfrxShapeKind::skRectangle;
};

class KVRTL_EXPORT TfrxPictureView : public TfrxView {
    KV_CLASS(TfrxPictureView, TfrxView)

public:
    explicit TfrxPictureView(TComponent *owner = nullptr);
    ~TfrxPictureView() override;
    TQRPicture *Picture() const { return FPicture.get(); }
    bool Stretched = true;

private:
    std::unique_ptr<TQRPicture> FPicture;
};

class KVRTL_EXPORT TfrxCheckBoxView : public TfrxView {
    KV_CLASS(TfrxCheckBoxView, TfrxView)

public:
    using TfrxView::TfrxView;
    bool Checked = true;
    TfrxCheckStyle CheckStyle = TfrxCheckStyle::csCross;
};

// A view that lays its own content out into finished items, in its width (pixels converted to
// thousandths of an inch); with AutoStretch in a stretched band it grows to its content.
class KVRTL_EXPORT TfrxCustomItemsView : public TfrxView {
    KV_CLASS(TfrxCustomItemsView, TfrxView)

public:
    using TfrxView::TfrxView;
    bool AutoStretch = true;
    virtual QList<TRptItem> LayOutItems(TRptUnit Width) = 0;
};

class KVRTL_EXPORT TfrxBand : public TfrxComponent {
    KV_CLASS(TfrxBand, TfrxComponent)

public:
    using TfrxComponent::TfrxComponent;
    // The engine's kind of band this one is.
    virtual TQRBandType BandKind() const { return TQRBandType::rbDetail; }
    bool Stretched = false;
    bool StartNewPage = false;
    bool Visible = true;
    TfrxBand *Child = nullptr;
    std::function<void(TfrxComponent *sender)> OnBeforePrint;
};

#define KV_FRX_BAND(Class, Kind)                                                                   \
    class KVRTL_EXPORT Class : public TfrxBand {                                                   \
        KV_CLASS(Class, TfrxBand)                                                                  \
    public:                                                                                        \
        using TfrxBand::TfrxBand;                                                                  \
        TQRBandType BandKind() const override { return TQRBandType::Kind; }                        \
    };
KV_FRX_BAND(TfrxReportTitle, rbTitle)
KV_FRX_BAND(TfrxHeader, rbTitle)
KV_FRX_BAND(TfrxPageHeader, rbPageHeader)
KV_FRX_BAND(TfrxPageFooter, rbPageFooter)
KV_FRX_BAND(TfrxColumnHeader, rbColumnHeader)
KV_FRX_BAND(TfrxGroupFooter, rbGroupFooter)
KV_FRX_BAND(TfrxChild, rbChild)
KV_FRX_BAND(TfrxReportSummary, rbSummary)
#undef KV_FRX_BAND

// The data band: once per row of DataSet, or RowCount times without one.
class KVRTL_EXPORT TfrxMasterData : public TfrxBand {
    KV_CLASS(TfrxMasterData, TfrxBand)

public:
    using TfrxBand::TfrxBand;
    TDataSet *DataSet = nullptr;
    int RowCount = 0;
};

class KVRTL_EXPORT TfrxDetailData : public TfrxMasterData {
    KV_CLASS(TfrxDetailData, TfrxMasterData)

public:
    using TfrxMasterData::TfrxMasterData;
    TQRBandType BandKind() const override { return TQRBandType::rbSubDetail; }
};

// Breaks when Condition (a field, [Field] or DataSet."Field") changes.
class KVRTL_EXPORT TfrxGroupHeader : public TfrxBand {
    KV_CLASS(TfrxGroupHeader, TfrxBand)

public:
    using TfrxBand::TfrxBand;
    TQRBandType BandKind() const override { return TQRBandType::rbGroupHeader; }
    QString Condition;
    TfrxGroupFooter *Footer = nullptr;
};

class KVRTL_EXPORT TfrxReportPage : public TfrxComponent {
    KV_CLASS(TfrxReportPage, TfrxComponent)

public:
    using TfrxComponent::TfrxComponent;
    // Portrait paper in millimetres; Letter by default.
    double PaperWidth = 215.9;
    double PaperHeight = 279.4;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    double LeftMargin = 10;
    double RightMargin = 10;
    double TopMargin = 10;
    double BottomMargin = 10;
    int Columns = 0;
    // The gap between columns, in millimetres.
    double ColumnGap = 0;
    // Letter, portrait, 0.5 in margins: the pages a new report starts with.
    void SetDefaults();
};

// The finished pages of a report.
class KVRTL_EXPORT TfrxPreviewPages {
public:
    int Count() const { return int(FDocument.Pages.size()); }
    void Clear() { FDocument = TRptDocument(); }
    const TRptDocument &Document() const { return FDocument; }
    TRptDocument &Document() { return FDocument; }
    void SaveToStream(QIODevice &stream) const;
    // Raises EReportPagesError for what is not a page file.
    void LoadFromStream(QIODevice &stream);
    void SaveToFile(const QString &fileName) const;
    void LoadFromFile(const QString &fileName);

private:
    TRptDocument FDocument;
};

// Writes finished pages in one format; FileName or Stream says where.
class KVRTL_EXPORT TfrxCustomExportFilter : public TComponent {
    KV_CLASS(TfrxCustomExportFilter, TComponent)

public:
    using TComponent::TComponent;
    QString FileName;
    QIODevice *Stream = nullptr;
    bool ShowDialog = false;
    bool ShowProgress = false;
    bool OverwritePrompt = false;
    virtual void ExportPages(const TRptDocument &document, QIODevice &output) = 0;
};

class KVRTL_EXPORT TfrxPDFExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxPDFExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;
};

// The texts only, a form feed between pages (UTF-8). By default one line per text; on the
// character grid each text stands at its place (10 characters and 6 lines to the inch).
class KVRTL_EXPORT TfrxSimpleTextExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxSimpleTextExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    bool CharacterGrid = false;
    // On the grid: lines without text are kept.
    bool EmptyLines = true;
    // On the grid: each run of columns that no text reaches shrinks to one blank column.
    bool DeleteEmptyColumns = false;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;
};

class KVRTL_EXPORT TfrxReport : public TComponent {
    KV_CLASS(TfrxReport, TComponent)

public:
    explicit TfrxReport(TComponent *owner = nullptr);
    ~TfrxReport() override;

    QString Title;
    int Copies = 1;
    QList<TfrxReportPage *> Pages() const;
    int PagesCount() const { return int(Pages().size()); }
    // A page, band or view of any depth, by name ignoring case; nullptr when none.
    TComponent *FindObject(const QString &name) const;
    // Every page and object gone, settings back to their defaults.
    void Clear();

    // Generates every page into PreparedPages; false when nothing was generated.
    bool PrepareReport(bool clearLastReport = true);
    TfrxPreviewPages &PreparedPages() { return FPrepared; }
    const TfrxPreviewPages &PreparedPages() const { return FPrepared; }
    // To the file or stream of the filter; raises when it cannot be written.
    bool Export(TfrxCustomExportFilter *filter);
    // Prints the prepared pages through ReportPrinter().
    void Print();
    void ShowPreparedReport();

    // The layout as a component stream, binary or text form.
    void SaveToFile(const QString &fileName) const;
    void LoadFromFile(const QString &fileName);

    // The page being generated (1-based) and the row of the band printing.
    int PageNumber() const { return FPageNumber; }

private:
    friend class TfrxPrepare;
    TfrxPreviewPages FPrepared;
    int FPageNumber = 0;
};

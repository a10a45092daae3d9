#pragma once

#include "Report/ReportPages.h"

#include "RTL/Components.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class TDataSet;
class TStrings;
class TQuickRep;
class TQRCustomBand;

// The banded report: a TQuickRep owns its bands, each band owns its printable objects; all are
// components, so a layout streams like a form. Lengths are in inches.

// A layout's font (face as the layout names it, points, colour as a TColor value, style bits
// fsBold 1, fsItalic 2, fsUnderline 4, fsStrikeOut 8). Streams as "Font.Name" and so on.
class KVRTL_EXPORT TQRFont : public TPersistent {
    KV_CLASS(TQRFont, TPersistent)

public:
    QString Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    double Size() const { return FSize; }
    void SetSize(double value) { FSize = value; }
    std::int32_t Color() const { return FColor; }
    void SetColor(std::int32_t value) { FColor = value; }
    std::uint64_t Style() const { return FStyle; }
    void SetStyle(std::uint64_t value) { FStyle = value & 15; }
    void Assign(const TPersistent *source) override;
    TRptFont PageFont() const;

private:
    QString FName = QStringLiteral("Arial");
    double FSize = 10;
    std::int32_t FColor = 0;
    std::uint64_t FStyle = 0;
};

// A picture as its file's bytes (PNG or JPEG); streams as "Picture.Data", a binary value.
class KVRTL_EXPORT TQRPicture : public TPersistent {
    KV_CLASS(TQRPicture, TPersistent)

public:
    QByteArray Data() const { return FData; }
    // Raises EInvalidGraphic unless the bytes are a PNG or JPEG file.
    void SetData(const QByteArray &value);
    bool Empty() const { return FData.isEmpty(); }
    void LoadFromFile(const QString &fileName);
    void Assign(const TPersistent *source) override;

private:
    QByteArray FData;
};
KV_DECLARE_EXCEPTION(EInvalidGraphic, Exception, KVRTL_EXPORT)

// The lines a band draws round itself: which sides, their colour (a TColor value) and width
// (thousandths of an inch). Streams as "Frame.DrawTop" and so on.
class KVRTL_EXPORT TQRFrame : public TPersistent {
    KV_CLASS(TQRFrame, TPersistent)

public:
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    std::int32_t Color = 0;
    int Width = 10;
    bool Any() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
    // All four sides or none.
    void SetAll(bool Draw) { DrawTop = DrawBottom = DrawLeft = DrawRight = Draw; }
    void Assign(const TPersistent *source) override;
};

enum class TQRPaperSize { Letter, Legal, A4, Custom };
enum class TPrinterOrientation { poPortrait, poLandscape };
enum class TQRBandType {
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbColumnHeader,
    rbOverlay,
    rbChild
};
KVRTL_EXPORT const TEnumInfo &QRBandTypeEnumInfo();
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TQRShapeType {
    qrsRectangle,
    qrsCircle,
    qrsVertLine,
    qrsHorLine,
    qrsTopAndBottom,
    qrsRightAndLeft,
    qrsRoundRect
};
enum class TQRSysDataType {
    qrsPageNumber,
    qrsPageCount,
    qrsReportTitle,
    qrsColumnNumber,
    qrsDate,
    qrsTime,
    qrsDateTime,
    qrsDetailNo
};
enum TQuickRepOption : std::uint64_t { FirstPageHeader = 1, LastPageFooter = 2 };

// Paper and printable area of a report.
class KVRTL_EXPORT TQRPage : public TPersistent {
    KV_CLASS(TQRPage, TPersistent)

public:
    TQRPaperSize PaperSize() const { return FPaperSize; }
    void SetPaperSize(TQRPaperSize value);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation value) { FOrientation = value; }
    // Of the paper as it stands (orientation applied).
    double Width() const;
    double Length() const;
    // Custom paper, portrait.
    void SetWidth(double value);
    void SetLength(double value);
    double PaperWidth() const { return FPaperWidth; }
    double PaperLength() const { return FPaperLength; }

    double TopMargin = 0.5;
    double BottomMargin = 0.5;
    double LeftMargin = 0.5;
    double RightMargin = 0.5;
    int Columns = 1;
    double ColumnSpace = 0;

private:
    TQRPaperSize FPaperSize = TQRPaperSize::Letter;
    TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
    double FPaperWidth = 8.5;
    double FPaperLength = 11;
};

// Where a print goes: the printer chosen, its bin, the pages and copies.
class KVRTL_EXPORT TQuickRepPrinterSettings : public TPersistent {
    KV_CLASS(TQuickRepPrinterSettings, TPersistent)

public:
    int PrinterIndex = -1; // -1: the default printer
    int OutputBin = 0;     // ordinal of First, Upper, Lower, ... Last
    int FirstPage = 0;     // 0: from the first
    int LastPage = 0;      // 0: to the last
    int Copies = 1;
};

// Anything placed on a band.
class KVRTL_EXPORT TQRPrintable : public TComponent {
    KV_CLASS(TQRPrintable, TComponent)

public:
    explicit TQRPrintable(TComponent *owner = nullptr);
    ~TQRPrintable() override;

    double Left = 0;
    double Top = 0;
    double Width = 0.5;
    double Height = 0.2;
    bool Enabled = true;
    TQRFont *Font() const { return FFont.get(); }
    std::int32_t Color = 0xFFFFFF;
    bool Transparent = true;
    // Lines round the object's box (off by default): a choice framed on a printed form.
    TQRFrame *Frame() const { return FFrame.get(); }

    // Before each print of the object; clearing Print leaves it out this time.
    std::function<void(TQRPrintable *sender, bool &Print)> BeforePrint;

    TQRCustomBand *Band() const;

private:
    std::unique_ptr<TQRFont> FFont;
    std::unique_ptr<TQRFrame> FFrame;
};

// Text objects: a caption, lines of a memo, a field of the data set, a report field.
class KVRTL_EXPORT TQRCustomLabel : public TQRPrintable {
    KV_CLASS(TQRCustomLabel, TQRPrintable)

public:
    explicit TQRCustomLabel(TComponent *owner = nullptr);
    ~TQRCustomLabel() override;

    QString Caption;
    TStrings *Lines() const { return FLines.get(); }
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool WordWrap = false;
    // The object (and its band) grow to hold all its lines.
    bool AutoStretch = false;
    // 0, 90 or 270 degrees, counter-clockwise.
    int Rotation = 0;

    // The text about to print, which the handler may change.
    std::function<void(TQRCustomLabel *sender, QString &Value)> OnPrint;

    // The text before OnPrint; descendants say where it comes from.
    virtual QString PrintText(TQuickRep &report) const;

private:
    std::unique_ptr<TStrings> FLines;
};

class KVRTL_EXPORT TQRLabel : public TQRCustomLabel {
    KV_CLASS(TQRLabel, TQRCustomLabel)

public:
    using TQRCustomLabel::TQRCustomLabel;
};

class KVRTL_EXPORT TQRMemo : public TQRCustomLabel {
    KV_CLASS(TQRMemo, TQRCustomLabel)

public:
    using TQRCustomLabel::TQRCustomLabel;
};

class KVRTL_EXPORT TQRDBText : public TQRCustomLabel {
    KV_CLASS(TQRDBText, TQRCustomLabel)

public:
    using TQRCustomLabel::TQRCustomLabel;
    TDataSet *DataSet = nullptr;
    QString DataField;
    QString PrintText(TQuickRep &report) const override;
};

class KVRTL_EXPORT TQRSysData : public TQRCustomLabel {
    KV_CLASS(TQRSysData, TQRCustomLabel)

public:
    using TQRCustomLabel::TQRCustomLabel;
    TQRSysDataType Data = TQRSysDataType::qrsPageNumber;
    // Put before the value ("Page ").
    QString Text;
    QString PrintText(TQuickRep &report) const override;
};

class KVRTL_EXPORT TQRShape : public TQRPrintable {
    KV_CLASS(TQRShape, TQRPrintable)

public:
    using TQRPrintable::TQRPrintable;
    TQRShapeType Shape = TQRShapeType::qrsRectangle;
    // Thousandths of an inch.
    int PenWidth = 10;
    std::int32_t PenColor = 0;
    bool Filled = false;
    std::int32_t BrushColor = 0xFFFFFF;
};

class KVRTL_EXPORT TQRImage : public TQRPrintable {
    KV_CLASS(TQRImage, TQRPrintable)

public:
    explicit TQRImage(TComponent *owner = nullptr);
    ~TQRImage() override;
    TQRPicture *Picture() const { return FPicture.get(); }
    // Scaled into the box rather than shown at its own size.
    bool Stretch = false;

private:
    std::unique_ptr<TQRPicture> FPicture;
};

class KVRTL_EXPORT TQRCheckBox : public TQRPrintable {
    KV_CLASS(TQRCheckBox, TQRPrintable)

public:
    using TQRPrintable::TQRPrintable;
    bool Checked = false;
    int FrameWidth = 10;
};

// An object whose finished items are made as it prints, laid out in its width with its box's
// corner as origin (documents that lay themselves out, such as rich text). In a stretched band
// it grows with them, and the band can then continue on the next page between its items.
class KVRTL_EXPORT TQRItemsPrintable : public TQRPrintable {
    KV_CLASS(TQRItemsPrintable, TQRPrintable)

public:
    using TQRPrintable::TQRPrintable;
    bool AutoStretch = false;
    std::function<QList<TRptItem>(TRptUnit Width)> OnLayOut;
};

// A band: a strip of the page printed once per occasion its kind stands for.
class KVRTL_EXPORT TQRCustomBand : public TComponent {
    KV_CLASS(TQRCustomBand, TComponent)

public:
    explicit TQRCustomBand(TComponent *owner = nullptr);
    ~TQRCustomBand() override;

    TQRBandType BandType = TQRBandType::rbDetail;
    double Height = 0.25;
    // Width: 0 means the column's (or, for page-wide bands, the page's) width.
    double Width = 0;
    bool Enabled = true;
    bool ForceNewPage = false;
    bool ForceNewColumn = false;
    // Grows with objects that stretch; can then continue on the next page.
    bool Stretch = false;
    // Printed on the page (column) only when the linked band fits there too, and the band
    // that one links to: the bands of one record keep together.
    TQRCustomBand *LinkBand = nullptr;
    // The band's background under its objects (a TColor value); white paper is left bare.
    std::int32_t Color = 0xFFFFFF;
    TQRFrame *Frame() const { return FFrame.get(); }

    // Before each print of the band; clearing PrintBand leaves it out this time.
    std::function<void(TQRCustomBand *sender, bool &PrintBand)> BeforePrint;
    std::function<void(TQRCustomBand *sender, bool BandPrinted)> AfterPrint;

    TQuickRep *ParentReport() const;
    // The band's objects in the order they were added.
    QList<TQRPrintable *> Printables() const;

private:
    std::unique_ptr<TQRFrame> FFrame;
};

class KVRTL_EXPORT TQRBand : public TQRCustomBand {
    KV_CLASS(TQRBand, TQRCustomBand)

public:
    using TQRCustomBand::TQRCustomBand;
};

// Printed right after its parent band, each time the parent prints.
class KVRTL_EXPORT TQRChildBand : public TQRCustomBand {
    KV_CLASS(TQRChildBand, TQRCustomBand)

public:
    explicit TQRChildBand(TComponent *owner = nullptr);
    TQRCustomBand *ParentBand = nullptr;
};

// A group header: printed before the first row and whenever the value of Expression (a field
// of the report's data set) changes; its footer band after the group's last row.
class KVRTL_EXPORT TQRGroup : public TQRCustomBand {
    KV_CLASS(TQRGroup, TQRCustomBand)

public:
    explicit TQRGroup(TComponent *owner = nullptr);
    QString Expression;
    TQRCustomBand *FooterBand = nullptr;
    // When set, the group's value is asked of this instead of a field.
    std::function<QString(TQRGroup *sender)> OnGetValue;
};

// Rows of a second data set printed after each detail row.
class KVRTL_EXPORT TQRSubDetail : public TQRCustomBand {
    KV_CLASS(TQRSubDetail, TQRCustomBand)

public:
    explicit TQRSubDetail(TComponent *owner = nullptr);
    TDataSet *DataSet = nullptr;
    // Called before the rows of each detail row (to filter them).
    std::function<void(TQRSubDetail *sender)> OnMasterRow;
};

// The report: page settings, data, bands as owned components, and the finished pages.
class KVRTL_EXPORT TCustomQuickRep : public TComponent {
    KV_CLASS(TCustomQuickRep, TComponent)

public:
    explicit TCustomQuickRep(TComponent *owner = nullptr);
    ~TCustomQuickRep() override;

    TQRPage *Page() const { return FPage.get(); }
    TQuickRepPrinterSettings *PrinterSettings() const { return FPrinterSettings.get(); }
    TQRFont *Font() const { return FFont.get(); }
    QString ReportTitle;
    TStrings *Description() const { return FDescription.get(); }
    TDataSet *DataSet = nullptr;
    std::uint64_t Options = LastPageFooter;
    bool PrintIfEmpty = true;

    std::function<void(TCustomQuickRep *sender, bool &PrintReport)> BeforePrint;
    std::function<void(TCustomQuickRep *sender)> AfterPrint;
    // Without a data set: asked before each detail row whether there is one more.
    std::function<void(TObject *sender, bool &MoreData)> OnNeedData;

    // Generates the finished pages (what Preview and Print show).
    virtual void Prepare();
    const TRptDocument &QRPrinter() const { return FPages; }
    int PageCount() const { return int(FPages.Pages.size()); }
    // Prints through the printer interface of ReportPrinter() with PrinterSettings.
    virtual void Print();
    // Generates and hands the pages to the preview hook (SetReportPreviewHook), if any.
    virtual void Preview();

    // While generating: the page (1-based), column (1-based) and detail row number.
    int PageNumber() const { return FPageNumber; }
    int ColumnNumber() const { return FColumnNumber; }
    int RecordNumber() const { return FRecordNumber; }

    QList<TQRCustomBand *> Bands() const;

protected:
    void SetQRPrinter(TRptDocument pages) { FPages = std::move(pages); }

private:
    friend class TQRGenerator;
    std::unique_ptr<TQRPage> FPage;
    std::unique_ptr<TQuickRepPrinterSettings> FPrinterSettings;
    std::unique_ptr<TQRFont> FFont;
    std::unique_ptr<TStrings> FDescription;
    TRptDocument FPages;
    int FPageNumber = 0;
    int FColumnNumber = 0;
    int FRecordNumber = 0;
};

class KVRTL_EXPORT TQuickRep : public TCustomQuickRep {
    KV_CLASS(TQuickRep, TCustomQuickRep)

public:
    using TCustomQuickRep::TCustomQuickRep;
};

// Several reports as one document: their pages in the order OnAddReports lists them, under the
// composite's own title and printer settings, previewed and printed as one. Its own bands, if
// any, are never printed. The reports are not owned.
class KVRTL_EXPORT TQRCompositeReport : public TCustomQuickRep {
    KV_CLASS(TQRCompositeReport, TCustomQuickRep)

public:
    explicit TQRCompositeReport(TComponent *owner = nullptr);
    ~TQRCompositeReport() override;

    // Filled by OnAddReports at each Prepare, after being emptied.
    QList<TCustomQuickRep *> &Reports() { return FReports; }
    std::function<void(TQRCompositeReport *sender)> OnAddReports;
    // Once the document is no longer needed: after a print, and after a preview, which keeps
    // its own copy of the pages. The handler may free the composite (and what owns it) only
    // later, from the event loop: the call still runs inside Print or Preview.
    std::function<void(TQRCompositeReport *sender)> OnCanFree;

    void Prepare() override;
    void Print() override;
    void Preview() override;

private:
    QList<TCustomQuickRep *> FReports;
};

// Where Preview sends finished pages: the widget side installs its preview window here.
using TReportPreviewHook = std::function<void(const TRptDocument &pages)>;
KVRTL_EXPORT void SetReportPreviewHook(TReportPreviewHook hook);
// Hands finished pages to the preview hook; without one nothing is shown.
KVRTL_EXPORT void ShowReportPreview(const TRptDocument &pages);
// While a report's Preview hands its pages to the hook: that report (a preview window takes its
// printer settings from it); nullptr at any other time.
KVRTL_EXPORT TCustomQuickRep *PreviewingReport();

#pragma once

#include "Report/frxClass.h"

// The export filters beyond PDF and plain text. Each writes finished pages to the filter's
// output; those that write files beside it (HTML pictures) place them next to FileName.

// An Excel workbook (.xlsx): one sheet, one cell per text item on a grid made of the items'
// positions, pages one under the other with a page break between them, pictures at their cells.
class KVRTL_EXPORT TfrxXLSExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxXLSExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;
};

// The same grid as an XML spreadsheet (SpreadsheetML), all pages on one sheet, empty rows kept.
class KVRTL_EXPORT TfrxXMLExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxXMLExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;
};

// XHTML at the pages' own size (96 pixels to the inch): positioned texts, lines and shapes as
// SVG, pictures as PNG files in the folder "<file name>.files" beside the file (inline data
// without a file name).
class KVRTL_EXPORT TfrxHTMLExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxHTMLExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;
    // The folder of the pictures for an HTML file.
    static QString PicturesFolder(const QString &fileName);
};

// RTF: one section per page at its paper size, texts in positioned frames, lines as drawing
// objects, pictures as PNG.
class KVRTL_EXPORT TfrxRTFExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxRTFExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;
};

// TIFF: each page drawn at Resolution, in black and white (Group 4) when Monochrome, else in
// colour (LZW). Without SeparateFiles all pages make one multi-page file; with it each page is
// written alone to the output and FinishPage follows it, so a descendant can take the pages
// one at a time.
class KVRTL_EXPORT TfrxTIFFExport : public TfrxCustomExportFilter {
    KV_CLASS(TfrxTIFFExport, TfrxCustomExportFilter)

public:
    using TfrxCustomExportFilter::TfrxCustomExportFilter;
    int Resolution = 96;
    bool Monochrome = false;
    bool SeparateFiles = false;
    bool UseFileCache = false;
    void ExportPages(const TRptDocument &document, QIODevice &output) override;

protected:
    // Before the first page; returns where the pages go (Output unless redirected).
    virtual QIODevice *Start(QIODevice &Output);
    virtual void FinishPage(int Index, QIODevice &PageOutput);
    virtual void Finish(QIODevice &Output);
};

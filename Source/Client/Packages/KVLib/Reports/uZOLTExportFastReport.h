#pragma once

#include "KVLibGlobal.h"

#include "ZOLT.ConstHelper.h"

#include "Report/frxExport.h"
#include "RTL/Components.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TImageEnMView;
class TMemoryStream;
class TfrxCustomExportFilter;
class TfrxHTMLExport;
class TfrxPDFExport;
class TfrxReport;
class TfrxRTFExport;
class TfrxSimpleTextExport;
class TfrxXLSExport;
class TfrxXMLExport;
struct TRptDocument;

// The formats a report can be saved in, by their stored IDs.
class KVLIB_EXPORT TZOLTExportFastReportConsts : public TZOLTConstItemList {
public:
    using TItem = ZOLT::ConstHelper::TZOLTConstItem;
    TZOLTExportFastReportConsts();
    ~TZOLTExportFastReportConsts() override;

    TItem *const PDF =
        Add(QStringLiteral("F865446D946E47A891D622544F1720EE"), QStringLiteral("PDF"));
    TItem *const Excel =
        Add(QStringLiteral("AD0B592BA0E146EC8E01930F11E5126F"), QStringLiteral("Microsoft Excel"));
    TItem *const XML =
        Add(QStringLiteral("3B84E987992B455FBE711AFE34B05504"), QStringLiteral("XML"));
    TItem *const HTML =
        Add(QStringLiteral("2578350633FE4A2FACD5D5C16CF56836"), QStringLiteral("HTML"));
    TItem *const TIFF =
        Add(QStringLiteral("9BB820E7DC6B400A8030B24D86287A9C"), QStringLiteral("TIFF"));
    TItem *const Richtext =
        Add(QStringLiteral("A765296DEB91455ABE022788FDD4246A"), QStringLiteral("Richtext"));
    TItem *const PlainText =
        Add(QStringLiteral("E888AFD2EECD4BF19B08376D180EAA30"), QStringLiteral("Plain Text"));
};

// Made when the library loads, freed when it goes.
KVLIB_EXPORT TZOLTExportFastReportConsts *ZOLTExportFastReportConsts();

class KVLIB_EXPORT TZOLTExportFastReportFilter : public TObject {
public:
    TZOLTExportFastReportFilter(const QString &AID, const QString &AName,
                                TfrxCustomExportFilter *AFilter);
    ~TZOLTExportFastReportFilter() override;

    QString ID;
    QString Name;
    // Not owned.
    TfrxCustomExportFilter *Filter;
};

class KVLIB_EXPORT TZOLTExportFastReportFilterList : public TObject {
public:
    TZOLTExportFastReportFilterList();
    ~TZOLTExportFastReportFilterList() override;

    TZOLTExportFastReportFilter *Add(const QString &ID, const QString &Name,
                                     TfrxCustomExportFilter *Filter);
    // Exact comparisons; nullptr when absent.
    TZOLTExportFastReportFilter *FindByFilterID(const QString &ID) const;
    TZOLTExportFastReportFilter *FindByFilterName(const QString &Name) const;
    int Count() const { return int(FItems.size()); }
    TZOLTExportFastReportFilter *Items(int Index) const {
        return FItems.at(std::size_t(Index)).get();
    }

private:
    std::vector<std::unique_ptr<TZOLTExportFastReportFilter>> FItems;
};

// The "TIFF" format: the pages drawn in black and white at 200 dots per inch, each made ready
// for faxing, saved as one multi-page TIFF to the file or stream.
namespace uZOLTExportFastReport {
// What both fax exports set: each page apart, no dialog, file cache, progress shown, no
// overwrite prompt, black and white.
KVLIB_EXPORT void SetFaxPageSettings(TfrxTIFFExport &Export);

class KVLIB_EXPORT TZOLTFaxFastReportMultipageTIFExport : public TfrxTIFFExport {
public:
    explicit TZOLTFaxFastReportMultipageTIFExport(TComponent *AOwner = nullptr);
    ~TZOLTFaxFastReportMultipageTIFExport() override;

protected:
    // "FileName and Stream are both blank.  Not sure what to do." without a destination.
    QIODevice *Start(QIODevice &Output) override;
    void FinishPage(int Index, QIODevice &PageOutput) override;
    void Finish(QIODevice &Output) override;

private:
    std::unique_ptr<TMemoryStream> FWorkStream;
    std::unique_ptr<QIODevice> FWorkDevice;
    QIODevice *FOrigStream = nullptr;
    QString FOrigFilename;
    std::unique_ptr<TImageEnMView> FIEMView;
};
} // namespace uZOLTExportFastReport

// The export filters of every format, ready to write finished pages to a file. Their own
// dialogs and progress displays are always off: the save dialog asks for the file.
class KVLIB_EXPORT TZOLTExportFastReport : public TComponent {
    KV_CLASS(TZOLTExportFastReport, TComponent)

public:
    explicit TZOLTExportFastReport(bool DisableUI, TComponent *AOwner = nullptr);
    ~TZOLTExportFastReport() override;

    // Replaces the file; "Filter not found for ID: <id>" for an ID not in the list.
    void ExportToFile(const QString &FilterID, const QString &FileName, TfrxReport *frxReport);
    void ExportToFile(const QString &FilterID, const QString &FileName, const TRptDocument &Pages);

    TfrxPDFExport *PDFExport = nullptr;
    TfrxHTMLExport *HTMLExport = nullptr;
    TfrxXLSExport *XLSExport = nullptr;
    TfrxXMLExport *XMLExport = nullptr;
    TfrxRTFExport *RTFExport = nullptr;
    TfrxSimpleTextExport *TXTExport = nullptr;
    std::unique_ptr<TZOLTExportFastReportFilterList> FilterList;

private:
    void FillFilterList();
    TfrxCustomExportFilter *TIFExport = nullptr;
};

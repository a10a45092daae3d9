/*
 * Keeps one export filter per file format, finds the right one by its stored ID and writes
 * finished report pages to a file with it. ZOLTExportFastReportConsts supplies the IDs and names,
 * and TZOLTExportFastReport creates the filters and registers them in FilterList. ExportToFile
 * lends the chosen filter an open file for the length of one call. TIFF has a filter of its own,
 * which collects the pages in an image view and writes them out together at the end. Filters keep
 * their file name and stream as state, so one module should run one export at a time.
 */
#include "uZOLTExportFastReport.h"

#include "Report/frxClass.h"
#include "Report/frxExport.h"

#include "ZOLT.ImageEnMViewLib.h"

#include "Imaging/ImageEnMView.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QBuffer>

#include <QFile>

// ---- formats

TZOLTExportFastReportConsts::TZOLTExportFastReportConsts() = default;
TZOLTExportFastReportConsts::~TZOLTExportFastReportConsts() = default;

namespace {
std::unique_ptr<TZOLTExportFastReportConsts> &ExportConstsSlot() {
    // The registrar's constructor calls this function, so the static pointer is complete before
    // the registrar is. C++ destroys statics in reverse order, so the slot still exists when the
    // registrar's destructor resets it.
    static std::unique_ptr<TZOLTExportFastReportConsts> Consts;
    return Consts;
}

// The unit's initialisation and finalisation.
const struct TExportConstsRegistrar {
    TExportConstsRegistrar() {
        ExportConstsSlot() = std::make_unique<TZOLTExportFastReportConsts>();
    }
    ~TExportConstsRegistrar() { ExportConstsSlot().reset(); }
} ExportConstsRegistrar;

} // namespace

TZOLTExportFastReportConsts *ZOLTExportFastReportConsts() {
    return ExportConstsSlot().get();
}

// ---- filters

TZOLTExportFastReportFilter::TZOLTExportFastReportFilter(const QString &AID, const QString &AName,
                                                         TfrxCustomExportFilter *AFilter)
    : ID(AID)
    , Name(AName)
    , Filter(AFilter) {}

TZOLTExportFastReportFilter::~TZOLTExportFastReportFilter() = default;

TZOLTExportFastReportFilterList::TZOLTExportFastReportFilterList() = default;
TZOLTExportFastReportFilterList::~TZOLTExportFastReportFilterList() = default;

TZOLTExportFastReportFilter *TZOLTExportFastReportFilterList::Add(const QString &ID,
                                                                  const QString &Name,
                                                                  TfrxCustomExportFilter *Filter) {
    // Nothing checks for duplicates; with a repeated ID or name the searches return the entry
    // added first. Entries are allocated one by one, so the returned pointer stays valid when the
    // vector grows.
    FItems.push_back(std::make_unique<TZOLTExportFastReportFilter>(ID, Name, Filter));
    return FItems.back().get();
}

TZOLTExportFastReportFilter *
TZOLTExportFastReportFilterList::FindByFilterID(const QString &ID) const {
    for (const auto &Item : FItems)
        if (Item->ID == ID)
            return Item.get();
    return nullptr;
}

TZOLTExportFastReportFilter *
TZOLTExportFastReportFilterList::FindByFilterName(const QString &Name) const {
    for (const auto &Item : FItems)
        if (Item->Name == Name)
            return Item.get();
    return nullptr;
}

// ---- export module

KV_DEFINE_CLASS(TZOLTExportFastReport, TComponent)

TZOLTExportFastReport::TZOLTExportFastReport(bool, TComponent *AOwner)
    : TComponent(AOwner) {
    // The class to create is taken from the declared type of the member pointer passed in, so
    // changing a member's type in the header changes which filter is made.
    const auto Make = [this](auto *&Filter, const char *Name) {
        Filter = new std::remove_reference_t<decltype(*Filter)>(this);
        Filter->SetName(QLatin1String(Name));
        Filter->OverwritePrompt = false;
    };
    Make(PDFExport, "PDFExport");
    Make(HTMLExport, "HTMLExport");
    Make(XLSExport, "XLSExport");
    Make(XMLExport, "XMLExport");
    Make(RTFExport, "RTFExport");
    Make(TXTExport, "TXTExport");
    TXTExport->CharacterGrid = true;
    TXTExport->EmptyLines = false;
    TXTExport->DeleteEmptyColumns = true;
    // Created by hand because TIFExport is declared as the base TfrxCustomExportFilter, and Make
    // would try to create that class instead. Its overwrite prompt is already turned off by
    // SetFaxPageSettings.
    TIFExport = new uZOLTExportFastReport::TZOLTFaxFastReportMultipageTIFExport(this);
    TIFExport->SetName(QStringLiteral("TIFExport"));
    FilterList = std::make_unique<TZOLTExportFastReportFilterList>();
    // Must come before the loop below, which reaches the filters through FilterList. That loop
    // also turns off the progress display that SetFaxPageSettings turned on for TIFF.
    FillFilterList();
    // Whatever the caller asked: the save dialog has already chosen the file.
    for (int I = 0; I < FilterList->Count(); ++I) {
        FilterList->Items(I)->Filter->ShowDialog = false;
        FilterList->Items(I)->Filter->ShowProgress = false;
    }
}

TZOLTExportFastReport::~TZOLTExportFastReport() {
    // The entries hold plain pointers to filters owned by this component, so the list goes first,
    // while those filters still exist.
    FilterList.reset();
}

void TZOLTExportFastReport::FillFilterList() {
    // Reads the shared constants without a null check, so a module can be created only between the
    // library's loading and its unloading.
    const TZOLTExportFastReportConsts &Consts = *ZOLTExportFastReportConsts();
    const auto Add = [this](const TZOLTExportFastReportConsts::TItem *Item,
                            TfrxCustomExportFilter *Filter) {
        FilterList->Add(Item->ID(), Item->Name(), Filter);
    };
    Add(Consts.PDF, PDFExport);
    Add(Consts.Excel, XLSExport);
    Add(Consts.XML, XMLExport);
    Add(Consts.HTML, HTMLExport);
    Add(Consts.TIFF, TIFExport);
    Add(Consts.Richtext, RTFExport);
    Add(Consts.PlainText, TXTExport);
}

void TZOLTExportFastReport::ExportToFile(const QString &FilterID, const QString &FileName,
                                         TfrxReport *frxReport) {
    if (!frxReport)
        throw EAssertionFailed(QStringLiteral("ExportToFile: no report"));
    // Takes the pages as already prepared; nothing here runs PrepareReport, so the caller must
    // have done so.
    ExportToFile(FilterID, FileName, frxReport->PreparedPages().Document());
}

void TZOLTExportFastReport::ExportToFile(const QString &FilterID, const QString &FileName,
                                         const TRptDocument &Pages) {
    if (FileName.isEmpty())
        throw EAssertionFailed(QStringLiteral("ExportToFile: no file name"));
    // The filter is looked up before the file is opened. Opening truncates, so the other order
    // would empty an existing file when the ID is unknown.
    TZOLTExportFastReportFilter *Item = FilterList->FindByFilterID(FilterID);
    if (!Item)
        throw Exception(QStringLiteral("Filter not found for ID: ") + FilterID);
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(
            QStringLiteral("Cannot write the file %1: %2").arg(FileName, File.errorString()));
    TfrxCustomExportFilter &Filter = *Item->Filter;
    Filter.FileName = FileName;
    Filter.Stream = &File;
    // The filter lets go of the file whatever happens; QFile closes it on its way out.
    struct TDetach {
        TfrxCustomExportFilter &Filter;
        ~TDetach() { Filter.Stream = nullptr; }
    } Detach{Filter};
    Filter.ExportPages(Pages, File);
    // Closing flushes the last buffered bytes. A full disk may show only then, so the error is
    // checked after the close.
    File.close();
    if (File.error() != QFileDevice::NoError)
        throw Exception(
            QStringLiteral("Cannot write the file %1: %2").arg(FileName, File.errorString()));
}

// ---- multipage TIFF

namespace uZOLTExportFastReport {

void SetFaxPageSettings(TfrxTIFFExport &Export) {
    // Separate pages are what let FinishPage collect them one at a time.
    Export.SeparateFiles = true;
    Export.ShowDialog = false;
    Export.UseFileCache = true;
    Export.ShowProgress = true;
    Export.OverwritePrompt = false;
    Export.Monochrome = true;
}

TZOLTFaxFastReportMultipageTIFExport::TZOLTFaxFastReportMultipageTIFExport(TComponent *AOwner)
    : TfrxTIFFExport(AOwner)
    , FWorkStream(std::make_unique<TMemoryStream>())
    , FIEMView(std::make_unique<TImageEnMView>()) {
    SetFaxPageSettings(*this);
    Resolution = 200;
}

TZOLTFaxFastReportMultipageTIFExport::~TZOLTFaxFastReportMultipageTIFExport() = default;

QIODevice *TZOLTFaxFastReportMultipageTIFExport::Start(QIODevice &Output) {
    // One destination is enough; ExportToFile sets both.
    if (FileName.isEmpty() && !Stream)
        throw Exception(
            QStringLiteral("FileName and Stream are both blank.  Not sure what to do."));
    FOrigFilename = FileName;
    FOrigStream = &Output;
    // Pages left from a run that failed before Finish would otherwise be saved at the front of
    // this one.
    FIEMView->Clear();
    FWorkStream->Clear();
    // Returns a device over FWorkStream in place of the caller's output, so page data lands in
    // memory first. The device refers to FWorkStream and must not outlive it.
    FWorkDevice = std::make_unique<TStreamIODevice>(*FWorkStream, QIODevice::ReadWrite);
    return FWorkDevice.get();
}

void TZOLTFaxFastReportMultipageTIFExport::FinishPage(int, QIODevice &PageOutput) {
    // Adds the page held in FWorkStream to the view, then empties the stream for the next page. A
    // three-page report passes here three times and is written once, in Finish. The seek matters
    // because the device keeps its own position, and the next page would otherwise start where the
    // last one ended.
    ZOLTImageEnMViewLib::AppendTiffStream(FIEMView.get(), FWorkStream.get(), true);
    FWorkStream->Clear();
    PageOutput.seek(0);
}

void TZOLTFaxFastReportMultipageTIFExport::Finish(QIODevice &) {
    // The device goes first because the work stream is finished with; the result now comes from
    // the view alone.
    FWorkDevice.reset();
    // The caller's stream is the file itself when the export module opened one.
    if (FOrigStream)
        FIEMView->SaveToStreamTIFF(*FOrigStream);
    else
        FIEMView->SaveToFileTIFF(FOrigFilename);
    FIEMView->Clear();
}

} // namespace uZOLTExportFastReport

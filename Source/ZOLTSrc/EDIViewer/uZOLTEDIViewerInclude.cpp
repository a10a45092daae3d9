/*
 * Decides which registered format a file belongs to and turns that format's records into the rows
 * of a tree. Registrars put formats into one shared list sorted by order number, and detection
 * walks that list until a format accepts the lines. The chosen format then fills an arrangement,
 * either directly or by reporting rows through a callback that a collector turns into parent row
 * numbers. The list owns the formats, so the pointers handed out last only until the format is
 * removed.
 */
#include "uZOLTEDIViewerInclude.h"

#include "RTL/Strings.h"

#include <algorithm>

TZOLTEDIViewerFormatWrapper::TZOLTEDIViewerFormatWrapper(
    TZOLTFlatFileClass AFlatFileClass, TZOLTEDIViewerRawViewerFormat ARawViewerFormat,
    const QString &AFormatName, TZOLTFlatFileScrubberClass AFlatFileScrubberClass)
    : FFormatName(AFormatName)
    , FRawViewerFormat(ARawViewerFormat)
    , FFlatFileClass(AFlatFileClass)
    , FFlatFileScrubberClass(AFlatFileScrubberClass) {}

TZOLTEDIViewerFormatWrapper::~TZOLTEDIViewerFormatWrapper() = default;

void TZOLTEDIViewerFormatWrapper::GetDisplayRecords(TZOLTFlatFile &File,
                                                    IZOLTEDIViewerFrameCallback &Callback) const {
    GetDisplayRecordsDefault(File, Callback);
}

void TZOLTEDIViewerFormatWrapper::GetDisplayRecordsDefault(TZOLTFlatFile &File,
                                                           IZOLTEDIViewerFrameCallback &Callback) {
    for (int i = 0; i < File.RecordCount(); ++i)
        Callback.AddDisplayRecord(i, -1, File.RecordName(i));
}

namespace {

// The rows a format reports, as the tree keeps them: a row hangs under the row of the record
// named as its parent, at the top level when that record has no row.
class TRecordRowCollector : public TNoRefCountObject, public IZOLTEDIViewerFrameCallback {
    KV_INTERFACES(TNoRefCountObject, IZOLTEDIViewerFrameCallback)

public:
    TRecordRowCollector(int RecordCount, TZOLTEDIViewerRecordArrangement &Arrangement)
        : FRowOfRecord(size_t(std::max(RecordCount, 0)), -1)
        , FArrangement(Arrangement) {}

    // Parents are looked up among the rows reported so far, so a parent must be reported before
    // its children. Reporting (0, -1), (2, 0), (1, 2) gives Parents -1, 0, 1 and Records 0, 2, 1.
    // A record reported twice gets two rows, and later children hang under the second.
    void AddDisplayRecord(int RecordIndex, int ParentRecordIndex, const QString &Text) override {
        const bool Known =
            ParentRecordIndex >= 0 && size_t(ParentRecordIndex) < FRowOfRecord.size();
        const int Row = FArrangement.RowCount();
        FArrangement.Parents.push_back(Known ? FRowOfRecord[size_t(ParentRecordIndex)] : -1);
        FArrangement.Records.push_back(RecordIndex);
        FArrangement.Texts.push_back(Text);
        if (RecordIndex >= 0 && size_t(RecordIndex) < FRowOfRecord.size())
            FRowOfRecord[size_t(RecordIndex)] = Row;
    }

private:
    std::vector<int> FRowOfRecord;
    TZOLTEDIViewerRecordArrangement &FArrangement;
};

} // namespace

// This base version calls GetDisplayRecords, while ReportArrangement calls this method. A format
// whose GetDisplayRecords uses ReportArrangement must therefore override this one, or the two
// would call each other without end.
void TZOLTEDIViewerFormatWrapper::ArrangeDisplayRecords(
    const TZOLTFlatFile &File, TZOLTEDIViewerRecordArrangement &Arrangement) const {
    Arrangement = TZOLTEDIViewerRecordArrangement();
    TRecordRowCollector Collector(File.RecordCount(), Arrangement);
    // The reporting formats read their records through the file's own calls.
    GetDisplayRecords(const_cast<TZOLTFlatFile &>(File), Collector);
}

QString TZOLTEDIViewerFormatWrapper::DisplayRecordText(const TZOLTFlatFile &File,
                                                       int RecordIndex) const {
    return File.RecordName(RecordIndex);
}

void TZOLTEDIViewerFormatWrapper::ArrangeDisplayRecordsFlat(
    const TZOLTFlatFile &File, TZOLTEDIViewerRecordArrangement &Arrangement) {
    Arrangement = TZOLTEDIViewerRecordArrangement();
    // Records and Texts stay empty, which makes each row number its own record index and leaves
    // the texts to DisplayRecordText.
    Arrangement.Parents.assign(size_t(File.RecordCount()), -1);
}

void TZOLTEDIViewerFormatWrapper::ReportArrangement(const TZOLTFlatFile &File,
                                                    IZOLTEDIViewerFrameCallback &Callback) const {
    TZOLTEDIViewerRecordArrangement Arrangement;
    ArrangeDisplayRecords(File, Arrangement);
    for (int Row = 0; Row < Arrangement.RowCount(); ++Row) {
        // Parents holds row numbers but the callback expects record indexes, so the parent is
        // translated too: with Records 0, 2, 1, a parent row of 1 is reported as record 2.
        const int Parent = Arrangement.Parents[size_t(Row)];
        Callback.AddDisplayRecord(Arrangement.RecordOfRow(Row),
                                  Parent < 0 ? -1 : Arrangement.RecordOfRow(Parent),
                                  DisplayRecordText(File, Arrangement.RecordOfRow(Row)));
    }
}

// -- the list

TZOLTEDIViewerFormatWrapperList::TZOLTEDIViewerFormatWrapperList() = default;
TZOLTEDIViewerFormatWrapperList::~TZOLTEDIViewerFormatWrapperList() = default;

TZOLTEDIViewerFormatWrapper *
TZOLTEDIViewerFormatWrapperList::Add(std::unique_ptr<TZOLTEDIViewerFormatWrapper> Format) {
    return Add(std::move(Format), TZOLTEDIViewerFormatRegistrar::ModuleOrder);
}

TZOLTEDIViewerFormatWrapper *
TZOLTEDIViewerFormatWrapperList::Add(std::unique_ptr<TZOLTEDIViewerFormatWrapper> Format,
                                     int Order) {
    if (!Format)
        return nullptr;
    // The upper bound keeps formats of equal order in the sequence they were added: adding 20 to
    // orders 10, 20, 30 inserts at index 2.
    const auto At = std::upper_bound(FOrders.begin(), FOrders.end(), Order);
    // Taken before the insert, which invalidates the iterator; the same index then keeps FItems
    // and FOrders parallel.
    const auto Index = At - FOrders.begin();
    FOrders.insert(At, Order);
    return FItems.insert(FItems.begin() + Index, std::move(Format))->get();
}

void TZOLTEDIViewerFormatWrapperList::Remove(TZOLTEDIViewerFormatWrapper *Format) {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Format) {
            FItems.erase(FItems.begin() + qsizetype(i));
            FOrders.erase(FOrders.begin() + qsizetype(i));
            return;
        }
}

TZOLTEDIViewerFormatWrapper *TZOLTEDIViewerFormatWrapperList::FindFormat(TStrings &Lines) const {
    for (const auto &Format : FItems)
        if (Format->IsDataThisClaimFile(Lines))
            return Format.get();
    return nullptr;
}

TZOLTEDIViewerFormatWrapperList &ZOLTEDIViewerFormatList() {
    // Built on first use, so registrars in any unit can add to it during static initialisation. A
    // static registrar that added formats finishes construction after the list and so is destroyed
    // before it.
    static TZOLTEDIViewerFormatWrapperList List;
    return List;
}

TZOLTEDIViewerFormatRegistrar::TZOLTEDIViewerFormatRegistrar(
    int Order, std::initializer_list<TFactory> Factories) {
    // A factory that returns null leaves a null entry here, which Remove later matches to nothing
    // because the list holds no null formats.
    for (const TFactory &Factory : Factories)
        FFormats.push_back(ZOLTEDIViewerFormatList().Add(Factory(), Order));
}

TZOLTEDIViewerFormatRegistrar::~TZOLTEDIViewerFormatRegistrar() {
    for (TZOLTEDIViewerFormatWrapper *Format : FFormats)
        ZOLTEDIViewerFormatList().Remove(Format);
}

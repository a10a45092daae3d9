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
        Callback.AddDisplayRecord(i, -1, File.ClaimRecord(i)->ClaimRecordName);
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
    const auto At = std::upper_bound(FOrders.begin(), FOrders.end(), Order);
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
    static TZOLTEDIViewerFormatWrapperList List;
    return List;
}

TZOLTEDIViewerFormatRegistrar::TZOLTEDIViewerFormatRegistrar(
    int Order, std::initializer_list<TFactory> Factories) {
    for (const TFactory &Factory : Factories)
        FFormats.push_back(ZOLTEDIViewerFormatList().Add(Factory(), Order));
}

TZOLTEDIViewerFormatRegistrar::~TZOLTEDIViewerFormatRegistrar() {
    for (TZOLTEDIViewerFormatWrapper *Format : FFormats)
        ZOLTEDIViewerFormatList().Remove(Format);
}

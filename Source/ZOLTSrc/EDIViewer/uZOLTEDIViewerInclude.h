#pragma once

#include "KVLibGlobal.h"

#include "EDI/uZOLTFlatFile.h"
#include "RTL/Interfaces.h"
#include "uZOLTFlatFileScrubber.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TStrings;

// The formats the EDI viewer knows: asked in registration order whether a file is theirs, the
// first to answer yes parses it, arranges its record tree and may scrub it.

enum class TZOLTEDIViewerRawViewerFormat { rvfPlainText = 0, rvfXML = 1 };

class KVLIB_EXPORT IZOLTEDIViewerFrameCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{96414389-F8CB-4EC0-B0E6-FDF66482A80A}")
    // A parent of -1 is the top level; otherwise the row of that record index.
    virtual void AddDisplayRecord(int RecordIndex, int ParentRecordIndex, const QString &Text) = 0;
};

// The record tree as a format arranges it: one row per record, in file order, each with the
// row it hangs under (-1: the top level). Records maps rows to records where they differ (a
// format that reports rows itself); Texts holds the rows' texts when the format gave them, else
// each is asked for (DisplayRecordText) when its row is shown.
struct TZOLTEDIViewerRecordArrangement {
    std::vector<int> Parents;
    std::vector<int> Records;
    std::vector<QString> Texts;

    int RowCount() const { return int(Parents.size()); }
    int RecordOfRow(int Row) const { return Records.empty() ? Row : Records[size_t(Row)]; }
};

class KVLIB_EXPORT IZOLTEDIViewerCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{C47AEADD-4932-4416-91BF-22ED51D3E48B}")
    virtual void NewDataLoaded(bool CanScrub) = 0;
};

class KVLIB_EXPORT TZOLTEDIViewerFormatWrapper : public TObject {
public:
    TZOLTEDIViewerFormatWrapper(TZOLTFlatFileClass AFlatFileClass,
                                TZOLTEDIViewerRawViewerFormat ARawViewerFormat,
                                const QString &AFormatName,
                                TZOLTFlatFileScrubberClass AFlatFileScrubberClass = nullptr);
    ~TZOLTEDIViewerFormatWrapper() override;

    const QString &FormatName() const { return FFormatName; }
    TZOLTEDIViewerRawViewerFormat RawViewerFormat() const { return FRawViewerFormat; }
    TZOLTFlatFileClass FlatFileClass() const { return FFlatFileClass; }
    TZOLTFlatFileScrubberClass FlatFileScrubberClass() const { return FFlatFileScrubberClass; }

    // Whether the lines are this format's; never raises: too few or too short lines are false.
    virtual bool IsDataThisClaimFile(TStrings &Lines) const = 0;
    // Every record once, in file order, by its index in the file.
    virtual void GetDisplayRecords(TZOLTFlatFile &File,
                                   IZOLTEDIViewerFrameCallback &Callback) const;
    // The tree the viewer shows: the base takes the rows GetDisplayRecords reports; a format
    // that arranges its records without their texts (given by DisplayRecordText) leaves a large
    // file's records unmade.
    virtual void ArrangeDisplayRecords(const TZOLTFlatFile &File,
                                       TZOLTEDIViewerRecordArrangement &Arrangement) const;
    // A row's text, for arrangements without texts: the base gives the record's name.
    virtual QString DisplayRecordText(const TZOLTFlatFile &File, int RecordIndex) const;

protected:
    // Every record at the top level under its name.
    static void GetDisplayRecordsDefault(TZOLTFlatFile &File,
                                         IZOLTEDIViewerFrameCallback &Callback);
    // Every record at the top level, its text asked for.
    static void ArrangeDisplayRecordsFlat(const TZOLTFlatFile &File,
                                          TZOLTEDIViewerRecordArrangement &Arrangement);
    // Reports an arrangement without texts as GetDisplayRecords does.
    void ReportArrangement(const TZOLTFlatFile &File, IZOLTEDIViewerFrameCallback &Callback) const;

private:
    QString FFormatName;
    TZOLTEDIViewerRawViewerFormat FRawViewerFormat;
    TZOLTFlatFileClass FFlatFileClass;
    TZOLTFlatFileScrubberClass FFlatFileScrubberClass;
};

// Owns its formats: removing one frees it.
class KVLIB_EXPORT TZOLTEDIViewerFormatWrapperList {
public:
    TZOLTEDIViewerFormatWrapperList();
    ~TZOLTEDIViewerFormatWrapperList();

    int Count() const { return int(FItems.size()); }
    TZOLTEDIViewerFormatWrapper *Items(int Index) const { return FItems.at(Index).get(); }
    TZOLTEDIViewerFormatWrapper *Add(std::unique_ptr<TZOLTEDIViewerFormatWrapper> Format);
    // Before the first format registered with a larger order; a module's formats take the
    // default and follow all of this library's.
    TZOLTEDIViewerFormatWrapper *Add(std::unique_ptr<TZOLTEDIViewerFormatWrapper> Format,
                                     int Order);
    void Remove(TZOLTEDIViewerFormatWrapper *Format);
    // The first format whose rule takes the lines, or null.
    TZOLTEDIViewerFormatWrapper *FindFormat(TStrings &Lines) const;

private:
    std::vector<std::unique_ptr<TZOLTEDIViewerFormatWrapper>> FItems;
    std::vector<int> FOrders;
};

KVLIB_EXPORT TZOLTEDIViewerFormatWrapperList &ZOLTEDIViewerFormatList();

// A unit's formats, added when the library loads and removed, in the same order, when it
// unloads. Order keeps detection in the intended order whatever order the units load in.
class KVLIB_EXPORT TZOLTEDIViewerFormatRegistrar {
public:
    using TFactory = std::function<std::unique_ptr<TZOLTEDIViewerFormatWrapper>()>;
    TZOLTEDIViewerFormatRegistrar(int Order, std::initializer_list<TFactory> Factories);
    ~TZOLTEDIViewerFormatRegistrar();
    TZOLTEDIViewerFormatRegistrar(const TZOLTEDIViewerFormatRegistrar &) = delete;
    TZOLTEDIViewerFormatRegistrar &operator=(const TZOLTEDIViewerFormatRegistrar &) = delete;

    static constexpr int ModuleOrder = 1000;

private:
    std::vector<TZOLTEDIViewerFormatWrapper *> FFormats;
};

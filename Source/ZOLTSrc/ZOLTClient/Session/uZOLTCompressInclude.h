#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <functional>
#include <memory>

class TMemoryStream;
class TStrings;
class TZOLTZipArchive;

// Progress of a call from 0 to 100; setting Cancelled stops it with EAbort. May be empty.
using TZOLTCompressionStatusProc =
    std::function<void(int Progress, const QString &StatusMsg, bool &Cancelled)>;

// The compression chosen by a one-letter type code (EDI file loading, claim profiles).
// Filename is always the archive.
class KVLIB_EXPORT IZOLTCompressIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{EB29374F-280A-4CF0-B293-D87EF1597E2D}")
    virtual void ListFiles(TStrings &Files, const QString &Filename,
                           const TZOLTCompressionStatusProc &Status) = 0;
    virtual void ExtractFile(const QString &FileToExtract, const QString &Filename,
                             const QString &ExtractTo,
                             const TZOLTCompressionStatusProc &Status) = 0;
    virtual void ExtractFileToStream(const QString &FileToExtract, const QString &Filename,
                                     TMemoryStream &Stream,
                                     const TZOLTCompressionStatusProc &Status) = 0;
    virtual void AddFiles(const TStrings &Files, const QString &Filename,
                          const TZOLTCompressionStatusProc &Status) = 0;
    virtual void AddFilesToStream(const TStrings &Files, const QString &Filename,
                                  TMemoryStream &Stream,
                                  const TZOLTCompressionStatusProc &Status) = 0;
};

// Zip for the type code "Z". Entries are extracted by their names without folder; one that is
// absolute, goes up with "..", or is a symbolic link makes the extraction fail, writing nothing.
class KVLIB_EXPORT TZOLTPkZip : public TInterfacedObject, public IZOLTCompressIntf {
    KV_INTERFACES(TInterfacedObject, IZOLTCompressIntf)
public:
    TZOLTPkZip();
    ~TZOLTPkZip() override;

    void ListFiles(TStrings &Files, const QString &Filename,
                   const TZOLTCompressionStatusProc &Status) override;
    void ExtractFile(const QString &FileToExtract, const QString &Filename,
                     const QString &ExtractTo, const TZOLTCompressionStatusProc &Status) override;
    // Writes the entry at the stream's position, then rewinds the stream.
    void ExtractFileToStream(const QString &FileToExtract, const QString &Filename,
                             TMemoryStream &Stream,
                             const TZOLTCompressionStatusProc &Status) override;
    // Each file by its name without folder.
    void AddFiles(const TStrings &Files, const QString &Filename,
                  const TZOLTCompressionStatusProc &Status) override;
    // Does nothing.
    void AddFilesToStream(const TStrings &Files, const QString &Filename, TMemoryStream &Stream,
                          const TZOLTCompressionStatusProc &Status) override;

private:
    class TStatusScope;

    TZOLTZipArchive &ZipWriter();
    // The reader, its previous archive closed.
    TZOLTZipArchive &ZipReader();

    std::unique_ptr<TZOLTZipArchive> FZipWriter;
    std::unique_ptr<TZOLTZipArchive> FZipReader;
    TZOLTCompressionStatusProc FStatus;
};

// A new TZOLTPkZip when CompressType begins with a capital "Z"; otherwise none.
KVLIB_EXPORT TInterfacePtr<IZOLTCompressIntf> ZOLTGetCompressIntf(const QString &CompressType);
// Appends the type code "Z" to IDs and its display name "PKZIP" to Names.
KVLIB_EXPORT void ZOLTFillCompressList(TStrings &IDs, TStrings &Names);

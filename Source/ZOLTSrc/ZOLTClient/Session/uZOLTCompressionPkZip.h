#pragma once

#include "KVLibGlobal.h"

#include "uZOLTCompression.h"

#include "RTL/SysUtils.h"

#include <memory>

class TZOLTPkZipShared;
class TZOLTZipArchive;

// Raised for the stream variants of adding files.
KV_DECLARE_EXCEPTION(EUnsupported, Exception, KVLIB_EXPORT)

// Zip, compression ID 1 and extension ".ZIP": the helper pair registered with the compression
// front end. Object-manager content is a zip holding the single entry "data.dat". Archive
// errors raise EZOLTZipError (uZOLTZipArchive.h); extraction refuses entries that would land
// outside the target folder.
class KVLIB_EXPORT TZOLTPkZipCompress : public TZOLTCompressionHelperCompress {
    ZOLT_COMPRESSION_HELPER(TZOLTPkZipCompress)
public:
    explicit TZOLTPkZipCompress(const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    ~TZOLTPkZipCompress() override;

    static int CompressionID() { return 1; }
    static QString CompressionFileExt();
    // True when the file starts with the zip local-file-header signature, whatever its name.
    static bool IsDataThisType(const QString &Filename);

    // Each file is added by its name without folder, to the archive if there is one.
    void AddFiles(const QString &Filename, const TStrings &Files) override;
    void AddFilesToStream(const QString &Filename, const TStrings &Files,
                          TMemoryStream &Stream) override;
    void AddFile(const QString &Filename, const QString &FileToAdd) override;
    void AddFileToStream(const QString &Filename, const QString &FileToAdd,
                         TMemoryStream &Stream) override;
    void AddStream(const QString &Filename, const QString &FilenameOfStream,
                   TMemoryStream &Stream) override;
    // CompStream becomes a zip archive whose only entry, "data.dat", is the whole source.
    void CompressStream(TStream &SrcStream, TStream &CompStream) override;

private:
    TZOLTZipArchive &ZipWriter();

    std::unique_ptr<TZOLTPkZipShared> FShared;
    std::unique_ptr<TZOLTZipArchive> FZipWriter;
};

class KVLIB_EXPORT TZOLTPkZipDecompress : public TZOLTCompressionHelperDecompress {
    ZOLT_COMPRESSION_HELPER(TZOLTPkZipDecompress)
public:
    explicit TZOLTPkZipDecompress(
        const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    ~TZOLTPkZipDecompress() override;

    static int CompressionID() { return 1; }
    static QString CompressionFileExt();
    static bool IsDataThisType(const QString &Filename);

    // DecompStream becomes the archive's first entry, whatever its name; empty for an archive
    // without entries.
    void DecompressStream(TStream &SrcStream, TStream &DecompStream) override;
    void ExtractAll(const QString &FileName, const QString &ExtractTo) override;
    // The entries matching FileToExtract (a name or mask) under their stored paths.
    void ExtractFile(const QString &FileToExtract, const QString &Filename,
                     const QString &ExtractTo) override;
    void ExtractFileToStream(const QString &FileToExtract, const QString &Filename,
                             TMemoryStream &Stream) override;
    void ListFiles(const QString &Filename, TStrings &Files) override;

    // The name of the archive's only entry; raises when it holds another number of them.
    QString GetOnlyFileInArchive(const QString &Filename);

private:
    TZOLTZipArchive &ZipReader();

    std::unique_ptr<TZOLTPkZipShared> FShared;
    std::unique_ptr<TZOLTZipArchive> FZipReader;
};

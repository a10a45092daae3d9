/*
 * Zips and unzips files and streams for the compression front end, with which a static registrar
 * enrols both helper classes. Archive work goes through Run of a shared object, which brackets it
 * with the callback's start and finish notices. Inside, a helper opens its one reused archive
 * object, works on it and closes it, while a scope guard discards whatever is left on the way out.
 * Whole-stream conversions take a detour through a temporary file, because the archive is opened
 * by file name.
 */
#include "uZOLTCompressionPkZip.h"

#include "uZOLTZipArchive.h"

#include "ZOLT.TempFile.Lib.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

KV_DEFINE_EXCEPTION(EUnsupported)

// Progress and start/finish notices of both helpers, passed on to the callback when one is set.
class TZOLTPkZipShared : public TObject {
public:
    explicit TZOLTPkZipShared(const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback)
        : FCallback(ACallback) {}

    // The handler keeps a pointer to this object, which must therefore outlive the archive. Both
    // helpers declare FShared before their archive member, so the archive is destroyed first.
    void Bind(TZOLTZipArchive &Zip) {
        Zip.OnProgress = [this](int Progress, bool &Abort) {
            if (FCallback)
                FCallback->CompressUpdateStatus(Progress, QString(), Abort);
        };
    }

    // CompressStart, the work, and CompressFinish however the work ends, so that a progress
    // window the callback opened is always closed.
    template <class F> void Run(F &&Work) {
        // Stands outside the try: if the start notice itself throws, neither the work nor a finish
        // notice follows.
        if (FCallback)
            FCallback->CompressStart();
        try {
            Work();
        } catch (...) {
            // An exception from the finish notice is swallowed here, so that the caller gets the
            // one that made the work fail.
            try {
                if (FCallback)
                    FCallback->CompressFinish();
            } catch (...) {
            }
            throw;
        }
        // Outside the try as well; inside it, a throwing finish notice would be caught and sent a
        // second time.
        if (FCallback)
            FCallback->CompressFinish();
    }

private:
    TInterfacePtr<IZOLTCompressionCallbackIntf> FCallback;
};

namespace {

// A new temporary file, deleted in every case.
struct TPkZipTempFile {
    TPkZipTempFile()
        : Name(ZOLTTempFileLib().MakeTempFile()) {}
    // A copy would delete the file while the other object still needed it.
    TPkZipTempFile(const TPkZipTempFile &) = delete;
    TPkZipTempFile &operator=(const TPkZipTempFile &) = delete;
    ~TPkZipTempFile() { QFile::remove(Name); }
    const QString Name;
};

bool PkZipIsDataThisType(const QString &Filename) {
    TFileStream file(Filename, fmOpenRead | fmShareDenyNone);
    uchar signature[4];
    // A file shorter than four bytes cannot hold the signature and counts as not zip.
    if (file.Read(signature, 4) != 4)
        return false;
    // The file bytes 50 4B 03 04 ("PK" and two control bytes), read with the lowest byte first,
    // give 0x04034B50 on any processor.
    return qFromLittleEndian<quint32>(signature) == 0x04034B50u;
}

void PkZipClear(TStream &Stream) {
    Stream.SetSize(0);
    Stream.SetPosition(0);
}

} // namespace

TZOLTPkZipCompress::TZOLTPkZipCompress(const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback)
    : TZOLTCompressionHelperCompress(ACallback)
    , FShared(std::make_unique<TZOLTPkZipShared>(ACallback)) {}

TZOLTPkZipCompress::~TZOLTPkZipCompress() = default;

QString TZOLTPkZipCompress::CompressionFileExt() {
    return QStringLiteral(".ZIP");
}

bool TZOLTPkZipCompress::IsDataThisType(const QString &Filename) {
    return PkZipIsDataThisType(Filename);
}

TZOLTZipArchive &TZOLTPkZipCompress::ZipWriter() {
    if (!FZipWriter) {
        FZipWriter = std::make_unique<TZOLTZipArchive>();
        FShared->Bind(*FZipWriter);
    }
    return *FZipWriter;
}

void TZOLTPkZipCompress::AddFiles(const QString &Filename, const TStrings &Files) {
    TZOLTCompressionHelperCompress::AddFiles(Filename, Files);
    FShared->Run([&] {
        TZOLTZipArchive &zip = ZipWriter();
        // The guard also fires after a successful Close, so Discard has to be harmless on a closed
        // archive. On an exception it frees the reused writer for the next call.
        const auto discard = qScopeGuard([&] { zip.Discard(); });
        zip.OpenWrite(Filename);
        for (int i = 0; i < Files.Count(); ++i) {
            const QString file = Files.Strings(i);
            zip.AddFile(file, QFileInfo(file).fileName());
        }
        zip.Close();
    });
}

void TZOLTPkZipCompress::AddFilesToStream(const QString &Filename, const TStrings &Files,
                                          TMemoryStream &Stream) {
    TZOLTCompressionHelperCompress::AddFilesToStream(Filename, Files, Stream);
    throw EUnsupported(QStringLiteral("This method is currently unsupported."));
}

void TZOLTPkZipCompress::AddFile(const QString &Filename, const QString &FileToAdd) {
    // The one-entry list goes through AddFiles, which already calls Run. A Run here too would send
    // the callback its start and finish notices twice.
    TZOLTCompressionHelperCompress::AddFile(Filename, FileToAdd);
    TStringList files;
    files.Add(FileToAdd);
    AddFiles(Filename, files);
}

void TZOLTPkZipCompress::AddFileToStream(const QString &Filename, const QString &FileToAdd,
                                         TMemoryStream &Stream) {
    TZOLTCompressionHelperCompress::AddFileToStream(Filename, FileToAdd, Stream);
    throw EUnsupported(QStringLiteral("This method is currently unsupported."));
}

void TZOLTPkZipCompress::AddStream(const QString &Filename, const QString &FilenameOfStream,
                                   TMemoryStream &Stream) {
    // Checked before Run, so the callback hears nothing of a call that is refused.
    if (Stream.Size() == 0)
        throw Exception(QStringLiteral("Stream is empty"));
    FShared->Run([&] {
        TZOLTZipArchive &zip = ZipWriter();
        const auto discard = qScopeGuard([&] { zip.Discard(); });
        zip.OpenWrite(Filename);
        zip.AddStream(Stream, FilenameOfStream);
        zip.Close();
    });
}

void TZOLTPkZipCompress::CompressStream(TStream &SrcStream, TStream &CompStream) {
    if (SrcStream.Size() == 0)
        throw Exception(QStringLiteral("Source stream is empty"));
    FShared->Run([&] {
        SrcStream.SetPosition(0);
        // The target is emptied before the source is read, so the two must be different streams.
        PkZipClear(CompStream);
        // Declared before the archive and file streams, hence destroyed after them: the file is
        // deleted only once nothing here holds it open.
        const TPkZipTempFile archive;
        {
            // The inner block ends the writer's hold on the archive before the file is opened for
            // reading below.
            TZOLTZipArchive &zip = ZipWriter();
            const auto discard = qScopeGuard([&] { zip.Discard(); });
            zip.OpenWrite(archive.Name);
            zip.AddStream(SrcStream, QStringLiteral("data.dat"));
            zip.Close();
        }
        TFileStream file(archive.Name, fmOpenRead);
        // A count of 0 means the whole source from its start, by the RTL's convention for
        // CopyFrom.
        CompStream.CopyFrom(file, 0);
        CompStream.SetPosition(0);
    });
}

TZOLTPkZipDecompress::TZOLTPkZipDecompress(
    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback)
    : TZOLTCompressionHelperDecompress(ACallback)
    , FShared(std::make_unique<TZOLTPkZipShared>(ACallback)) {}

TZOLTPkZipDecompress::~TZOLTPkZipDecompress() = default;

QString TZOLTPkZipDecompress::CompressionFileExt() {
    return QStringLiteral(".ZIP");
}

bool TZOLTPkZipDecompress::IsDataThisType(const QString &Filename) {
    return PkZipIsDataThisType(Filename);
}

TZOLTZipArchive &TZOLTPkZipDecompress::ZipReader() {
    if (!FZipReader) {
        FZipReader = std::make_unique<TZOLTZipArchive>();
        FShared->Bind(*FZipReader);
    }
    return *FZipReader;
}

void TZOLTPkZipDecompress::DecompressStream(TStream &SrcStream, TStream &DecompStream) {
    if (SrcStream.Size() == 0)
        throw Exception(QStringLiteral("Source stream is empty"));
    FShared->Run([&] {
        SrcStream.SetPosition(0);
        PkZipClear(DecompStream);
        const TPkZipTempFile archive;
        {
            // This block closes the file stream, so that the copied bytes are all written before
            // the archive is opened by name.
            TFileStream file(archive.Name, fmCreate);
            file.CopyFrom(SrcStream, 0);
        }
        TZOLTZipArchive &zip = ZipReader();
        const auto discard = qScopeGuard([&] { zip.Discard(); });
        zip.OpenRead(archive.Name);
        // Without entries the target stays as PkZipClear left it, with size 0, and no error is
        // raised.
        if (zip.Count() > 0)
            zip.ExtractToStream(0, DecompStream);
        zip.Close();
        DecompStream.SetPosition(0);
    });
}

void TZOLTPkZipDecompress::ExtractAll(const QString &FileName, const QString &ExtractTo) {
    // The mask stands for all entries; the notices to the callback come from ExtractFile.
    ExtractFile(QStringLiteral("*.*"), FileName, ExtractTo);
}

void TZOLTPkZipDecompress::ExtractFile(const QString &FileToExtract, const QString &Filename,
                                       const QString &ExtractTo) {
    FShared->Run([&] {
        TZOLTZipArchive &zip = ZipReader();
        const auto discard = qScopeGuard([&] { zip.Discard(); });
        zip.OpenRead(Filename);
        // True keeps the stored folders: "a/b.txt" goes to the folder "a" below ExtractTo.
        zip.ExtractFiles(FileToExtract, ExtractTo, true);
        zip.Close();
    });
}

void TZOLTPkZipDecompress::ExtractFileToStream(const QString &FileToExtract,
                                               const QString &Filename, TMemoryStream &Stream) {
    // Cleared ahead of everything that can fail, so that a missing archive or entry does not leave
    // the caller with old contents.
    Stream.Clear();
    FShared->Run([&] {
        TZOLTZipArchive &zip = ZipReader();
        const auto discard = qScopeGuard([&] { zip.Discard(); });
        zip.OpenRead(Filename);
        const int index = zip.IndexOf(FileToExtract);
        if (index < 0)
            throw EZOLTZipError(QStringLiteral("Cannot find \"%1\" in archive \"%2\"")
                                    .arg(FileToExtract, Filename));
        zip.ExtractToStream(index, Stream);
        zip.Close();
        // Rewound so that the caller can read the entry at once from its first byte.
        Stream.SetPosition(0);
    });
}

void TZOLTPkZipDecompress::ListFiles(const QString &Filename, TStrings &Files) {
    FShared->Run([&] {
        TZOLTZipArchive &zip = ZipReader();
        const auto discard = qScopeGuard([&] { zip.Discard(); });
        zip.OpenRead(Filename);
        zip.ListFiles(Files);
        zip.Close();
    });
}

QString TZOLTPkZipDecompress::GetOnlyFileInArchive(const QString &Filename) {
    TStringList files;
    ListFiles(Filename, files);
    // Both 0 and 2 entries raise, with the actual count in the message; past this test index 0 is
    // valid.
    if (files.Count() != 1)
        throw Exception(QStringLiteral("Expected archive to have only one file - actual: ") +
                        QString::number(files.Count()));
    return files.Strings(0);
}

namespace {

// The unit's initialisation and finalisation: zip is compression ID 1 while KVLib is loaded.
struct TPkZipCompressionRegistrar {
    // Runs during static initialisation, so both lists must be usable by then, whatever order
    // other statics are built in.
    TPkZipCompressionRegistrar() {
        ZOLTCompressItems().Add(ZOLTCompressClassOf<TZOLTPkZipCompress>());
        ZOLTDecompressItems().Add(ZOLTDecompressClassOf<TZOLTPkZipDecompress>());
    }
    // Takes out the same two class references the constructor added, so the lists offer no zip
    // helper afterwards.
    ~TPkZipCompressionRegistrar() {
        ZOLTCompressItems().Remove(ZOLTCompressClassOf<TZOLTPkZipCompress>());
        ZOLTDecompressItems().Remove(ZOLTDecompressClassOf<TZOLTPkZipDecompress>());
    }
} PkZipCompressionRegistrar;

} // namespace

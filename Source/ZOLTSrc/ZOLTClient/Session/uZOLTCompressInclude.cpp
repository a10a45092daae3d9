/*
 * Reads and writes zip archives through two archive objects, one per direction, made on first use
 * and then kept, and picks this implementation by type code. Each archive operation first puts the
 * caller's Status into FStatus through a scope object, then opens the archive. The progress
 * handlers, installed once per archive, look FStatus up at each event. Calls on one object must
 * therefore not overlap.
 */
#include "uZOLTCompressInclude.h"

#include "uZOLTZipArchive.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QFileInfo>

// Keeps the call's Status for the progress event while the call runs.
class TZOLTPkZip::TStatusScope {
public:
    TStatusScope(TZOLTPkZip &Owner, const TZOLTCompressionStatusProc &Status)
        : FOwner(Owner) {
        FOwner.FStatus = Status;
    }
    TStatusScope(const TStatusScope &) = delete;
    TStatusScope &operator=(const TStatusScope &) = delete;
    // Runs on exceptions too, so a later progress event cannot reach a callback whose call has
    // ended.
    ~TStatusScope() { FOwner.FStatus = nullptr; }

private:
    TZOLTPkZip &FOwner;
};

TZOLTPkZip::TZOLTPkZip() = default;

TZOLTPkZip::~TZOLTPkZip() = default;

TZOLTZipArchive &TZOLTPkZip::ZipWriter() {
    if (!FZipWriter) {
        FZipWriter = std::make_unique<TZOLTZipArchive>();
        // The handler captures this rather than a Status because it outlives the call that made
        // the archive. Without a Status, Abort stays untouched.
        FZipWriter->OnProgress = [this](int Progress, bool &Abort) {
            if (FStatus)
                FStatus(Progress, QString(), Abort);
        };
    }
    return *FZipWriter;
}

TZOLTZipArchive &TZOLTPkZip::ZipReader() {
    if (!FZipReader) {
        FZipReader = std::make_unique<TZOLTZipArchive>();
        FZipReader->OnProgress = [this](int Progress, bool &Abort) {
            if (FStatus)
                FStatus(Progress, QString(), Abort);
        };
    }
    // The archive stays open after a call, but is read afresh by the next one: it may have been
    // written since.
    FZipReader->Discard();
    return *FZipReader;
}

void TZOLTPkZip::ListFiles(TStrings &Files, const QString &Filename,
                           const TZOLTCompressionStatusProc &Status) {
    const TStatusScope status(*this, Status);
    TZOLTZipArchive &zip = ZipReader();
    zip.OpenRead(Filename);
    zip.ListFiles(Files);
}

void TZOLTPkZip::ExtractFile(const QString &FileToExtract, const QString &Filename,
                             const QString &ExtractTo, const TZOLTCompressionStatusProc &Status) {
    const TStatusScope status(*this, Status);
    TZOLTZipArchive &zip = ZipReader();
    zip.OpenRead(Filename);
    // False drops the stored folders: an entry "a/b.txt" lands as "b.txt" directly in ExtractTo.
    zip.ExtractFiles(FileToExtract, ExtractTo, false);
}

void TZOLTPkZip::ExtractFileToStream(const QString &FileToExtract, const QString &Filename,
                                     TMemoryStream &Stream,
                                     const TZOLTCompressionStatusProc &Status) {
    const TStatusScope status(*this, Status);
    TZOLTZipArchive &zip = ZipReader();
    zip.OpenRead(Filename);
    const int index = zip.IndexOf(FileToExtract);
    if (index < 0)
        throw EZOLTZipError(
            QStringLiteral("Cannot find \"%1\" in archive \"%2\"").arg(FileToExtract, Filename));
    zip.ExtractToStream(index, Stream);
    Stream.SetPosition(0);
}

void TZOLTPkZip::AddFiles(const TStrings &Files, const QString &Filename,
                          const TZOLTCompressionStatusProc &Status) {
    const TStatusScope status(*this, Status);
    TZOLTZipArchive &zip = ZipWriter();
    try {
        zip.OpenWrite(Filename);
        for (int i = 0; i < Files.Count(); ++i) {
            const QString file = Files.Strings(i);
            zip.AddFile(file, QFileInfo(file).fileName());
        }
        // Closing belongs inside the try, so that a failure while finishing the archive also
        // discards it.
        zip.Close();
    } catch (...) {
        // The writer is kept for later calls, so a failed call must not leave it holding this
        // archive.
        zip.Discard();
        throw;
    }
}

void TZOLTPkZip::AddFilesToStream(const TStrings &, const QString &, TMemoryStream &,
                                  const TZOLTCompressionStatusProc &) {}

TInterfacePtr<IZOLTCompressIntf> ZOLTGetCompressIntf(const QString &CompressType) {
    // Only the first letter counts: "ZIP" gives the zip helper, "z" gives none. The empty test
    // must come first, as at(0) needs a character.
    if (!CompressType.isEmpty() && CompressType.at(0) == QLatin1Char('Z'))
        return TInterfacePtr<IZOLTCompressIntf>(NewInterfaced<TZOLTPkZip>());
    return nullptr;
}

void ZOLTFillCompressList(TStrings &IDs, TStrings &Names) {
    IDs.Add(QStringLiteral("Z"));
    Names.Add(QStringLiteral("PKZIP"));
}

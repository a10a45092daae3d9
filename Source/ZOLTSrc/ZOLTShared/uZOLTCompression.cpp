/*
 * Finds and creates compression helpers through two process-wide registries, one for compressing
 * and one for decompressing, and gives back-ends the file checks they share. Back-ends must be
 * registered before a lookup can find them. A lookup by extension raises when nothing matches,
 * while one by ID returns an empty interface. The stream functions use the lookup by ID, so
 * callers must not take a quiet return as proof that data was written.
 */
#include "uZOLTCompression.h"

#include "uZOLTLib.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QFileInfo>

TZOLTCompressionHelper::TZOLTCompressionHelper(
    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback)
    : Callback(ACallback) {}

TZOLTCompressionHelper::~TZOLTCompressionHelper() = default;

// Static, not virtual: the registry entry takes the address of T::IsDataThisType, so a helper
// class that does not hide this one is registered with an answer of false for every file.
bool TZOLTCompressionHelper::IsDataThisType(const QString &) {
    return false;
}

void TZOLTCompressionHelper::VerifyFileExists(const QString &Filename) {
    // isFile is also false for a folder, so a folder's path raises the same message.
    if (!QFileInfo(Filename).isFile())
        throw Exception(QStringLiteral("File does not exist: ") + Filename);
}

// Stops at the first missing file; an empty list passes.
void TZOLTCompressionHelper::VerifyFilesExist(const TStrings &Files) {
    for (int i = 0; i < Files.Count(); ++i)
        VerifyFileExists(Files.Strings(i));
}

TZOLTCompressionHelperCompress::~TZOLTCompressionHelperCompress() = default;

void TZOLTCompressionHelperCompress::AddFiles(const QString &, const TStrings &Files) {
    VerifyFilesExist(Files);
}

void TZOLTCompressionHelperCompress::AddFilesToStream(const QString &, const TStrings &Files,
                                                      TMemoryStream &) {
    VerifyFilesExist(Files);
}

void TZOLTCompressionHelperCompress::AddFile(const QString &, const QString &FileToAdd) {
    VerifyFileExists(FileToAdd);
}

void TZOLTCompressionHelperCompress::AddFileToStream(const QString &, const QString &FileToAdd,
                                                     TMemoryStream &) {
    VerifyFileExists(FileToAdd);
}

void TZOLTCompressionHelperCompress::AddAllFilesInDir(const QString &Filename,
                                                      const QString &Directory) {
    TStringList files;
    ZOLTLib::FilesInDirectory(files, Directory, QStringLiteral("*"), false);
    // AddFiles is virtual, so this call reaches the back-end's override, which does the adding.
    AddFiles(Filename, files);
}

TZOLTCompressionHelperDecompress::~TZOLTCompressionHelperDecompress() = default;

// The list is built on the first call, so a back-end that registers itself during static
// initialisation finds it ready, whatever order the units are initialised in.
TZOLTCompressItems &ZOLTCompressItems() {
    static TZOLTCompressItems items;
    return items;
}

TZOLTDecompressItems &ZOLTDecompressItems() {
    static TZOLTDecompressItems items;
    return items;
}

namespace {

// Being noreturn, it lets callers use the class pointer straight after their null test.
[[noreturn]] void RaiseUnknownExt(const QString &FileExt) {
    throw Exception(QStringLiteral("Could not find compression with ext: ") + FileExt);
}

} // namespace

TInterfacePtr<IZOLTCompressionCompressIntf>
TZOLTCompression::GetCompressIntf(int CompressionID,
                                  const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
    const TZOLTCompressClass *cls = ZOLTCompressItems().FindByID(CompressionID);
    return cls ? cls->Create(ACallback) : nullptr;
}

TInterfacePtr<IZOLTCompressionCompressIntf>
TZOLTCompression::GetCompressIntf(const QString &FileExt,
                                  const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
    const TZOLTCompressClass *cls = ZOLTCompressItems().FindByFileExt(FileExt);
    if (!cls)
        RaiseUnknownExt(FileExt);
    // Only the ID of the class found is passed on, and the first class registered with that ID
    // makes the helper. IDs must therefore be unique within a registry, or an extension could end
    // up with another class's helper.
    return GetCompressIntf(cls->CompressionID(), ACallback);
}

TInterfacePtr<IZOLTCompressionDecompressIntf>
TZOLTCompression::GetDecompressIntf(int CompressionID,
                                    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
    // The decompress registry is separate: a format registered only for compressing yields an
    // empty interface here.
    const TZOLTDecompressClass *cls = ZOLTDecompressItems().FindByID(CompressionID);
    return cls ? cls->Create(ACallback) : nullptr;
}

TInterfacePtr<IZOLTCompressionDecompressIntf>
TZOLTCompression::GetDecompressIntf(const QString &FileExt,
                                    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
    const TZOLTDecompressClass *cls = ZOLTDecompressItems().FindByFileExt(FileExt);
    if (!cls)
        RaiseUnknownExt(FileExt);
    return GetDecompressIntf(cls->CompressionID(), ACallback);
}

void TZOLTCompression::CompressStream(
    TStream &SrcStream, TStream &CompStream, int CompressionID,
    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
    // The interface is declared in the condition, so the helper is held until the stream call is
    // over and no longer.
    if (TInterfacePtr<IZOLTCompressionCompressIntf> intf =
            GetCompressIntf(CompressionID, ACallback))
        intf->CompressStream(SrcStream, CompStream);
}

void TZOLTCompression::DecompressStream(
    TStream &SrcStream, TStream &DecompStream, int CompressionID,
    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
    if (TInterfacePtr<IZOLTCompressionDecompressIntf> intf =
            GetDecompressIntf(CompressionID, ACallback))
        intf->DecompressStream(SrcStream, DecompStream);
}

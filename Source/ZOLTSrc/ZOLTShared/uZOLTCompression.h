#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QList>
#include <QString>

class TMemoryStream;
class TStream;
class TStrings;

// Receives a compression's progress; setting Abort stops it.
class KVCORE_EXPORT IZOLTCompressionCallbackIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{BD4C5DFE-412B-4608-AB74-9D218F7018E6}")
    virtual void CompressUpdateStatus(int Progress, const QString &Msg, bool &Abort) = 0;
    virtual void CompressStart() = 0;
    virtual void CompressFinish() = 0;
};

// Filename names the archive file; Files are file paths; Stream holds or receives an archive.
class KVCORE_EXPORT IZOLTCompressionCompressIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{BC804667-34F0-4F5E-9B68-2A625584974F}")
    virtual int GetCompressionID() = 0;
    virtual void AddFiles(const QString &Filename, const TStrings &Files) = 0;
    virtual void AddFile(const QString &Filename, const QString &FileToAdd) = 0;
    virtual void AddFilesToStream(const QString &Filename, const TStrings &Files,
                                  TMemoryStream &Stream) = 0;
    virtual void AddFileToStream(const QString &Filename, const QString &FileToAdd,
                                 TMemoryStream &Stream) = 0;
    virtual void AddStream(const QString &Filename, const QString &FilenameOfStream,
                           TMemoryStream &Stream) = 0;
    virtual void CompressStream(TStream &SrcStream, TStream &CompStream) = 0;
};

// FileName names the archive, FileToExtract an entry of it, ExtractTo a folder.
class KVCORE_EXPORT IZOLTCompressionDecompressIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{EAD49CC2-3EF1-4760-947E-75B875DB804A}")
    virtual int GetCompressionID() = 0;
    virtual void ListFiles(const QString &Filename, TStrings &Files) = 0;
    virtual void ExtractAll(const QString &FileName, const QString &ExtractTo) = 0;
    virtual void ExtractFile(const QString &FileToExtract, const QString &Filename,
                             const QString &ExtractTo) = 0;
    virtual void ExtractFileToStream(const QString &FileToExtract, const QString &Filename,
                                     TMemoryStream &Stream) = 0;
    virtual void DecompressStream(TStream &SrcStream, TStream &DecompStream) = 0;
};

// The base of a back-end's helpers. A helper class also gives, as static members, its
// `CompressionID()` and `CompressionFileExt()` (and may hide `IsDataThisType`), and names
// itself with ZOLT_COMPRESSION_HELPER(Class) so that GetCompressionID answers its ID.
class KVCORE_EXPORT TZOLTCompressionHelper : public TInterfacedObject {
public:
    explicit TZOLTCompressionHelper(const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback);
    ~TZOLTCompressionHelper() override;

    static bool IsDataThisType(const QString &Filename);

    // "File does not exist: " and the name, for the first missing one.
    static void VerifyFileExists(const QString &Filename);
    static void VerifyFilesExist(const TStrings &Files);

protected:
    // May be empty.
    TInterfacePtr<IZOLTCompressionCallbackIntf> Callback;
};

#define ZOLT_COMPRESSION_HELPER(Class)                                                             \
public:                                                                                            \
    int GetCompressionID() override {                                                              \
        return Class::CompressionID();                                                             \
    }

// The add operations of the base only check that every named file exists; a back-end calls
// them first and then adds the files.
class KVCORE_EXPORT TZOLTCompressionHelperCompress : public TZOLTCompressionHelper,
                                                     public IZOLTCompressionCompressIntf {
    KV_INTERFACES(TZOLTCompressionHelper, IZOLTCompressionCompressIntf)
public:
    using TZOLTCompressionHelper::TZOLTCompressionHelper;
    ~TZOLTCompressionHelperCompress() override;

    void AddFiles(const QString &Filename, const TStrings &Files) override;
    void AddFilesToStream(const QString &Filename, const TStrings &Files,
                          TMemoryStream &Stream) override;
    void AddFile(const QString &Filename, const QString &FileToAdd) override;
    void AddFileToStream(const QString &Filename, const QString &FileToAdd,
                         TMemoryStream &Stream) override;

    // Every file of the folder (full paths), through AddFiles.
    void AddAllFilesInDir(const QString &Filename, const QString &Directory);
};

class KVCORE_EXPORT TZOLTCompressionHelperDecompress : public TZOLTCompressionHelper,
                                                       public IZOLTCompressionDecompressIntf {
    KV_INTERFACES(TZOLTCompressionHelper, IZOLTCompressionDecompressIntf)
public:
    using TZOLTCompressionHelper::TZOLTCompressionHelper;
    ~TZOLTCompressionHelperDecompress() override;
};

// A helper class as the registries keep it: its class functions and its constructor.
template <class Intf> struct TZOLTCompressionHelperClass {
    int (*CompressionID)();
    QString (*CompressionFileExt)();
    bool (*IsDataThisType)(const QString &Filename);
    TInterfacePtr<Intf> (*Create)(const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback);
};
using TZOLTCompressClass = TZOLTCompressionHelperClass<IZOLTCompressionCompressIntf>;
using TZOLTDecompressClass = TZOLTCompressionHelperClass<IZOLTCompressionDecompressIntf>;

// The class reference of helper class T.
template <class T> const TZOLTCompressClass *ZOLTCompressClassOf() {
    static const TZOLTCompressClass cls{
        &T::CompressionID, &T::CompressionFileExt, &T::IsDataThisType,
        [](const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
            return TInterfacePtr<IZOLTCompressionCompressIntf>(NewInterfaced<T>(ACallback));
        }};
    return &cls;
}
template <class T> const TZOLTDecompressClass *ZOLTDecompressClassOf() {
    static const TZOLTDecompressClass cls{
        &T::CompressionID, &T::CompressionFileExt, &T::IsDataThisType,
        [](const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback) {
            return TInterfacePtr<IZOLTCompressionDecompressIntf>(NewInterfaced<T>(ACallback));
        }};
    return &cls;
}

// A list of helper classes in registration order. A back-end appends its class in its unit's
// initialisation and removes it in its finalisation.
template <class Cls> class TZOLTCompressionItems {
public:
    void Add(const Cls *AClass) {
        if (!FItems.contains(AClass))
            FItems.append(AClass);
    }
    void Remove(const Cls *AClass) { FItems.removeAll(AClass); }
    int Count() const { return int(FItems.size()); }
    // The first class with the ID, or null.
    const Cls *FindByID(int CompressionID) const {
        for (const Cls *c : FItems)
            if (c->CompressionID() == CompressionID)
                return c;
        return nullptr;
    }
    // The first class for the extension, compared without regard to case, or null.
    const Cls *FindByFileExt(const QString &FileExt) const {
        for (const Cls *c : FItems)
            if (c->CompressionFileExt().compare(FileExt, Qt::CaseInsensitive) == 0)
                return c;
        return nullptr;
    }

private:
    QList<const Cls *> FItems;
};
using TZOLTCompressItems = TZOLTCompressionItems<TZOLTCompressClass>;
using TZOLTDecompressItems = TZOLTCompressionItems<TZOLTDecompressClass>;

KVCORE_EXPORT TZOLTCompressItems &ZOLTCompressItems();
KVCORE_EXPORT TZOLTDecompressItems &ZOLTDecompressItems();

// The front end: helpers by ID (as stored with a document) or by file extension.
class KVCORE_EXPORT TZOLTCompression : public TObject {
public:
    // A new helper each call, or empty when no class has the ID.
    static TInterfacePtr<IZOLTCompressionCompressIntf>
    GetCompressIntf(int CompressionID,
                    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    // Raises "Could not find compression with ext: " and the extension when none serves it.
    static TInterfacePtr<IZOLTCompressionCompressIntf>
    GetCompressIntf(const QString &FileExt,
                    const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    static TInterfacePtr<IZOLTCompressionDecompressIntf>
    GetDecompressIntf(int CompressionID,
                      const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    static TInterfacePtr<IZOLTCompressionDecompressIntf>
    GetDecompressIntf(const QString &FileExt,
                      const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    // Nothing happens, and CompStream is left as it was, when no class has the ID: callers
    // that must not lose data ask for the interface first.
    static void CompressStream(TStream &SrcStream, TStream &CompStream, int CompressionID,
                               const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
    static void DecompressStream(TStream &SrcStream, TStream &DecompStream, int CompressionID,
                                 const TInterfacePtr<IZOLTCompressionCallbackIntf> &ACallback = {});
};

#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <set>
#include <vector>

// A version missing from a comparison.
KV_DECLARE_EXCEPTION(EZOLTVersionLibCompareException, Exception, KVCORE_EXPORT)
// A version of the wrong form for a comparison.
KV_DECLARE_EXCEPTION(EZOLTVersionLibCompareNotSupported, Exception, KVCORE_EXPORT)

// The fixed-size part of a version resource, as the resource stores it.
struct TVSFixedFileInfo {
    quint32 dwSignature = 0;
    quint32 dwStrucVersion = 0;
    quint32 dwFileVersionMS = 0;
    quint32 dwFileVersionLS = 0;
    quint32 dwProductVersionMS = 0;
    quint32 dwProductVersionLS = 0;
    quint32 dwFileFlagsMask = 0;
    quint32 dwFileFlags = 0;
    quint32 dwFileOS = 0;
    quint32 dwFileType = 0;
    quint32 dwFileSubtype = 0;
    quint32 dwFileDateMS = 0;
    quint32 dwFileDateLS = 0;
};

// Reads the version of program files and validates and compares the system's version numbers:
// exactly four dot-separated decimal parts, each 0 to 999 (5.0.4.912).
class KVCORE_EXPORT ZOLTVersionLib {
public:
    KV_DECLARE_EXCEPTION(EZOLTFileVersionInfoError, Exception, KVCORE_EXPORT)

    class TZOLTFileVersionInfo;

    ZOLTVersionLib() = delete;

    // The "FileVersion" string of the file's first language block; empty when the file has no
    // readable version information. Reads Windows program files (their version resource) and
    // our own ELF binaries (the version record every one of them carries).
    static QString GetFileVersion(const QString &FileName);
    static bool VersionIsValid(const QString &Version);
    // 1 when Version is higher than PivotVersion, -1 when lower, 0 when equal; parts compare
    // as numbers.
    static int Compare(const QString &Version, const QString &PivotVersion);

private:
    static bool VersionResourceAvailable(const QString &FileName);
};

// A reader of a file's version resource.
class KVCORE_EXPORT ZOLTVersionLib::TZOLTFileVersionInfo : public TObject {
public:
    enum class TFileFlags {
        ffDebug,
        ffInfoInferred,
        ffPatched,
        ffPreRelease,
        ffPrivateBuild,
        ffSpecialBuild
    };
    using TFileFlagSet = std::set<TFileFlags>;

    // Reads the file's version information; raises EZOLTFileVersionInfoError when it has none
    // or it is invalid, EOSError when reading the file fails.
    explicit TZOLTFileVersionInfo(const QString &FileName);
    // Takes a version resource block already in memory.
    static std::unique_ptr<TZOLTFileVersionInfo> Attach(const void *VersionInfoData, int Size);
    TZOLTFileVersionInfo(const TZOLTFileVersionInfo &) = delete;
    TZOLTFileVersionInfo &operator=(const TZOLTFileVersionInfo &) = delete;
    ~TZOLTFileVersionInfo() override;

    QString BinFileVersion() const;
    QString BinProductVersion() const;
    QString Comments() const { return GetString(1); }
    QString CompanyName() const { return GetString(2); }
    QString FileDescription() const { return GetString(3); }
    QString FileVersion() const { return GetString(4); }
    QString InternalName() const { return GetString(5); }
    QString LegalCopyright() const { return GetString(6); }
    QString LegalTradeMarks() const { return GetString(7); }
    QString OriginalFilename() const { return GetString(8); }
    QString ProductName() const { return GetString(9); }
    QString ProductVersion() const { return GetString(10); }
    QString SpecialBuild() const { return GetString(11); }
    QString PrivateBuild() const { return GetString(12); }

    const TVSFixedFileInfo &FixedInfo() const { return FFixedInfo; }
    const TFileFlagSet &FileFlags() const { return FFileFlags; }
    quint32 FileOS() const { return FFixedInfo.dwFileOS; }
    quint32 FileType() const { return FFixedInfo.dwFileType; }
    quint32 FileSubType() const { return FFixedInfo.dwFileSubtype; }
    // The key=value strings of the selected language.
    const TStringList &Items() const { return FItems; }

    int LanguageCount() const { return FLanguages.size(); }
    int LanguageIndex() const { return FLanguageIndex; }
    void SetLanguageIndex(int Value);
    int TranslationCount() const { return FTranslations.size(); }
    // Language/code-page pairs: the language in the low 16 bits, the code page in the high.
    const QList<quint32> &Languages() const { return FLanguages; }
    const QList<quint32> &Translations() const { return FTranslations; }

    // "040904b0": language then code page, lower-case hexadecimal.
    static QString VersionLanguageId(quint32 LangIdRec);
    // The name of a Windows language ID, "English (United States)" for 0x0409.
    static QString VersionLanguageName(quint16 LangId);
    bool TranslationMatchesLanguages(bool Exact = true) const;

private:
    struct TItem {
        int LanguageIndex;
        QString Key;
        QString Value;
    };

    TZOLTFileVersionInfo() = default;
    QString GetString(int Index) const;
    void Parse();
    void ParseRecord();
    void SelectLanguage(int Index);

    QByteArray FBuffer;
    TVSFixedFileInfo FFixedInfo;
    TFileFlagSet FFileFlags;
    std::vector<TItem> FItemList;
    TStringList FItems;
    QList<quint32> FLanguages;
    int FLanguageIndex = 0;
    QList<quint32> FTranslations;
};

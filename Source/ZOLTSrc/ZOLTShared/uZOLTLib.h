#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>

class TComponent;
class TStream;
class TStrings;
class Variant;
class QWidget;

// A colour as the stored layouts keep it: 0x00BBGGRR, or a system colour with the high byte
// 0xFF and the system colour's index in the low byte.
using TColor = std::int32_t;

struct KVCORE_EXPORT TZOLTRGB {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    void SetValue(std::uint8_t AR, std::uint8_t AG, std::uint8_t AB);
};

// Megabytes of physical memory.
struct TZOLTLibMemoryStatusResult {
    int Free = 0;
    int Total = 0;
};

// Character sets for the filters of ZOLTLib.
class KVCORE_EXPORT TZOLTCharGroups {
public:
    TZOLTCharGroups() = delete;

    static QString AlphasUpper();
    static QString AlphasLower();
    static QString AlphasAll();
    static QString Nums();
    static QString Whitespace();
    static QString AlphaNums();
    static QString AlphaNumsWhitespace();
};

// The framework's stateless helpers. "Blank" means empty after trimming characters up to the
// blank (controls included) at both ends; "empty" means of length zero. Line breaks are CR LF.
class KVCORE_EXPORT ZOLTLib {
public:
    ZOLTLib() = delete;

    // A handle of a loaded library; nullptr when none.
    using HMODULE = void *;

    // Hooks that the widget layer sets; without them the members raise "not supported".
    // BrowseForFolder: the chosen folder, or empty when cancelled.
    using TBrowseForFolderHook = std::function<QString(const QString &Title, QWidget *Owner)>;
    using TScreenClientSizeHook = std::function<void(int &XSize, int &YSize)>;
    using TClientToScreenRectHook = std::function<QRect(const QRect &SrcRect, QWidget *SrcComp)>;
    static void SetBrowseForFolderHook(TBrowseForFolderHook Hook);
    static void SetScreenClientSizeHook(TScreenClientSizeHook Hook);
    static void SetClientToScreenRectHook(TClientToScreenRectHook Hook);

    // Booleans and choices

    // "T" or "F", the form of every Boolean column.
    static QString BoolToStr(bool Value);
    // Only an exact "T" is true.
    static bool StrToBool(const QString &Value);
    static QString BoolToYesNo(bool Value);
    template <class T> static T IfThen(bool Condition, const T &TrueVal, const T &FalseVal) {
        return Condition ? TrueVal : FalseVal;
    }
    static QString IfThen(bool Condition, const QString &TrueVal, const QString &FalseVal) {
        return Condition ? TrueVal : FalseVal;
    }
    static bool IsBlank(const QString &SomeStr);
    // StrIfBlank only for an empty text; blanks count as text here.
    static QString IfBlank(const QString &SomeStr, const QString &StrIfBlank);
    static QString CRLF(int Count = 1);
    // Only the line break, never SomeStr itself.
    static QString CRLFIfNotBlank(const QString &SomeStr);
    static QString ExpandAmpersand(const QString &SomeStr);

    // Character filters and searching. Characters are compared as code points, so a surrogate
    // pair is kept or dropped whole.

    static QString RemoveChars(const QString &SomeStr, const QString &Chars);
    static QString RemoveChars(const QString &SomeStr, const QList<QChar> &Chars);
    static QString LeaveChars(const QString &SomeStr, const QString &Chars);
    static QString LeaveChars(const QString &SomeStr, const QList<QChar> &Chars);
    static bool HasInvalidChars(const QString &SomeString, const QString &ValidChars);
    static bool HasInvalidChars(const QString &SomeString, const QList<QChar> &ValidChars);
    static bool IsValidNumber(QChar Key, bool AllowPeriods, bool AllowMinus, bool AllowCommas);
    static bool IsNumeric(QChar Key);
    // Case-sensitive. An empty SubStr occurs nowhere.
    static bool InStr(const QString &SubStr, const QString &Str);
    // True when every one of SubStrs occurs; true for none.
    static bool InStr(const QStringList &SubStrs, const QString &Str);
    template <class T> static bool ValIn(const T &Value, std::initializer_list<T> Values) {
        for (const T &v : Values)
            if (v == Value)
                return true;
        return false;
    }
    static bool StrIn(const QString &Value, const QStringList &Values);
    static bool IntIn(int Value, std::initializer_list<int> Values) {
        return ValIn<int>(Value, Values);
    }
    // "*", "?", and sets such as "[a-c]" or "[^a-c]".
    static bool MatchesPattern(const QString &TestStr, const QString &TestPattern,
                               bool CaseSensitive);
    static QStringList PhraseToWords(const QString &Phrase);

    // Shaping text. Lengths count UTF-16 code units, as the stored columns do.

    static QString PadMinimumLength(const QString &SomeStr, int MinLen, QChar PadWith);
    // Never cuts a surrogate pair in two: such a pair at the cut is left out whole.
    static QString StringTrunc(const QString &SomeStr, int MaxLen);
    static QString RemoveLastChar(const QString &SomeStr);
    static QString RemoveTrailingCRLF(const QString &SomeStr);
    // The text on one line, for stores that keep one: "\", LF and CR become "\\", "\n" and
    // "\r". The way back takes a backslash and the next character as that character.
    static QString EscapeLineBreaks(const QString &SomeStr);
    static QString UnescapeLineBreaks(const QString &SomeStr);
    static QString HumanReadableNonPrintable(const QString &SomeStr);
    static QString HumanReadableByteCount(std::int64_t SizeInBytes);
    static QString GetOrdinalSuffix(int ANumber);
    static QString GenerateReplyText(const QString &Subject);
    static QString GenerateMessageSubjectText(const QString &Subject, const QString &Prefix);

    // Names, addresses and phone numbers

    // "Last, First Middle (GoBy)".
    static QString BuildName(const QString &FirstName, const QString &MiddleName,
                             const QString &LastName, const QString &GoByName);
    static QString BuildPrettyName(const QString &NamePrefix, const QString &FirstName,
                                   const QString &MiddleName, const QString &LastName,
                                   const QString &NameSuffix);
    static QString BuildPrettyName(const QString &FirstName, const QString &MiddleName,
                                   const QString &LastName);
    static QString BuildPrettyUserName(const QString &UserName, const QString &FirstName,
                                       const QString &LastName);
    static QString BuildCSZ(const QString &City, const QString &State, const QString &Zipcode);
    static QString BuildSingleLineAddress(const QString &Street, const QString &Street2,
                                          const QString &City, const QString &State,
                                          const QString &Zipcode);
    static QString BuildAddressWithLineFeeds(const QString &Street, const QString &Street2,
                                             const QString &City, const QString &State,
                                             const QString &Zipcode);
    static bool ParsePhoneNum(const QString &PhoneNumber, QString &Country, QString &AreaCode,
                              QString &Prefix, QString &Number);

    // Numbers, percentages and ranges

    // Four characters of codes 0..255, least significant byte first.
    static QString StoreIntInString(std::int32_t IntValue);
    static std::int32_t UnstoreIntInString(const QString &StrValue);
    static int VarToInt(const Variant &SomeVar);
    static std::int64_t CalcPercent(std::uint32_t Current, std::uint32_t Total);
    static Currency CalcPercentCurrency(Currency Current, Currency Total);
    static bool Between(int aVal, int aLow, int aHigh);
    static bool Between(Currency aVal, Currency aLow, Currency aHigh);
    static bool Between(double aVal, double aLow, double aHigh);
    static bool Between(TDateTime aVal, TDateTime aLow, TDateTime aHigh);

    // Check digits

    static bool LuhnChecksum(const QString &Digits);
    static bool LuhnChecksum(std::int64_t Digits);
    static bool LuhnChecksumNPI(const QString &NPI);

    // GUIDs

    static TGUID CreateGUID();
    // 32 upper-case hex digits, or 36 characters with dashes; never braces.
    static QString CreateGUIDAsString(bool RemoveDashes = true);
    static QString GUIDAsString(const TGUID &GUID, bool RemoveDashes = true);
    static QString CleanGUIDString(const QString &StrGUID, bool RemoveDashes = true);
    static TGUID EmptyGUID();
    static bool IsEmptyGUID(const TGUID &GUID);

    // Dates, times and ages

    static TDateTime DateTimeLow();
    static TDateTime DateTimeHigh();
    static std::int64_t MinutesBetween(TDateTime ANow, TDateTime AThen);
    static int MonthsBetween(TDateTime ANow, TDateTime AThen);
    static int GetDaysInMonth(int SomeYear, int SomeMonth);
    static QString CalcAgeString(TDateTime BirthDate, bool Short);
    static QString CalcAgeStringOnDate(TDateTime BirthDate, TDateTime ADate, bool Short);
    static bool ConvertStringToTime(const QString &InputStr, TDateTime StartTime, TDateTime EndTime,
                                    TDateTime &ResultTime);

    // Colours

    // System colours resolve to the classic default palette.
    static TZOLTRGB ColorToRGB(TColor Color);
    static TColor AutoCalcForegroundColor(TColor Background, int Threshold);

    // Folders. Paths end in "/".

    static QString AppDirectory();
    static QString TempDirectory();
    static QString WinDirectory();
    static QString WinSysDirectory();
    static QString BrowseForFolder(const QString &Title, QWidget *OwnerHandle);

    // Files

    static void CopyFile(const QString &FromFile, const QString &ToFile, bool KeepOrigFileDate);
    // Masks match without regard to case.
    static void CopyFiles(const QString &FileMask, const QString &SrcDir, const QString &DestDir);
    static bool DeleteDir(const QString &DirName);
    static bool DeleteFileIfExist(const QString &Filename);
    static void DeleteFiles(const TStrings &FileList);
    // Local time. Undefined for a missing file.
    static TDateTime FileDateTime(const QString &Filename, bool FollowLink);
    static std::int64_t FileSize(const QString &FileName);
    static void FilesInDirectory(TStrings &FileList, const QString &Directory,
                                 const QStringList &SearchSpecs, bool FileNamesOnly);
    static void FilesInDirectory(TStrings &FileList, const QString &Directory,
                                 const QString &SearchSpec, bool FileNamesOnly);
    static bool IsFileInUse(const QString &FileName);
    // 8-bit text is Windows-1252.
    static QString LoadFromFileToString(const QString &FileName);
    static void SaveStringToFile(const QString &SomeStr, const QString &FileName);

    // Streams

    static QString LoadFromStreamToString(TStream &Stream);
    static void SaveStringToStream(const QString &SomeStr, TStream &Stream);
    static QByteArray StreamToStringA(TStream &SomeStream);
    static QString StreamToStringW(TStream &SomeStream);
    // The stream read as UTF-16, as StreamToStringW.
    static QString StreamToString(TStream &SomeStream);
    static void StringToStream(const QByteArray &SomeStr, TStream &Stream);
    static void StringToStream(const QString &SomeStr, TStream &Stream);
    static bool AreStreamsEqual(TStream &Stream1, TStream &Stream2);
    // The component and its tree in the text form of streamed components, plain ASCII.
    static QByteArray ComponentToString(TComponent *SomeComp);
    // Reads that text into SomeComp (and the components it owns); errors raise EParserError
    // or EReadError.
    static void ComponentFromString(const QByteArray &SomeStr, TComponent *SomeComp);
    // The UTF-8 byte-order mark read as three single-byte characters.
    static QString UTF8HeaderCharacters();
    static bool HasUTF8Header(const QString &Data);
    static QString PrependUTF8Header(const QString &Data);
    static QString StripUTF8Header(const QString &Data);
    static bool HasUTF8Header(const QByteArray &Data);
    static QByteArray PrependUTF8Header(const QByteArray &Data);
    static QByteArray StripUTF8Header(const QByteArray &Data);

    // Command line. The forms with Args take the program name first, as ParamStr counts.

    static QStringList CommandLine();
    static QString AppParamStr();
    static QString AppParamStr(const QStringList &Args);
    // Chars: the allowed switch characters, e.g. "/-"; empty allows any.
    static int ParamPos(const QString &Switch, const QString &Chars, bool IgnoreCase);
    static int ParamPos(const QString &Switch, const QString &Chars, bool IgnoreCase,
                        const QStringList &Args);
    static QString ParamVal(const QString &Switch, const QString &Chars, bool IgnoreCase);
    static QString ParamVal(const QString &Switch, const QString &Chars, bool IgnoreCase,
                            const QStringList &Args);

    // Libraries

    // A package is loaded with its symbols global, as the modules that use it expect.
    static bool LoadDLL(HMODULE &DLLHandle, const QString &DLLName, bool FailIfNotExist,
                        bool Package);
    static void *GetProcAddr(HMODULE hModule, const QString &ProcName, bool FailIfNoExist);
    // Unloads and clears the handle; nothing for an empty handle.
    static void FreeDLL(HMODULE &DLLHandle);
    // nullptr is the main program.
    static QString GetModuleFileName(HMODULE Inst);

    // System information

    static QString ComputerName();
    static bool HasRegistryWriteAccess();
    // Drive letters: 0 or a lower-case letter is the current folder's file system; an
    // upper-case letter names no drive here and gives -1.
    static std::int64_t DiskFree(QChar DriveLetter);
    static std::int64_t DiskSize(QChar DriveLetter);
    // The file system that holds Path; -1 when it cannot be asked.
    static std::int64_t DiskFree(const QString &Path);
    static std::int64_t DiskSize(const QString &Path);
    static TZOLTLibMemoryStatusResult MemoryStatus();
    static TDateTime SystemUpTime();
    static bool IsWow64();
    [[noreturn]] static void RaiseLastOSError(const QString &ExtraErrMsg);
    static void GetScreenClientSize(int &XSize, int &YSize);
    static QRect ClientToScreenRect(const QRect &SrcRect, QWidget *SrcComp);
};

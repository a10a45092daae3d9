#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

#include "OS/Registry.h"
#include "RTL/Objects.h"

#include <QLatin1StringView>
#include <QString>

#include <memory>
#include <vector>

// The workstation's named scanner settings: which source, which page area, resolution, colour
// mode and source options. They are kept with the workstation's persisted configuration or, in
// the older form, in the registry.

enum class TZOLTScanType { stIDCard, stFullPage };
// Declared in this order; the stored codes of the last two are "5" and "4" (see the table).
enum class TZOLTScanColorResolution {
    scrAnyResolution,
    scrBlackAndWhite,
    scrGray8Bit,
    scrGray4Bit,
    scrPaletted8Bit,
    scrColor24Bit
};

class KVLIB_EXPORT TZOLTScanTypeConstItem : public TZOLTConstItemStr {
public:
    TZOLTScanTypeConstItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                           TZOLTScanType AStrongType);
    ~TZOLTScanTypeConstItem() override;

    TZOLTScanType StrongType;
};

class KVLIB_EXPORT TZOLTScanColorResolutionConstItem : public TZOLTConstItemStr {
public:
    TZOLTScanColorResolutionConstItem(TZOLTConstList *List, const QString &AID,
                                      const QString &AName, TZOLTScanColorResolution AStrongType);
    ~TZOLTScanColorResolutionConstItem() override;

    TZOLTScanColorResolution StrongType;
};

// Lookups answer nil when nothing matches.
class KVLIB_EXPORT TZOLTScanTypeConsts : public TZOLTConstListStr {
public:
    TZOLTScanTypeConsts();
    ~TZOLTScanTypeConsts() override;

    TZOLTScanTypeConstItem *GetItemByID(const QString &ItemID) const override;
    TZOLTScanTypeConstItem *GetItemByName(const QString &ItemName) const override;
    TZOLTScanTypeConstItem *GetItemByStrongType(TZOLTScanType StrongType) const;

    TZOLTScanTypeConstItem *const IDCard;
    TZOLTScanTypeConstItem *const FullPage;
};

class KVLIB_EXPORT TZOLTScanColorResolutionConsts : public TZOLTConstListStr {
public:
    TZOLTScanColorResolutionConsts();
    ~TZOLTScanColorResolutionConsts() override;

    TZOLTScanColorResolutionConstItem *GetItemByID(const QString &ItemID) const override;
    TZOLTScanColorResolutionConstItem *GetItemByName(const QString &ItemName) const override;
    TZOLTScanColorResolutionConstItem *
    GetItemByStrongType(TZOLTScanColorResolution StrongType) const;

    TZOLTScanColorResolutionConstItem *const AnyResolution;
    TZOLTScanColorResolutionConstItem *const BlackAndWhite;
    TZOLTScanColorResolutionConstItem *const Gray8Bit;
    TZOLTScanColorResolutionConstItem *const Gray4Bit;
    TZOLTScanColorResolutionConstItem *const Color24Bit;
    TZOLTScanColorResolutionConstItem *const Paletted8Bit;
};

// The names a setting's fields are stored under; each the field's own name.
struct TZOLTScannerSettingConfigConsts {
    QLatin1StringView ScanSettingID;
    QLatin1StringView ScanSettingName;
    QLatin1StringView ScanType;
    QLatin1StringView ScanTop;
    QLatin1StringView ScanLeft;
    QLatin1StringView ScanHeight;
    QLatin1StringView ScanWidth;
    QLatin1StringView Brightness;
    QLatin1StringView Contrast;
    QLatin1StringView DataSource;
    QLatin1StringView ScanColorRes;
    QLatin1StringView DPI;
    QLatin1StringView ShowUI;
    QLatin1StringView UseADF;
    QLatin1StringView Duplex;
    QLatin1StringView UseSaveAhead;
};

class KVLIB_EXPORT TZOLTScannerSettingConsts : public TZOLTConst {
public:
    TZOLTScannerSettingConsts();
    ~TZOLTScannerSettingConsts() override;

    const TZOLTScannerSettingConfigConsts &Config() const;

    std::unique_ptr<TZOLTScanTypeConsts> ScanTypes;
    std::unique_ptr<TZOLTScanColorResolutionConsts> ColorResolutions;
};

// The process's instance, made on first use.
KVLIB_EXPORT TZOLTScannerSettingConsts &ZOLTScannerSettingConsts();

class KVLIB_EXPORT TZOLTScannerSetting : public TObject {
public:
    TZOLTScannerSetting();
    ~TZOLTScannerSetting() override;

    // Copies every field.
    void Assign(const TZOLTScannerSetting &Source);

    QString ScanSettingID;
    QString ScanSettingName;
    TZOLTScanType ScanType = TZOLTScanType::stIDCard;
    // The page area in the source's units, normally inches.
    double ScanTop = 0;
    double ScanLeft = 0;
    double ScanHeight = 0;
    double ScanWidth = 0;
    qint32 Brightness = 0;
    qint32 Contrast = 0;
    QString DataSource; // the scanner source's name
    TZOLTScanColorResolution ScanColorRes = TZOLTScanColorResolution::scrAnyResolution;
    qint32 DPI = 0;
    bool ShowUI = false;
    // Stored with a setting, not applied when scanning.
    bool UseADF = false;
    bool Duplex = false;
    bool UseSaveAhead = false;
};

// The results of a query: settings of a list, not owned, in list order.
class KVLIB_EXPORT TZOLTScannerSettingMatches : public TObject {
public:
    TZOLTScannerSettingMatches();
    ~TZOLTScannerSettingMatches() override;

    int Count() const { return int(FItems.size()); }
    // Raises EListError for an index out of range.
    TZOLTScannerSetting *Items(int Index) const;
    void Add(TZOLTScannerSetting *Item) { FItems.push_back(Item); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TZOLTScannerSetting *> FItems;
};

// The workstation's settings, owned, in order. Where they are kept is the descendant's.
class KVLIB_EXPORT TZOLTScannerSettingList : public TObject {
public:
    TZOLTScannerSettingList();
    TZOLTScannerSettingList(const TZOLTScannerSettingList &) = delete;
    TZOLTScannerSettingList &operator=(const TZOLTScannerSettingList &) = delete;
    ~TZOLTScannerSettingList() override;

    int Count() const { return int(FItems.size()); }
    // Raises EListError for an index out of range.
    TZOLTScannerSetting *Items(int Index) const;
    // Appends a new empty setting and returns it.
    TZOLTScannerSetting *AddNew();
    void Delete(int Index);
    void Clear();
    // Clears this list, then appends a copy of each setting of List.
    void CopyItemsFrom(const TZOLTScannerSettingList &List);
    // The first setting of that ID (exactly), else nil.
    TZOLTScannerSetting *FindByID(const QString &ScanSettingID) const;
    // Clear MatchList, then add the matching settings (or all) in list order. A nil MatchList
    // raises "MatchList is nil!".
    void FindByScanType(TZOLTScanType ScanType, TZOLTScannerSettingMatches *MatchList) const;
    void SelectAll(TZOLTScannerSettingMatches *MatchList) const;

    virtual void ReadFromStorage() = 0;
    void WriteToStorage();

protected:
    virtual void DoWriteToStorage() = 0;

private:
    std::vector<std::unique_ptr<TZOLTScannerSetting>> FItems;
};

// Settings kept in memory: what tests use, and what is written last is Stored.
class KVLIB_EXPORT TZOLTScannerSettingListMemory : public TZOLTScannerSettingList {
public:
    TZOLTScannerSettingListMemory();
    ~TZOLTScannerSettingListMemory() override;

    // Appends copies of the stored settings (the list is not cleared first).
    void ReadFromStorage() override;

    std::vector<std::unique_ptr<TZOLTScannerSetting>> Stored;

protected:
    void DoWriteToStorage() override;
};

// The older form: one sub-key of Key per setting, named by the setting's name. Frame values are
// floating-point text in the process's format settings; type and colour mode their stored codes.
class KVLIB_EXPORT TZOLTScannerSettingListRegistry : public TZOLTScannerSettingList {
public:
    // A trailing backslash is added to AKey when it has none.
    TZOLTScannerSettingListRegistry(HKEY ARootKey, const QString &AKey);
    ~TZOLTScannerSettingListRegistry() override;

    // Appends what the key holds (the list is not cleared first). "No key specified!" without
    // a key; a value that is missing or does not convert raises and ends the read.
    void ReadFromStorage() override;

    HKEY RootKey() const { return FRootKey; }
    const QString &Key() const { return FKey; }

protected:
    // Replaces the whole key.
    void DoWriteToStorage() override;

private:
    HKEY FRootKey;
    QString FKey;
};

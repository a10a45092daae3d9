/*
 * Holds the workstation's named scanner settings in owning lists and moves them to and from
 * storage. Fixed tables tie each scan type and colour mode to the short code under which it is
 * stored, and the registry list uses them in both directions. Copies between lists and storage go
 * through TZOLTScannerSetting::Assign. Queries hand out plain pointers to settings that stay owned
 * by the list, so these pointers must not outlive a Delete or Clear. Both storage readers append,
 * so a caller who wants just the stored settings clears the list first.
 */
#include "uZOLTScannerSettings.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>

// Info is the lowest level enabled by default, so the Enter and Exit debug lines below appear when
// logging rules switch on debug output for this category.
Q_LOGGING_CATEGORY(lcZOLTScannerSettings, "kelva.scannersettings", QtInfoMsg)

namespace {

// The values are matched to the struct's fields by position, so a new name goes at the same place
// here as in the struct. The registry list stores no ScanSettingName value; there the sub-key's
// own name carries it.
const TZOLTScannerSettingConfigConsts ScannerSettingConfigConsts{
    QLatin1StringView("ScanSettingID"), QLatin1StringView("ScanSettingName"),
    QLatin1StringView("ScanType"),      QLatin1StringView("ScanTop"),
    QLatin1StringView("ScanLeft"),      QLatin1StringView("ScanHeight"),
    QLatin1StringView("ScanWidth"),     QLatin1StringView("Brightness"),
    QLatin1StringView("Contrast"),      QLatin1StringView("DataSource"),
    QLatin1StringView("ScanColorRes"),  QLatin1StringView("DPI"),
    QLatin1StringView("ShowUI"),        QLatin1StringView("UseADF"),
    QLatin1StringView("Duplex"),        QLatin1StringView("UseSaveAhead")};

// An empty key stays empty on purpose: the registry list tests for an empty FKey to detect that
// none was given, and a lone backslash would pass that test. With the key A\B the result is A\B\,
// so a setting named Desk is found at A\B\Desk.
QString WithTrailingBackslash(const QString &Key) {
    if (Key.isEmpty() || Key.endsWith(QLatin1Char('\\')))
        return Key;
    return Key + QLatin1Char('\\');
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Constant tables

TZOLTScanTypeConstItem::TZOLTScanTypeConstItem(TZOLTConstList *List, const QString &AID,
                                               const QString &AName, TZOLTScanType AStrongType)
    : TZOLTConstItemStr(List, AID, AName)
    , StrongType(AStrongType) {}

TZOLTScanTypeConstItem::~TZOLTScanTypeConstItem() = default;

TZOLTScanColorResolutionConstItem::TZOLTScanColorResolutionConstItem(
    TZOLTConstList *List, const QString &AID, const QString &AName,
    TZOLTScanColorResolution AStrongType)
    : TZOLTConstItemStr(List, AID, AName)
    , StrongType(AStrongType) {}

TZOLTScanColorResolutionConstItem::~TZOLTScanColorResolutionConstItem() = default;

// The base list is constructed before the members, so AddItem can be called from their
// initialisers. Each call both registers the item for lookup and gives the named pointer to the
// same item.
TZOLTScanTypeConsts::TZOLTScanTypeConsts()
    : IDCard(AddItem<TZOLTScanTypeConstItem>(QStringLiteral("C"), QStringLiteral("ID Card"),
                                             TZOLTScanType::stIDCard))
    , FullPage(AddItem<TZOLTScanTypeConstItem>(QStringLiteral("P"), QStringLiteral("Full Page"),
                                               TZOLTScanType::stFullPage)) {}

TZOLTScanTypeConsts::~TZOLTScanTypeConsts() = default;

// The downcast holds because the constructor fills this table with TZOLTScanTypeConstItem objects;
// an item of another class must not be added. A nil result passes through the cast as nil.
TZOLTScanTypeConstItem *TZOLTScanTypeConsts::GetItemByID(const QString &ItemID) const {
    return static_cast<TZOLTScanTypeConstItem *>(TZOLTConstListStr::GetItemByID(ItemID));
}

TZOLTScanTypeConstItem *TZOLTScanTypeConsts::GetItemByName(const QString &ItemName) const {
    return static_cast<TZOLTScanTypeConstItem *>(TZOLTConstListStr::GetItemByName(ItemName));
}

// Goes from enum value to item, the direction needed for writing; GetItemByID serves reading. Nil
// means that the enum value has no entry in the constructor.
TZOLTScanTypeConstItem *TZOLTScanTypeConsts::GetItemByStrongType(TZOLTScanType StrongType) const {
    for (int I = 0; I < Count(); ++I) {
        auto *Item = static_cast<TZOLTScanTypeConstItem *>(TZOLTConstListStr::Item(I));
        if (Item->StrongType == StrongType)
            return Item;
    }
    return nullptr;
}

// Convert between code and enum through this table, not by casting the number. scrColor24Bit has
// the enum position 5 but the code "4", and scrPaletted8Bit has position 4 but the code "5", so a
// cast would swap the two modes in stored settings.
TZOLTScanColorResolutionConsts::TZOLTScanColorResolutionConsts()
    : AnyResolution(AddItem<TZOLTScanColorResolutionConstItem>(
          QStringLiteral("0"), QStringLiteral("Any Resolution"),
          TZOLTScanColorResolution::scrAnyResolution))
    , BlackAndWhite(AddItem<TZOLTScanColorResolutionConstItem>(
          QStringLiteral("1"), QStringLiteral("Black and White"),
          TZOLTScanColorResolution::scrBlackAndWhite))
    , Gray8Bit(AddItem<TZOLTScanColorResolutionConstItem>(
          QStringLiteral("2"), QStringLiteral("8-bit Gray"), TZOLTScanColorResolution::scrGray8Bit))
    , Gray4Bit(AddItem<TZOLTScanColorResolutionConstItem>(
          QStringLiteral("3"), QStringLiteral("4-bit Gray"), TZOLTScanColorResolution::scrGray4Bit))
    , Color24Bit(AddItem<TZOLTScanColorResolutionConstItem>(
          QStringLiteral("4"), QStringLiteral("24-bit Color"),
          TZOLTScanColorResolution::scrColor24Bit))
    , Paletted8Bit(AddItem<TZOLTScanColorResolutionConstItem>(
          QStringLiteral("5"), QStringLiteral("8-bit Paletted"),
          TZOLTScanColorResolution::scrPaletted8Bit)) {}

TZOLTScanColorResolutionConsts::~TZOLTScanColorResolutionConsts() = default;

// As in the scan type table, the cast depends on the constructor adding one item class.
TZOLTScanColorResolutionConstItem *
TZOLTScanColorResolutionConsts::GetItemByID(const QString &ItemID) const {
    return static_cast<TZOLTScanColorResolutionConstItem *>(TZOLTConstListStr::GetItemByID(ItemID));
}

TZOLTScanColorResolutionConstItem *
TZOLTScanColorResolutionConsts::GetItemByName(const QString &ItemName) const {
    return static_cast<TZOLTScanColorResolutionConstItem *>(
        TZOLTConstListStr::GetItemByName(ItemName));
}

TZOLTScanColorResolutionConstItem *
TZOLTScanColorResolutionConsts::GetItemByStrongType(TZOLTScanColorResolution StrongType) const {
    for (int I = 0; I < Count(); ++I) {
        auto *Item = static_cast<TZOLTScanColorResolutionConstItem *>(TZOLTConstListStr::Item(I));
        if (Item->StrongType == StrongType)
            return Item;
    }
    return nullptr;
}

TZOLTScannerSettingConsts::TZOLTScannerSettingConsts()
    : ScanTypes(std::make_unique<TZOLTScanTypeConsts>())
    , ColorResolutions(std::make_unique<TZOLTScanColorResolutionConsts>()) {}

TZOLTScannerSettingConsts::~TZOLTScannerSettingConsts() = default;

const TZOLTScannerSettingConfigConsts &TZOLTScannerSettingConsts::Config() const {
    return ScannerSettingConfigConsts;
}

// A function-local static is built on the first call, and C++ makes that construction happen once
// even when threads arrive together. Callers share the instance and do not delete it.
TZOLTScannerSettingConsts &ZOLTScannerSettingConsts() {
    static TZOLTScannerSettingConsts Instance;
    return Instance;
}

// ---------------------------------------------------------------------------------------------
// Settings and lists

TZOLTScannerSetting::TZOLTScannerSetting() = default;
TZOLTScannerSetting::~TZOLTScannerSetting() = default;

// A field added to the class must be added here too. CopyItemsFrom, the memory list and the final
// step of the registry read all copy through this method, so a field left out would arrive with
// its default value and no error.
void TZOLTScannerSetting::Assign(const TZOLTScannerSetting &Source) {
    ScanSettingID = Source.ScanSettingID;
    ScanSettingName = Source.ScanSettingName;
    ScanType = Source.ScanType;
    ScanTop = Source.ScanTop;
    ScanLeft = Source.ScanLeft;
    ScanHeight = Source.ScanHeight;
    ScanWidth = Source.ScanWidth;
    Brightness = Source.Brightness;
    Contrast = Source.Contrast;
    DataSource = Source.DataSource;
    ScanColorRes = Source.ScanColorRes;
    DPI = Source.DPI;
    ShowUI = Source.ShowUI;
    UseADF = Source.UseADF;
    Duplex = Source.Duplex;
    UseSaveAhead = Source.UseSaveAhead;
}

TZOLTScannerSettingMatches::TZOLTScannerSettingMatches() = default;
TZOLTScannerSettingMatches::~TZOLTScannerSettingMatches() = default;

// The range is tested on the signed index before the conversion to size_t, where -1 would turn
// into a huge number. The returned setting belongs to the list that was queried.
TZOLTScannerSetting *TZOLTScannerSettingMatches::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)];
}

TZOLTScannerSettingList::TZOLTScannerSettingList() = default;
TZOLTScannerSettingList::~TZOLTScannerSettingList() = default;

TZOLTScannerSetting *TZOLTScannerSettingList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Settings are held by unique_ptr, so growth of the vector moves the pointers and not the
    // settings. A pointer obtained here or from AddNew stays good while further settings are
    // added.
    return FItems[std::size_t(Index)].get();
}

TZOLTScannerSetting *TZOLTScannerSettingList::AddNew() {
    FItems.push_back(std::make_unique<TZOLTScannerSetting>());
    return FItems.back().get();
}

// Destroys the setting and shifts later ones down by one. Match lists filled earlier may still
// point to it and have to be queried again.
void TZOLTScannerSettingList::Delete(int Index) {
    // Called for its range check alone: it raises EListError before erase can be given an iterator
    // outside the vector, which would be undefined behaviour.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

void TZOLTScannerSettingList::Clear() {
    FItems.clear();
}

void TZOLTScannerSettingList::CopyItemsFrom(const TZOLTScannerSettingList &List) {
    // Copying a list onto itself has to stop here, because the Clear below would empty the source
    // before anything was copied.
    if (&List == this)
        return;
    Clear();
    for (const auto &Item : List.FItems)
        AddNew()->Assign(*Item);
}

// Searches in list order with an exact, case-sensitive comparison. An empty ID matches a setting
// whose ID is still empty, such as one fresh from AddNew.
TZOLTScannerSetting *TZOLTScannerSettingList::FindByID(const QString &ScanSettingID) const {
    for (const auto &Item : FItems)
        if (Item->ScanSettingID == ScanSettingID)
            return Item.get();
    return nullptr;
}

// Finding nothing is not an error; MatchList is then left empty. The matches point into this list,
// so a change made through them changes the stored setting itself.
void TZOLTScannerSettingList::FindByScanType(TZOLTScanType ScanType,
                                             TZOLTScannerSettingMatches *MatchList) const {
    if (!MatchList)
        throw Exception(QStringLiteral("MatchList is nil!"));
    MatchList->Clear();
    for (const auto &Item : FItems)
        if (Item->ScanType == ScanType)
            MatchList->Add(Item.get());
}

void TZOLTScannerSettingList::SelectAll(TZOLTScannerSettingMatches *MatchList) const {
    if (!MatchList)
        throw Exception(QStringLiteral("MatchList is nil!"));
    MatchList->Clear();
    for (const auto &Item : FItems)
        MatchList->Add(Item.get());
}

// The public entry for writing; descendants supply the storage by overriding DoWriteToStorage.
void TZOLTScannerSettingList::WriteToStorage() {
    DoWriteToStorage();
}

TZOLTScannerSettingListMemory::TZOLTScannerSettingListMemory() = default;
TZOLTScannerSettingListMemory::~TZOLTScannerSettingListMemory() = default;

// Adds to what is there: a list of 2 settings that reads 3 stored ones ends with 5.
void TZOLTScannerSettingListMemory::ReadFromStorage() {
    for (const auto &Item : Stored)
        AddNew()->Assign(*Item);
}

// Stores copies and not pointers, so later edits to the list do not reach Stored until the next
// write.
void TZOLTScannerSettingListMemory::DoWriteToStorage() {
    Stored.clear();
    for (int I = 0; I < Count(); ++I) {
        Stored.push_back(std::make_unique<TZOLTScannerSetting>());
        Stored.back()->Assign(*Items(I));
    }
}

// ---------------------------------------------------------------------------------------------
// Registry storage

TZOLTScannerSettingListRegistry::TZOLTScannerSettingListRegistry(HKEY ARootKey, const QString &AKey)
    : FRootKey(ARootKey)
    // Sub-key paths are the key and the setting's name run together.
    , FKey(WithTrailingBackslash(AKey)) {}

TZOLTScannerSettingListRegistry::~TZOLTScannerSettingListRegistry() = default;

// Turns each sub-key into one setting, converting the type and colour codes through the constant
// tables. An exception ends the loop but keeps what was already appended: if the third of five
// sub-keys holds a bad code, the list has gained two settings and the last two sub-keys are not
// looked at.
void TZOLTScannerSettingListRegistry::ReadFromStorage() {
    qCDebug(lcZOLTScannerSettings) << "Enter TZOLTScannerSettingListRegistry.ReadFromStorage";
    if (FKey.isEmpty())
        throw Exception(QStringLiteral("No key specified!"));
    const TZOLTScannerSettingConfigConsts &Keys = ZOLTScannerSettingConsts().Config();
    const TZOLTScannerSettingConsts &Consts = ZOLTScannerSettingConsts();
    TRegistry Reg(FRootKey);
    // A key that cannot be opened counts as no stored settings, so the list stays as it was and
    // nothing is raised.
    if (!Reg.OpenKeyReadOnly(FKey))
        return;
    const QStringList Names = Reg.GetKeyNames();
    for (const QString &Name : Names) {
        TRegistry Sub(FRootKey);
        // A sub-key that cannot be opened is passed over, unlike one with a bad code, which ends
        // the read.
        if (!Sub.OpenKeyReadOnly(FKey + Name))
            continue;
        // The setting is filled apart from the list and appended after its last value has been
        // read, so a failure halfway leaves no partly filled setting behind.
        auto Setting = std::make_unique<TZOLTScannerSetting>();
        Setting->ScanSettingName = Name;
        Setting->ScanSettingID = Sub.ReadString(Keys.ScanSettingID);
        Setting->DataSource = Sub.ReadString(Keys.DataSource);
        const QString TypeCode = Sub.ReadString(Keys.ScanType);
        const TZOLTScanTypeConstItem *Type = Consts.ScanTypes->GetItemByID(TypeCode);
        // An unknown code is refused rather than replaced by a default, since the setting would
        // otherwise scan with another type than the one stored.
        if (!Type)
            throw EConvertError(QStringLiteral("'%1' is not a valid scan type").arg(TypeCode));
        Setting->ScanType = Type->StrongType;
        const QString ColorCode = Sub.ReadString(Keys.ScanColorRes);
        const TZOLTScanColorResolutionConstItem *Color =
            Consts.ColorResolutions->GetItemByID(ColorCode);
        if (!Color)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid colour resolution").arg(ColorCode));
        Setting->ScanColorRes = Color->StrongType;
        // The four frame values are text and the fields after them integers and booleans; the
        // types must match those used in DoWriteToStorage.
        Setting->ScanTop = StrToFloat(Sub.ReadString(Keys.ScanTop));
        Setting->ScanLeft = StrToFloat(Sub.ReadString(Keys.ScanLeft));
        Setting->ScanHeight = StrToFloat(Sub.ReadString(Keys.ScanHeight));
        Setting->ScanWidth = StrToFloat(Sub.ReadString(Keys.ScanWidth));
        Setting->Brightness = Sub.ReadInteger(Keys.Brightness);
        Setting->Contrast = Sub.ReadInteger(Keys.Contrast);
        Setting->DPI = Sub.ReadInteger(Keys.DPI);
        Setting->ShowUI = Sub.ReadBool(Keys.ShowUI);
        Setting->UseADF = Sub.ReadBool(Keys.UseADF);
        Setting->Duplex = Sub.ReadBool(Keys.Duplex);
        Setting->UseSaveAhead = Sub.ReadBool(Keys.UseSaveAhead);
        AddNew()->Assign(*Setting);
    }
    qCDebug(lcZOLTScannerSettings) << "Exit TZOLTScannerSettingListRegistry.ReadFromStorage";
}

void TZOLTScannerSettingListRegistry::DoWriteToStorage() {
    qCDebug(lcZOLTScannerSettings) << "Enter TZOLTScannerSettingListRegistry.DoWriteToStorage";
    if (FKey.isEmpty())
        throw Exception(QStringLiteral("No key specified!"));
    const TZOLTScannerSettingConfigConsts &Keys = ZOLTScannerSettingConsts().Config();
    const TZOLTScannerSettingConsts &Consts = ZOLTScannerSettingConsts();
    TRegistry Reg(FRootKey);
    // Deleting first removes the sub-keys of settings that were deleted or renamed in the list;
    // otherwise the next read would bring them back.
    Reg.DeleteKey(FKey);
    Reg.CreateKey(FKey);
    // List order is not stored. After a later read the settings come in the order in which
    // GetKeyNames reports the sub-keys.
    for (int I = 0; I < Count(); ++I) {
        const TZOLTScannerSetting &Setting = *Items(I);
        TRegistry Sub(FRootKey);
        // The name identifies the setting in the registry, so names need to be unique within the
        // list: two settings with the same name share a sub-key, and the later one's values
        // remain. The second argument lets the key be created.
        if (!Sub.OpenKey(FKey + Setting.ScanSettingName, true))
            throw ERegistryException(
                QStringLiteral("Failed to create key %1").arg(FKey + Setting.ScanSettingName));
        Sub.WriteString(Keys.ScanSettingID, Setting.ScanSettingID);
        Sub.WriteString(Keys.DataSource, Setting.DataSource);
        // The result is used without a nil check, which holds because both scan types have a table
        // entry. A new enum value needs its entry in the table before it can be written; the same
        // goes for colour modes below.
        Sub.WriteString(Keys.ScanType, Consts.ScanTypes->GetItemByStrongType(Setting.ScanType)->ID);
        Sub.WriteString(Keys.ScanColorRes,
                        Consts.ColorResolutions->GetItemByStrongType(Setting.ScanColorRes)->ID);
        // FloatToStr and the StrToFloat in ReadFromStorage must work with the same decimal
        // separator: 8.5 written as "8,5" needs the comma when it is read back.
        Sub.WriteString(Keys.ScanTop, FloatToStr(Setting.ScanTop));
        Sub.WriteString(Keys.ScanLeft, FloatToStr(Setting.ScanLeft));
        Sub.WriteString(Keys.ScanHeight, FloatToStr(Setting.ScanHeight));
        Sub.WriteString(Keys.ScanWidth, FloatToStr(Setting.ScanWidth));
        Sub.WriteInteger(Keys.Brightness, Setting.Brightness);
        Sub.WriteInteger(Keys.Contrast, Setting.Contrast);
        Sub.WriteInteger(Keys.DPI, Setting.DPI);
        Sub.WriteBool(Keys.ShowUI, Setting.ShowUI);
        Sub.WriteBool(Keys.UseADF, Setting.UseADF);
        Sub.WriteBool(Keys.Duplex, Setting.Duplex);
        Sub.WriteBool(Keys.UseSaveAhead, Setting.UseSaveAhead);
    }
    qCDebug(lcZOLTScannerSettings) << "Exit TZOLTScannerSettingListRegistry.DoWriteToStorage";
}

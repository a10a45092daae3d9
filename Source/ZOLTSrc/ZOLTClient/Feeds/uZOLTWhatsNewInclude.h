/*
 * Declares the data side of the What's New feature: an entry with its defaults, a list of entry
 * pointers, the tables for change types and priorities, and the element names of the XML file. The
 * parser fills an entry from the elements named in WhatsNewXMLConsts and turns letters into enum
 * values through the tables. Entries travel as raw pointers, so code that holds one must know
 * whether a list owns it. Each table offers its items both as named members and through lookups by
 * ID, name or enum value.
 */
#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

#include "RTL/DateTime.h"
#include "RTL/Objects.h"

#include <QLatin1StringView>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// One change of a release as the What's New list shows it, and its constant tables.

enum class TZOLTWhatsNewChangeType { wnctUnknown, wnctNew, wnctFix, wnctImproved };
// The parser falls back to wnprNormal when a file gives a letter that the table lacks.
enum class TZOLTWhatsNewPriority { wnprNormal, wnprHigh, wnprCritical };

class KVLIB_EXPORT TZOLTWhatsNewItem : public TObject {
public:
    TZOLTWhatsNewItem();
    ~TZOLTWhatsNewItem() override;

    // Copies all nine fields.
    void CopyFrom(const TZOLTWhatsNewItem &ASource);
    // "UniqueID: 0;ItemDate: 12/30/1899;ChangeType: U;..." with the date as mm/dd/yyyy.
    QString AsString() const;

    // Stays 0 if the file gives no ID; the parser stores -1 for one that is not a whole number
    // within qint32.
    qint32 UniqueID = 0;
    // Holds whole days when set by the parser, which cuts off the time of day.
    TDateTime ItemDate;
    TZOLTWhatsNewChangeType ChangeType = TZOLTWhatsNewChangeType::wnctUnknown;
    // WhatsNewXMLConsts has no element for this field, so the parser leaves it empty.
    QString HelpJump;
    qint32 HelpContextID = 0;
    QString Version;
    // Line breaks and runs of blanks survive parsing only if the file gives the text as CDATA.
    QString Description;
    TZOLTWhatsNewPriority Priority = TZOLTWhatsNewPriority::wnprNormal;
    QString Module;
};

// Whether the list owns its entries is its creator's choice.
class KVLIB_EXPORT TZOLTWhatsNewItems : public TObject {
public:
    // Ownership is settled here for the life of the list. With true, entries must come from new,
    // as Clear() deletes them.
    explicit TZOLTWhatsNewItems(bool AOwnsObjects = true);
    // A copy would hold the same pointers, and two owning lists would delete each entry twice.
    TZOLTWhatsNewItems(const TZOLTWhatsNewItems &) = delete;
    TZOLTWhatsNewItems &operator=(const TZOLTWhatsNewItems &) = delete;
    ~TZOLTWhatsNewItems() override;

    int Count() const { return int(FItems.size()); }
    // Raises EListError for an index out of range.
    TZOLTWhatsNewItem *Items(int Index) const;
    // Nothing is checked: an owning list must get an entry only once, and never one that something
    // else frees, such as the entry passed to ItemParsed.
    void Add(TZOLTWhatsNewItem *Item) { FItems.push_back(Item); }
    void Clear();
    // Keeps the order of entries that compare equal.
    template <class Less> void Sort(Less less) {
        // The predicate gets two TZOLTWhatsNewItem pointers and must be a strict weak ordering, so
        // it answers false for equal entries.
        std::stable_sort(FItems.begin(), FItems.end(), less);
    }
    bool OwnsObjects() const { return FOwnsObjects; }

private:
    std::vector<TZOLTWhatsNewItem *> FItems;
    bool FOwnsObjects;
};

class KVLIB_EXPORT TZOLTWhatsNewChangeTypesConstItem : public TZOLTConstItemStr {
public:
    TZOLTWhatsNewChangeTypesConstItem(TZOLTConstList *List, const QString &AID,
                                      const QString &AName, TZOLTWhatsNewChangeType AStrongType);
    ~TZOLTWhatsNewChangeTypesConstItem() override;

    TZOLTWhatsNewChangeType StrongType;
};

class KVLIB_EXPORT TZOLTWhatsNewPrioritiesConstItem : public TZOLTConstItemStr {
public:
    TZOLTWhatsNewPrioritiesConstItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                                     TZOLTWhatsNewPriority AStrongType);
    ~TZOLTWhatsNewPrioritiesConstItem() override;

    TZOLTWhatsNewPriority StrongType;
};

// Lookups answer nil when nothing matches; IDs match exactly.
class KVLIB_EXPORT TZOLTWhatsNewChangeTypes : public TZOLTConstListStr {
public:
    TZOLTWhatsNewChangeTypes();
    ~TZOLTWhatsNewChangeTypes() override;

    // The narrower return type spares callers a cast to reach StrongType.
    TZOLTWhatsNewChangeTypesConstItem *GetItemByID(const QString &ItemID) const override;
    TZOLTWhatsNewChangeTypesConstItem *GetItemByName(const QString &ItemName) const override;
    TZOLTWhatsNewChangeTypesConstItem *
    GetItemByStonglyTyped(TZOLTWhatsNewChangeType StrongType) const;

    // The order of these declarations, not that of the constructor's initialiser list, decides the
    // order in which the items are added.
    TZOLTWhatsNewChangeTypesConstItem *const Unknown;
    TZOLTWhatsNewChangeTypesConstItem *const Fixed;
    TZOLTWhatsNewChangeTypesConstItem *const Improved;
    TZOLTWhatsNewChangeTypesConstItem *const New;
};

class KVLIB_EXPORT TZOLTWhatsNewPriorities : public TZOLTConstListStr {
public:
    TZOLTWhatsNewPriorities();
    ~TZOLTWhatsNewPriorities() override;

    TZOLTWhatsNewPrioritiesConstItem *GetItemByID(const QString &ItemID) const override;
    TZOLTWhatsNewPrioritiesConstItem *GetItemByName(const QString &ItemName) const override;
    TZOLTWhatsNewPrioritiesConstItem *GetItemByStonglyTyped(TZOLTWhatsNewPriority StrongType) const;

    TZOLTWhatsNewPrioritiesConstItem *const Normal;
    TZOLTWhatsNewPrioritiesConstItem *const High;
    TZOLTWhatsNewPrioritiesConstItem *const Critical;
};

class KVLIB_EXPORT TZOLTWhatsNewConsts : public TObject {
public:
    TZOLTWhatsNewConsts();
    ~TZOLTWhatsNewConsts() override;

    const QString CompressedFileName = QStringLiteral("whatsnew.dat");
    const QString RawFileName = QStringLiteral("whatsnew.xml");
    const QString CommonChangeDescriptor = QStringLiteral("Common");
    // The parser and AsString dereference both tables without a test, so neither may be reset.
    std::unique_ptr<TZOLTWhatsNewChangeTypes> ChangeTypes;
    std::unique_ptr<TZOLTWhatsNewPriorities> Priorities;
};

// The process's instance, made on first use.
KVLIB_EXPORT TZOLTWhatsNewConsts &ZOLTWhatsNewConsts();

// The element names of the What's New file.
struct TZOLTWhatsNewXMLItemConsts {
    QLatin1StringView RootName;
    QLatin1StringView ID;
    QLatin1StringView Date;
    QLatin1StringView ChangeType;
    QLatin1StringView HelpContextID;
    QLatin1StringView Version;
    QLatin1StringView Description;
    QLatin1StringView Priority;
    QLatin1StringView Module;
};
struct TZOLTWhatsNewXMLItemsConsts {
    QLatin1StringView RootName;
    TZOLTWhatsNewXMLItemConsts Item;
};
struct TZOLTWhatsNewXMLConsts {
    QLatin1StringView RootName;
    int VersionVal;
    QLatin1StringView Version;
    TZOLTWhatsNewXMLItemsConsts Items;
};

// Filled by position: a string in the wrong place still compiles, so the order here must follow
// the members of the structs above. "Version" stands twice, once for the element beside "Items"
// and once for the one inside an "Item"; the parser tells them apart by depth.
inline constexpr TZOLTWhatsNewXMLConsts WhatsNewXMLConsts{
    QLatin1StringView("KelvaroWhatsNew"),
    1,
    QLatin1StringView("Version"),
    {QLatin1StringView("Items"),
     {QLatin1StringView("Item"), QLatin1StringView("ID"), QLatin1StringView("Date"),
      QLatin1StringView("ChangeType"), QLatin1StringView("HelpContextID"),
      QLatin1StringView("Version"), QLatin1StringView("Description"), QLatin1StringView("Priority"),
      QLatin1StringView("Module")}}};

#pragma once

#include "RTL/Collections.h"
#include "RTL/Components.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDataSet;
class TTemplateItems;

// The broker editor's item file and clipboard content: the broker's name, label, class and ID
// and its item tree (no pick-list values, code links or E&M links), as the binary component
// stream of the carriers below. A file written now starts with the 13 characters
// "VERSION=00002" and holds a TTemplateItemsIOV2; a version-1 file has no header and holds a
// TTemplateItemsIO. The clipboard holds exactly the bytes of a version-2 file. The property
// names, their order and the tags are the format: they never change.

// One item and, in Items, its children.
class TTemplateItem : public TCollectionItem {
    KV_CLASS(TTemplateItem, TCollectionItem)

public:
    explicit TTemplateItem(TCollection *Collection = nullptr);
    ~TTemplateItem() override;

    QString UniqueID;
    QString TemplateItemName;
    QString TemplateItemType;
    bool NewLineAfter = false;
    bool NewLineBefore = false;
    QString PosText;
    QString NegText;
    QString ParentID;
    bool HasChild = false;
    int GroupID = 0;
    int OrderID = 0;
    QString GrammaticText;
    bool RenderInParent = false;
    QString CriteriaSex;
    TTemplateItems *Items() const { return FItems.get(); }

private:
    std::unique_ptr<TTemplateItems> FItems;
};

class TTemplateItems : public TOwnedCollection {
    KV_CLASS(TTemplateItems, TOwnedCollection)

public:
    explicit TTemplateItems(TPersistent *Owner = nullptr);
    ~TTemplateItems() override;
    TTemplateItem *Add() { return static_cast<TTemplateItem *>(TCollection::Add()); }
    TTemplateItem *Item(int Index) const { return ItemsAs<TTemplateItem>(Index); }
};

// Version 1 of the content.
class TTemplateItemsIO : public TComponent {
    KV_CLASS(TTemplateItemsIO, TComponent)

public:
    explicit TTemplateItemsIO(TComponent *AOwner = nullptr);
    ~TTemplateItemsIO() override;

    QString TemplateBrokerName;
    QString TemplateBrokerLabel;
    QString TemplateBrokerClass;
    TTemplateItems *Items() const { return FItems.get(); }

private:
    std::unique_ptr<TTemplateItems> FItems;
};

// Version 2: the broker's ID besides.
class TTemplateItemsIOV2 : public TTemplateItemsIO {
    KV_CLASS(TTemplateItemsIOV2, TTemplateItemsIO)

public:
    explicit TTemplateItemsIOV2(TComponent *AOwner = nullptr);
    ~TTemplateItemsIOV2() override;

    QString TemplateBrokerID;
};

inline constexpr int TemplateItemsHeaderSize = 13;
// A file larger than this is no broker's items: it is refused before it is read.
inline constexpr qint64 TemplateItemsMaxFileSize = 64 * 1024 * 1024;

// The header and the stream: the broker's name, label and class, Items, then its ID; texts only
// when not empty, Booleans and integers always, no empty collection.
QByteArray SaveTemplateItemsToBytes(const TTemplateItemsIOV2 &IO);
// The whole content read into a new carrier (a TTemplateItemsIOV2 for version 2): the version is
// characters 9 to 13 of a header holding "VERSION=", else 1. A stream that is not such a
// carrier raises EReadError, as does a header of another version; the caller's data is not
// touched before all of it has been read.
std::unique_ptr<TTemplateItemsIO> LoadTemplateItemsFromBytes(const QByteArray &Bytes);
// The version of the carrier read (1 or 2).
int TemplateItemsVersion(const TTemplateItemsIO &IO);
// A file's bytes for LoadTemplateItemsFromBytes; EFOpenError when it cannot be opened, EReadError
// beyond TemplateItemsMaxFileSize.
QByteArray ReadTemplateItemsFile(const QString &FileName);

// -- the broker editor's datasets

// Where the editor keeps what the commands read and change. Broker: its row (TEMPLATEBROKERID,
// TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS). Items: its ChTmpItm rows.
// PickList (optional): TEMPLATEITEMID, TEMPLATEITEMLISTID, ORDERID, LISTVALUE, RECSTATUS ("A"
// added, "E" edited, "D" to delete, empty stored). Links (optional): its ChTmpBCR rows.
// BrokerIsNew: the broker row is not stored yet.
struct TTemplateItemsData {
    TDataSet *Broker = nullptr;
    TDataSet *Items = nullptr;
    TDataSet *PickList = nullptr;
    TDataSet *Links = nullptr;
    bool BrokerIsNew = false;
};

// "Save To File" (StartItemID empty, NewIDs false), "Copy Entire Template" (empty, true) and
// "Copy" (the focused item and its descendants, true): the items in display order (siblings by
// ORDERID), a starting item with an empty ParentID and each descendant with its parent's
// UniqueID as written. The datasets' positions are kept.
QByteArray TemplateItemsToBytes(const TTemplateItemsData &Data, const QString &StartItemID,
                                bool NewIDs);

// The texts of "Load from File" (box "Question", then the "Explanation") and its warning (box
// "Warning!").
extern const char TemplateItemsOverwriteQuestion[];
extern const char TemplateItemsOverwriteExplanation[];
extern const char TemplateItemsBrokerExistsWarning[];

struct TTemplateItemsLoad {
    int Version = 0;
    // The items were given new IDs (else they keep the file's).
    bool NewIDs = false;
    // A new broker took the file's broker ID.
    bool BrokerIDAdopted = false;
    // To be shown, when not empty, in a box captioned and titled "Warning!".
    QString Warning;
    // The items appended, in order.
    QStringList AppendedItemIDs;
};

// "Load from File" once the question was answered (RemoveExisting for Yes). The bytes are read
// and checked whole first: a bad stream raises and changes nothing. Then, on Yes, every item is
// removed and its pick-list values discarded. A version-1 file gives every item a new ID. A
// version-2 file keeps the item IDs when it is the edited broker's; a file of another broker
// that BrokerStored finds (by default a TdatTemplateData lookup) is loaded with new IDs and the
// warning; one that is not stored gives a new, unsaved broker its ID (the broker row, the items
// present and the links follow), while a saved broker keeps its ID and the items get new ones.
// An item ID still present in the editor is never taken twice: that item gets a new one. The
// items are appended with "-1" as the top-level parent, and the broker takes the file's name,
// label and class.
TTemplateItemsLoad LoadTemplateItemsIntoBroker(
    const QByteArray &Bytes, const TTemplateItemsData &Data, bool RemoveExisting,
    const std::function<bool(const QString &TemplateBrokerID)> &BrokerStored = {});

// "Paste": the items become siblings of the focused item (top-level without one, or when it is
// at the top level), every one with a new ID; the broker's name, label and class stay. The
// appended IDs; a bad stream raises and appends nothing.
QStringList PasteTemplateItemsIntoBroker(const QByteArray &Bytes, const TTemplateItemsData &Data,
                                         const QString &FocusedItemID);

// The clipboard under ChartsTemplateItemsMimeType(): emptied and given the bytes; false when it
// holds no data of that type. Both raise while the module's type is not registered.
void CopyTemplateItemsToClipboard(const QByteArray &Bytes);
bool TemplateItemsFromClipboard(QByteArray &Bytes);

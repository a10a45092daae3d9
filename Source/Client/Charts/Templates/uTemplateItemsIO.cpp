/*
 * Converts a template's item rows to a byte stream and back, for files and for the clipboard. On
 * the way out, the rows are copied into a flat list, arranged as a tree by parent ID, turned into
 * nested collections and written behind a version header. On the way in, the whole stream is first
 * parsed into such a component, and then the nested items are appended to the dataset, each parent
 * before its children. The broker's row supplies or receives the ID, name, label and class that
 * travel with the items. A load settles whether the stored item IDs survive before it changes any
 * row, and it removes old items and adopts a broker ID before it appends, because the appending
 * depends on both.
 */
#include "uTemplateItemsIO.h"

#include "uChartsRegistrations.h"
#include "uTemplateData.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <vector>

// Streaming finds properties by these quoted names, so changing one would cut off data saved under
// the old name. Items is itself a collection of this class, which is how the tree is nested in the
// stream.
KV_BEGIN_CLASS(TTemplateItem, TCollectionItem)
    .Property("UniqueID", &TTemplateItem::UniqueID)
    .Property("TemplateItemName", &TTemplateItem::TemplateItemName)
    .Property("TemplateItemType", &TTemplateItem::TemplateItemType)
    .Property("NewLineAfter", &TTemplateItem::NewLineAfter)
    .Property("NewLineBefore", &TTemplateItem::NewLineBefore)
    .Property("PosText", &TTemplateItem::PosText)
    .Property("NegText", &TTemplateItem::NegText)
    .Property("ParentID", &TTemplateItem::ParentID)
    .Property("HasChild", &TTemplateItem::HasChild)
    .Property("GroupID", &TTemplateItem::GroupID)
    .Property("OrderID", &TTemplateItem::OrderID)
    .Property("GrammaticText", &TTemplateItem::GrammaticText)
    .Property("RenderInParent", &TTemplateItem::RenderInParent)
    .Property("CriteriaSex", &TTemplateItem::CriteriaSex)
    .Property("Items", &TTemplateItem::Items);
KV_END_CLASS

TTemplateItem::TTemplateItem(TCollection *Collection)
    : TCollectionItem(Collection)
    , FItems(std::make_unique<TTemplateItems>(this)) {}

TTemplateItem::~TTemplateItem() = default;

// Handing the item's class to the base lets Add create TTemplateItem objects, each of which owns a
// collection of this same type, so the nesting has no fixed depth.
KV_DEFINE_CLASS(TTemplateItems, TOwnedCollection)

TTemplateItems::TTemplateItems(TPersistent *Owner)
    : TOwnedCollection(Owner, TTemplateItem::StaticClassInfo()) {}

TTemplateItems::~TTemplateItems() = default;

// This base form has no broker ID. Data without a version header is read into it, and its items
// therefore get new IDs on loading.
KV_BEGIN_CLASS(TTemplateItemsIO, TComponent)
    .Property("TemplateBrokerName", &TTemplateItemsIO::TemplateBrokerName)
    .Property("TemplateBrokerLabel", &TTemplateItemsIO::TemplateBrokerLabel)
    .Property("TemplateBrokerClass", &TTemplateItemsIO::TemplateBrokerClass)
    .Property("Items", &TTemplateItemsIO::Items);
KV_END_CLASS

TTemplateItemsIO::TTemplateItemsIO(TComponent *AOwner)
    : TComponent(AOwner)
    , FItems(std::make_unique<TTemplateItems>(this)) {}

TTemplateItemsIO::~TTemplateItemsIO() = default;

// The broker ID is the one addition here, and the class itself stands for version 2:
// TemplateItemsVersion tells the versions apart by type.
KV_BEGIN_CLASS(TTemplateItemsIOV2, TTemplateItemsIO)
    .Property("TemplateBrokerID", &TTemplateItemsIOV2::TemplateBrokerID);
KV_END_CLASS

TTemplateItemsIOV2::TTemplateItemsIOV2(TComponent *AOwner)
    : TTemplateItemsIO(AOwner) {}

TTemplateItemsIOV2::~TTemplateItemsIOV2() = default;

const char TemplateItemsOverwriteQuestion[] =
    "Would you like to overwrite all template items in this template?";
const char TemplateItemsOverwriteExplanation[] =
    "Select \"Yes\" to remove all items, or click \"No\" to append loaded items to existing "
    "items.";
// Handed back in the load's result when the file's broker is stored and isn't the one being
// edited; the load still goes on, with new item IDs.
const char TemplateItemsBrokerExistsWarning[] =
    "This template already exists in the database.  The template will continue to load, but it "
    "will be loaded as a completely new template.  This means that no quick selections or past "
    "selections will work with it, as it will be completely new.  If you want to update the "
    "existing template with the file data instead, please edit the original template, then load "
    "the template from this file.";

namespace {

// The loader takes the five characters from offset 8 as the number, so the prefix and the digit
// count must both stay as they are.
constexpr char Header[] = "VERSION=00002";
// sizeof counts the terminating zero, which isn't written to the stream, hence the minus one.
static_assert(sizeof(Header) - 1 == TemplateItemsHeaderSize);

QString NewID() {
    return ZOLTLib::CreateGUIDAsString(true);
}

QString Flag(bool Value) {
    return ZOLTLib::BoolToStr(Value);
}

QString Field(TDataSet *Data, const char *Name) {
    return Data->FieldByName(QLatin1String(Name))->AsString();
}

void SetField(TDataSet *Data, const char *Name, const QString &Value) {
    Data->FieldByName(QLatin1String(Name))->SetAsString(Value);
}

// One item row as the commands read it.
struct TItemRow {
    QString ID;
    QString ParentID;
    int OrderID = 0;
    QString Name;
    QString Type;
    // The flags stay in their stored text form in this struct; AddItem converts them to bool.
    QString NewLineAfter;
    QString NewLineBefore;
    QString PosText;
    QString NegText;
    QString HasChild;
    int GroupID = 0;
    QString GrammaticText;
    QString RenderInParent;
    QString CriteriaSex;
};

// Walks every row from the first and comes back to the row it stood on, found by its key.
template <class TVisit> void EachRow(TDataSet *Data, const char *KeyField, TVisit Visit) {
    // Without such a field there is nothing to find the old row by, so the walk still runs but the
    // cursor isn't put back.
    TField *Key = Data->FindField(QLatin1String(KeyField));
    const bool HadRow = Key && !Data->IsEmpty() && !Data->Eof();
    // The value is copied before the walk because the field shows whichever row is current.
    const Variant KeyValue = HadRow ? Key->Value() : Variant();
    Data->DisableControls();
    try {
        // The loop does the moving, so Visit must neither delete rows nor move the cursor, and
        // must not change the key field, or Locate would miss the starting row.
        for (Data->First(); !Data->Eof(); Data->Next())
            Visit();
        if (HadRow)
            Data->Locate(QLatin1String(KeyField), KeyValue);
    } catch (...) {
        // The disabling must be undone on the error path too, or bound controls would stay frozen.
        // The starting row isn't sought again in that case.
        Data->EnableControls();
        throw;
    }
    Data->EnableControls();
}

// Copies the rows so that the tree can be built and walked without moving the dataset's cursor
// again.
std::vector<TItemRow> ReadItemRows(TDataSet *Items) {
    std::vector<TItemRow> Rows;
    EachRow(Items, "TEMPLATEITEMID", [&] {
        TItemRow Row;
        Row.ID = Field(Items, "TEMPLATEITEMID");
        Row.ParentID = Field(Items, "PARENTID");
        Row.OrderID = Items->FieldByName(QStringLiteral("ORDERID"))->AsInteger();
        Row.Name = Field(Items, "TEMPLATEITEMNAME");
        Row.Type = Field(Items, "TEMPLATEITEMTYPE");
        Row.NewLineAfter = Field(Items, "NEWLINEAFTER");
        Row.NewLineBefore = Field(Items, "NEWLINEBEFORE");
        Row.PosText = Field(Items, "POSTEXT");
        Row.NegText = Field(Items, "NEGTEXT");
        Row.HasChild = Field(Items, "HASCHILD");
        Row.GroupID = Items->FieldByName(QStringLiteral("GROUPID"))->AsInteger();
        Row.GrammaticText = Field(Items, "GRAMMATICTEXT");
        Row.RenderInParent = Field(Items, "RENDERINPARENT");
        Row.CriteriaSex = Field(Items, "CRITERIASEX");
        Rows.push_back(Row);
    });
    return Rows;
}

// The rows as the editor's tree shows them: children by parent, siblings by ORDERID (rows of
// one order in dataset order); a row whose parent is no row stands at the top.
struct TItemTree {
    explicit TItemTree(std::vector<TItemRow> Rows)
        : Rows(std::move(Rows)) {
        // All IDs are gathered first, so a child that comes before its parent in the dataset is
        // still recognised as a child. The parameter has been moved from by now, which is why the
        // member is spelled this->Rows.
        QSet<QString> IDs;
        for (const TItemRow &Row : this->Rows)
            IDs.insert(Row.ID);
        for (int I = 0; I < int(this->Rows.size()); ++I) {
            // For example, with A under "-1", B under A and C under an ID that no row has, Top
            // gets A and C, and Children of A gets B.
            const TItemRow &Row = this->Rows[I];
            (IDs.contains(Row.ParentID) ? Children[Row.ParentID] : Top).push_back(I);
        }
        const auto ByOrder = [this](int A, int B) {
            return this->Rows[A].OrderID < this->Rows[B].OrderID;
        };
        // With orders 2, 1, 1 at indexes 0, 1, 2 the result is 1, 2, 0: the stable sort keeps the
        // two equal rows in dataset order.
        std::stable_sort(Top.begin(), Top.end(), ByOrder);
        for (std::vector<int> &List : Children)
            std::stable_sort(List.begin(), List.end(), ByOrder);
    }
    // Returns the index of the first row with this ID, or -1.
    int Find(const QString &ID) const {
        for (int I = 0; I < int(Rows.size()); ++I)
            if (Rows[I].ID == ID)
                return I;
        return -1;
    }

    std::vector<TItemRow> Rows;
    // Top and Children hold indexes into Rows, so Rows must not be reordered or shortened once the
    // tree is built.
    std::vector<int> Top;
    QHash<QString, std::vector<int>> Children;
};

// Writes the row and then, recursively, its descendants into the item's own collection. The item's
// ID must be settled before the recursion, since the children record it as their parent.
void AddItem(TTemplateItems &Collection, const TItemTree &Tree, int Index,
             const QString &ParentUniqueID, bool NewIDs, QSet<int> &Written) {
    // A row met twice would be a loop of parents: it is written once.
    if (Written.contains(Index))
        return;
    // Marked before the descent. If A's parent is B and B's parent is A, starting at A writes A,
    // then B inside it, and stops when A comes up again.
    Written.insert(Index);
    const TItemRow &Row = Tree.Rows[Index];
    TTemplateItem *Item = Collection.Add();
    Item->UniqueID = NewIDs ? NewID() : Row.ID;
    Item->TemplateItemName = Row.Name;
    Item->TemplateItemType = Row.Type;
    Item->NewLineAfter = ZOLTLib::StrToBool(Row.NewLineAfter);
    Item->NewLineBefore = ZOLTLib::StrToBool(Row.NewLineBefore);
    Item->PosText = Row.PosText;
    Item->NegText = Row.NegText;
    // This is the ID just given to the parent item, not the row's PARENTID, so the links hold when
    // IDs are renewed. It is empty for the outermost items.
    Item->ParentID = ParentUniqueID;
    Item->HasChild = ZOLTLib::StrToBool(Row.HasChild);
    Item->GroupID = Row.GroupID;
    Item->OrderID = Row.OrderID;
    Item->GrammaticText = Row.GrammaticText;
    Item->RenderInParent = ZOLTLib::StrToBool(Row.RenderInParent);
    Item->CriteriaSex = Row.CriteriaSex;
    // The lookup uses the row's database ID, because the tree is keyed by that even when the item
    // has been given a new one. A row without children yields an empty list.
    for (int Child : Tree.Children.value(Row.ID))
        AddItem(*Item->Items(), Tree, Child, Item->UniqueID, NewIDs, Written);
}

QSet<QString> PresentItemIDs(TDataSet *Items) {
    QSet<QString> IDs;
    EachRow(Items, "TEMPLATEITEMID", [&] { IDs.insert(Field(Items, "TEMPLATEITEMID")); });
    return IDs;
}

// Appends the collection's items under ParentID, depth first. The structure comes from the nesting
// alone: the ParentID stored in an item isn't read.
void AppendItems(const TTemplateItems &Collection, TDataSet *Items, const QString &ParentID,
                 const QString &BrokerID, bool NewIDs, QSet<QString> &Present,
                 QStringList &Appended) {
    for (int I = 0; I < Collection.Count(); ++I) {
        const TTemplateItem *Item = Collection.Item(I);
        // A stored ID is kept only if the caller allows it, it isn't empty and no row has it yet.
        // If X is already present, the incoming X gets a new ID and its children are attached to
        // that.
        const bool Keep = !NewIDs && !Item->UniqueID.isEmpty() && !Present.contains(Item->UniqueID);
        const QString ID = Keep ? Item->UniqueID : NewID();
        // Recording it at once also catches an ID that occurs twice within the incoming data.
        Present.insert(ID);
        Items->Append();
        SetField(Items, "TEMPLATEITEMID", ID);
        SetField(Items, "PARENTID", ParentID);
        SetField(Items, "TEMPLATEBROKERID", BrokerID);
        SetField(Items, "TEMPLATEITEMNAME", Item->TemplateItemName);
        SetField(Items, "TEMPLATEITEMTYPE", Item->TemplateItemType);
        SetField(Items, "NEWLINEAFTER", Flag(Item->NewLineAfter));
        SetField(Items, "NEWLINEBEFORE", Flag(Item->NewLineBefore));
        SetField(Items, "POSTEXT", Item->PosText);
        SetField(Items, "NEGTEXT", Item->NegText);
        SetField(Items, "HASCHILD", Flag(Item->HasChild));
        Items->FieldByName(QStringLiteral("GROUPID"))->SetAsInteger(Item->GroupID);
        // The order number is taken over unchanged, so an appended item may share its number with
        // an existing sibling.
        Items->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(Item->OrderID);
        SetField(Items, "GRAMMATICTEXT", Item->GrammaticText);
        SetField(Items, "RENDERINPARENT", Flag(Item->RenderInParent));
        SetField(Items, "CRITERIASEX", Item->CriteriaSex);
        // The row must be posted before the recursion, which appends rows to the same dataset.
        Items->Post();
        Appended << ID;
        AppendItems(*Item->Items(), Items, ID, BrokerID, NewIDs, Present, Appended);
    }
}

// Every item goes; the values of its pick list are discarded as the editor does: a stored value
// is marked "D", one added since it opened is dropped.
void RemoveAllItems(const TTemplateItemsData &Data) {
    // The IDs are collected while the items go, since afterwards nothing else tells which pick
    // list values belonged to them.
    QSet<QString> Removed;
    Data.Items->DisableControls();
    while (!Data.Items->IsEmpty()) {
        Data.Items->First();
        Removed.insert(Field(Data.Items, "TEMPLATEITEMID"));
        Data.Items->Delete();
    }
    Data.Items->EnableControls();
    if (!Data.PickList)
        return;
    TDataSet *List = Data.PickList;
    List->DisableControls();
    List->First();
    // Deleting makes the following row current, so that branch doesn't call Next; doing so would
    // skip a row. Values of items that weren't removed are passed over.
    while (!List->Eof()) {
        if (!Removed.contains(Field(List, "TEMPLATEITEMID"))) {
            List->Next();
        } else if (Field(List, "RECSTATUS") == QLatin1String("A")) {
            List->Delete();
        } else {
            // A row already marked "D" isn't edited again.
            if (Field(List, "RECSTATUS") != QLatin1String("D")) {
                List->Edit();
                SetField(List, "RECSTATUS", QStringLiteral("D"));
                List->Post();
            }
            List->Next();
        }
    }
    List->EnableControls();
}

// Only rows whose value differs are edited, so unchanged rows aren't marked as modified. A null
// dataset is skipped.
void SetEachRow(TDataSet *Data, const char *KeyField, const char *Name, const QString &Value) {
    if (!Data)
        return;
    EachRow(Data, KeyField, [&] {
        if (Field(Data, Name) != Value) {
            Data->Edit();
            SetField(Data, Name, Value);
            Data->Post();
        }
    });
}

// Broker, items and links must change together, since items and links refer to the broker by this
// ID. After a load that removes the existing items, only the broker and the links are left to
// re-key.
void AdoptBrokerID(const TTemplateItemsData &Data, const QString &BrokerID) {
    ZOLTDBLib::EditMode(Data.Broker);
    SetField(Data.Broker, "TEMPLATEBROKERID", BrokerID);
    SetEachRow(Data.Items, "TEMPLATEITEMID", "TEMPLATEBROKERID", BrokerID);
    SetEachRow(Data.Links, "TEMPLATEBROKERLINKID", "TEMPLATEBROKERID", BrokerID);
}

// The database check used when the caller of the load passes no function of its own.
bool StoredByLookup(const QString &TemplateBrokerID) {
    TdatTemplateData Templates;
    return Templates.LookupTemplateBroker(TemplateBrokerID);
}

// Copying and pasting both get the type here, so with none registered both fail with this message
// instead of using an empty type name.
QString ClipboardType() {
    const QString Type = ChartsTemplateItemsMimeType();
    if (Type.isEmpty())
        throw Exception(QStringLiteral("The clipboard type of template items is not registered: "
                                       "the clinical module is not loaded."));
    return Type;
}

} // namespace

QByteArray SaveTemplateItemsToBytes(const TTemplateItemsIOV2 &IO) {
    // The carrier is written by hand around its properties: the format has the inherited ones
    // first and the broker's ID last.
    TMemoryStream Stream;
    {
        TWriter Writer(Stream);
        // The header stands in front of the component's signature and isn't part of the component,
        // so the loader has to step over it.
        Writer.Write(Header, TemplateItemsHeaderSize);
        Writer.WriteSignature();
        // The class name is followed by the component's name, which is left empty.
        Writer.WriteStr(IO.ClassName());
        Writer.WriteStr(QString());
        // An empty value is left out altogether; the reading side then keeps the empty string that
        // a fresh component starts with.
        const auto Text = [&Writer](const char *Name, const QString &Value) {
            if (Value.isEmpty())
                return;
            Writer.WriteStr(QLatin1String(Name));
            Writer.WriteString(Value);
        };
        Text("TemplateBrokerName", IO.TemplateBrokerName);
        Text("TemplateBrokerLabel", IO.TemplateBrokerLabel);
        Text("TemplateBrokerClass", IO.TemplateBrokerClass);
        if (IO.Items()->Count() > 0) {
            Writer.WriteStr(QStringLiteral("Items"));
            Writer.WriteCollection(IO.Items());
        }
        Text("TemplateBrokerID", IO.TemplateBrokerID);
        // The first end mark closes the property list, the second the list of child components,
        // which is empty. The reader expects both.
        Writer.WriteListEnd();
        Writer.WriteListEnd();
        // Buffered output must reach the stream before its bytes are taken below.
        Writer.FlushBuffer();
    }
    return Stream.Bytes();
}

std::unique_ptr<TTemplateItemsIO> LoadTemplateItemsFromBytes(const QByteArray &Bytes) {
    // Data without a header counts as version 1 and is read from its first byte.
    int Version = 1;
    qint64 Start = 0;
    const QByteArray First = Bytes.left(TemplateItemsHeaderSize);
    if (First.contains("VERSION=")) {
        bool Ok = false;
        // "VERSION=00002" gives "00002" and so 2. Text that isn't a number, or a number other than
        // 1 or 2, is refused before any component is made.
        Version = QString::fromLatin1(First.mid(8, 5)).toInt(&Ok);
        if (!Ok || (Version != 1 && Version != 2))
            throw EReadError(QStringLiteral("The template items are of version \"%1\", which "
                                            "this program cannot read.")
                                 .arg(QString::fromLatin1(First.mid(8, 5))));
        Start = TemplateItemsHeaderSize;
    }
    // The class has to match the version, because only the derived one knows the TemplateBrokerID
    // property.
    std::unique_ptr<TTemplateItemsIO> IO = Version == 2 ? std::make_unique<TTemplateItemsIOV2>()
                                                        : std::make_unique<TTemplateItemsIO>();
    TBytesStream Stream(Bytes);
    Stream.SetPosition(Start);
    ReadComponentOfClassFromStream(Stream, IO.get());
    return IO;
}

int TemplateItemsVersion(const TTemplateItemsIO &IO) {
    return dynamic_cast<const TTemplateItemsIOV2 *>(&IO) ? 2 : 1;
}

// Other programs may read the file meanwhile but not write to it. The size is checked before the
// content is read, so an oversized file is never pulled into memory; one of exactly the limit is
// accepted.
QByteArray ReadTemplateItemsFile(const QString &FileName) {
    TFileStream File(FileName, fmOpenRead | fmShareDenyWrite);
    if (File.Size() > TemplateItemsMaxFileSize)
        throw EReadError(QStringLiteral("The file \"%1\" is too large to hold template items.")
                             .arg(QFileInfo(FileName).fileName()));
    return File.ReadBytes();
}

// An empty StartItemID takes the whole tree; otherwise just that item and its descendants are
// written, with the item outermost. An ID that isn't found gives data with the broker's details
// and no items. NewIDs affects the items only: the broker's ID is written as it is.
QByteArray TemplateItemsToBytes(const TTemplateItemsData &Data, const QString &StartItemID,
                                bool NewIDs) {
    const TItemTree Tree(ReadItemRows(Data.Items));
    TTemplateItemsIOV2 IO;
    QSet<int> Written;
    if (StartItemID.isEmpty()) {
        for (int Index : Tree.Top)
            AddItem(*IO.Items(), Tree, Index, QString(), NewIDs, Written);
    } else if (const int Index = Tree.Find(StartItemID); Index >= 0) {
        AddItem(*IO.Items(), Tree, Index, QString(), NewIDs, Written);
    }
    IO.TemplateBrokerID = Field(Data.Broker, "TEMPLATEBROKERID");
    IO.TemplateBrokerName = Field(Data.Broker, "TEMPLATEBROKERNAME");
    IO.TemplateBrokerLabel = Field(Data.Broker, "TEMPLATEBROKERLABEL");
    IO.TemplateBrokerClass = Field(Data.Broker, "TEMPLATEBROKERCLASS");
    return SaveTemplateItemsToBytes(IO);
}

TTemplateItemsLoad
LoadTemplateItemsIntoBroker(const QByteArray &Bytes, const TTemplateItemsData &Data,
                            bool RemoveExisting,
                            const std::function<bool(const QString &)> &BrokerStored) {
    // All of it is read before anything of the editor changes.
    const std::unique_ptr<TTemplateItemsIO> IO = LoadTemplateItemsFromBytes(Bytes);
    TTemplateItemsLoad Result;
    Result.Version = TemplateItemsVersion(*IO);
    // New IDs are the default, and stay so for version 1, for a file without a broker ID, and for
    // an unknown broker when the edited one is already stored.
    Result.NewIDs = true;
    if (Result.Version == 2) {
        const QString FileBrokerID = static_cast<const TTemplateItemsIOV2 &>(*IO).TemplateBrokerID;
        // The caller's check takes precedence; the database lookup is the fallback.
        const std::function<bool(const QString &)> Stored =
            BrokerStored ? BrokerStored : std::function<bool(const QString &)>(StoredByLookup);
        if (FileBrokerID.isEmpty()) {
            // No broker to keep the items' IDs for.
        } else if (FileBrokerID == Field(Data.Broker, "TEMPLATEBROKERID")) {
            // The file belongs to the broker being edited, so items keep their IDs. When existing
            // items aren't removed, those whose IDs are still in use get new ones in AppendItems.
            Result.NewIDs = false;
        } else if (Stored(FileBrokerID)) {
            Result.Warning = QLatin1String(TemplateItemsBrokerExistsWarning);
        } else if (Data.BrokerIsNew) {
            // Re-keying a stored broker would strand its sections, code links, templates and
            // quick picks: only one not saved yet takes the file's ID.
            Result.NewIDs = false;
            Result.BrokerIDAdopted = true;
        }
    }
    // Removal comes before PresentItemIDs, so that the IDs of removed items are free again for the
    // same items from the file.
    if (RemoveExisting)
        RemoveAllItems(Data);
    // Must precede the appending, which reads the broker's ID from the dataset to put it into each
    // new row.
    if (Result.BrokerIDAdopted)
        AdoptBrokerID(Data, static_cast<const TTemplateItemsIOV2 &>(*IO).TemplateBrokerID);
    QSet<QString> Present = PresentItemIDs(Data.Items);
    AppendItems(*IO->Items(), Data.Items, QStringLiteral("-1"),
                Field(Data.Broker, "TEMPLATEBROKERID"), Result.NewIDs, Present,
                Result.AppendedItemIDs);
    // Name, label and class are taken from the file even when its items are added to existing
    // ones. The broker's row isn't posted here, so it is left in edit mode.
    ZOLTDBLib::EditMode(Data.Broker);
    SetField(Data.Broker, "TEMPLATEBROKERNAME", IO->TemplateBrokerName);
    SetField(Data.Broker, "TEMPLATEBROKERLABEL", IO->TemplateBrokerLabel);
    SetField(Data.Broker, "TEMPLATEBROKERCLASS", IO->TemplateBrokerClass);
    return Result;
}

// Pasted items become siblings of the focused item: with B focused under A, they go under A. With
// no focus, an unknown ID or an empty parent they go to the top, under "-1". They get new IDs
// throughout, so the same content can be pasted repeatedly, and the broker's own fields stay
// untouched.
QStringList PasteTemplateItemsIntoBroker(const QByteArray &Bytes, const TTemplateItemsData &Data,
                                         const QString &FocusedItemID) {
    const std::unique_ptr<TTemplateItemsIO> IO = LoadTemplateItemsFromBytes(Bytes);
    const std::vector<TItemRow> Rows = ReadItemRows(Data.Items);
    QString ParentID = QStringLiteral("-1");
    for (const TItemRow &Row : Rows)
        if (!FocusedItemID.isEmpty() && Row.ID == FocusedItemID && !Row.ParentID.isEmpty())
            ParentID = Row.ParentID;
    QSet<QString> Present;
    for (const TItemRow &Row : Rows)
        Present.insert(Row.ID);
    QStringList Appended;
    AppendItems(*IO->Items(), Data.Items, ParentID, Field(Data.Broker, "TEMPLATEBROKERID"), true,
                Present, Appended);
    return Appended;
}

void CopyTemplateItemsToClipboard(const QByteArray &Bytes) {
    auto *Mime = new QMimeData;
    Mime->setData(ClipboardType(), Bytes);
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(Mime);
}

// Returns false and leaves Bytes as it was when the clipboard holds nothing of this type. An
// unregistered type raises an exception instead.
bool TemplateItemsFromClipboard(QByteArray &Bytes) {
    const QString Type = ClipboardType();
    const QMimeData *Mime = QGuiApplication::clipboard()->mimeData();
    if (!Mime || !Mime->hasFormat(Type))
        return false;
    Bytes = Mime->data(Type);
    return true;
}

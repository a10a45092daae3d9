/*
 * Supplies pictures by resource name. An image list asks its master for each of its names; the
 * master searches its own items and then those of linked masters, and loads the picture from the
 * module's resources at run time or from the files named in resource scripts at design time, with
 * the icon theme as fallback. When the scripts change, the master parses them and has the lists
 * registered with it rebuild their pictures. Masters, lists and root paths point at one another
 * without owning, so Notification has to clear those pointers when a component goes.
 */
#include "qnResImageList.h"

#include "UI/Resources.h"
#include "UI/ThemeIcons.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

namespace {

// JPEG and PNG are also the words ParseRCFiles looks for in a script, so the two places have to
// agree. Everything else counts as a bitmap.
QString TypeOfResource(TqnResImageMasterItemType type) {
    switch (type) {
    case TqnResImageMasterItemType::qnitJpeg:
        return QStringLiteral("JPEG");
    case TqnResImageMasterItemType::qnitPng:
        return QStringLiteral("PNG");
    default:
        return QStringLiteral("BITMAP");
    }
}

// Folds only a to z (97 - 32 = 65 turns 'a' into 'A') and compares other characters exactly, so
// the result does not depend on the locale. The length test also keeps the index into b in range.
bool SameNameAscii(const QString &a, const QString &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= 'a' && x <= 'z')
            x = char16_t(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Scripts may name files with backslashes.
QString LocalPath(QString path) {
    // The parameter is a copy, so the caller's string keeps its backslashes.
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool LoadImageFile(const QString &fileName, TqnResImageMasterItemType type, QImage &image) {
    // JPEG and PNG entries are opened with their declared format. A bitmap entry names none and
    // lets the reader judge by the file's contents, so its extension does not matter.
    QImageReader reader(fileName, type == TqnResImageMasterItemType::qnitJpeg  ? QByteArray("jpeg")
                                  : type == TqnResImageMasterItemType::qnitPng ? QByteArray("png")
                                                                               : QByteArray());
    reader.setDecideFormatFromContent(type == TqnResImageMasterItemType::qnitBitmap);
    // Decoded into a local first, so a failed read leaves the caller's image as it was.
    QImage decoded = reader.read();
    if (decoded.isNull())
        return false;
    image = std::move(decoded);
    return true;
}

} // namespace

const TEnumInfo &qnResImageMasterItemTypeInfo() {
    static const TEnumInfo info(QStringLiteral("TqnResImageMasterItemType"),
                                {"qnitBitmap", "qnitJpeg", "qnitPng"});
    return info;
}

std::uint32_t KVComponentsResourceHandle() {
    // Looked up on the first call and kept for the rest of the run.
    static const std::uint32_t handle = ResourceModule(QStringLiteral("KVComponents"));
    return handle;
}

// -- items ----------------------------------------------------------------------------------------

KV_BEGIN_CLASS(TqnResImageMasterItem, TCollectionItem)
    .Property("ResName", &TqnResImageMasterItem::ResName, &TqnResImageMasterItem::SetResName)
    .Enum("FileType", qnResImageMasterItemTypeInfo(), &TqnResImageMasterItem::FileType,
          &TqnResImageMasterItem::SetFileType);
KV_END_CLASS

TqnResImageMasterItem::TqnResImageMasterItem(TCollection *collection)
    : TCollectionItem(collection) {}

TqnResImageMasterItem::~TqnResImageMasterItem() = default;

void TqnResImageMasterItem::Assign(const TPersistent *source) {
    // A null source or one of another class fails the cast and is left to the base class.
    if (const auto *item = dynamic_cast<const TqnResImageMasterItem *>(source)) {
        FResName = item->FResName;
        FFileType = item->FFileType;
        return;
    }
    TCollectionItem::Assign(source);
}

QString TqnResImageMasterItem::DisplayName() const {
    return FResName.isEmpty() ? TCollectionItem::DisplayName() : FResName;
}

KV_DEFINE_CLASS(TqnResImageMasterItems, TOwnedCollection)

TqnResImageMasterItems::TqnResImageMasterItems(TqnResImageMaster *owner)
    : TOwnedCollection(owner, TqnResImageMasterItem::StaticClassInfo())
    , FOwner(owner) {}

TqnResImageMasterItems::~TqnResImageMasterItems() = default;

TqnResImageMasterItem *TqnResImageMasterItems::Add() {
    // The cast relies on the constructor, which gives the collection TqnResImageMasterItem as its
    // item class.
    return static_cast<TqnResImageMasterItem *>(TOwnedCollection::Add());
}

TqnResImageMasterItem *TqnResImageMasterItems::GetItem(int index) const {
    return ItemsAs<TqnResImageMasterItem>(index);
}

void TqnResImageMasterItems::SetItem(int index, const TqnResImageMasterItem *value) {
    SetItems(index, value);
}

// Ignores the case of ASCII letters; with duplicate names the lowest index wins.
TqnResImageMasterItem *TqnResImageMasterItems::FindByName(const QString &ResName) const {
    for (int i = 0; i < Count(); ++i)
        if (SameNameAscii(GetItem(i)->ResName(), ResName))
            return GetItem(i);
    return nullptr;
}

// -- links ----------------------------------------------------------------------------------------

KV_BEGIN_CLASS(TqnResImageMasterLink, TCollectionItem)
    .Property("Master", &TqnResImageMasterLink::Master, &TqnResImageMasterLink::SetMaster);
KV_END_CLASS

TqnResImageMasterLink::TqnResImageMasterLink(TCollection *collection)
    : TCollectionItem(collection) {}

TqnResImageMasterLink::~TqnResImageMasterLink() = default;

// Null while the link is in no collection or in one of another class.
TqnResImageMaster *TqnResImageMasterLink::OwningMaster() const {
    const auto *links = dynamic_cast<const TqnResImageMasterLinks *>(Collection());
    return links ? links->Owner() : nullptr;
}

void TqnResImageMasterLink::SetMaster(TqnResImageMaster *value) {
    TqnResImageMaster *owner = OwningMaster();
    // A master cannot link to itself: the call is ignored and the former link stays. Longer cycles
    // are not caught here but by the visited list in FindItem and FindRCItem.
    if (value && value == owner)
        return;
    FMaster = value;
    // The owner hears when the linked master goes, and clears the link.
    if (value && owner)
        value->FreeNotification(owner);
}

void TqnResImageMasterLink::Assign(const TPersistent *source) {
    if (const auto *link = dynamic_cast<const TqnResImageMasterLink *>(source)) {
        // Goes through SetMaster and does not copy the pointer, so that this link's own owner is
        // registered for the master's end.
        SetMaster(link->FMaster);
        return;
    }
    TCollectionItem::Assign(source);
}

KV_DEFINE_CLASS(TqnResImageMasterLinks, TOwnedCollection)

TqnResImageMasterLinks::TqnResImageMasterLinks(TqnResImageMaster *owner)
    : TOwnedCollection(owner, TqnResImageMasterLink::StaticClassInfo())
    , FOwner(owner) {}

TqnResImageMasterLinks::~TqnResImageMasterLinks() = default;

TqnResImageMasterLink *TqnResImageMasterLinks::Add() {
    return static_cast<TqnResImageMasterLink *>(TOwnedCollection::Add());
}

TqnResImageMasterLink *TqnResImageMasterLinks::GetItem(int index) const {
    return ItemsAs<TqnResImageMasterLink>(index);
}

void TqnResImageMasterLinks::SetItem(int index, const TqnResImageMasterLink *value) {
    SetItems(index, value);
}

// -- root path ------------------------------------------------------------------------------------

KV_BEGIN_CLASS(TqnResImageRootPath, TComponent)
    .Property("RootPath", &TqnResImageRootPath::RootPath, &TqnResImageRootPath::SetRootPath);
KV_END_CLASS

TqnResImageRootPath::TqnResImageRootPath(TComponent *owner)
    : TComponent(owner) {}

TqnResImageRootPath::~TqnResImageRootPath() = default;

TqnRCItem::~TqnRCItem() = default;

// -- master ---------------------------------------------------------------------------------------

KV_BEGIN_CLASS(TqnResImageMaster, TComponent)
    .Property("Links", &TqnResImageMaster::Links, &TqnResImageMaster::SetLinks)
    .Property("Items", &TqnResImageMaster::Items, &TqnResImageMaster::SetItems)
    .Property("RCFiles", &TqnResImageMaster::RCFiles, &TqnResImageMaster::SetRCFiles)
    .Property("RootPath", &TqnResImageMaster::RootPath, &TqnResImageMaster::SetRootPath);
KV_END_CLASS

TqnResImageMaster::TqnResImageMaster(TComponent *owner)
    : TComponent(owner)
    , FLinks(std::make_unique<TqnResImageMasterLinks>(this))
    , FItems(std::make_unique<TqnResImageMasterItems>(this))
    , FRCFiles(std::make_unique<TStringList>())
    , FResourceHandle(KVComponentsResourceHandle()) {
    // A direct edit of the script list only resets the loaded marks. The parsing follows later,
    // from SetRCFiles, from Loaded or, at design time, from the next RetrieveBitmap.
    FRCFiles->OnChange = [this](TObject *) { UpdateRCFilesLoaded(); };
}

// The image lists hear of the end through their free notification.
TqnResImageMaster::~TqnResImageMaster() {
    // The handler captures this and writes FRCFilesLoaded; it must not run any more while the
    // members are being destroyed.
    FRCFiles->OnChange = nullptr;
}

void TqnResImageMaster::SetLinks(TqnResImageMasterLinks *value) {
    // The master keeps its own collection for life and takes over only the contents.
    FLinks->Assign(value);
}
void TqnResImageMaster::SetItems(TqnResImageMasterItems *value) {
    FItems->Assign(value);
}

TStrings *TqnResImageMaster::RCFiles() const {
    return FRCFiles.get();
}

// Null stands for an empty list.
void TqnResImageMaster::SetRCFiles(const TStrings *value) {
    if (value)
        FRCFiles->Assign(*value);
    else
        FRCFiles->Clear();
    UpdateRCFilesLoaded();
    // Outside loading, Items are rebuilt from the scripts. While the component is being loaded
    // they must stay, because they are read along with it, and Loaded does the parsing afterwards.
    UpdateRCFiles(!InState(TComponentStateItem::csLoading));
}

// One mark per script, at the same index as in FRCFiles, all starting as not loaded.
void TqnResImageMaster::UpdateRCFilesLoaded() {
    FRCFilesLoaded.assign(size_t(FRCFiles->Count()), false);
}

void TqnResImageMaster::SetRootPath(TqnResImageRootPath *value) {
    if (value == FRootPath)
        return;
    // The old root path is told to stop reporting before the pointer is replaced; afterwards it
    // could no longer be reached from here.
    if (FRootPath)
        FRootPath->RemoveFreeNotification(this);
    FRootPath = value;
    if (value)
        value->FreeNotification(this);
}

bool TqnResImageMaster::IsDesigning() const {
    return InState(TComponentStateItem::csDesigning);
}

QString TqnResImageMaster::GetRootPathStr() const {
    if (!FRootPath || FRootPath->RootPath().isEmpty())
        return QString();
    // Ends in exactly one added slash if there was none, so a script name can be appended
    // directly: icons\main becomes icons/main/. An empty root leaves script names as they are.
    QString path = LocalPath(FRootPath->RootPath());
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// True for an empty list as well, so a master without scripts is not parsed on each lookup.
bool TqnResImageMaster::AllRCFilesLoaded() const {
    return std::all_of(FRCFilesLoaded.begin(), FRCFilesLoaded.end(), [](bool b) { return b; });
}

// Handle is written only on a hit, so the caller has to test the result before using it.
TqnResImageMasterItem *TqnResImageMaster::GetItem(const QString &ResName,
                                                  std::uint32_t &Handle) const {
    QList<const TqnResImageMaster *> visited;
    return FindItem(ResName, Handle, visited);
}

TqnResImageMasterItem *
TqnResImageMaster::FindItem(const QString &ResName, std::uint32_t &Handle,
                            QList<const TqnResImageMaster *> &visited) const {
    // Links are meant to form no cycle; one that does must not send the lookup round for ever.
    if (visited.contains(this))
        return nullptr;
    // The list is shared by the whole search, so a master that can be reached by two routes is
    // searched once.
    visited.append(this);
    // Own items win over linked ones, and links are followed depth first in their order. A master
    // linked to M1 and M2, where M1 links to M3, is searched as itself, M1, M3, M2.
    if (TqnResImageMasterItem *item = FItems->FindByName(ResName)) {
        // The handle of the master that holds the item, which need not be the one first asked.
        Handle = FResourceHandle;
        return item;
    }
    for (int i = 0; i < FLinks->Count(); ++i)
        if (TqnResImageMaster *master = FLinks->GetItem(i)->Master())
            if (TqnResImageMasterItem *item = master->FindItem(ResName, Handle, visited))
                return item;
    return nullptr;
}

// The result belongs to the master that holds it and is gone once that master's entries are
// rebuilt by ParseRCFiles(true).
TqnRCItem *TqnResImageMaster::GetRCItem(const QString &ResName) const {
    QList<const TqnResImageMaster *> visited;
    return FindRCItem(ResName, visited);
}

TqnRCItem *TqnResImageMaster::FindRCItem(const QString &ResName,
                                         QList<const TqnResImageMaster *> &visited) const {
    if (visited.contains(this))
        return nullptr;
    visited.append(this);
    // Searches in the same order as FindItem, but over the entries parsed from scripts, which
    // carry the file names.
    for (const auto &entry : FRCItems)
        if (SameNameAscii(entry->ResName, ResName))
            return entry.get();
    for (int i = 0; i < FLinks->Count(); ++i)
        if (TqnResImageMaster *master = FLinks->GetItem(i)->Master())
            if (TqnRCItem *entry = master->FindRCItem(ResName, visited))
                return entry;
    return nullptr;
}

// A null Bitmap raises an exception, while a picture that cannot be found or loaded gives false.
bool TqnResImageMaster::RetrieveBitmap(const QString &ResName, QImage *Bitmap) {
    if (!Bitmap)
        throw Exception(ClassName() + QStringLiteral(".LoadBitmap: Bitmap is nil!"));
    const auto fromResources = [&] {
        std::uint32_t handle = 0;
        TqnResImageMasterItem *item = GetItem(ResName, handle);
        if (!item)
            return false;
        try {
            QImage image;
            if (IsDesigning()) {
                // Scripts that could not be read before get another try here. False keeps the
                // Items, one of which is in use in this very call.
                if (!AllRCFilesLoaded())
                    ParseRCFiles(false);
                TqnRCItem *entry = GetRCItem(ResName);
                // The item says that the name is known and of which type it is; the entry only
                // adds the file. Without an entry there is nothing to load at design time.
                if (!entry || !LoadImageFile(entry->FileName, item->FileType(), image))
                    return false;
            } else if (!LoadResourceImage(handle, item->ResName(), TypeOfResource(item->FileType()),
                                          image)) {
                return false;
            }
            // A JPEG has no transparency to keep.
            if (item->FileType() == TqnResImageMasterItemType::qnitJpeg)
                image = image.convertToFormat(QImage::Format_RGB32);
            *Bitmap = image;
            return true;
        } catch (...) {
            // An exception while loading counts as not found, so the icon theme still gets its
            // turn.
            return false;
        }
    };
    // What the resources do not hold comes from the icon theme.
    return fromResources() || ThemeImage(ResName, *Bitmap);
}

bool TqnResImageMaster::RetrieveBitmap(const QString &ResName, QLabel *Picture) {
    QImage image;
    // Passed on as a null image, so a missing label raises the same exception as a missing bitmap.
    if (!Picture)
        return RetrieveBitmap(ResName, static_cast<QImage *>(nullptr));
    // On failure the label keeps the picture it has.
    if (!RetrieveBitmap(ResName, &image))
        return false;
    Picture->setPixmap(QPixmap::fromImage(image));
    return true;
}

void TqnResImageMaster::AddResImageList(TqnResImageList *List) {
    // A list is entered once only, so it is rebuilt once per change.
    if (!List || FUpd.contains(List))
        return;
    FUpd.append(List);
    // Lets Notification take the list out of FUpd when it is destroyed.
    List->FreeNotification(this);
}

// Takes the list off the update round but leaves the free notification alone;
// TqnResImageList::SetMaster withdraws that itself when the master changes.
void TqnResImageMaster::RemoveResImageList(TqnResImageList *List) {
    FUpd.removeAll(List);
}

void TqnResImageMaster::UpdateRCFiles(bool UpdResourceName) {
    if (IsDesigning())
        ParseRCFiles(UpdResourceName);
    // Runs over a copy, so a list that registers or leaves during its update does not disturb the
    // loop.
    for (TqnResImageList *list : QList<TqnResImageList *>(FUpd))
        list->UpdateImages();
}

// True starts over and fills Items from the scripts. False leaves Items alone and only adds file
// entries from scripts not yet marked as loaded.
void TqnResImageMaster::ParseRCFiles(bool UpdResourceName) {
    if (!IsDesigning() || InState(TComponentStateItem::csLoading))
        return;
    if (UpdResourceName) {
        FRCItems.clear();
        FItems->Clear();
        UpdateRCFilesLoaded();
    }
    // The loop below indexes the marks by script number, so both must have the same length.
    if (FRCFilesLoaded.size() != size_t(FRCFiles->Count()))
        UpdateRCFilesLoaded();
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QString root = GetRootPathStr();
    for (int i = 0; i < FRCFiles->Count(); ++i) {
        if (FRCFilesLoaded[size_t(i)])
            continue;
        const QString script = root + LocalPath(FRCFiles->Strings(i));
        // A script that is missing or cannot be read stays unmarked, and a later call tries it
        // again.
        if (!QFileInfo::exists(script))
            continue;
        TStringList lines;
        try {
            lines.LoadFromFile(script);
        } catch (const Exception &) {
            continue;
        }
        // Marked before its lines are looked at, so a script without a single usable line counts
        // as loaded too.
        FRCFilesLoaded[size_t(i)] = true;
        // Picture files are relative to the script's own folder, not to the root. With root app/
        // and script res\icons.rc, the line OK_ICON PNG "img\ok.png" gives the file
        // app/res/img/ok.png.
        const QString folder = QFileInfo(script).path() + QLatin1Char('/');
        for (const QString &raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
                continue;
            const QStringList parts = line.split(blanks, Qt::SkipEmptyParts);
            // Only lines of exactly name, type and file count, which passes over other script
            // statements of a different length. Blanks inside quotes split as well.
            if (parts.size() != 3)
                continue;
            // The type words are matched in capitals only; any other word leaves the entry a
            // bitmap.
            TqnResImageMasterItemType type = TqnResImageMasterItemType::qnitBitmap;
            if (parts.at(1) == QLatin1String("JPEG"))
                type = TqnResImageMasterItemType::qnitJpeg;
            else if (parts.at(1) == QLatin1String("PNG"))
                type = TqnResImageMasterItemType::qnitPng;
            // Without a rebuild the Items are already there, and adding would double them.
            if (UpdResourceName) {
                TqnResImageMasterItem *item = FItems->Add();
                item->SetResName(parts.at(0));
                item->SetFileType(type);
            }
            auto entry = std::make_unique<TqnRCItem>();
            entry->ResName = parts.at(0);
            entry->FileType = type;
            entry->FileName = folder + LocalPath(QString(parts.at(2)).remove(QLatin1Char('"')));
            FRCItems.push_back(std::move(entry));
        }
    }
}

void TqnResImageMaster::Loaded() {
    TComponent::Loaded();
    // ParseRCFiles does nothing during loading, so this is the first chance to parse. False
    // preserves the Items that were read with the component.
    UpdateRCFiles(false);
}

void TqnResImageMaster::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    // Several links may name the same master, so the loop does not stop at the first. The links
    // themselves stay, with no master.
    for (int i = FLinks->Count() - 1; i >= 0; --i)
        if (static_cast<TComponent *>(FLinks->GetItem(i)->FMaster) == component)
            FLinks->GetItem(i)->FMaster = nullptr;
    for (TqnResImageList *list : QList<TqnResImageList *>(FUpd))
        if (static_cast<TComponent *>(list) == component)
            FUpd.removeAll(list);
    if (static_cast<TComponent *>(FRootPath) == component)
        FRootPath = nullptr;
}

// -- image list -----------------------------------------------------------------------------------

KV_BEGIN_CLASS(TqnResImageList, TCustomImageList)
    .Property("Master", &TqnResImageList::Master, &TqnResImageList::SetMaster)
    .Property("Items", &TqnResImageList::Items, &TqnResImageList::SetItems);
KV_END_CLASS

TqnResImageList::TqnResImageList(TComponent *owner)
    : TCustomImageList(owner)
    , FItems(std::make_unique<TStringList>()) {}

TqnResImageList::~TqnResImageList() {
    // Otherwise the master's next update round would call a destroyed list.
    if (FMaster)
        FMaster->RemoveResImageList(this);
}

TStrings *TqnResImageList::Items() const {
    return FItems.get();
}

void TqnResImageList::SetItems(const TStrings *value) {
    if (value)
        FItems->Assign(*value);
    else
        FItems->Clear();
}

void TqnResImageList::SetMaster(TqnResImageMaster *value) {
    if (FMaster) {
        FMaster->RemoveResImageList(this);
        // Setting the same master again keeps its free notification, but the list still leaves and
        // rejoins the update round and rebuilds its pictures.
        if (value != FMaster)
            FMaster->RemoveFreeNotification(this);
    }
    FMaster = value;
    if (FMaster)
        FMaster->AddResImageList(this);
    UpdateImages();
}

namespace {

// A single picture of another size than the list's, scaled and centred on a clear square;
// strips of several pictures stay as they are.
QImage FittedToList(const QImage &bitmap, int width, int height) {
    // For a 16 x 16 list a 32 x 16 strip passes unchanged, while a 20 x 10 picture is scaled to 16
    // x 8 and drawn 4 pixels from the top.
    if (bitmap.isNull() || (bitmap.width() == width && bitmap.height() == height) ||
        bitmap.width() >= 2 * width)
        return bitmap;
    QImage fitted(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the margins around the scaled picture are not
    // drawn.
    fitted.fill(Qt::transparent);
    const QImage scaled =
        bitmap.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&fitted);
    painter.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
    return fitted;
}

} // namespace

void TqnResImageList::AddPlaceholder(TColor color) {
    QImage bitmap(Width(), Height(), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    if (color != clBlack) {
        QPainter painter(&bitmap);
        // Starts at (1, 1), so a black line stays along the top and left edges: in a 16 x 16 list
        // the colored part is 15 x 15.
        painter.fillRect(QRect(1, 1, Width() - 1, Height() - 1), ColorToQColor(color));
    }
    Add(bitmap);
}

void TqnResImageList::UpdateImages() {
    // While loading, names and master may still be incomplete; Loaded calls again when they are
    // there.
    if (InState(TComponentStateItem::csLoading) || InState(TComponentStateItem::csDestroying))
        return;
    BeginUpdate();
    try {
        Clear();
        for (const QString &name : *FItems) {
            QImage bitmap;
            // The placeholder tells the cases apart: black for a name the theme does not know when
            // there is no master, red for one the master could not supply.
            if (!FMaster) {
                if (!ThemeImage(name, bitmap)) {
                    AddPlaceholder(clBlack);
                    continue;
                }
            } else if (!FMaster->RetrieveBitmap(name, &bitmap)) {
                AddPlaceholder(clRed);
                continue;
            }
            bitmap = FittedToList(bitmap, Width(), Height());
            // Marks where this name's images begin. If adding yields several, the loop below
            // deletes from the end, so the first one stays.
            const int before = Count();
            try {
                // The bottom left pixel decides. If it is not fully opaque, the picture's own
                // alpha is used; otherwise its color becomes the mask. TColor has red in the
                // lowest byte, so red 255, green 0, blue 128 gives 0x8000FF.
                const QRgb corner = bitmap.pixel(0, bitmap.height() - 1);
                // An image with its own transparency needs no mask color.
                if (bitmap.hasAlphaChannel() && qAlpha(corner) < 255)
                    Add(bitmap);
                else
                    AddMasked(bitmap,
                              TColor(qRed(corner) | (qGreen(corner) << 8) | (qBlue(corner) << 16)));
            } catch (...) {
            }
            // Exactly one image per name, so index n stays name n.
            while (Count() > before + 1)
                Delete(Count() - 1);
            // Also reached after an exception in the block above, which is swallowed so that one
            // bad picture does not cost the names after it their images.
            if (Count() == before)
                AddPlaceholder(clRed);
        }
    } catch (...) {
        // Ends the update on the failure path too, so that BeginUpdate does not stay without its
        // counterpart.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TqnResImageList::Loaded() {
    TCustomImageList::Loaded();
    UpdateImages();
}

void TqnResImageList::Notification(TComponent *component, TOperation operation) {
    TCustomImageList::Notification(component, operation);
    if (operation == TOperation::opRemove && component == static_cast<TComponent *>(FMaster)) {
        // The master is on its way out: forget it without asking it anything.
        FMaster = nullptr;
        // With no master left, the names are now looked up in the icon theme alone. If the list
        // itself is being destroyed, the call returns at once.
        UpdateImages();
    }
}

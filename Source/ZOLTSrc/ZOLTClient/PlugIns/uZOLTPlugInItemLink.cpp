/*
 * Turns a stored list of item indexes into clickable entries and runs the item behind a click. The
 * helper loads the items of one type, FilterItem narrows them to FItems, FillDisplayItems resolves
 * the IndexList lines against those, and RenderItems builds the actions. Each action carries its
 * position in DisplayList, which therefore has to be filled before every rendering. The editor
 * works directly on IndexList and reports back through Callback, which repeats the last two steps.
 */
#include "uZOLTPlugInItemLink.h"

#include "uZOLTPlugInItemLinkEditor.h"
#include "uZOLTPlugInManagerTBX.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "RTL/Components.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <typeinfo>

QString ZOLTPlugInItemLinkConfigureCaption() {
    return QCoreApplication::translate("uZOLTPlugInItemLink", "Configure List");
}

// -- TZOLTPlugInItemLink

TZOLTPlugInItemLink::TZOLTPlugInItemLink(TComponent *AFormOwner, const QString &APlugInItemTypeID,
                                         const QString &AIndexList, const QString &ASupports,
                                         TZOLTPlugInItemLinkExecuteEvent AOnExecute,
                                         TCustomImageList *AImageList, bool AAllowShortcuts)
    : Helper(std::make_unique<TZOLTPlugInConsumerHelper>(APlugInItemTypeID, QString()))
    , PlugInItemTypeID(APlugInItemTypeID)
    , OnExecute(std::move(AOnExecute))
    , FormOwner(AFormOwner)
    , ImageList(AImageList)
    , AllowShortcuts(AAllowShortcuts) {
    IndexList.SetText(AIndexList);
    Supports.SetText(ASupports);
}

TZOLTPlugInItemLink::~TZOLTPlugInItemLink() {
    // The editor holds pointers to FItems and IndexList and a callback capturing this. The pointer
    // is null if the form is already gone, and deleting null does nothing.
    delete FEditor.data();
}

// Kept out of the constructor because virtual calls made there would not reach a descendant's
// RenderItems or FilterItem. FItems only borrows the helper's items.
void TZOLTPlugInItemLink::AfterConstruction() {
    FItems.Clear();
    for (int I = 0; I < Helper->Items().Count(); ++I) {
        TZOLTPlugInItem *Item = Helper->Items().Items(I);
        bool Include = true;
        FilterItem(Item, Include);
        if (Include)
            FItems.Add(Item);
    }
    FillDisplayItems();
    RenderItems();
}

void TZOLTPlugInItemLink::FillDisplayItems() {
    DisplayList.clear();
    for (int I = 0; I < IndexList.Count(); ++I) {
        const QString Line = IndexList.Strings(I);
        QString Key = Line;
        QString Shortcut;
        if (AllowShortcuts) {
            // Only the first equals sign divides the line: "P1=Ctrl+=" gives key "P1" and shortcut
            // "Ctrl+=". With shortcuts allowed, a line without one has an empty key and becomes a
            // separator.
            const qsizetype Equals = Line.indexOf(QLatin1Char('='));
            Key = Equals < 0 ? QString() : Line.left(Equals);
            Shortcut = Equals < 0 ? QString() : Line.mid(Equals + 1);
        }
        auto Entry = std::make_unique<TZOLTPlugInItemLinkDisplayItem>();
        if (Key.isEmpty()) {
            Entry->IsSeparator = true;
        } else {
            // An index not among the filtered items is skipped, so positions in DisplayList and
            // IndexList can differ: lines A, X, B with X unknown display A at 0 and B at 1. The
            // line itself stays in IndexList until the editor's OK rewrites the list.
            Entry->Item = FItems.FindItem(Key);
            if (!Entry->Item)
                continue;
            if (AllowShortcuts)
                Entry->ShortCut = QKeySequence::fromString(Shortcut, QKeySequence::PortableText);
        }
        DisplayList.push_back(std::move(Entry));
    }
}

void TZOLTPlugInItemLink::FilterItem(TZOLTPlugInItem *Item, bool &Include) {
    if (Supports.Count() == 0)
        return;
    // One matching line is enough, and it may match inside a longer word: "Edit" also accepts
    // "EditEx".
    Include = false;
    for (int I = 0; I < Supports.Count() && !Include; ++I)
        Include = Item->Supports.contains(Supports.Strings(I), Qt::CaseSensitive);
}

// An override must return a form created with new, since the link deletes it in its destructor if
// it still exists.
TfrmZOLTPlugInItemLinkEditor *TZOLTPlugInItemLink::NeedEditorForm() {
    return nullptr;
}

void TZOLTPlugInItemLink::ExecuteItem(TZOLTPlugInItem *Item) {
    bool Allow = true;
    if (OnExecute)
        OnExecute(this, Item, Allow);
    if (!Allow)
        return;
    // The helper counts in its own unfiltered list. If the filter drops A from A, B, C, then C is
    // at 1 in FItems but at 2 here.
    const int ListIdx = Helper->Items().IndexOf(Item);
    if (ListIdx >= 0)
        Helper->ExecuteItemByListIndex(ListIdx, CustomStrData.Text());
}

QString TZOLTPlugInItemLink::GetIndexList() const {
    return IndexList.Text();
}

void TZOLTPlugInItemLink::Configure() {
    TfrmZOLTPlugInItemLinkEditor *Editor = NeedEditorForm();
    if (!Editor)
        throw Exception(KVClassDetail::ClassNameOf(typeid(*this)) +
                        QStringLiteral(": NeedEditorForm not defined!"));
    FEditor = Editor;
    Editor->Open(&FItems, &IndexList, AllowShortcuts, [this] { Callback(); });
}

void TZOLTPlugInItemLink::Callback() {
    Modified = true;
    FillDisplayItems();
    RenderItems();
}

// -- TZOLTPlugInItemLinkTBX

TZOLTPlugInItemLinkTBX::TZOLTPlugInItemLinkTBX(QWidget *ATBItem, TComponent *AFormOwner,
                                               const QString &APlugInItemTypeID,
                                               const QString &AIndexList, const QString &ASupports,
                                               TZOLTPlugInItemLinkExecuteEvent AOnExecute,
                                               TCustomImageList *AImageList, bool AAllowShortcuts)
    : TZOLTPlugInItemLink(AFormOwner, APlugInItemTypeID, AIndexList, ASupports,
                          std::move(AOnExecute), AImageList, AAllowShortcuts)
    , FTBItem(ATBItem) {
    if (!ATBItem)
        throw Exception(KVClassDetail::ClassNameOf(typeid(*this)) +
                        QStringLiteral(": TBItem is not defined!"));
}

TZOLTPlugInItemLinkTBX::~TZOLTPlugInItemLinkTBX() {
    // Entries left in a menu that outlives the link do nothing.
    for (const QPointer<QAction> &Action : FActions)
        if (Action)
            QObject::disconnect(Action, &QAction::triggered, nullptr, nullptr);
}

void TZOLTPlugInItemLinkTBX::RenderItems() {
    if (ImageList)
        ImageList->Clear();
    if (!FTBItem)
        return;
    // Every action of the widget is taken off, including those added by others, so the widget
    // should serve this link alone. Only actions that are its children are deleted.
    for (QAction *Action : FTBItem->actions()) {
        FTBItem->removeAction(Action);
        // Deferred to the event loop, so an action whose own triggered signal led to this
        // rendering is not destroyed while still emitting.
        if (Action->parent() == FTBItem)
            Action->deleteLater();
    }
    FActions.clear();
    const auto Add = [this](QAction *Action, int Tag) {
        Action->setData(Tag);
        QObject::connect(Action, &QAction::triggered, Action,
                         [this, Tag] { Guarded([&] { EntryClicked(Tag); }); });
        FTBItem->addAction(Action);
        FActions.append(Action);
    };
    for (int I = 0; I < int(DisplayList.size()); ++I) {
        const TZOLTPlugInItemLinkDisplayItem &Entry = *DisplayList[std::size_t(I)];
        auto *Action = new QAction(FTBItem);
        if (Entry.IsSeparator) {
            Action->setSeparator(true);
        } else {
            Action->setText(Entry.Item->Title);
            Action->setShortcut(Entry.ShortCut);
            if (ImageList && Entry.Item->Bitmap && !Entry.Item->Bitmap->isNull()) {
                const int Index = ZOLTAddPlugInItemImage(*ImageList, *Entry.Item->Bitmap);
                if (Index >= 0)
                    Action->setIcon(ImageList->GetIcon(Index));
                else
                    ZOLTShowPlugInItemImageProblem(Entry.Item->Title);
            }
        }
        Add(Action, I);
    }
    // Added without a tag or handler. With A, separator, B displayed, the tags are 0, 1 and 2,
    // followed by this line and the configure entry with -1.
    if (!DisplayList.empty()) {
        auto *Separator = new QAction(FTBItem);
        Separator->setSeparator(true);
        FTBItem->addAction(Separator);
    }
    Add(new QAction(ZOLTPlugInItemLinkConfigureCaption(), FTBItem), -1);
}

void TZOLTPlugInItemLinkTBX::EntryClicked(int Tag) {
    // Tested before the range check, which would reject -1.
    if (Tag == -1) {
        Configure();
        return;
    }
    if (Tag < 0 || Tag >= int(DisplayList.size()))
        return;
    const TZOLTPlugInItemLinkDisplayItem &Entry = *DisplayList[std::size_t(Tag)];
    if (!Entry.IsSeparator)
        ExecuteItem(Entry.Item);
}

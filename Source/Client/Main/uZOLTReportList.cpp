/*
 * Shows the reports and graphs a user may run, with side lists of the recently and the most used
 * ones, and runs the one picked. FormCreate reads the side lists from the user's settings, with
 * IDs and counts only; Open calls LoadReports, which loads the items, fills the main list and
 * gives the side lists their titles; FormDestroy writes them back. Running from any list checks
 * the permission, then updates both side lists and passes the item to the plug-in manager. The
 * recent list lives in its tree rows alone, while the most used list is a view of FMostUsed.
 */
#include "uZOLTReportList.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissionsInclude.h"

#include "UI/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmZOLTReportList, TfrmZOLTChoice)

namespace {

QString ZrlText(const char *Text) {
    return QCoreApplication::translate("uZOLTReportList", Text);
}

// AddToRecent holds the recent list to this length, dropping the oldest rows.
constexpr int RecentCount = 5;
// Limits the rows shown, not the entries kept: FMostUsed goes on counting the others and
// FormDestroy saves them too.
constexpr int MostUsedShown = 6;
// The names of the saved settings, used for reading as well as writing; under a changed name the
// lists saved so far would no longer be found.
const QString RecentItem = QStringLiteral("memRecent");
const QString MostUsedItem = QStringLiteral("memMostUsed");

// Where the main list's rows keep what is not shown.
constexpr int IndexRole = Qt::UserRole;
constexpr int FileRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
// The side lists' columns: the title shown, the item ID and the file hidden.
constexpr int TitleColumn = 0;
constexpr int IDColumn = 1;
constexpr int FileColumn = 2;

// The first three names follow the numbers from ReportImageIndex: 0 report, 1 graph, 2 both. The
// fourth is for the load button. Another number or a missing image gives an empty icon.
QIcon ReportIcon(int ImageIndex) {
    static const char *const Names[] = {"ZOLTReportSmall", "ZOLTGraphSmall", "ZOLTReportGraphSmall",
                                        "ZOLTEditsOpenDoc"};
    if (ImageIndex < 0 || ImageIndex >= int(std::size(Names)))
        return {};
    const QImage Image = ZOLTResImage(QLatin1String(Names[ImageIndex]));
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

QTreeWidget *NewSideList(QWidget *Parent, const char *Name, const QString &IDCaption) {
    auto *List = new QTreeWidget(Parent);
    List->setObjectName(QLatin1String(Name));
    List->setColumnCount(3);
    List->setHeaderLabels({ZrlText("Title"), IDCaption, ZrlText("Plug In Filename")});
    List->setHeaderHidden(true);
    List->setRootIsDecorated(false);
    // The hidden columns still carry data: RunFromSide reads the ID and the file name from them.
    List->setColumnHidden(IDColumn, true);
    List->setColumnHidden(FileColumn, true);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    return List;
}

// The main list's rows sort by title as a reader would: without regard to case.
class TTitleRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Both titles are case-folded first, then compared by the rules of the user's locale, so
    // accented letters sort where the reader expects them.
    bool operator<(const QTreeWidgetItem &Other) const override {
        return QString::localeAwareCompare(text(0).toCaseFolded(), Other.text(0).toCaseFolded()) <
               0;
    }
};

// An item without a permission name is open to everyone; if the permissions object is not there, a
// named permission counts as refused.
bool HasViewRight(const QString &Permission, bool Silent) {
    if (Permission.isEmpty())
        return true;
    const TInterfacePtr<IZOLTPermissions> Perms = ZOLTPermissions();
    return Perms && Perms->GetPermission(Permission, TZOLTPermissionFlag::perView, Silent);
}

} // namespace

TfrmZOLTReportList::TfrmZOLTReportList(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(ZrlText("Report List"));
    SetClientWidth(760);
    SetClientHeight(520);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Columns = new QHBoxLayout(Client);
    Columns->setContentsMargins(0, 0, 0, 0);
    auto *MainColumn = new QVBoxLayout;
    MainColumn->setSpacing(0);
    Columns->addLayout(MainColumn, 3);
    auto *SideColumn = new QVBoxLayout;
    SideColumn->setSpacing(0);
    Columns->addLayout(SideColumn, 2);

    lblAllReports = new QLabel(ZrlText("  All Reports and Graphs"), Client);
    lblAllReports->setObjectName(QStringLiteral("lblAllReports"));
    MainColumn->addWidget(lblAllReports);
    lblFiltered = new QLabel(ZrlText("List is being filtered"), Client);
    lblFiltered->setObjectName(QStringLiteral("lblFiltered"));
    lblFiltered->setAlignment(Qt::AlignCenter);
    lblFiltered->setAutoFillBackground(true);
    lblFiltered->setBackgroundRole(QPalette::ToolTipBase);
    lblFiltered->setForegroundRole(QPalette::ToolTipText);
    lblFiltered->setVisible(false);
    MainColumn->addWidget(lblFiltered);

    tbrMain = new QToolBar(ZrlText("Main"), Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setFloatable(false);
    tbrMain->setMovable(false);
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->addWidget(new QLabel(ZrlText("Filter") + QLatin1Char(' '), tbrMain));
    edtFilter = new QLineEdit(tbrMain);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    // Sends the edit's keys through eventFilter, where Enter and Down move on to the list.
    edtFilter->installEventFilter(this);
    tbrMain->addWidget(edtFilter);
    itmClearFilter = tbrMain->addAction(ZrlText("Clear"));
    itmClearFilter->setObjectName(QStringLiteral("itmClearFilter"));
    tbrMain->addSeparator();
    itmLoad = tbrMain->addAction(ReportIcon(3), ZrlText("Load from file..."));
    itmLoad->setObjectName(QStringLiteral("itmLoad"));
    MainColumn->addWidget(tbrMain);

    tlsMain = new QTreeWidget(Client);
    tlsMain->setObjectName(QStringLiteral("tlsMain"));
    tlsMain->setColumnCount(1);
    tlsMain->setHeaderLabels({ZrlText("Title")});
    tlsMain->setHeaderHidden(true);
    tlsMain->setRootIsDecorated(false);
    tlsMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    tlsMain->setSortingEnabled(true);
    tlsMain->sortByColumn(0, Qt::AscendingOrder);
    tlsMain->installEventFilter(this);
    MainColumn->addWidget(tlsMain, 1);

    lblRecent = new QLabel(ZrlText("  Recently Used"), Client);
    lblRecent->setObjectName(QStringLiteral("lblRecent"));
    SideColumn->addWidget(lblRecent);
    tlsRecent = NewSideList(Client, "tlsRecent", ZrlText("Item ID"));
    SideColumn->addWidget(tlsRecent, 1);
    lblMostUsed = new QLabel(ZrlText("  Most Used"), Client);
    lblMostUsed->setObjectName(QStringLiteral("lblMostUsed"));
    SideColumn->addWidget(lblMostUsed);
    tlsMostUsed = NewSideList(Client, "tlsMostUsed", ZrlText("Index"));
    SideColumn->addWidget(tlsMostUsed, 1);

    popRecent = new QMenu(this);
    popRecent->setObjectName(QStringLiteral("popRecent"));
    QAction *ClearRecent = popRecent->addAction(ZrlText("Clear Recent List"));
    popMostUsed = new QMenu(this);
    popMostUsed->setObjectName(QStringLiteral("popMostUsed"));
    QAction *ClearMostUsed = popMostUsed->addAction(ZrlText("Clear Most Used List"));

    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setWindowTitle(ZrlText("Open Report File"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setDefaultSuffix(QStringLiteral("rpt"));
    OpenDialog->setNameFilter(ZrlText("Native Report Files (*.rpt)"));

    // Slots run inside Guarded, so they share one way of handling exceptions instead of letting
    // them out into Qt's event loop. The signal's arguments are dropped, and with this form as
    // context the connections end with it.
    const auto Wire = [this](auto *Sender, auto Signal, std::function<void()> Slot) {
        QObject::connect(Sender, Signal, this, [Slot = std::move(Slot)] { Guarded(Slot); });
    };
    // textChanged also fires for setText and clear, so the Clear button resets the filter through
    // this same handler.
    QObject::connect(edtFilter, &QLineEdit::textChanged, this, [this](const QString &Text) {
        Guarded([&] {
            // The edit keeps lower case; the comparison ignores case anyway.
            if (Text != Text.toLower()) {
                const int Cursor = edtFilter->cursorPosition();
                // Fires this handler again with the lower-case text, and that inner call sets
                // FFilter and filters. Typing "Sa" thus filters once, by "sa"; the outer call only
                // puts back the cursor, which setText moved to the end.
                edtFilter->setText(Text.toLower());
                edtFilter->setCursorPosition(Cursor);
                return;
            }
            FFilter = Text;
            ApplyFilter();
        });
    });
    Wire(itmClearFilter, &QAction::triggered, [this] { edtFilter->clear(); });
    Wire(itmLoad, &QAction::triggered, [this] { itmLoadClick(); });
    Wire(tlsMain, &QTreeWidget::itemDoubleClicked, [this] { tlsMainRun(); });
    Wire(tlsRecent, &QTreeWidget::itemDoubleClicked, [this] { tlsRecentRun(); });
    Wire(tlsMostUsed, &QTreeWidget::itemDoubleClicked, [this] { tlsMostUsedRun(); });
    // The rows are the only store of the recent list, so clearing the tree is enough.
    Wire(ClearRecent, &QAction::triggered, [this] { tlsRecent->clear(); });
    Wire(ClearMostUsed, &QAction::triggered, [this] {
        tlsMostUsed->clear();
        // Without this the next RefreshMostUsed would bring the old entries back.
        FMostUsed.clear();
    });
    QObject::connect(tlsRecent, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        // A scroll area reports the position relative to its viewport, so the viewport has to
        // translate it to the screen.
        popRecent->popup(tlsRecent->viewport()->mapToGlobal(At));
    });
    QObject::connect(tlsMostUsed, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        popMostUsed->popup(tlsMostUsed->viewport()->mapToGlobal(At));
    });
}

TfrmZOLTReportList::~TfrmZOLTReportList() = default;

void TfrmZOLTReportList::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    // Names the two items with empty defaults. FSettings may come back null, and then both lists
    // start empty and FormDestroy saves nothing.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        List.AddConfigItem(RecentItem, QString());
        List.AddConfigItem(MostUsedItem, QString());
    });
    if (FSettings) {
        // A settings item holds one line: the lists' line breaks travel escaped.
        const auto Lines = [this](const QString &Item) {
            return ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(Item)->AsString())
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        for (const QString &Line : Lines(RecentItem)) {
            // Only the ID is known at this point; LoadReports adds title, file and image, or
            // removes the row if its title stays empty.
            auto *Node = new QTreeWidgetItem(tlsRecent);
            Node->setText(IDColumn, Line.trimmed());
        }
        for (const QString &Line : Lines(MostUsedItem)) {
            // A line reads ID=count: "1204=7" gives ID 1204 used 7 times. "1204" and "1204=x" both
            // count as 0, and "=7" is dropped for want of an ID.
            const int Eq = Line.indexOf(QLatin1Char('='));
            auto Entry = std::make_unique<TMostUsed>();
            Entry->Idx = (Eq < 0 ? Line : Line.left(Eq)).trimmed();
            bool Ok = false;
            const int Used = Eq < 0 ? 0 : Line.mid(Eq + 1).trimmed().toInt(&Ok);
            Entry->Used = Ok ? Used : 0;
            if (!Entry->Idx.isEmpty())
                FMostUsed.push_back(std::move(Entry));
        }
    }
    FFilter.clear();
}

// Saves just what FormCreate reads back: the recent IDs from top to bottom and an ID=count line
// for each entry in FMostUsed, including those beyond the six shown.
void TfrmZOLTReportList::FormDestroy(TObject *Sender) {
    TfrmZOLTChoice::FormDestroy(Sender);
    if (!FSettings)
        return;
    QStringList Recent;
    for (int I = 0; I < tlsRecent->topLevelItemCount(); ++I)
        Recent << tlsRecent->topLevelItem(I)->text(IDColumn);
    QStringList Most;
    for (const auto &Entry : FMostUsed)
        Most << Entry->Idx + QLatin1Char('=') + QString::number(Entry->Used);
    FSettings->LookUp(RecentItem)->SetAsString(ZOLTLib::EscapeLineBreaks(Recent.join('\n')));
    FSettings->LookUp(MostUsedItem)->SetAsString(ZOLTLib::EscapeLineBreaks(Most.join('\n')));
    // A window closing after its session ended keeps the lists unsaved.
    try {
        FSettings->WriteConfigToStorage();
    } catch (const Exception &) {
    }
    FSettings.reset();
}

void TfrmZOLTReportList::Open(QWidget *) {
    // Loaded before the form is shown, so it appears with its rows in place.
    LoadReports();
    ClassFormShow();
}

// Items that are not reports, and reports with neither flag set, get 0, the plain report image.
int TfrmZOLTReportList::ReportImageIndex(const TZOLTPlugInItem *Item) {
    const auto *Report = dynamic_cast<const TZOLTPlugInItemReport *>(Item);
    if (!Report)
        return 0;
    if (Report->Report && Report->Graph)
        return 2;
    return Report->Graph ? 1 : 0;
}

// Searches all loaded items, also those left out of the main list; null if the ID is unknown. Do
// not keep the result across LoadReports, which clears FItems.
const TZOLTPlugInItem *TfrmZOLTReportList::LoadedItem(const QString &ItemID) const {
    return FItems.FindItem(ItemID);
}

void TfrmZOLTReportList::SetNodeImage(QTreeWidgetItem *Node, int ImageIndex) {
    // The number is stored beside the icon because a run reads it back to give the side lists the
    // same image.
    Node->setData(TitleColumn, ImageRole, ImageIndex);
    Node->setIcon(TitleColumn, ReportIcon(ImageIndex));
}

// Can run again on an open form: it rebuilds the main list from scratch and refreshes the side
// lists in place. Without a plug-in manager the main list stays empty.
void TfrmZOLTReportList::LoadReports() {
    tlsMain->clear();
    FItems.Clear();
    FGroups.Clear();
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager)
        Globals->PlugInManager->LoadItems(QLatin1String(ZOLTPlugInItemTypes::Reports), FGroups,
                                          FItems);
    tlsMain->setUpdatesEnabled(false);
    // With sorting on, the tree would sort again as rows and titles arrive; it is switched back on
    // once all are in.
    tlsMain->setSortingEnabled(false);
    for (int I = 0; I < FItems.Count(); ++I) {
        const TZOLTPlugInItem *Item = FItems.Items(I);
        // Only real reports can opt out of the main list; an item of another type passes this
        // test.
        if (const auto *Report = dynamic_cast<const TZOLTPlugInItemReport *>(Item);
            Report && !Report->ShowInMasterList)
            continue;
        // Hidden without a word: the list shows what the user may run.
        if (!HasViewRight(Item->Permission, true))
            continue;
        auto *Row = new TTitleRow(tlsMain);
        Row->setText(0, Item->Title);
        Row->setData(0, IndexRole, Item->Index);
        Row->setData(0, FileRole, Item->PlugInFileName);
        SetNodeImage(Row, ReportImageIndex(Item));
    }
    // Hidden reports too keep their places in the side lists; vanished ones go.
    for (int I = tlsRecent->topLevelItemCount() - 1; I >= 0; --I) {
        // Going from the last row to the first lets the delete below remove one without shifting
        // those still to be visited.
        QTreeWidgetItem *Node = tlsRecent->topLevelItem(I);
        if (const TZOLTPlugInItem *Item = LoadedItem(Node->text(IDColumn))) {
            Node->setText(TitleColumn, Item->Title);
            Node->setText(FileColumn, Item->PlugInFileName);
            SetNodeImage(Node, ReportImageIndex(Item));
        }
        // Still empty means that neither this load nor an earlier one supplied a title for the ID.
        if (Node->text(TitleColumn).isEmpty())
            delete Node;
    }
    for (const auto &Entry : FMostUsed)
        if (const TZOLTPlugInItem *Item = LoadedItem(Entry->Idx)) {
            Entry->Title = Item->Title;
            Entry->PlugInFilename = Item->PlugInFileName;
            Entry->ImageIndex = ReportImageIndex(Item);
        }
    // Goes before RefreshMostUsed, so entries without a title take up none of the six places.
    std::erase_if(FMostUsed, [](const auto &Entry) { return Entry->Title.isEmpty(); });
    RefreshMostUsed();
    tlsMain->setSortingEnabled(true);
    tlsMain->sortByColumn(0, Qt::AscendingOrder);
    tlsMain->setUpdatesEnabled(true);
    // New rows start out visible, so a filter already typed has to be applied again.
    ApplyFilter();
    if (tlsMain->topLevelItemCount() > 0)
        tlsMain->setCurrentItem(tlsMain->topLevelItem(0));
}

void TfrmZOLTReportList::LoadReportFile(const QString &) {}

// Keeps the latest run on top, with each ID once. From A B C D E, running D gives D A B C E;
// running F after that gives F D A B C, and E drops out.
void TfrmZOLTReportList::AddToRecent(const QString &ItemID, const QString &Title, int ImageIndex,
                                     const QString &PlugInFileName) {
    for (int I = 0; I < tlsRecent->topLevelItemCount(); ++I) {
        if (tlsRecent->topLevelItem(I)->text(IDColumn) != ItemID)
            continue;
        // Between take and insert the row belongs to no tree; the insert hands it back.
        if (I > 0)
            tlsRecent->insertTopLevelItem(0, tlsRecent->takeTopLevelItem(I));
        return;
    }
    // Makes room before inserting, so the list never ends up above five; a longer list from the
    // settings is cut down here too.
    while (tlsRecent->topLevelItemCount() >= RecentCount)
        delete tlsRecent->topLevelItem(tlsRecent->topLevelItemCount() - 1);
    auto *Node = new QTreeWidgetItem;
    Node->setText(TitleColumn, Title);
    Node->setText(IDColumn, ItemID);
    Node->setText(FileColumn, PlugInFileName);
    SetNodeImage(Node, ImageIndex);
    tlsRecent->insertTopLevelItem(0, Node);
}

// For a known ID only the count goes up; its title, image and file stay as they were until the
// next LoadReports.
void TfrmZOLTReportList::AddToMostUsed(const QString &ItemID, const QString &Title, int ImageIndex,
                                       const QString &PlugInFileName) {
    const auto Found = std::find_if(FMostUsed.begin(), FMostUsed.end(),
                                    [&](const auto &Entry) { return Entry->Idx == ItemID; });
    if (Found != FMostUsed.end()) {
        ++(*Found)->Used;
    } else {
        auto Entry = std::make_unique<TMostUsed>();
        Entry->Idx = ItemID;
        Entry->Title = Title;
        Entry->ImageIndex = ImageIndex;
        Entry->PlugInFilename = PlugInFileName;
        FMostUsed.push_back(std::move(Entry));
    }
    RefreshMostUsed();
}

// Rebuilds the tree from FMostUsed, which deletes the rows shown before, so no pointer to one may
// be used afterwards.
void TfrmZOLTReportList::RefreshMostUsed() {
    tlsMostUsed->clear();
    std::stable_sort(FMostUsed.begin(), FMostUsed.end(), [](const auto &A, const auto &B) {
        if (A->Used != B->Used)
            return A->Used > B->Used;
        // Equal counts go by title from Z to A: Tax used 7 times, Ageing 4 and Sales 4 come out as
        // Tax, Sales, Ageing.
        return A->Title.compare(B->Title, Qt::CaseInsensitive) > 0;
    });
    for (std::size_t I = 0; I < FMostUsed.size() && I < std::size_t(MostUsedShown); ++I) {
        const TMostUsed &Entry = *FMostUsed[I];
        auto *Node = new QTreeWidgetItem(tlsMostUsed);
        Node->setText(TitleColumn, Entry.Title);
        Node->setText(IDColumn, Entry.Idx);
        Node->setText(FileColumn, Entry.PlugInFilename);
        SetNodeImage(Node, Entry.ImageIndex);
    }
}

// An ID that is no longer loaded is refused without asking for the permission.
bool TfrmZOLTReportList::MayRun(const QString &ItemID) {
    const TZOLTPlugInItem *Item = LoadedItem(ItemID);
    // The side lists may name a report the main list hides from this user: asked out loud.
    return Item && HasViewRight(Item->Permission, false);
}

void TfrmZOLTReportList::ExecuteReport(const QString &ItemID, const QString &PlugInFileName) {
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager)
        Globals->PlugInManager->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports), ItemID,
                                            QString(), PlugInFileName);
}

void TfrmZOLTReportList::tlsMainRun() {
    QTreeWidgetItem *Row = tlsMain->currentItem();
    // The filter can hide the row that is still current; a report out of sight is not run.
    if (!Row || Row->isHidden())
        return;
    const QString ID = Row->data(0, IndexRole).toString();
    const QString File = Row->data(0, FileRole).toString();
    if (!MayRun(ID))
        return;
    // Recorded before the run, so a report that throws while starting is in the side lists all the
    // same.
    AddToRecent(ID, Row->text(0), Row->data(0, ImageRole).toInt(), File);
    AddToMostUsed(ID, Row->text(0), Row->data(0, ImageRole).toInt(), File);
    ExecuteReport(ID, File);
}

void TfrmZOLTReportList::RunFromSide(QTreeWidget *List, int Column) {
    QTreeWidgetItem *Node = List->currentItem();
    if (!Node)
        return;
    // Copied out of the row first: AddToMostUsed rebuilds its tree, and Node may be one of the
    // rows deleted by that.
    const QString ID = Node->text(Column);
    const QString Title = Node->text(TitleColumn);
    const QString File = Node->text(FileColumn);
    const int Image = Node->data(TitleColumn, ImageRole).toInt();
    if (!MayRun(ID))
        return;
    // Here the run comes first, so if it throws, the order and the counts stay as they were.
    ExecuteReport(ID, File);
    AddToRecent(ID, Title, Image, File);
    AddToMostUsed(ID, Title, Image, File);
}

void TfrmZOLTReportList::tlsRecentRun() {
    RunFromSide(tlsRecent, IDColumn);
}

void TfrmZOLTReportList::tlsMostUsedRun() {
    RunFromSide(tlsMostUsed, IDColumn);
}

// An empty result stands for a cancelled dialog, and itmLoadClick then does nothing.
QString TfrmZOLTReportList::AskReportFile() {
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return QString();
    return OpenDialog->selectedFiles().constFirst();
}

void TfrmZOLTReportList::itmLoadClick() {
    const QString FileName = AskReportFile();
    if (!FileName.isEmpty())
        LoadReportFile(FileName);
}

bool TfrmZOLTReportList::Filtered() const {
    return !FFilter.isEmpty();
}

void TfrmZOLTReportList::ApplyFilter() {
    // The whole filter is one piece of text, spaces included, and is looked for in the title only:
    // "sales r" finds "Sales Report" but not "Report Sales". The side lists are not filtered.
    const QString Wanted = FFilter.toUpper();
    for (int I = 0; I < tlsMain->topLevelItemCount(); ++I) {
        QTreeWidgetItem *Row = tlsMain->topLevelItem(I);
        Row->setHidden(!Wanted.isEmpty() && !Row->text(0).toUpper().contains(Wanted));
    }
    lblFiltered->setVisible(Filtered());
}

// Returning true keeps a key from the watched widget; the keys not used here go on to the base
// class.
bool TfrmZOLTReportList::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() != QEvent::KeyPress)
        return TfrmZOLTChoice::eventFilter(Watched, Event);
    auto *Key = static_cast<QKeyEvent *>(Event);
    const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
    if (Watched == tlsMain) {
        if (Enter) {
            Guarded([this] { tlsMainRun(); });
            return true;
        }
        const qint64 Now = QDateTime::currentMSecsSinceEpoch();
        // The tree has its own search by typing. With an interval of 400 ms, Backspace 150 ms
        // after a letter still goes to the tree, while after 600 ms it moves to the filter edit.
        if (Key->key() == Qt::Key_Backspace && Filtered() &&
            Now - FLastSearchKey >= QApplication::keyboardInputInterval()) {
            edtFilter->setFocus();
            // With no selection and the cursor at the end, the next key extends or shortens the
            // filter instead of replacing it. This Backspace itself deletes nothing.
            edtFilter->deselect();
            edtFilter->setCursorPosition(edtFilter->text().size());
            return true;
        }
        // Only the time is noted; the key goes on to the tree, which does the searching.
        if (!Key->text().isEmpty() && Key->text().at(0).isPrint())
            FLastSearchKey = Now;
    } else if (Watched == edtFilter && (Enter || Key->key() == Qt::Key_Down)) {
        // Goes to the first row the filter left visible. If there is none, the focus stays in the
        // edit and the key is handled as usual.
        for (int I = 0; I < tlsMain->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Row = tlsMain->topLevelItem(I);
            if (Row->isHidden())
                continue;
            tlsMain->setCurrentItem(Row);
            tlsMain->setFocus();
            return true;
        }
    }
    return TfrmZOLTChoice::eventFilter(Watched, Event);
}

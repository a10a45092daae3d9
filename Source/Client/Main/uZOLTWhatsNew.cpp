/*
 * Decides after a login whether the list of changes is due, and builds and fills the window that
 * shows it. CheckWhatsNew compares the running version with the user's stored one, saves the
 * settings and goes on to OpenWhatsNew, which creates the form and calls its Open. Open loads the
 * stored version dates, RefreshItems lets the subclass fetch and sort when needed and counts the
 * result, and RenderItems turns the list into HTML. The filter actions lead back into
 * RefreshItems. The WhatsNewShow setting links both ends: CheckVersion raises it and FormClose
 * clears it.
 */
#include "uZOLTWhatsNew.h"

#include "uMainGlobals.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTVersionLib.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTWhatsNew", Text);
}

// Drops the time of day, since the settings keep dates as whole numbers: 41922.75 becomes 41922.
// Floor rounds downwards for negative values too, so -0.25 gives -1 and not 0.
std::int32_t DayNumber(TDateTime Value) {
    return std::int32_t(std::floor(Value.Value()));
}

// RenderItems indexes this by the numeric value of ChangeType, so the order must follow that enum
// and values must stay within 0 to 3. The texts are translated where they are used.
const char *const ChangeCaptions[] = {"Unknown", "New", "Fixed", "Improved"};

QString Escaped(const QString &Text) {
    return Text.toHtmlEscaped();
}

} // namespace

// Serves both as the lookup CheckWhatsNew passes to CheckVersion and as the default behind
// ConfigItem, so a missing login raises the same exception on either path.
TZOLTDataListItem *WhatsNewLoginItem(const QString &Name) {
    TZOLTGlobals *G = ZOLTGlobals();
    if (!G || !G->Login || !G->Login->LoggedIn())
        throw Exception(QStringLiteral("No user is logged in"));
    return G->Login->LookUpItem(Name);
}

// --- helper

TZOLTWhatsNewHelper::TZOLTWhatsNewHelper(TZOLTWhatsNewFormClass WhatsNewFormClass)
    : FWhatsNewFormClass(std::move(WhatsNewFormClass)) {}

bool TZOLTWhatsNewHelper::CheckVersion(const QString &Current, TDateTime FileDate,
                                       const TLookUp &LookUp) {
    QString Last = LookUp(QStringLiteral("LastUsedVersion1"))->AsString();
    const std::int32_t LastDate = LookUp(QStringLiteral("LastUsedVersionDate1"))->AsInteger();
    if (!Last.isEmpty() && LastDate == 0)
        LookUp(QStringLiteral("LastUsedVersionDate1"))
            ->SetAsInteger(DayNumber(EncodeDate(2014, 10, 10)));
    // A stored version of the wrong form (none at all included) counts as a change of version,
    // so the next login compares against a sound one instead of raising again.
    bool Changed = false;
    if (!ZOLTVersionLib::VersionIsValid(Last)) {
        // There is no sound earlier version to record, so both slots will receive Current.
        Last = Current;
        Changed = true;
    }
    // Changed has to be tested separately: Last now equals Current in that case, and the
    // comparison alone would find no upgrade.
    if (Changed || ZOLTVersionLib::Compare(Current, Last) == 1) {
        // Slot 1 can be overwritten before slot 2 is filled because its old contents were read
        // into Last and LastDate at the top.
        LookUp(QStringLiteral("LastUsedVersion1"))->SetAsString(Current);
        LookUp(QStringLiteral("LastUsedVersionDate1"))->SetAsInteger(DayNumber(FileDate));
        LookUp(QStringLiteral("LastUsedVersion2"))->SetAsString(Last);
        LookUp(QStringLiteral("LastUsedVersionDate2"))->SetAsInteger(LastDate);
        LookUp(QStringLiteral("WhatsNewShow"))->SetAsBoolean(true);
    }
    // The flag is read back instead of returning whether the version changed: a window that was
    // due in an earlier session but not closed then is still due now.
    return LookUp(QStringLiteral("WhatsNewShow"))->AsBoolean();
}

void TZOLTWhatsNewHelper::CheckWhatsNew(QWidget *AParentForm) {
    const QString Program = QCoreApplication::applicationFilePath();
    const QString Current = ZOLTVersionLib::GetFileVersion(Program);
    const TDateTime FileDate = QDateTimeToDateTime(QFileInfo(Program).lastModified());
    const bool Show = CheckVersion(Current, FileDate, &WhatsNewLoginItem);
    // Saved before the window opens, so the new version and the raised flag are stored even if
    // opening it fails.
    if (TZOLTGlobals *G = ZOLTGlobals(); G && G->Login)
        G->Login->WriteConfigToStorage();
    if (Show)
        OpenWhatsNew(AParentForm);
}

void TZOLTWhatsNewHelper::OpenWhatsNew(QWidget *AParentForm) {
    // The factory may build any subclass. Until Open has returned, the smart pointer owns the form
    // and deletes it if an exception passes through.
    std::unique_ptr<TZOLTWhatsNew> Form(FWhatsNewFormClass());
    // Only a window whose items arrived is shown; a failing fetch takes the window with it.
    Form->Open(AParentForm);
    // Gives up ownership without deleting, as the form must outlive this function.
    Form.release();
}

// --- window

KV_DEFINE_CLASS(TZOLTWhatsNew, TfrmZOLTChoice)

TZOLTWhatsNew::TZOLTWhatsNew(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(Tr("What's New?"));
    SetClientWidth(640);
    SetClientHeight(480);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblTitle = new QLabel(Client);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    lblTitle->setText(
        Tr("<b><font color=\"red\">IMPORTANT!</font></b> You are using a new version of Kelvaro "
           "for the first time.  There are one or more changes that should be reviewed.  This "
           "window is always available from the <i>Main Menu</i> by selecting <i>Help->What's "
           "New In This Version?</i> <a href=\"Help\">Click here for more information.</a>"));
    // The link's address is ignored; the handler goes to the fixed help context 1114.
    connect(lblTitle, &QLabel::linkActivated, this,
            [this](const QString &) { Guarded([this] { ShowHelpContext(1114); }); });
    Layout->addWidget(lblTitle);

    auto *Bar = new QToolBar(Tr("What's New"), Client);
    Bar->setObjectName(QStringLiteral("tbrWhatsNew"));
    // Both menus belong to the form, not to the toolbar, because their actions are also added to
    // the text view further down.
    mnuJumpTo = new QMenu(Tr("Jump To"), this);
    mnuJumpTo->setObjectName(QStringLiteral("mnuJumpTo"));
    auto *Show = new QMenu(Tr("Show"), this);
    actOnlyNew = Show->addAction(Tr("Only show new items"));
    actOnlyNew->setCheckable(true);
    actOnlyNew->setChecked(true);
    actOnlyPriority = Show->addAction(Tr("Only show priority items"));
    actOnlyPriority->setCheckable(true);
    // The signal is triggered, not toggled: it comes from the user's choice, and a setChecked in
    // code does not start a refresh.
    for (QAction *A : {actOnlyNew, actOnlyPriority})
        connect(A, &QAction::triggered, this, [this] { Guarded([this] { RefreshItems(); }); });
    actPrint = new QAction(Tr("Print"), this);
    connect(actPrint, &QAction::triggered, this, [this] { Guarded([this] { PrintItems(true); }); });
    for (QMenu *M : {mnuJumpTo, Show}) {
        // A toolbar makes a tool button for a menu's action. InstantPopup lets a plain click open
        // the menu, which has no action of its own to run.
        Bar->addAction(M->menuAction());
        if (auto *B = qobject_cast<QToolButton *>(Bar->widgetForAction(M->menuAction())))
            B->setPopupMode(QToolButton::InstantPopup);
    }
    Bar->addAction(actPrint);
    Layout->addWidget(Bar);

    rvwWhatsNew = new QTextBrowser(Client);
    rvwWhatsNew->setObjectName(QStringLiteral("rvwWhatsNew"));
    // Without this the browser would try to load a link such as help:12 as a document. Now a click
    // just emits anchorClicked, and LinkClicked decides.
    rvwWhatsNew->setOpenLinks(false);
    rvwWhatsNew->setStyleSheet(QStringLiteral("background: white"));
    // This policy builds the context menu from the widget's own actions, so a right click offers
    // the same three entries as the toolbar.
    rvwWhatsNew->setContextMenuPolicy(Qt::ActionsContextMenu);
    rvwWhatsNew->addAction(mnuJumpTo->menuAction());
    rvwWhatsNew->addAction(Show->menuAction());
    rvwWhatsNew->addAction(actPrint);
    connect(rvwWhatsNew, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &Url) { Guarded([this, Url] { LinkClicked(Url); }); });
    Layout->addWidget(rvwWhatsNew, 1);

    const QImage Info = MainGlobals()->Image(QStringLiteral("ZOLTBalloonInfo"));
    const QImage Warning = MainGlobals()->Image(QStringLiteral("ZOLTBalloonWarning"));
    // Each count stands by its balloon: priority items by the warning, the others by the
    // information.
    auto *Status = new QHBoxLayout;
    Status->addStretch(1);
    lblPriorityCount = new QLabel(Client);
    lblPriorityCount->setObjectName(QStringLiteral("lblPriorityCount"));
    lblInfoCount = new QLabel(Client);
    lblInfoCount->setObjectName(QStringLiteral("lblInfoCount"));
    // Pointers to the images go into the pairs, so both must stay alive for the loop. The
    // originals keep their size for the document resources below; the labels get copies scaled to
    // fit 16 by 16.
    for (const auto &[Count, Picture] :
         {std::pair{lblPriorityCount, &Warning}, std::pair{lblInfoCount, &Info}}) {
        auto *Balloon = new QLabel(Client);
        Balloon->setPixmap(QPixmap::fromImage(
            Picture->scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        Status->addWidget(Balloon);
        Status->addWidget(Count);
        Status->addSpacing(6);
    }
    Layout->addLayout(Status);

    // The img tags written by RenderItems use these two names as their source, so the names must
    // match on both sides.
    rvwWhatsNew->document()->addResource(QTextDocument::ImageResource,
                                         QUrl(QStringLiteral("ZOLTBalloonInfo")), Info);
    rvwWhatsNew->document()->addResource(QTextDocument::ImageResource,
                                         QUrl(QStringLiteral("ZOLTBalloonWarning")), Warning);
}

TZOLTWhatsNew::~TZOLTWhatsNew() = default;

void TZOLTWhatsNew::Open(QWidget *AParentForm) {
    FCurrVer = ConfigItem(QStringLiteral("LastUsedVersion1"))->AsString();
    // The setting holds a whole day number, so the date stands at midnight. Together with
    // FLastVerDate it bounds the fetch while the new-items filter is on.
    FCurrVerDate = TDateTime(ConfigItem(QStringLiteral("LastUsedVersionDate1"))->AsInteger());
    FLastVer = ConfigItem(QStringLiteral("LastUsedVersion2"))->AsString();
    FLastVerDate = TDateTime(ConfigItem(QStringLiteral("LastUsedVersionDate2"))->AsInteger());
    FNumPriorityItems = 0;
    FNumInfoItems = 0;
    RefreshItems();
    // Without a parent form the window is not moved.
    if (AParentForm)
        Center(AParentForm);
    ClassFormShow();
}

void TZOLTWhatsNew::RefreshItems() {
    const TZOLTSearchWaitCursor Wait;
    const bool OnlyNew = actOnlyNew->isChecked();
    const bool PriorityOnly = actOnlyPriority->isChecked();
    // With the filter off both dates go out as 0. Switching it off thus changes a pair like 42000
    // and 41900 into 0 and 0, by which a subclass can tell that another fetch is due.
    const TDateTime Curr = OnlyNew ? FCurrVerDate : TDateTime(0);
    const TDateTime Last = OnlyNew ? FLastVerDate : TDateTime(0);
    // The list keeps its order between fetches, so sorting is needed just after a new one. If the
    // fetch raises, counts and page stay as they were.
    if (NeedsQuery(PriorityOnly, Curr, Last)) {
        QueryItems(PriorityOnly, Curr, Last);
        SortItems();
    }
    // Counted over the whole list, whatever the priority filter says. Two high, one critical and
    // four normal items give 2 and 5 with the filter on or off.
    FNumPriorityItems = 0;
    FNumInfoItems = 0;
    for (int I = 0; I < FWhatsNewItems.Count(); ++I)
        // Critical items count as information: only high ones are "priority".
        if (FWhatsNewItems.Items(I)->Priority == TZOLTWhatsNewPriority::wnprHigh)
            ++FNumPriorityItems;
        else
            ++FNumInfoItems;
    RenderItems();
}

// Works in one pass and relies on items of one module standing together: a heading and a jump
// entry are made whenever the module differs from the previous shown item. Modules A, A, B give
// anchors cp0 and cp1. The counts must be up to date, since they decide whether there is anything
// to show.
void TZOLTWhatsNew::RenderItems() {
    mnuJumpTo->clear();
    const bool PriorityOnly = actOnlyPriority->isChecked();
    if (FWhatsNewItems.Count() == 0 || (PriorityOnly && FNumPriorityItems == 0)) {
        rvwWhatsNew->setHtml(Escaped(Tr("There are no items matching the criteria specified.")));
    } else {
        QString Html = QStringLiteral("<html><body style=\"font-family: Arial; color: black\">");
        QString Module;
        // A separate flag is needed because an empty module name would equal the initial Module,
        // and the first table would not be opened.
        bool First = true;
        int Checkpoint = 0;
        for (int I = 0; I < FWhatsNewItems.Count(); ++I) {
            const TZOLTWhatsNewItem *Item = FWhatsNewItems.Items(I);
            // Skipped before the module test, so a module without high items gets neither a
            // heading nor a jump entry.
            if (PriorityOnly && Item->Priority != TZOLTWhatsNewPriority::wnprHigh)
                continue;
            if (First || Item->Module != Module) {
                if (!First)
                    Html += QStringLiteral("</table>");
                First = false;
                Module = Item->Module;
                // A running number keeps anchors distinct and free of characters that would need
                // escaping, which module names could not promise.
                const QString Anchor = QStringLiteral("cp%1").arg(Checkpoint++);
                QAction *Jump = mnuJumpTo->addAction(Module);
                connect(Jump, &QAction::triggered, this,
                        [this, Anchor] { rvwWhatsNew->scrollToAnchor(Anchor); });
                Html += QStringLiteral("<a name=\"%1\"></a><table cellspacing=\"2\" width=\"100%\">"
                                       "<tr><td colspan=\"2\" style=\"font-size: 12pt; "
                                       "font-weight: bold; background: silver\">%2<hr/></td>"
                                       "</tr>")
                            .arg(Anchor, Escaped(Module));
            }
            // Everything but normal takes the warning balloon, a wider test than the one for high
            // used in filtering and counting.
            const bool Warn = Item->Priority != TZOLTWhatsNewPriority::wnprNormal;
            // Both values go into one arg call, which replaces them in a single pass; a
            // description containing %1 is therefore left as it is.
            Html += QStringLiteral("<tr><td width=\"18\"><img src=\"%1\"/></td><td>%2")
                        .arg(Warn ? QStringLiteral("ZOLTBalloonWarning")
                                  : QStringLiteral("ZOLTBalloonInfo"),
                             Escaped(Item->Description));
            // Zero or a negative number means no help topic. A context of 12 becomes the link
            // help:12, which LinkClicked takes apart again.
            if (Item->HelpContextID > 0)
                Html += QStringLiteral("&nbsp;&nbsp;<a href=\"help:%1\" style=\"font-size: 8pt; "
                                       "color: blue\">%2</a>")
                            .arg(Item->HelpContextID)
                            .arg(Escaped(Tr("More information...")));
            Html += QStringLiteral("<p style=\"font-size: 8pt; color: grey\">%1 - %2: %3</p>"
                                   "</td></tr>")
                        .arg(Tr(ChangeCaptions[int(Item->ChangeType)]), Tr("Date"),
                             FormatDateTime(QStringLiteral("mm/dd/yyyy"), Item->ItemDate));
        }
        // A table is sure to be open here: the first branch has caught both the empty list and the
        // filter with no high item to pass it.
        Html += QStringLiteral("</table></body></html>");
        rvwWhatsNew->setHtml(Html);
    }
    lblPriorityCount->setText(QString::number(FNumPriorityItems));
    lblInfoCount->setText(QString::number(FNumInfoItems));
}

// For help:12 the scheme is help and the path 12. A path that is no number gives context 0, and
// links of another scheme are ignored.
void TZOLTWhatsNew::LinkClicked(const QUrl &Url) {
    if (Url.scheme() == QLatin1String("help"))
        ShowHelpContext(Url.path().toInt());
}

void TZOLTWhatsNew::ShowHelpContext(int) {
    // The help was a Windows help file.
    throw Exception(QStringLiteral("The help file is not supported on this system."));
}

// Open and FormClose reach the settings through this virtual method, so an override can supply
// them from elsewhere.
TZOLTDataListItem *TZOLTWhatsNew::ConfigItem(const QString &Name) const {
    return WhatsNewLoginItem(Name);
}

void TZOLTWhatsNew::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTChoice::FormClose(Sender, Action);
    // Closed once, it stays away until the next upgrade.
    Guarded([this] {
        ConfigItem(QStringLiteral("WhatsNewShow"))->SetAsBoolean(false);
        // Tested again although the default ConfigItem has already required a login, because an
        // override need not depend on one.
        if (TZOLTGlobals *G = ZOLTGlobals(); G && G->Login && G->Login->LoggedIn())
            G->Login->WriteConfigToStorage();
    });
}

/*
 * Shows drug check warnings as a tree over a text pane, and lets the user choose which severity
 * levels appear. Fill reads the visible levels from the persisted settings, then adds a tree node
 * and a framed text for each warning that passes. The two are linked by a checkpoint number: the
 * hidden tree column holds it, and FCheckpoints turns it into a text position that ShowNodeText
 * scrolls to. The settings panel edits the same persisted list, so a change there takes effect the
 * next time a window is filled.
 */
#include "uDrugInteractions.h"

#include "uChartsGlobals.h"

#include "uKelvaLookupQuery.h"
#include "uZOLTClientPersistedConfig.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"

#include "KVSvrCharts_Intf.h"
#include "qnAlertPanel.h"

#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <tuple>

KV_DEFINE_CLASS(TfrmDrugInteractions, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmDrugInteractionSettings, TfrmZOLTConfigurePanel)

namespace {

QString DiText(const char *Source) {
    return QCoreApplication::translate("uDrugInteractions", Source);
}

// Initialised by position, so the order must match the struct: the list's name, then minor,
// moderate and severe.
constexpr TDrugInteractionSettingsConsts DiConsts{
    QLatin1StringView("DrugInteractionSettings"), QLatin1StringView("ShowAlertLevelMinor"),
    QLatin1StringView("ShowAlertLevelModerate"), QLatin1StringView("ShowAlertLevelSevere")};

using S = TDrugCheckSeverity;
using K = TDrugCheckType;

// How a severity shows: its node, its title's colours.
struct TSeverityLook {
    S Severity;
    const char *Caption;
    const char *Image;
    QColor Back;
    QColor Text;
};
// Both the tree and the text pane take their look from this table. The first entry doubles as
// LookOf's fallback, so severe has to stay at the top.
const TSeverityLook SeverityLooks[] = {
    {S::dcsSevere, "Severe", "WarnSevere", QColor(255, 0, 0), QColor(255, 255, 255)},
    {S::dcsModerate, "Moderate", "WarnModerate", QColor(255, 128, 64), QColor(0, 0, 0)},
    {S::dcsMinor, "Minor", "WarnMinor", QColor(255, 255, 0), QColor(0, 0, 0)},
};

const TSeverityLook &LookOf(S Severity) {
    for (const TSeverityLook &Look : SeverityLooks)
        if (Look.Severity == Severity)
            return Look;
    // A severity without an entry is shown as severe rather than being played down or dropped.
    return SeverityLooks[0];
}

// Each kind has a group of its own, so the groups are told apart by name as well as picture.
struct TGroupLook {
    K Type;
    const char *Caption;
    const char *Image;
};
// GroupOf falls back on index 3, so General Warnings must keep that place if entries are added or
// moved.
const TGroupLook GroupLooks[] = {
    {K::dctDrugDrug, "Drug-Drug Interactions", "DrugsSmall"},
    {K::dctDrugAllergy, "Drug-Allergy Interactions", "DrugsSmall"},
    {K::dctDrugFood, "Drug-Food Interactions", "DrugsSmall"},
    {K::dctGeneral, "General Warnings", "WarnGeneral"},
};

const TGroupLook &GroupOf(K Type) {
    for (const TGroupLook &Look : GroupLooks)
        if (Look.Type == Type)
            return Look;
    // A check type without an entry is captioned as a general warning.
    return GroupLooks[3];
}

// The alert panel's pictures; 4 is its warning.
TCustomImageList *DiAlertImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    // Alerts pick their picture by index, so places 0 to 3 are filled with blank images to put the
    // warning at 4.
    for (int I = 0; I < 5; ++I) {
        QImage Image = I == 4 && ChartsGlobals()
                           ? ChartsGlobals()->Image(QStringLiteral("ZOLTBalloonWarning"))
                           : QImage();
        // This covers the blank places and also a warning picture that could not be had, so the
        // list still ends up with five entries.
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return Images;
}

// The tree column that carries the checkpoint number. The constructor hides it, Fill writes it and
// ShowNodeText reads it.
constexpr int IndexColumn = 1;

} // namespace

// -- the setting

const TDrugInteractionSettingsConsts &TDrugInteractionSettingsPersistedConfig::Consts() {
    return DiConsts;
}

// All three items are added together. DataList relies on this when it tests for just one of them,
// and DoSave when it looks them up without a null check.
void TDrugInteractionSettingsPersistedConfig::InitDataList(TZOLTDataList &DataList) {
    DataList.AddConfigItem(DiConsts.ShowAlertLevelMinor, true);
    DataList.AddConfigItem(DiConsts.ShowAlertLevelModerate, true);
    DataList.AddConfigItem(DiConsts.ShowAlertLevelSevere, true);
}

TZOLTDataList *TDrugInteractionSettingsPersistedConfig::DataList() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->PersistedConfig())
        return nullptr;
    TZOLTClientPersistedConfig &Config = *Globals->PersistedConfig();
    // A list that exists under this name but lacks the severe item has not been set up yet, so it
    // falls through to the initialisation below.
    if (TZOLTDataList *Found = Config.FindDataList(DiConsts.ConfigName))
        if (Found->LookUp(DiConsts.ShowAlertLevelSevere))
            return Found;
    TZOLTDataList *List = Config.DataList(DiConsts.ConfigName);
    // The defaults go in before the stored values are read, so the items already exist when the
    // read takes place.
    InitDataList(*List);
    List->ReadConfigFromStorage();
    return List;
}

// Only an item that is present and false hides its level. With minor set to false and the others
// true, the result is moderate and severe. With no list at all, every lookup is null and all three
// levels stay visible.
std::set<TDrugCheckSeverity> TDrugInteractionSettingsPersistedConfig::VisibleSeverities() {
    std::set<S> Visible;
    TZOLTDataList *List = DataList();
    for (const auto &[Name, Severity] : {std::pair{DiConsts.ShowAlertLevelMinor, S::dcsMinor},
                                         std::pair{DiConsts.ShowAlertLevelModerate, S::dcsModerate},
                                         std::pair{DiConsts.ShowAlertLevelSevere, S::dcsSevere}}) {
        const TZOLTDataListItem *Item = List ? List->LookUp(Name) : nullptr;
        if (!Item || Item->AsBoolean())
            Visible.insert(Severity);
    }
    return Visible;
}

// -- the warnings

TfrmDrugInteractions::TfrmDrugInteractions(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(DiText("Warnings"));
    SetHelpContext(1347);
    SetClientWidth(560);
    SetClientHeight(520);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    pnlAlerts = new TqnAlertPanel(this);
    pnlAlerts->setObjectName(QStringLiteral("pnlAlerts"));
    pnlAlerts->setParent(Client);
    // The pictures must be set before Prepare adds an alert that refers to index 4.
    pnlAlerts->SetImages(DiAlertImages(this));
    Layout->addWidget(pnlAlerts);

    splMain = new QSplitter(Qt::Vertical, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    tlWarnings = new QTreeWidget(splMain);
    tlWarnings->setObjectName(QStringLiteral("tlWarnings"));
    tlWarnings->setColumnCount(2);
    tlWarnings->setHeaderLabels({DiText("Description"), DiText("Index")});
    tlWarnings->setHeaderHidden(true);
    // The column is hidden, not removed, because its text still links a node to its checkpoint.
    tlWarnings->setColumnHidden(IndexColumn, true);
    tlWarnings->setMinimumHeight(100);
    rveWarnings = new QTextEdit(splMain);
    rveWarnings->setObjectName(QStringLiteral("rveWarnings"));
    rveWarnings->setReadOnly(true);
    splMain->addWidget(tlWarnings);
    splMain->addWidget(rveWarnings);
    splMain->setSizes({160, 300});
    Layout->addWidget(splMain, 1);
    lblDataSource = new QLabel(Client);
    lblDataSource->setObjectName(QStringLiteral("lblDataSource"));
    lblDataSource->setWordWrap(true);
    Layout->addWidget(lblDataSource);

    // The signal also fires with a null current item, for instance when the tree loses its last
    // one, which ShowNodeText accepts.
    connect(tlWarnings, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *Current, QTreeWidgetItem *) {
                Guarded([&] { ShowNodeText(Current); });
            });
}

TfrmDrugInteractions::~TfrmDrugInteractions() = default;

// Shared by both ways of opening. It replaces whatever an earlier call left in the window: the
// alert panel is cleared before its one alert is added, the source line is queried again, and Fill
// rebuilds the tree and text.
void TfrmDrugInteractions::Prepare(const TDrugCheckList &DrugCheckList, QWidget *ParentForm) {
    pnlAlerts->BeginUpdate();
    pnlAlerts->Clear();
    TqnAlert *Alert = pnlAlerts->AddAlert();
    Alert->SetImageIndex(4);
    Alert->SetCaption(
        DiText("There are one or more warnings associated with the patient's active medications."));
    pnlAlerts->EndUpdate();
    lblDataSource->setText(uDrugInteractions::DataSourceLine());
    Fill(DrugCheckList);
    Center(ParentForm);
}

void TfrmDrugInteractions::Open(const TDrugCheckList &DrugCheckList, QWidget *ParentForm) {
    // The buttons are set on each opening, since the same window may have been opened with the
    // other set before.
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    Prepare(DrugCheckList, ParentForm);
    ClassFormShow();
}

bool TfrmDrugInteractions::OpenWaitForAction(const TDrugCheckList &DrugCheckList,
                                             QWidget *ParentForm) {
    SetButtons(ChoiceButtons(
        {TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel, TZOLTChoiceButton::zcbHelp}));
    Prepare(DrugCheckList, ParentForm);
    return ClassFormShow();
}

// Finds or makes the node under which a warning belongs. Nodes are made on demand, so the tree has
// no empty groups, and groups appear in the order in which the list first mentions them.
QTreeWidgetItem *TfrmDrugInteractions::SeverityNode(TDrugCheckType Type,
                                                    TDrugCheckSeverity Severity) {
    // The map's operator[] inserts a null pointer for a new key, and the reference lets the
    // assignment below store the new node in that same slot.
    QTreeWidgetItem *&Group = FGroups[Type];
    if (!Group) {
        const TGroupLook &Look = GroupOf(Type);
        Group = new QTreeWidgetItem(tlWarnings, {DiText(Look.Caption)});
        Group->setIcon(0, ChartsIcon(Look.Image));
        QFont Bold = Group->font(0);
        Bold.setBold(true);
        Group->setFont(0, Bold);
    }
    // The key includes the type because each group has its own severity nodes: severe under
    // drug-drug and severe under drug-food are different nodes.
    QTreeWidgetItem *&Node = FSeverities[{Type, Severity}];
    if (!Node) {
        const TSeverityLook &Look = LookOf(Severity);
        Node = new QTreeWidgetItem(Group, {DiText(Look.Caption)});
        Node->setIcon(0, ChartsIcon(Look.Image));
    }
    return Node;
}

// The title on its severity's colours, framed, then the description's lines below it.
int TfrmDrugInteractions::AddCheckpoint(const QString &Title, TDrugCheckSeverity Severity,
                                        const QString &Description) {
    const TSeverityLook &Look = LookOf(Severity);
    QTextCursor Cursor(rveWarnings->document());
    // Moving to the end leaves the previous warning's frame, so the new frame follows it instead
    // of nesting inside it.
    Cursor.movePosition(QTextCursor::End);
    QTextFrameFormat Frame;
    Frame.setBorder(1);
    Frame.setBorderBrush(Qt::black);
    Frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    Frame.setPadding(3);
    Frame.setMargin(8);
    Cursor.insertFrame(Frame);
    // insertFrame leaves the cursor inside the new frame, so this is where the title starts. Text
    // is only ever appended after it until the next Fill, which keeps the position valid.
    const int Position = Cursor.position();
    QTextBlockFormat TitleBlock;
    TitleBlock.setBackground(Look.Back);
    TitleBlock.setTopMargin(8);
    TitleBlock.setBottomMargin(7);
    QTextCharFormat TitleText;
    TitleText.setFontFamilies({QStringLiteral("Arial")});
    TitleText.setFontPointSize(8);
    TitleText.setFontWeight(QFont::Bold);
    TitleText.setForeground(Look.Text);
    Cursor.setBlockFormat(TitleBlock);
    Cursor.insertText(Title, TitleText);
    QTextBlockFormat TextBlock;
    TextBlock.setBottomMargin(10);
    QTextCharFormat NormalText;
    NormalText.setFontFamilies({QStringLiteral("Arial")});
    NormalText.setFontPointSize(8);
    // Every line of the description is a paragraph of its own.
    for (const QString &Line :
         Description.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        Cursor.insertBlock(TextBlock, NormalText);
        Cursor.insertText(Line, NormalText);
    }
    FCheckpoints.push_back(Position);
    // The number is the index just filled, so the first warning after a Fill gets 0.
    return int(FCheckpoints.size()) - 1;
}

// Rebuilds both panes from the list. Titles and descriptions are copied into the widgets and no
// pointer to a check is kept, which is why the caller may free the list afterwards.
void TfrmDrugInteractions::Fill(const TDrugCheckList &DrugCheckList) {
    rveWarnings->clear();
    FCheckpoints.clear();
    tlWarnings->clear();
    // Clearing the tree deletes its nodes, so the maps pointing at them must be emptied too.
    // Otherwise SeverityNode would hand out deleted nodes.
    FGroups.clear();
    FSeverities.clear();
    // Painting is held back while the nodes are added, and must be switched on again at the end or
    // the tree stays frozen.
    tlWarnings->setUpdatesEnabled(false);
    const std::set<S> Visible = TDrugInteractionSettingsPersistedConfig::VisibleSeverities();
    for (int I = 0; I < DrugCheckList.Count(); ++I) {
        const TDrugCheck *Check = DrugCheckList.GetItems(I);
        if (!Check || !Visible.count(Check->Severity()))
            continue;
        QTreeWidgetItem *Parent = SeverityNode(Check->CheckType(), Check->Severity());
        auto *Node = new QTreeWidgetItem(Parent, {Check->Title()});
        Node->setIcon(0, Parent->icon(0));
        // The number counts shown warnings, not list positions. For a list of severe, minor and
        // moderate with minor hidden, the two nodes get 0 and 1, although the moderate one is at
        // index 2.
        const int Number = AddCheckpoint(Check->Title(), Check->Severity(), Check->Description());
        Node->setText(IndexColumn, QString::number(Number));
    }
    tlWarnings->expandAll();
    tlWarnings->setUpdatesEnabled(true);
}

void TfrmDrugInteractions::ShowNodeText(QTreeWidgetItem *Node) {
    if (!Node)
        return;
    bool Ok = false;
    const int Number = Node->text(IndexColumn).toInt(&Ok);
    // Group and severity nodes have no text in the hidden column, so the conversion fails and the
    // text pane stays where it is.
    if (!Ok || Number < 0 || Number >= int(FCheckpoints.size()))
        return;
    QTextCursor Cursor(rveWarnings->document());
    Cursor.setPosition(FCheckpoints[std::size_t(Number)]);
    QScrollBar *Bar = rveWarnings->verticalScrollBar();
    // cursorRect is relative to the visible area, so the scroll value is added to get a place in
    // the whole text. With the bar at 500 and a rectangle top of -120, Top is 380 and the bar
    // moves to 376.
    const int Top = rveWarnings->cursorRect(Cursor).top() + Bar->value();
    // The 4 pixels leave a little space above the title, and max keeps the first warning from
    // going below zero. Near the end the bar stops at its maximum, so the last titles may not
    // reach the top.
    Bar->setValue(std::max(0, Top - 4));
}

// -- the settings panel

TfrmDrugInteractionSettings::TfrmDrugInteractionSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(DiText("Drug Interaction Settings"));
    auto *Layout = new QVBoxLayout(this);
    grpAlertLevels = new QGroupBox(DiText("Drug interaction alert levels visible"), this);
    grpAlertLevels->setObjectName(QStringLiteral("grpAlertLevels"));
    auto *Boxes = new QVBoxLayout(grpAlertLevels);
    // Each tuple holds the address of a member pointer, so the loop fills in chkMinor, chkModerate
    // and chkSevere themselves.
    for (auto [Box, Caption, Name] : {std::tuple{&chkMinor, "Minor", "chkMinor"},
                                      std::tuple{&chkModerate, "Moderate", "chkModerate"},
                                      std::tuple{&chkSevere, "Severe", "chkSevere"}}) {
        *Box = new QCheckBox(DiText(Caption), grpAlertLevels);
        (*Box)->setObjectName(QLatin1String(Name));
        Boxes->addWidget(*Box);
    }
    Layout->addWidget(grpAlertLevels);
    Layout->addStretch(1);
}

TfrmDrugInteractionSettings::~TfrmDrugInteractionSettings() = default;

void TfrmDrugInteractionSettings::DoInit() {
    TfrmZOLTConfigurePanel::DoInit();
    // Going through VisibleSeverities instead of the list gives the boxes the same defaults as the
    // warnings window: all ticked when there is no list.
    const std::set<S> Visible = TDrugInteractionSettingsPersistedConfig::VisibleSeverities();
    chkMinor->setChecked(Visible.count(S::dcsMinor));
    chkModerate->setChecked(Visible.count(S::dcsModerate));
    chkSevere->setChecked(Visible.count(S::dcsSevere));
}

void TfrmDrugInteractionSettings::DoSave() {
    TfrmZOLTConfigurePanel::DoSave();
    TZOLTDataList *List = TDrugInteractionSettingsPersistedConfig::DataList();
    if (!List)
        return;
    // DataList returns a list that has been through InitDataList, so the items are taken to exist
    // here.
    List->LookUp(DiConsts.ShowAlertLevelMinor)->SetAsBoolean(chkMinor->isChecked());
    List->LookUp(DiConsts.ShowAlertLevelModerate)->SetAsBoolean(chkModerate->isChecked());
    List->LookUp(DiConsts.ShowAlertLevelSevere)->SetAsBoolean(chkSevere->isChecked());
    // The setters change the list that VisibleSeverities reads, and this call then writes it to
    // storage.
    List->WriteConfigToStorage();
}

TDrugInteractionSettingsWrapper::TDrugInteractionSettingsWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmDrugInteractionSettings>(nullptr);
        // The panel is created without a component owner, so its Qt parent is what deletes it.
        Panel->setParent(AParent);
        return Panel;
    }) {}

// -- the unit's routines

QString uDrugInteractions::DataSourceLine() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT SOURCENAME FROM CHDRUGINTERACTIONSOURCE WHERE ONEROW = 1"));
    Query.Open();
    // An empty result and a name made up only of blanks both end as an empty string, and so give
    // the same "not installed" text.
    const QString Source =
        Query.Eof() ? QString()
                    : Query.FieldByName(QStringLiteral("SOURCENAME"))->AsString().trimmed();
    Query.Close();
    if (Source.isEmpty())
        return DiText("No drug interaction data is installed on the server.");
    return DiText("Drug-drug and drug-allergy interaction data provided by %1").arg(Source);
}

void uDrugInteractions::ShowWarnings(const TDrugCheckList &Warnings, QWidget *ParentForm) {
    auto *Dialog = TfrmZOLTForm::CreateMDI<TfrmDrugInteractions>(&Application());
    Dialog->Open(Warnings, ParentForm);
}

/*
 * Shows one ordered list of a visit's claim codes over a client dataset and keeps the ORDERID
 * numbers of its rows in step with the order on screen. Every command that works on an existing
 * code first moves the dataset to the row of the focused node, and then edits, deletes or moves
 * that row. Add and Edit share a single editor window, and while it is open the visit's pages are
 * disabled. Changes stay in the copy handed to the constructor; this code applies nothing to the
 * database.
 */
#include "uVisitClaimCodes.h"
#include "uVisitCodeEditor.h"
#include "uVisitEditor.h"

#include "uZOLTMessageBox.h"
#include "uZOLTTreeListLib.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString ClText(const char *Source) {
    return QCoreApplication::translate("uVisitClaimCodes", Source);
}

const QString OrderField = QStringLiteral("ORDERID");

} // namespace

// Works in two passes: the first only reads and collects the keys of the later rows, the second
// finds each row again by its key and writes it. The walk therefore does not depend on what a Post
// does to the cursor.
void RenumberAfterDelete(TDataSet *Data, const QString &KeyField, int Deleted) {
    std::vector<std::pair<int, Variant>> Later;
    Data->First();
    while (!Data->Eof()) {
        const int Order = Data->FieldByName(OrderField)->AsInteger();
        if (Order > Deleted)
            Later.emplace_back(Order, Data->FieldByName(KeyField)->AsVariant());
        Data->Next();
    }
    std::sort(Later.begin(), Later.end(),
              [](const auto &A, const auto &B) { return A.first < B.first; });
    // With rows 0, 1, 2, 3 and row 1 deleted, Later holds 2 and 3, and they become 1 and 2. The
    // sort matters because the dataset may deliver its rows in another order than ORDERID.
    int Next = Deleted;
    for (const auto &Row : Later)
        if (Data->Locate(KeyField, Row.second)) {
            // Next advances only for a row that was found, so a missing key leaves no gap in the
            // numbers.
            Data->Edit();
            Data->FieldByName(OrderField)->SetAsInteger(Next++);
            Data->Post();
        }
}

// -- the list

TfraVisitCodeList::TfraVisitCodeList(TfrmVisitEditor *Visit, TClientDataSet *Copy,
                                     TVisitCodeListKind Kind, QWidget *Parent)
    : QWidget(Parent)
    , FVisit(Visit)
    , FCopy(Copy)
    , FKind(std::move(Kind)) {
    // The kind's name is built into every control name: "ValueCodes" gives fraValueCodes,
    // bbnValueCodesAdd and tlsValueCodes.
    const QString Name = QLatin1String(FKind.Name);
    setObjectName(QStringLiteral("fra") + Name);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(2);
    auto *Bar = new QHBoxLayout;
    auto *Caption = new QLabel(ClText(FKind.Title), this);
    QFont Bold = Caption->font();
    Bold.setBold(true);
    Caption->setFont(Bold);
    Bar->addWidget(Caption);
    Bar->addStretch(1);
    // Fills the member passed by reference. The button is owned by the visit as a component but
    // sits in this widget, and its click runs inside Guarded.
    const auto NewButton = [&](TKelButton *&Button, const char *Suffix, const char *Title,
                               std::function<void()> Click) {
        Button = new TKelButton(Visit);
        Button->SetName(QStringLiteral("bbn") + Name + QLatin1String(Suffix));
        Button->setParent(this);
        Button->setText(ClText(Title));
        Button->setMinimumWidth(76);
        Bar->addWidget(Button);
        connect(Button, &QPushButton::clicked, this,
                [Click = std::move(Click)] { Guarded(Click); });
    };
    NewButton(bbnAdd, "Add", "&Add", [this] { AddClick(); });
    NewButton(bbnEdit, "Edit", "Edi&t", [this] { EditClick(); });
    NewButton(bbnDelete, "Delete", "&Delete", [this] { DeleteClick(); });
    NewButton(bbnMoveUp, "MoveUp", "Move Up", [this] { MoveClick(true); });
    NewButton(bbnMoveDown, "MoveDown", "Move Down", [this] { MoveClick(false); });
    Layout->addLayout(Bar);

    FSource = new TDataSource(Visit);
    FSource->SetName(QStringLiteral("ds") + Name);
    FSource->SetDataSet(Copy);
    // UpdateButtons uses tlsCodes and lblEmpty without a null test, so the copy must not change
    // before both are created further down.
    FSource->OnDataChange = [this](TObject *, TField *) { UpdateButtons(); };
    tlsCodes = new TdxDBTreeList(Visit);
    tlsCodes->SetName(QStringLiteral("tls") + Name);
    tlsCodes->setParent(this);
    tlsCodes->SetDataSource(FSource);
    tlsCodes->SetKeyField(QLatin1String(FKind.KeyField));
    tlsCodes->SetDragMode(TTreeListDragMode::dmAutomatic);
    // A flat list: no tree lines or buttons before the codes.
    tlsCodes->SetShowRoot(false);
    tlsCodes->SetShowButtons(false);
    for (const auto &[Field, Title] : FKind.Columns) {
        TTreeListColumn *Column = tlsCodes->CreateColumn();
        Column->SetFieldName(QLatin1String(Field));
        Column->SetCaption(ClText(Title));
        Column->SetReadOnly(true);
        Column->SetWidth(110);
    }
    // The hidden ORDERID column is what sorts the list, so renumbering the rows is enough to
    // change the order shown.
    TTreeListColumn *Order = tlsCodes->CreateColumn();
    Order->SetFieldName(OrderField);
    Order->SetVisible(false);
    Order->SetSorted(TTreeListColumnSort::csUp);
    // A dropped code takes its new place; every code of the list is numbered again from 0.
    tlsCodes->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                bool &IsCopy, bool &Done) {
        ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                          nullptr, FCopy->FieldByName(OrderField), true);
        Done = true;
        FVisit->SetModified(true);
        UpdateButtons();
    };
    tlsCodes->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateButtons();
    };
    tlsCodes->OnDblClick = [this](TObject *) {
        Guarded([&] {
            if (bbnEdit->isEnabled())
                EditClick();
        });
    };
    Layout->addWidget(tlsCodes, 1);
    // The label lies over the empty list as its child and lets mouse events through to it.
    lblEmpty = new QLabel(ClText(FKind.Empty), tlsCodes);
    lblEmpty->setObjectName(QStringLiteral("lblNo") + Name);
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
    tlsCodes->installEventFilter(this);
    tlsCodes->viewport()->installEventFilter(this);
}

TfraVisitCodeList::~TfraVisitCodeList() = default;

bool TfraVisitCodeList::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::Resize && Watched == tlsCodes)
        lblEmpty->setGeometry(tlsCodes->rect());
    return QWidget::eventFilter(Watched, Event);
}

// Without a focused node At is -1 and both move buttons go off. In a list of three, node 0 can
// only move down, node 2 only up, and node 1 both ways.
void TfraVisitCodeList::UpdateButtons() {
    const bool Any = FCopy->Active() && !FCopy->IsEmpty();
    bbnEdit->setEnabled(Any);
    bbnDelete->setEnabled(Any);
    TTreeListNode *Node = tlsCodes->FocusedNode();
    const int Count = tlsCodes->Count();
    const int At = Node ? Node->Index() : -1;
    bbnMoveUp->setEnabled(Any && At > 0);
    bbnMoveDown->setEnabled(Any && At >= 0 && At < Count - 1);
    lblEmpty->setGeometry(tlsCodes->rect());
    lblEmpty->setVisible(!Any);
}

// Makes the focused node's row the current row of the copy, which the callers then read, edit or
// delete. It returns false when no node has the focus or its key is not found.
bool TfraVisitCodeList::LocateFocused() {
    TTreeListNode *Node = tlsCodes->FocusedNode();
    return Node && FCopy->Locate(QLatin1String(FKind.KeyField), Node->KeyValue());
}

// Returns null when an editor is already open and brings that one to the front, so the callers
// start nothing new on it.
TfrmVisitCodeEditor *TfraVisitCodeList::OpenEditor() {
    if (FEditor) {
        BringToFrontExistingWindow(FEditor);
        return nullptr;
    }
    TfrmVisitCodeEditor *Editor = FKind.NewEditor();
    FEditor = Editor;
    WaitForCopyEditor(FVisit, {FVisit->pgcMain, FVisit->pnlZOLTEditorSideBar}, Editor);
    connect(Editor, &QObject::destroyed, this, [this] { UpdateButtons(); });
    return Editor;
}

void TfraVisitCodeList::AddClick() {
    // The codes are numbered from 0 without gaps, so the record count is the next free number:
    // three codes hold 0 to 2 and the new one gets 3.
    if (TfrmVisitCodeEditor *Editor = OpenEditor())
        Editor->Add(FVisit->VisitID(), FCopy->RecordCount(), FVisit, FCopy);
}

void TfraVisitCodeList::EditClick() {
    if (!LocateFocused())
        return;
    if (TfrmVisitCodeEditor *Editor = OpenEditor())
        Editor->EditCurrent(FCopy, FVisit);
}

void TfraVisitCodeList::DeleteClick() {
    if (!LocateFocused())
        return;
    if (AppMsgBox(ClText("Confirm"), ClText("Confirm Delete"), ClText(FKind.Question), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  1, 0, ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // The number has to be read before Delete, because afterwards the current row is another one.
    const int Deleted = FCopy->FieldByName(OrderField)->AsInteger();
    FCopy->Delete();
    RenumberAfterDelete(FCopy, QLatin1String(FKind.KeyField), Deleted);
    FVisit->SetModified(true);
    UpdateButtons();
}

void TfraVisitCodeList::MoveClick(bool Up) {
    if (!LocateFocused())
        return;
    ZOLTTreeListLib::DBMoveNodeUpDown(tlsCodes, Up);
    UpdateButtons();
}

void TfraVisitCodeList::CloseEditor() {
    // FEditor is a QPointer: if Cancel already destroyed the window it is null by now, and
    // deleting null does nothing.
    if (FEditor) {
        FEditor->Cancel(true);
        delete FEditor.data();
    }
}

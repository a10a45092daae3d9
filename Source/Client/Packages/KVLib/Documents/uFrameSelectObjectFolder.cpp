/*
 * Runs a folder picker whose choice is simply the current record of an in-memory dataset. A load
 * copies the rows of one folder type from the query into that dataset, behind one blank record,
 * and the tree and the read-only edit both work from it through the data source. Init supplies the
 * folder type and has to come before any load. Keys and clicks arrive through the event filter,
 * which opens or closes the list; an accepted close alone writes the current ID to the caller's
 * field.
 */
#include "uFrameSelectObjectFolder.h"

#include "uZOLTGlobals.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Components.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <typeinfo>

KV_DEFINE_CLASS(TfraSelectObjectFolder, TZOLTFrame)

namespace {
const QString ObjFldIDField = QStringLiteral("ObjectFolderID");
const QString ObjFldParentField = QStringLiteral("ParentID");
const QString ObjFldNameField = QStringLiteral("ObjectFolderName");
const QString ObjFldInactiveField = QStringLiteral("ObjectFolderInactive");
} // namespace

TfraSelectObjectFolder::TfraSelectObjectFolder(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    edtObjectFolderID = new QLineEdit(this);
    edtObjectFolderID->setObjectName(QStringLiteral("edtObjectFolderID"));
    edtObjectFolderID->setReadOnly(true);
    QAction *Button = edtObjectFolderID->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                                   QLineEdit::TrailingPosition);
    connect(Button, &QAction::triggered, this, [this] { Guarded([this] { DropDown(); }); });
    edtObjectFolderID->installEventFilter(this);
    Layout->addWidget(edtObjectFolderID);

    memObjFld = new TMemDataSet(this);
    memObjFld->SetName(QStringLiteral("memObjFld"));
    memObjFld->FieldDefs().Add(ObjFldIDField, TFieldType::ftString, 32);
    memObjFld->FieldDefs().Add(ObjFldParentField, TFieldType::ftString, 32);
    memObjFld->FieldDefs().Add(ObjFldNameField, TFieldType::ftString, 20);
    memObjFld->FieldDefs().Add(ObjFldInactiveField, TFieldType::ftString, 1);
    memObjFld->SetIndexFieldNames(ObjFldParentField);
    dsObjFld = new TDataSource(this);
    dsObjFld->SetName(QStringLiteral("dsObjFld"));
    dsObjFld->SetDataSet(memObjFld);
    // The edit holds no choice of its own: its text is read again from the current record whenever
    // the data source reports a change.
    dsObjFld->OnDataChange = [this](TObject *, TField *) { ShowCurrentName(); };

    // A window of its own, shown only while dropped down.
    tlsFolders = new TdxDBTreeList(this);
    tlsFolders->SetName(QStringLiteral("tlsFolders"));
    // Qt::Popup makes the tree a top-level window although the frame stays its parent and deletes
    // it. Its position is therefore in screen coordinates, which DropDown works out.
    tlsFolders->setParent(this, Qt::Popup);
    tlsFolders->hide();
    tlsFolders->SetShowHeader(false);
    tlsFolders->SetKeyField(ObjFldIDField);
    tlsFolders->SetParentField(ObjFldParentField);
    TTreeListColumn *Column = tlsFolders->CreateColumn();
    Column->SetCaption(QStringLiteral("Folder List"));
    Column->SetFieldName(ObjFldNameField);
    tlsFolders->SetDataSource(dsObjFld);
    // A scroll area gets its mouse events on the viewport but its key events on the widget itself,
    // so both need the filter.
    tlsFolders->viewport()->installEventFilter(this);
    tlsFolders->installEventFilter(this);

    qryObjFld = new TZOLTAbstractQuery(this);
    qryObjFld->SetName(QStringLiteral("qryObjFld"));
    qryObjFld->SQL()->SetText(QStringLiteral("SELECT * FROM ObjFld\n"
                                             "WHERE ObjectFolderType = :ObjectFolderType\n"
                                             "ORDER BY OrderID"));
}

TfraSelectObjectFolder::~TfraSelectObjectFolder() = default;

void TfraSelectObjectFolder::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    // Without the UI helper interface on the globals object the tree just keeps the colours it
    // has.
    if (TInterfacePtr<IZOLTGlobalsUIHelper> Helper; Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors(tlsFolders);
}

// Loads at once, so a second call switches the picker to another folder type. The field is only
// pointed to and is used later by CloseUp, so it must still exist then.
void TfraSelectObjectFolder::Init(int FolderType, TField *FolderIDField) {
    FFolderType = FolderType;
    FFolderIDField = FolderIDField;
    LoadFolders();
}

void TfraSelectObjectFolder::LoadFolders() {
    // -1 marks a frame whose Init has not run; the check comes first, so neither dataset is
    // touched in that case.
    if (FFolderType == -1)
        throw Exception(KVClassDetail::ClassNameOf(typeid(*this)) +
                        QStringLiteral(": Init has not been run yet!"));
    qryObjFld->Close();
    qryObjFld->ParamByName(QStringLiteral("ObjectFolderType"))->SetAsInteger(FFolderType);
    qryObjFld->Open();
    memObjFld->Close();
    memObjFld->CreateDataSet();
    // "No folder": no key, so no folder is ever placed under it.
    memObjFld->Append();
    memObjFld->FieldByName(ObjFldInactiveField)->SetAsString(QStringLiteral("F"));
    memObjFld->Post();
    // Copies one value as text, so an ID of 17 becomes "17", the form SelectObjFldID compares
    // with. Null and empty both end up null, which gives a top folder no parent value instead of
    // an empty one.
    const auto Copy = [this](const QString &Name) {
        const Variant Value = qryObjFld->FieldByName(Name)->Value();
        TField *Target = memObjFld->FieldByName(Name);
        if (VarToStr(Value).isEmpty())
            Target->Clear();
        else
            Target->SetAsString(VarToStr(Value));
    };
    for (; !qryObjFld->Eof(); qryObjFld->Next()) {
        memObjFld->Append();
        for (const QString &Name :
             {ObjFldIDField, ObjFldParentField, ObjFldNameField, ObjFldInactiveField})
            Copy(Name);
        memObjFld->Post();
    }
    // The rows now live in memObjFld, so the query need not stay open while the user chooses.
    qryObjFld->Close();
    memObjFld->First();
    if (TTreeListNode *Top = tlsFolders->TopNode())
        tlsFolders->SetFocusedNode(Top);
    ShowCurrentName();
}

// An empty result means either that nothing is loaded yet or that the blank entry is current;
// callers can't tell the two apart.
QString TfraSelectObjectFolder::GetObjFldID() const {
    if (!memObjFld->Active())
        return QString();
    return memObjFld->FieldByName(ObjFldIDField)->AsString();
}

// Loads on demand, which raises if Init has not run. An empty ID skips the search and stays on the
// first record.
void TfraSelectObjectFolder::SelectObjFldID(const QString &ID) {
    if (!memObjFld->Active())
        LoadFolders();
    memObjFld->First();
    // The search leaves the dataset on its match. With records blank, A and B, "B" stops on the
    // third, while "X" runs to the end and is sent back to the first below.
    for (; !ID.isEmpty() && !memObjFld->Eof(); memObjFld->Next())
        if (memObjFld->FieldByName(ObjFldIDField)->AsString() == ID)
            break;
    if (memObjFld->Eof())
        memObjFld->First();
    ShowCurrentName();
}

bool TfraSelectObjectFolder::DroppedDown() const {
    return tlsFolders->isVisible();
}

void TfraSelectObjectFolder::DropDown() {
    if (!memObjFld->Active())
        LoadFolders();
    tlsFolders->FullExpand();
    tlsFolders->move(edtObjectFolderID->mapToGlobal(QPoint(0, edtObjectFolderID->height())));
    // The list is as wide as the edit but at least 200 pixels: an edit of 150 gives 200, one of
    // 320 gives 320.
    tlsFolders->resize(std::max(edtObjectFolderID->width(), 200), 200);
    tlsFolders->show();
    tlsFolders->setFocus();
}

// Hides the list in every case, then stops if the choice was refused or Init was given no field.
void TfraSelectObjectFolder::CloseUp(bool Accept) {
    tlsFolders->hide();
    if (!Accept || !FFolderIDField)
        return;
    TDataSet *Target = FFolderIDField->DataSet();
    // A field can be assigned only while its dataset is in edit or insert state. A record already
    // being edited or inserted is left in that state, and posting it is up to the caller.
    if (Target && Target->State() != TDataSetState::dsEdit &&
        Target->State() != TDataSetState::dsInsert)
        Target->Edit();
    const QString ID = GetObjFldID();
    // The blank entry is stored as null, not as an empty string.
    if (ID.isEmpty())
        FFolderIDField->Clear();
    else
        FFolderIDField->SetAsString(ID);
}

// A closed dataset gives an empty edit, since there is no record to read a name from.
void TfraSelectObjectFolder::ShowCurrentName() {
    edtObjectFolderID->setText(
        memObjFld->Active() ? memObjFld->FieldByName(ObjFldNameField)->AsString() : QString());
}

// Returning true stops an event from reaching the watched widget; whatever is not handled here
// goes on to the base class.
bool TfraSelectObjectFolder::eventFilter(QObject *Watched, QEvent *Event) {
    bool Handled = false;
    Guarded([&] {
        if (Watched == edtObjectFolderID && Event->type() == QEvent::KeyPress) {
            auto *Key = static_cast<QKeyEvent *>(Event);
            // These are the usual keys for opening a combo box. Down without Alt is not taken.
            if (Key->key() == Qt::Key_F4 ||
                (Key->key() == Qt::Key_Down && Key->modifiers() & Qt::AltModifier)) {
                DropDown();
                Handled = true;
            }
        } else if (Watched == edtObjectFolderID && Event->type() == QEvent::MouseButtonPress) {
            DropDown();
            Handled = true;
        } else if (Watched == tlsFolders->viewport() &&
                   Event->type() == QEvent::MouseButtonRelease) {
            auto *Mouse = static_cast<QMouseEvent *>(Event);
            // A release over empty space finds no node and leaves the list open. The event is not
            // marked as handled, so the tree still gets its own release.
            if (tlsFolders->GetNodeAt(Mouse->position().toPoint().x(),
                                      Mouse->position().toPoint().y()))
                CloseUp(true);
        } else if (Watched == tlsFolders && Event->type() == QEvent::KeyPress) {
            auto *Key = static_cast<QKeyEvent *>(Event);
            // Key_Return is the main key, Key_Enter the one on the keypad.
            if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
                CloseUp(true);
                Handled = true;
            } else if (Key->key() == Qt::Key_Escape) {
                CloseUp(false);
                Handled = true;
            }
        }
    });
    return Handled || TZOLTFrame::eventFilter(Watched, Event);
}

/*
 * Shows and edits the custom-field values of one record. Init reads the definitions of a kind,
 * puts one row for each into the in-memory dataset cdsCustom, and fills in the values stored for
 * the record; it has to run before Save or the definition editor is of use. UpdateFormInfo then
 * builds one panel per row. Typing goes from a panel straight into its row and marks it modified,
 * and Save turns the marked rows into INSERT, UPDATE or DELETE statements. Definition messages
 * change the rows and rebuild the panels, so cdsCustom is the state that everything else is
 * derived from.
 */
#include "uZOLTCustomFieldValueEditorFrame.h"

#include "uZOLTCustomFieldEditor.h"
#include "uZOLTCustomFieldInclude.h"
#include "uZOLTCustomFieldValueEditorFrameData.h"
#include "uZOLTGlobals.h"

#include "qnResImageList.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTCustomFieldValueEditorFrame", Text);
}

// The hour-glass while the frame talks to the server.
class TWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs its restore. The destructor also
    // runs when a query raises, and the hour-glass can't stay behind.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

constexpr int PanelHeight = 24;

} // namespace

KV_DEFINE_CLASS(TfraZOLTCustomFieldValueEditorFrame, TZOLTFrame)

TfraZOLTCustomFieldValueEditorFrame::TfraZOLTCustomFieldValueEditorFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    tbrCustom = new QToolBar(this);
    tbrCustom->setObjectName(QStringLiteral("tbrCustom"));
    tbrCustom->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actEditCustomFields = new QAction(Tr("Edit Custom Field Definitions"), this);
    actEditCustomFields->setObjectName(QStringLiteral("actEditCustomFields"));
    if (const QImage Image = ZOLTResImage(QStringLiteral("ZOLTEditSmall")); !Image.isNull())
        actEditCustomFields->setIcon(QIcon(QPixmap::fromImage(Image)));
    tbrCustom->addAction(actEditCustomFields);
    // The button exists only once the action has been added to the toolbar, so this has to follow
    // addAction.
    bbnEditCustomFields =
        qobject_cast<QToolButton *>(tbrCustom->widgetForAction(actEditCustomFields));
    QObject::connect(actEditCustomFields, &QAction::triggered, this,
                     [this] { Guarded([this] { actEditCustomFieldsExecute(); }); });
    Layout->addWidget(tbrCustom);

    FHeaderModel = new QStandardItemModel(0, 2, this);
    FHeaderModel->setHorizontalHeaderLabels({Tr("Custom Field"), Tr("Value")});
    hdrCustom = new QHeaderView(Qt::Horizontal, this);
    hdrCustom->setObjectName(QStringLiteral("hdrCustom"));
    hdrCustom->setModel(FHeaderModel);
    hdrCustom->setSectionResizeMode(QHeaderView::Interactive);
    hdrCustom->setStretchLastSection(false);
    // As tall as its captions; the rows take the rest.
    hdrCustom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only the border between the two columns is followed. The width of section 1 is derived from
    // section 0 in LayoutPanels and is nothing the user chooses.
    QObject::connect(hdrCustom, &QHeaderView::sectionResized, this, [this](int Section, int, int) {
        if (Section == 0)
            Guarded([this] { hdrCustomSectionTrack(); });
    });
    Layout->addWidget(hdrCustom);

    ctlCustom = new QScrollArea(this);
    ctlCustom->setObjectName(QStringLiteral("ctlCustom"));
    ctlCustom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the size of FGridClient alone. LayoutPanels sets it to the viewport's
    // width and the summed height of the rows, which is what makes the vertical scroll bar appear.
    ctlCustom->setWidgetResizable(false);
    FGridClient = new QWidget;
    ctlCustom->setWidget(FGridClient);
    // The rows follow the width the view gets, which a hidden tab learns only when shown.
    ctlCustom->viewport()->installEventFilter(this);
    Layout->addWidget(ctlCustom, 1);

    shpNoRecords = new QFrame(this);
    shpNoRecords->setObjectName(QStringLiteral("shpNoRecords"));
    shpNoRecords->setFrameShape(QFrame::Box);
    auto *Empty = new QHBoxLayout(shpNoRecords);
    imgNoRecords = new QLabel(shpNoRecords);
    imgNoRecords->setObjectName(QStringLiteral("imgNoRecords"));
    if (const QImage Image = ZOLTResImage(QStringLiteral("ZOLTInfoSmall")); !Image.isNull())
        imgNoRecords->setPixmap(QPixmap::fromImage(Image));
    lblNoRecords = new QLabel(
        Tr("There are no custom field definitions.  If you would like to add some, click the "
           "\"Add\" button or click here."),
        shpNoRecords);
    lblNoRecords->setObjectName(QStringLiteral("lblNoRecords"));
    lblNoRecords->setWordWrap(true);
    lblNoRecords->setCursor(Qt::PointingHandCursor);
    lblNoRecords->installEventFilter(this);
    Empty->addWidget(imgNoRecords, 0, Qt::AlignTop);
    Empty->addWidget(lblNoRecords, 1);
    Layout->addWidget(shpNoRecords);
    Layout->addStretch(0);

    // One row per definition, whether the record has a value for it or not. CustomFieldValueID is
    // the key of the stored value, with 0 for none, and Modified is local bookkeeping that is not
    // written to the server.
    cdsCustom = new TMemDataSet(this);
    cdsCustom->SetName(QStringLiteral("cdsCustom"));
    cdsCustom->FieldDefs().Add(QStringLiteral("CustomFieldValueID"), TFieldType::ftInteger);
    cdsCustom->FieldDefs().Add(QStringLiteral("CustomFieldDefName"), TFieldType::ftString, 255);
    cdsCustom->FieldDefs().Add(QStringLiteral("CustomFieldDataType"), TFieldType::ftString, 1);
    cdsCustom->FieldDefs().Add(QStringLiteral("ParentID"), TFieldType::ftInteger);
    cdsCustom->FieldDefs().Add(QStringLiteral("CustomFieldValue"), TFieldType::ftWideMemo);
    cdsCustom->FieldDefs().Add(QStringLiteral("CustomFieldDefID"), TFieldType::ftInteger);
    cdsCustom->FieldDefs().Add(QStringLiteral("Modified"), TFieldType::ftBoolean);
    cdsCustom->CreateDataSet();
    dsrCustom = new TDataSource(this);
    dsrCustom->SetName(QStringLiteral("dsrCustom"));
    dsrCustom->SetDataSet(cdsCustom);
    // The field pointers are fetched once, after CreateDataSet. Init only empties the rows and
    // refills them, so the same fields and the handler below go on being used for each record
    // loaded.
    cdsCustomCustomFieldValueID = cdsCustom->FieldByName(QStringLiteral("CustomFieldValueID"));
    cdsCustomCustomFieldDefName = cdsCustom->FieldByName(QStringLiteral("CustomFieldDefName"));
    cdsCustomCustomFieldDataType = cdsCustom->FieldByName(QStringLiteral("CustomFieldDataType"));
    cdsCustomParentID = cdsCustom->FieldByName(QStringLiteral("ParentID"));
    cdsCustomCustomFieldValue = cdsCustom->FieldByName(QStringLiteral("CustomFieldValue"));
    cdsCustomCustomFieldDefID = cdsCustom->FieldByName(QStringLiteral("CustomFieldDefID"));
    cdsCustomModified = cdsCustom->FieldByName(QStringLiteral("Modified"));
    // Any change marks the row, also one back to the stored text.
    cdsCustomCustomFieldValue->OnChange = [this](TField *) {
        cdsCustomModified->SetAsBoolean(true);
    };
    // Without rows yet, this brings up the empty state until Init has loaded something.
    UpdateFormInfo();
}

TfraZOLTCustomFieldValueEditorFrame::~TfraZOLTCustomFieldValueEditorFrame() = default;

// Adds a row with no stored value: key 0 makes Save insert when a text is entered later.
// CustomFieldValue is not assigned, so its OnChange does not fire and the row stays unmodified.
void TfraZOLTCustomFieldValueEditorFrame::AppendDefinition(int DefID, const QString &Name,
                                                           const QString &DataType) {
    cdsCustom->Append();
    cdsCustomCustomFieldValueID->SetAsInteger(0);
    cdsCustomCustomFieldDefName->SetAsString(Name);
    cdsCustomCustomFieldDataType->SetAsString(DataType);
    cdsCustomParentID->SetAsInteger(FParentID);
    cdsCustomCustomFieldDefID->SetAsInteger(DefID);
    cdsCustomModified->SetAsBoolean(false);
    cdsCustom->Post();
}

namespace {

// The data source off its dataset for a scope.
class TDetachedSource {
public:
    // The dataset is passed in and remembered because the source no longer knows it once detached.
    // The destructor attaches it again on each way out of the scope, an exception included;
    // without that the host would miss all later edits.
    TDetachedSource(TDataSource *Source, TDataSet *Data)
        : FSource(Source)
        , FData(Data) {
        FSource->SetDataSet(nullptr);
    }
    ~TDetachedSource() { FSource->SetDataSet(FData); }
    TDetachedSource(const TDetachedSource &) = delete;
    TDetachedSource &operator=(const TDetachedSource &) = delete;

private:
    TDataSource *FSource;
    TDataSet *FData;
};

} // namespace

// Loads in two passes, first a row for each definition and then the stored values on top of those
// rows. It may be called again for another record: the old rows, with any unsaved text in them,
// are dropped. The arguments are kept because Save, HandMessage and the definition editor use them
// later.
void TfraZOLTCustomFieldValueEditorFrame::Init(TZOLTFormHandler *MsgBoxFormHandler,
                                               int CustomFieldDefTypeID,
                                               TZOLTAbstractConnection *Connection,
                                               TNeedEditorEvent OnNeedEditor, int ParentID) {
    TWaitCursor Wait;
    FMsgBoxFormHandler = MsgBoxFormHandler;
    FCustomFieldDefTypeID = CustomFieldDefTypeID;
    FConn = Connection;
    FOnNeedEditor = std::move(OnNeedEditor);
    FParentID = ParentID;

    TdatZOLTCustomFieldValueEditorFrameData Data(nullptr, FConn);
    // Loading is no change of the user's: the host's data source sees none of it.
    const TDetachedSource Detached(dsrCustom, cdsCustom);
    cdsCustom->EmptyDataSet();
    Data.OpenCustFldT(FCustomFieldDefTypeID);
    for (; !Data.qryCustFldT->Eof(); Data.qryCustFldT->Next())
        AppendDefinition(Data.qryCustFldTCustomFieldDefID->AsInteger(),
                         Data.qryCustFldTCustomFieldDefName->AsString(),
                         Data.qryCustFldTCustomFieldDefDataType->AsString());
    // With no definitions there is no row to put a value in, so the second query is left out.
    if (!cdsCustom->IsEmpty()) {
        Data.OpenCustFldV(FCustomFieldDefTypeID, FParentID);
        // Loading is no change of the user's.
        TFieldNotifyEvent Changed = std::move(cdsCustomCustomFieldValue->OnChange);
        cdsCustomCustomFieldValue->OnChange = nullptr;
        try {
            for (; !Data.qryCustFldV->Eof(); Data.qryCustFldV->Next()) {
                // A value whose definition is not among the loaded rows is passed over. Locate
                // also makes the found row current, which the Edit below relies on.
                if (!cdsCustom->Locate(QStringLiteral("CustomFieldDefID"),
                                       Variant(Data.qryCustFldVCustomFieldDefID->AsInteger())))
                    continue;
                cdsCustom->Edit();
                cdsCustomCustomFieldValueID->SetAsInteger(
                    Data.qryCustFldVCustomFieldValueID->AsInteger());
                cdsCustomCustomFieldValue->SetAsString(
                    Data.qryCustFldVCustomFieldValue->AsString());
                cdsCustom->Post();
            }
        } catch (...) {
            // Leaves a half-filled row before the handler goes back and the error travels on.
            // Otherwise the dataset would stay in edit state without change tracking.
            cdsCustom->Cancel();
            cdsCustomCustomFieldValue->OnChange = std::move(Changed);
            throw;
        }
        cdsCustomCustomFieldValue->OnChange = std::move(Changed);
    }
    // Makes the loaded rows the dataset's baseline, so that its change log starts out empty.
    cdsCustom->MergeChangeLog();
    cdsCustom->First();
    UpdateFormInfo();
}

// Goes through the rows once and picks the statement from two facts, whether a stored key exists
// and whether the text is empty. A failure leaves as an exception, so the result is true whenever
// there is one. The frame is disabled meanwhile, and EnableAgain enables it on any way out.
bool TfraZOLTCustomFieldValueEditorFrame::Save() {
    TWaitCursor Wait;
    setEnabled(false);
    struct TEnableAgain {
        QWidget *Widget;
        ~TEnableAgain() { Widget->setEnabled(true); }
    } EnableAgain{this};

    // Ends an edit still pending, so that its text is in the row before the loop reads it. It
    // comes before the source is detached, so the host still sees that change.
    cdsCustom->CheckBrowseMode();
    // Marking the rows written is no change of the user's.
    const TDetachedSource Detached(dsrCustom, cdsCustom);
    TZOLTAbstractQuery Query;
    Query.SetConnection(FConn);
    // Runs one statement with the shared query. A DefID of 0 and a null Value mean that the
    // statement has no such parameters: UPDATE and DELETE find their row by CustomFieldValueID
    // alone.
    const auto Run = [&Query](const QString &SQL, int ValueID, int DefID, int Parent,
                              const QString *Value) {
        TStringList Lines;
        Lines.SetText(SQL);
        Query.SetSQL(Lines);
        Query.ParamByName(QStringLiteral("CustomFieldValueID"))->SetAsInteger(ValueID);
        if (DefID) {
            Query.ParamByName(QStringLiteral("CustomFieldDefID"))->SetAsInteger(DefID);
            Query.ParamByName(QStringLiteral("ParentID"))->SetAsInteger(Parent);
        }
        if (Value)
            Query.ParamByName(QStringLiteral("CustomFieldValue"))->SetAsString(*Value);
        Query.ExecSQL();
    };

    for (cdsCustom->First(); !cdsCustom->Eof(); cdsCustom->Next()) {
        if (!cdsCustomModified->AsBoolean())
            continue;
        int ValueID = cdsCustomCustomFieldValueID->AsInteger();
        const QString Value = cdsCustomCustomFieldValue->AsString();
        // Key 0 with text "12" is inserted, key 7 with "15" updates row 7, and key 7 with an empty
        // text deletes it. Key 0 with an empty text, typed and cleared again before saving, needs
        // no statement and only loses its mark.
        if (ValueID == 0 && !Value.isEmpty()) {
            ValueID = ZOLTGlobals()->NextAutonumberID(QStringLiteral("CustomFieldValueID"),
                                                      QStringLiteral("CustFldV"));
            Run(QStringLiteral("INSERT INTO CustFldV (CustomFieldValueID, CustomFieldDefID, "
                               "ParentID, CustomFieldValue) VALUES (:CustomFieldValueID, "
                               ":CustomFieldDefID, :ParentID, :CustomFieldValue)"),
                ValueID, cdsCustomCustomFieldDefID->AsInteger(), FParentID, &Value);
        } else if (ValueID != 0 && !Value.isEmpty()) {
            Run(QStringLiteral("UPDATE CustFldV SET CustomFieldValue = :CustomFieldValue\n"
                               "WHERE CustomFieldValueID = :CustomFieldValueID"),
                ValueID, 0, 0, &Value);
        } else if (ValueID != 0) {
            Run(QStringLiteral("DELETE FROM CustFldV WHERE CustomFieldValueID = "
                               ":CustomFieldValueID"),
                ValueID, 0, 0, nullptr);
            // No stored row any more: a value entered later is inserted again.
            ValueID = 0;
        }
        // The row takes over the new key, or 0 after a delete, so that a second Save updates
        // instead of inserting twice. CustomFieldValue is not touched here, so OnChange can't set
        // Modified again.
        cdsCustom->Edit();
        cdsCustomCustomFieldValueID->SetAsInteger(ValueID);
        cdsCustomModified->SetAsBoolean(false);
        cdsCustom->Post();
    }
    cdsCustom->MergeChangeLog();
    cdsCustom->First();
    return true;
}

// Called for each change the user types. The row is looked up by definition because the current
// row may be another one. Each keystroke is posted at once, so the panels can be rebuilt at any
// time without losing text, and the host learns of the edit through dsrCustom.
void TfraZOLTCustomFieldValueEditorFrame::ValueEdited(int DefID, const QString &Text) {
    if (!cdsCustom->Locate(QStringLiteral("CustomFieldDefID"), Variant(DefID)))
        return;
    cdsCustom->Edit();
    cdsCustomCustomFieldValue->SetAsString(Text);
    cdsCustom->Post();
}

// Replaces all panels by new ones made from the rows. Deleting the outer widget takes its label
// and edit with it, so the pointers in FPanels are void from then on and the list is cleared
// straight away.
void TfraZOLTCustomFieldValueEditorFrame::BuildPanels() {
    for (const TCustomPanel &Panel : FPanels)
        delete Panel.Panel;
    FPanels.clear();
    if (!cdsCustom->Active())
        return;
    // The loop moves the current row, so the place is remembered and restored, provided that the
    // row still exists.
    const TBookmark Back = cdsCustom->GetBookmark();
    for (cdsCustom->First(); !cdsCustom->Eof(); cdsCustom->Next()) {
        TCustomPanel Panel;
        Panel.CustomFieldDefID = cdsCustomCustomFieldDefID->AsInteger();
        Panel.Panel = new QWidget(FGridClient);
        Panel.pnlLeft = new QWidget(Panel.Panel);
        Panel.pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
        Panel.txtCustomFieldDefName =
            new QLabel(cdsCustomCustomFieldDefName->AsString(), Panel.pnlLeft);
        Panel.txtCustomFieldDefName->setObjectName(QStringLiteral("txtCustomFieldDefName"));
        Panel.edtCustomFieldValue = new QLineEdit(Panel.Panel);
        Panel.edtCustomFieldValue->setObjectName(QStringLiteral("edtCustomFieldValue"));
        Panel.edtCustomFieldValue->setText(cdsCustomCustomFieldValue->AsString());
        // The ID is captured by value: Panel ends with this pass of the loop, and a row's position
        // may shift when definitions come or go. textEdited reports the user's typing only, not a
        // setText.
        const int DefID = Panel.CustomFieldDefID;
        QObject::connect(
            Panel.edtCustomFieldValue, &QLineEdit::textEdited, this,
            [this, DefID](const QString &Text) { Guarded([&] { ValueEdited(DefID, Text); }); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        Panel.Panel->show();
        FPanels << Panel;
    }
    if (!Back.isEmpty() && cdsCustom->BookmarkValid(Back))
        cdsCustom->GotoBookmark(Back);
}

// Places header and panels for the current viewport width. With a width of 400, FLeftWidth 160 and
// a widest name of 100, Names is max(160, 109) = 160, under the limit of 320. The values then
// start at 159 and are 241 wide, and three rows lie at 0, 24 and 48 in a grid 72 high.
void TfraZOLTCustomFieldValueEditorFrame::LayoutPanels() {
    const int ClientWidth = ctlCustom->viewport()->width();
    // The names take their width (at least what the user left them) and at most four fifths
    // of the grid.
    int Names = FLeftWidth;
    for (const TCustomPanel &Panel : FPanels)
        Names = std::max(Names, Panel.txtCustomFieldDefName->sizeHint().width() + 9);
    const int Section0 = std::max(1, std::min(Names, int(ClientWidth * 0.8)));
    // The resizing below would otherwise emit sectionResized and come back here through
    // hdrCustomSectionTrack. It would also overwrite FLeftWidth with the limited width, and the
    // user's choice would be lost after the window had once been narrow.
    const QSignalBlocker Blocker(hdrCustom);
    hdrCustom->resizeSection(0, Section0);
    const int EditLeft = Section0 - 1;
    // A view that has no width yet would give a negative size, hence the lower bounds here and for
    // the labels.
    const int EditWidth = std::max(0, ClientWidth - EditLeft);
    hdrCustom->resizeSection(1, EditWidth);
    int Top = 0;
    for (const TCustomPanel &Panel : FPanels) {
        Panel.Panel->setGeometry(0, Top, ClientWidth, PanelHeight);
        Panel.pnlLeft->setGeometry(0, 0, std::max(0, Section0 - 1), PanelHeight);
        Panel.txtCustomFieldDefName->setGeometry(4, 0, std::max(0, Section0 - 5), PanelHeight);
        Panel.edtCustomFieldValue->setGeometry(EditLeft, 1, EditWidth, PanelHeight - 2);
        Top += PanelHeight;
    }
    FGridClient->resize(ClientWidth, Top);
}

// Has to be called after each change to the set of rows. The grid and the empty state exclude each
// other. Visibility is set first, then the panels are built, and only then can they be laid out.
void TfraZOLTCustomFieldValueEditorFrame::UpdateFormInfo() {
    const bool Any = cdsCustom->Active() && !cdsCustom->IsEmpty();
    ctlCustom->setVisible(Any);
    hdrCustom->setVisible(Any);
    lblNoRecords->setVisible(!Any);
    imgNoRecords->setVisible(!Any);
    shpNoRecords->setVisible(!Any);
    // The bottom border closes the toolbar off only above the empty state.
    tbrCustom->setStyleSheet(Any ? QString()
                                 : QStringLiteral("QToolBar { border-bottom: 1px solid gray; }"));
    BuildPanels();
    LayoutPanels();
}

// Takes the dragged width as the wish for the name column, and LayoutPanels may still correct it.
// Dragged to 50 with a widest name of 100, the column goes back to 109 while FLeftWidth keeps 50.
void TfraZOLTCustomFieldValueEditorFrame::hdrCustomSectionTrack() {
    FLeftWidth = hdrCustom->sectionSize(0);
    LayoutPanels();
}

void TfraZOLTCustomFieldValueEditorFrame::resizeEvent(QResizeEvent *Event) {
    TZOLTFrame::resizeEvent(Event);
    Guarded([this] { UpdateFormInfo(); });
}

bool TfraZOLTCustomFieldValueEditorFrame::eventFilter(QObject *Watched, QEvent *Event) {
    // The resize is only observed and goes on to the base class, as the scroll area needs it too.
    if (Watched == ctlCustom->viewport() && Event->type() == QEvent::Resize)
        Guarded([this] { LayoutPanels(); });
    if (Watched == lblNoRecords && Event->type() == QEvent::MouseButtonRelease) {
        // A click on the text takes the same way as the toolbar button. Answering true ends the
        // handling of this event.
        Guarded([this] { actEditCustomFields->trigger(); });
        return true;
    }
    return TZOLTFrame::eventFilter(Watched, Event);
}

// An empty callback and one that answers nullptr both lead to a new MDI window. Nothing is read
// back from the editor here: its changes arrive later as messages in HandMessage.
void TfraZOLTCustomFieldValueEditorFrame::actEditCustomFieldsExecute() {
    TfrmZOLTCustomFieldEditor *Editor = FOnNeedEditor ? FOnNeedEditor() : nullptr;
    if (!Editor)
        Editor = TfrmZOLTForm::CreateMDI<TfrmZOLTCustomFieldEditor>(&Application());
    Editor->Edit(FMsgBoxFormHandler, FConn, GetParentForm(), FCustomFieldDefTypeID);
}

// Keeps the rows in step with definitions changed in other windows. Messages for another kind of
// record are ignored, so a frame for patients does not react to a change for visits. Repeated
// messages do no harm to the rows: a second save finds its row and a second deletion finds none.
void TfraZOLTCustomFieldValueEditorFrame::HandMessage(TObject *Sender, int Msg,
                                                      TZOLTMessageParam Param1,
                                                      TZOLTMessageParam Param2) {
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    if ((Msg != ZOLTMsgCustomFieldDefinitionSaved && Msg != ZOLTMsgCustomFieldDefinitionDeleted) ||
        Param1 != FCustomFieldDefTypeID || !cdsCustom->Active())
        return;
    const int DefID = int(Param2);
    if (Msg == ZOLTMsgCustomFieldDefinitionSaved) {
        // The message carries only the ID, so name and type are read from the database. If the
        // definition is not found or its name is empty, the rows stay as they are.
        TZOLTAbstractQuery Query;
        Query.SetConnection(FConn);
        TStringList Lines;
        Lines.Add(QStringLiteral("SELECT CustomFieldDefName, CustomFieldDefDataType FROM CustFldT "
                                 "WHERE CustomFieldDefID = :CustomFieldDefID"));
        Query.SetSQL(Lines);
        Query.ParamByName(QStringLiteral("CustomFieldDefID"))->SetAsInteger(DefID);
        Query.Open();
        const QString Name =
            Query.Eof() ? QString()
                        : Query.FieldByName(QStringLiteral("CustomFieldDefName"))->AsString();
        if (!Name.isEmpty()) {
            const QString DataType =
                Query.FieldByName(QStringLiteral("CustomFieldDefDataType"))->AsString();
            if (cdsCustom->Locate(QStringLiteral("CustomFieldDefID"), Variant(DefID))) {
                // Only name and type are replaced. A text typed but not yet saved stays in the
                // row, with its Modified mark.
                cdsCustom->Edit();
                cdsCustomCustomFieldDefName->SetAsString(Name);
                cdsCustomCustomFieldDataType->SetAsString(DataType);
                cdsCustom->Post();
            } else {
                AppendDefinition(DefID, Name, DataType);
            }
        }
    } else if (cdsCustom->Locate(QStringLiteral("CustomFieldDefID"), Variant(DefID))) {
        // Drops the local row along with any unsaved text in it. No statement is run here, and
        // Save will no longer meet the row.
        cdsCustom->Delete();
    }
    // The edits are new widgets afterwards, filled from cdsCustom, which already holds whatever
    // was typed.
    UpdateFormInfo();
}

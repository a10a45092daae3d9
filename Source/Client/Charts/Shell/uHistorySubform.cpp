/*
 * Shows one patient's history sections of one kind as a rendered note and lets the user insert,
 * move, edit and delete them. Init stores the patient and the kind, then LoadHistory queries
 * cdsChBridge and Render draws its rows. An editable render also fills FItems, through which a
 * clicked panel's tag leads back to its row. Inserts read their place and class from FInsOrd and
 * FLastClass, so a click sets both before the menu or the free text editor opens. Moves and
 * deletes start a timer that refreshes and redraws, while a matching section message runs the
 * whole query again.
 */
#include "uHistorySubform.h"
#include "uChartsGlobals.h"
#include "uEncounterNoteEngine.h"
#include "uEncounterNotePanels.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"
#include "uFamilyHealthHistoryEditor.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTUIHelper.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RichText/RVBuilder.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmHistorySubform, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfrmFamilyHealthHistorySubform, TfrmHistorySubform)

namespace {

// Moving and deleting ask for this same right and differ only in the flag, perEdit or perDelete.
const QString HsPermission = QStringLiteral("Encounters");

// Ordered, so that a move shows at once and the text reads in the entries' order.
const QString HsSql = QStringLiteral(
    "SELECT * FROM ChBridge\n"
    "WHERE OwnerID = :OwnerID AND PatientID = :PatientID AND BridgeType = :BridgeType\n"
    "ORDER BY OrderID");

// Reads from the current row, so the caller has to locate the right one first.
QString HsField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

TfrmHistorySubform::TfrmHistorySubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , tmrGenNote(NewEncounterNoteTimer(100)) {
    // Stopping first makes each start lead to one redraw. The refresh comes before Render because
    // Render only walks the rows as they stand; fetching them again is what applies the ORDER BY
    // after a move.
    tmrGenNote->OnTimer = [this] {
        tmrGenNote->Stop();
        if (cdsChBridge->Active())
            cdsChBridge->Refresh();
        Render(false);
    };
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    FSelectReceiver = NewSearchSelectForwarder(this, this);
    cdsChBridge = ZOLTAdminNewClientData(this, QStringLiteral("cdsChBridge"), HsSql,
                                         {QStringLiteral("BRIDGEID")});
    // The query behind the client dataset, kept so that LoadHistory can bind its parameters. The
    // cast is unchecked and relies on ZOLTAdminNewClientData putting a TZOLTAbstractQuery behind
    // the provider.
    qryChBridge = static_cast<TZOLTAbstractQuery *>(cdsChBridge->Provider()->DataSet());
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    // The label takes layout index 0 and the text index 1. The family history form relies on this
    // when it inserts its toolbar at 1, between the two.
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    Layout->addWidget(lblHeader);
    rvwMain = new QTextEdit(this);
    rvwMain->setObjectName(QStringLiteral("rvwMain"));
    rvwMain->setReadOnly(true);
    Layout->addWidget(rvwMain, 1);
    HandleNotePanelClicks(*rvwMain);
    popHistoryActions = new QMenu(this);
    popHistoryActions->setObjectName(QStringLiteral("popHistoryActions"));
}

// FItems owns its elements through raw pointers. Render frees the old ones before each refill, and
// the last set is freed here.
TfrmHistorySubform::~TfrmHistorySubform() {
    qDeleteAll(FItems);
}

// Moves the callback over before the old timer is destroyed, so the new one does the same refresh
// and redraw. Timer must not be null.
void TfrmHistorySubform::SetGenNoteTimer(std::unique_ptr<TEncounterNoteTimer> Timer) {
    Timer->OnTimer = std::move(tmrGenNote->OnTimer);
    tmrGenNote = std::move(Timer);
}

void TfrmHistorySubform::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    FObjMan = ObjMan;
}

// The fields are set before LoadHistory, which binds its query from them.
void TfrmHistorySubform::Init(std::int32_t PatientID, const QString &BridgeType,
                              TZOLTFormHandler *FormHandler, const QString &Caption,
                              const QString &TemplateBrokerClass) {
    FPatientID = PatientID;
    FBridgeType = BridgeType;
    FCentralFormHandler = FormHandler;
    FTemplateBrokerClass = TemplateBrokerClass;
    lblHeader->setText(QStringLiteral("  ") + Caption);
    show();
    LoadHistory();
}

// Both datasets are closed before the parameters change, so Open runs the query with the new
// values. The timer's Refresh, in contrast, keeps the values bound here.
void TfrmHistorySubform::LoadHistory() {
    const TZOLTSearchWaitCursor Wait;
    rvwMain->clear();
    cdsChBridge->Close();
    qryChBridge->Close();
    qryChBridge->ParamByName(QStringLiteral("OwnerID"))->SetAsString(QString());
    qryChBridge->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    qryChBridge->ParamByName(QStringLiteral("BridgeType"))->SetAsString(FTemplateBrokerClass);
    cdsChBridge->Open();
    Render(false);
}

// Runs no query: the patient ID goes to the engine, but the rows are those of the last
// LoadHistory. Without an open dataset the text stays empty.
void TfrmHistorySubform::GenerateReadOnlyText(std::int32_t PatientID) {
    FPatientID = PatientID;
    Render(true);
}

// Empties the text and FItems before looking at the dataset, so a closed one leaves a blank view
// with no stale items. A read-only render passes no item list and no actions, so FItems stays
// empty after it and ElementClick ignores whatever tag it gets.
void TfrmHistorySubform::Render(bool ReadOnly) {
    rvwMain->clear();
    qDeleteAll(FItems);
    FItems.clear();
    if (!cdsChBridge->Active())
        return;
    cdsChBridge->First();
    auto Engine = std::make_unique<TfrmEncounterNoteEngine>(nullptr);
    if (FObjMan)
        Engine->SetObjMan(FObjMan);
    TRVDocumentBuilder Builder(*rvwMain->document(), NoteViewStyle());
    // The actions capture only this form, not the engine or the builder, which end with this call,
    // so they stay valid when a panel is clicked later.
    const TEncNoteNavAction Element = [this](int B, int P) { ElementClick(B, P); };
    const TEncNoteNavAction Header = [this](int B, int P) { HeaderClick(B, P); };
    Engine->RenderBrokers(QString(), FPatientID, 0, TDateTime(), *cdsChBridge, Builder, ReadOnly,
                          ReadOnly ? nullptr : &FItems, ReadOnly ? TEncNoteNavAction() : Element,
                          ReadOnly ? TEncNoteNavAction() : Header, 1, nullptr);
    ++FRenderCount;
}

// The new section goes one place after the header's tag: tag 0 gives FInsOrd 1.
void TfrmHistorySubform::HeaderClick(int ButtonTag, int PanelTag) {
    FLastClass = FTemplateBrokerClass;
    FInsOrd = PanelTag + 1;
    if (ButtonTag == 1) {
        BuildTemplatePopup();
        // QMenu::popup returns at once and the choice arrives later, so the place and the class
        // have to wait in FInsOrd and FLastClass.
        popHistoryActions->popup(QCursor::pos());
    } else if (ButtonTag == 2) {
        OpenFreeText();
    }
}

// PanelTag is an index into FItems from the last editable render; with three items, tags 0 to 2
// pass. Locate then makes the item's row current, which the edit and insert cases read from. A row
// that is gone ends the click without a message.
void TfrmHistorySubform::ElementClick(int ButtonTag, int PanelTag) {
    if (PanelTag < 0 || PanelTag >= FItems.size())
        return;
    // A copy, so the ID stays usable even if a render frees the items before the action is done.
    const QString BridgeID = FItems[PanelTag]->BridgeID;
    if (!cdsChBridge->Locate(QStringLiteral("BRIDGEID"), Variant(BridgeID)))
        return;
    switch (ButtonTag) {
    case 1:
    case 2:
        // A patient's history is part of the chart: moving it is an edit, as in a note.
        if (!ZOLTCheckPermission(ClassName(), HsPermission, TZOLTPermissionFlag::perEdit, false))
            return;
        // Button 1 passes true and button 2 false for the direction. The redraw starts only when
        // the swap reports success.
        if (SwapSectionOrder(*cdsChBridge, FTemplateBrokerClass, BridgeID, ButtonTag == 1))
            tmrGenNote->Start();
        break;
    case 3:
        // The right is checked before the question, so a user without it is not asked to confirm.
        // After that, any answer but Yes leaves the row alone.
        if (!ZOLTCheckPermission(ClassName(), HsPermission, TZOLTPermissionFlag::perDelete, false))
            return;
        if (AppMsgBox(QStringLiteral("Confirm"), QStringLiteral("Confirm"),
                      QStringLiteral("Are you sure you want to remove this item?"), QString(),
                      QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                      nullptr) != TZOLTMessageBoxResult::frYes)
            return;
        DeleteSectionWithValues(*cdsChBridge, BridgeID);
        tmrGenNote->Start();
        break;
    case 4:
        // Nothing is redrawn here. A change made in the editor shows once a section message
        // reaches HandMessage.
        EditTemplate(HsField(*cdsChBridge, "TEMPLATEBROKERID"), FPatientID, QString(), this,
                     HsField(*cdsChBridge, "TEMPLATEBROKERTYPE"), BridgeID);
        break;
    case 5:
    case 6:
        // Right after the clicked section: ORDERID 4 gives FInsOrd 5.
        FInsOrd = cdsChBridge->FieldByName(QStringLiteral("ORDERID"))->AsInteger() + 1;
        FLastClass = FTemplateBrokerClass;
        if (ButtonTag == 5) {
            BuildTemplatePopup();
            popHistoryActions->popup(QCursor::pos());
        } else {
            OpenFreeText();
        }
        break;
    default:
        break;
    }
}

// Refills the menu for FLastClass, so that must be set first. FTemplateBrokers is refilled along
// with it, and the index a menu entry reports counts in that list.
void TfrmHistorySubform::BuildTemplatePopup() {
    TSectionTemplatePopup Actions;
    Actions.OnBroker = [this](int Index) { TemplateBrokerClicked(Index); };
    Actions.SearchReceiver = FSelectReceiver.get();
    Actions.OnFreeText = [this] { OpenFreeText(); };
    FillSectionTemplatePopup(*popHistoryActions, this, FLastClass, FTemplateBrokers, Actions);
    // "Search All Elements" and "Add Free Text" carry the pictures of the menu's image list.
    const QList<QAction *> Items = popHistoryActions->actions();
    // The pictures are placed by position from the end: the search entry must be third from last
    // and the free text entry last. If FillSectionTemplatePopup orders its closing entries
    // differently, these indexes must follow.
    const QImage Search = ZOLTResImage(QStringLiteral("ZOLTSearchSmall"));
    if (!Search.isNull())
        Items[Items.size() - 3]->setIcon(QIcon(QPixmap::fromImage(Search)));
    if (ChartsGlobals()) {
        const QImage FreeText = ChartsGlobals()->Image(QStringLiteral("ChartFreeTextSmall"));
        if (!FreeText.isNull())
            Items.last()->setIcon(QIcon(QPixmap::fromImage(FreeText)));
    }
}

// Index comes from the menu last built; one outside the current broker list is ignored.
void TfrmHistorySubform::TemplateBrokerClicked(int Index) {
    if (Index < 0 || Index >= int(FTemplateBrokers.size()))
        return;
    AddUserTemplate(FTemplateBrokers[size_t(Index)].TBID, QString(), FPatientID, this, FInsOrd,
                    FLastClass, FBridgeType);
}

void TfrmHistorySubform::SearchAllElementsSelected(const QString &TemplateBrokerID) {
    if (!SearchAllElementsBrokerUsable(TemplateBrokerID))
        return;
    AddUserTemplate(TemplateBrokerID, QString(), FPatientID, this, FInsOrd, FLastClass,
                    FBridgeType);
}

// Only the ID matters here. The search form, Done and Cancel are left untouched.
void TfrmHistorySubform::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                TZOLTSearchCancel &) {
    SearchAllElementsSelected(ID.AsString());
}

// Serves both the menu entry and the panels' free text buttons, and inserts at the FInsOrd the
// last click set.
void TfrmHistorySubform::OpenFreeText() {
    OpenSectionFreeTextEditor(FObjMan, QString(), FPatientID, this, FLastClass, FBridgeType,
                              FInsOrd);
}

// Param1 is read as a TEncounterModified only after the message number is checked, since other
// messages may carry something else there. Before Init the bridge type is empty and nothing is
// loaded. A change that names an encounter is ignored, because this form shows only sections
// outside encounters.
void TfrmHistorySubform::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != EncounterMessages::SectionModified || !Param1 || FBridgeType.isEmpty())
        return;
    const auto *Modified = reinterpret_cast<const TEncounterModified *>(Param1);
    if (Modified->EncounterID.isEmpty() && Modified->BridgeType == FBridgeType)
        LoadHistory();
}

// -- the family history

TfrmFamilyHealthHistorySubform::TfrmFamilyHealthHistorySubform(TComponent *AOwner)
    : TfrmHistorySubform(AOwner) {
    auto *Bar = new QToolBar(this);
    Bar->setObjectName(QStringLiteral("tbrFamilyHealthHistory"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actEditFamilyHealthHistory = Bar->addAction(QStringLiteral("Edit Family Health History"));
    actEditFamilyHealthHistory->setObjectName(QStringLiteral("actEditFamilyHealthHistory"));
    QObject::connect(actEditFamilyHealthHistory, &QAction::triggered, this,
                     [this] { Guarded([&] { EditFamilyHealthHistoryClick(); }); });
    // Index 1 puts the toolbar under the header label and above the text.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(layout()))
        Layout->insertWidget(1, Bar);
}

TfrmFamilyHealthHistorySubform::~TfrmFamilyHealthHistorySubform() = default;

void TfrmFamilyHealthHistorySubform::EditFamilyHealthHistoryClick() {
    // The patient ID is 0 until Init, so a click before that does nothing.
    if (PatientID() > 0)
        uFamilyHealthHistoryEditor::EditFamilyHealthHistory(PatientID(), this);
}

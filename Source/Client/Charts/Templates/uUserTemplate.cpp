/*
 * Edits one user template section of a note: a description box on top, the answer form at the left
 * and its rendered preview at the right. Add only stores what the new section needs; OpenDatasets
 * fills the inserted record from it and then binds the answer form to that record. SaveChanges
 * writes the section and the answers together and afterwards tells the other windows. The divider
 * position of the answer form is kept per user, read in the constructor and stored once on the way
 * out.
 */
#include "uUserTemplate.h"
#include "uTemplateData.h"
#include "uTemplateInclude.h"
#include "uTemplateSelectionSubform.h"

#include "uEncounterNoteFrame.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Log/CodeSite.h"
#include "RTL/Strings.h"
#include "RichText/RVStyle.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmUserTemplate, TfrmZOLTEditor)

namespace {

QString UtText(const char *Source) {
    return QCoreApplication::translate("uUserTemplate", Source);
}

const QString UtDividerItem = QStringLiteral("insMainDividerPos");

QString UtField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

// Built on the first call and kept from then on, so the editors share one style sheet and the
// returned reference stays valid.
const TRVStyle &UserTemplatePreviewStyle() {
    // The note's styles, Arial 8 as the system has it.
    static const TRVStyle Style = [] {
        TFontInfo Normal;
        Normal.FontName = QStringLiteral("Liberation Sans");
        Normal.Size = 8;
        return EncounterNoteStyleSheet(false, Normal);
    }();
    return Style;
}

TfrmUserTemplate::TfrmUserTemplate(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TableName = QStringLiteral("CHBRIDGE");
    SetKeyField(QStringLiteral("BRIDGEID"));
    cdsMain->FieldDefs().Add(QStringLiteral("BRIDGEID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    SetClientWidth(940);
    SetClientHeight(540);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    auto *Strip = new QHBoxLayout;
    Layout->addLayout(Strip);
    auto *Description = new QLabel(UtText("Description"), Client);
    Strip->addWidget(Description);
    edtDescription =
        NewDBEdit(QStringLiteral("edtDescription"), QStringLiteral("TEMPLATEBROKERLABEL"));
    edtDescription->setParent(Client);
    edtDescription->setMaxLength(30);
    Description->setBuddy(edtDescription);
    Strip->addWidget(edtDescription, 1);
    splPreview = new QSplitter(Qt::Horizontal, Client);
    splPreview->setObjectName(QStringLiteral("splPreview"));
    Layout->addWidget(splPreview, 1);
    pnlSubform = new QWidget(splPreview);
    pnlSubform->setObjectName(QStringLiteral("pnlSubform"));
    auto *SubformLayout = new QVBoxLayout(pnlSubform);
    SubformLayout->setContentsMargins(0, 0, 0, 0);
    auto *PreviewPane = new QWidget(splPreview);
    PreviewPane->setObjectName(QStringLiteral("pnlPreview"));
    auto *PreviewLayout = new QVBoxLayout(PreviewPane);
    PreviewLayout->setContentsMargins(0, 0, 0, 0);
    lblPreview = new QLabel(UtText("Preview"), PreviewPane);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    PreviewLayout->addWidget(lblPreview);
    rvwPreview = new TRichViewEdit(PreviewPane);
    rvwPreview->setObjectName(QStringLiteral("rvwPreview"));
    rvwPreview->setReadOnly(true);
    rvwPreview->SetStyle(UserTemplatePreviewStyle());
    PreviewLayout->addWidget(rvwPreview, 1);
    splPreview->setStretchFactor(0, 3);
    splPreview->setStretchFactor(1, 2);
    // The items get the room, the preview what is left beside them.
    splPreview->setSizes({580, 260});
    frmSubform = TfrmZOLTForm::CreateEmbedded<TfrmTemplateSelectionSubform>(pnlSubform);
    SubformLayout->addWidget(frmSubform);
    TInspector *Inspector = frmSubform->insMain;
    // Read before the settings are, so that a user with nothing stored keeps the inspector's own
    // position as the default.
    const int DefaultDivider = Inspector->DividerPos();
    FSettings = ZOLTUserFormSettings(this, [DefaultDivider](TZOLTDataList &List) {
        List.AddConfigItem(UtDividerItem, std::int32_t(DefaultDivider));
    });
    // Without settings the divider stays at its default, and StoreDividerPos has nothing to write.
    if (FSettings)
        Inspector->SetDividerPos(FSettings->LookUp(UtDividerItem)->AsInteger());
}

TfrmUserTemplate::~TfrmUserTemplate() {
    StoreDividerPos();
}

void TfrmUserTemplate::FormDestroy(TObject *Sender) {
    StoreDividerPos();
    TfrmZOLTEditor::FormDestroy(Sender);
}

// Runs from FormDestroy and again from the destructor. The first run drops FSettings at its end,
// even after a failed write, so the second one returns at once. The catch matters there too: an
// exception leaving a destructor would end the program.
void TfrmUserTemplate::StoreDividerPos() {
    if (!FSettings || !frmSubform)
        return;
    try {
        FSettings->LookUp(UtDividerItem)->SetAsInteger(frmSubform->insMain->DividerPos());
        FSettings->WriteConfigToStorage();
    } catch (const Exception &E) {
        // A layout that could not be kept is no reason to keep the window.
        CodeSite().SendError(QStringLiteral("TfrmUserTemplate: ") + E.Message());
    }
    FSettings.reset();
}

bool TfrmUserTemplate::Add(const QString &TemplateBrokerID, const QString &EncounterID,
                           std::int32_t PatientID, const QString &BridgeType,
                           const QString &TemplateBrokerClass, int OrderID, QWidget *AParentForm) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Add"));
    FTemplateBrokerID = TemplateBrokerID;
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FBridgeType = BridgeType;
    FTemplateBrokerClass = TemplateBrokerClass;
    FOrderID = OrderID;
    // The encounter ID doubles as the switch: with "TEST", SaveChanges returns before it writes or
    // sends anything.
    FTestMode = EncounterID == QLatin1String("TEST");
    // Two flags with different lives: FAdding lasts until OpenDatasets fills the record,
    // FNewSection until a save has committed, so a save that was refused still makes room at the
    // next try.
    FAdding = true;
    FNewSection = true;
    return TfrmZOLTEditor::Add(AParentForm);
}

void TfrmUserTemplate::FillNewRecord() {
    const auto Set = [this](const char *Name, const QString &Value) {
        cdsMain->FieldByName(QLatin1String(Name))->SetAsString(Value);
    };
    Set("TEMPLATEBROKERID", FTemplateBrokerID);
    Set("OWNERID", FEncounterID);
    cdsMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    cdsMain->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(FOrderID);
    Set("TEMPLATEBROKERCLASS", FTemplateBrokerClass);
    Set("BRIDGETYPE", FBridgeType);
    TdatTemplateData Data;
    // An unknown broker leaves type, name and label unset. A known one without a label lends its
    // name: the name "Knee Exam" with an empty label gives the section the label "Knee Exam".
    if (Data.LookupTemplateBroker(FTemplateBrokerID)) {
        TDataSet &Broker = *Data.qryTemplateBroker;
        const QString Name = UtField(Broker, "TEMPLATEBROKERNAME");
        const QString Label = UtField(Broker, "TEMPLATEBROKERLABEL");
        Set("TEMPLATEBROKERTYPE", UtField(Broker, "TEMPLATEBROKERTYPE"));
        Set("TEMPLATEBROKERNAME", Name);
        Set("TEMPLATEBROKERLABEL", Label.isEmpty() ? Name : Label);
    }
}

void TfrmUserTemplate::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // Fills the record once. The state is still dsInsert afterwards, so the block for an existing
    // section below is passed over and the values given to Add stay.
    if (FAdding && cdsMain->State() == TDataSetState::dsInsert) {
        FAdding = false;
        FillNewRecord();
    }
    if (!FAdding && cdsMain->State() != TDataSetState::dsInsert) {
        // An existing section: its owner and kind for the message after a save.
        FEncounterID = UtField(*cdsMain, "OWNERID");
        FPatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
        FBridgeType = UtField(*cdsMain, "BRIDGETYPE");
    }
    // Comes after the record is filled, since the broker, section and patient IDs are read from it
    // here. The lambda marks the editor modified when an answer changes.
    frmSubform->Init(
        UtField(*cdsMain, "TEMPLATEBROKERID"), UtField(*cdsMain, "BRIDGEID"),
        cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(),
        [this] { SetModified(true); }, pnlSubform, rvwPreview,
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERLABEL")));
    if (FTestMode)
        SetCaption(Caption() + UtText(" - TEST MODE"));
}

void TfrmUserTemplate::SaveChanges() {
    if (FTestMode)
        return;
    TfrmZOLTEditor::SaveChanges();
    // Closes an edit still open in the record, so that the apply below finds the change in the
    // cache.
    cdsMain->CheckBrowseMode();
    const QString BridgeID = UtField(*cdsMain, "BRIDGEID");
    const QString OwnerID = UtField(*cdsMain, "OWNERID");
    const QString BridgeType = UtField(*cdsMain, "BRIDGETYPE");
    {
        // The server has all of it or none: a refusal (a signed encounter, say) raises at the
        // commit with the server's words, and the window keeps its data to try again.
        TZOLTTransaction Transaction;
        // Before the new row is written, so the update moves only the sections already there and
        // not the new one.
        if (FNewSection)
            MoveSectionsDownForNew(*cdsMain);
        ZOLTAdminApplyInTransaction({cdsMain});
        frmSubform->Save();
        Transaction.Commit();
    }
    // Reached only after a commit. Cleared any earlier, a refused save would lose the shift that
    // was rolled back with it.
    FNewSection = false;
    TEncounterModified Modified;
    Modified.EncounterID = OwnerID;
    Modified.BridgeID = BridgeID;
    Modified.BridgeType = BridgeType;
    // Receivers get a pointer to a record on this stack frame. It holds only until this method
    // returns, so they must copy what they want to keep.
    AppMessage(this, QString(), EncounterMessages::SectionModified,
               reinterpret_cast<TZOLTMessageParam>(&Modified),
               cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger());
}

// With sections at 1, 2 and 3 and a new one for place 2, those at 2 and 3 go to 3 and 4, and 1
// stays. Run twice for one section it would leave a gap, which FNewSection prevents.
void MoveSectionsDownForNew(TDataSet &Section) {
    TZOLTAbstractQuery Shift;
    Shift.SQL()->SetText(
        QStringLiteral("UPDATE ChBridge SET ORDERID = ORDERID + 1 WHERE OWNERID = :EncounterID AND "
                       "PATIENTID = :PatientID AND TEMPLATEBROKERCLASS = :TemplateBrokerClass AND "
                       "OrderID >= :OrderID"));
    Shift.ParamByName(QStringLiteral("EncounterID"))->SetAsString(UtField(Section, "OWNERID"));
    Shift.ParamByName(QStringLiteral("PatientID"))
        ->SetAsInteger(Section.FieldByName(QStringLiteral("PATIENTID"))->AsInteger());
    Shift.ParamByName(QStringLiteral("TemplateBrokerClass"))
        ->SetAsString(UtField(Section, "TEMPLATEBROKERCLASS"));
    Shift.ParamByName(QStringLiteral("OrderID"))
        ->SetAsInteger(Section.FieldByName(QStringLiteral("ORDERID"))->AsInteger());
    Shift.ExecSQL();
}

/*
 * Signs encounters one at a time through DoSignOff, which renders the note, stores it with the
 * object manager, has the server sign and then tells the other windows. Two paths lead there. In
 * the dialog path SignOff checks the right and the status and shows the warning, and GoodClick
 * signs the listed IDs. In the bulk path BulkSignOff works through the provider's unsigned
 * encounters inside the status window. ShowNote has to come before SignOff, which returns only
 * when the modal dialog closes. The replaceable renderer and object manager are shared by all
 * dialogs of the process.
 */
#include "uEncounterSignOff.h"

#include "uChartsGlobals.h"
#include "uChartsSvcClients.h"
#include "uEncounterNoteFrame.h"

#include "uEncounterData.h"

#include "uObjectIncludeShared.h"
#include "uObjectManagerInclude.h"
#include "uTaskInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionBits.h"
#include "uZOLTPermissions.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"

#include "KelStatus.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cstdint>
#include <initializer_list>
#include <utility>

KV_DEFINE_CLASS(TfrmEncounterSignOff, TfrmZOLTChoice)

namespace {

QString EncSignText(const char *Source) {
    return QCoreApplication::translate("uEncounterSignOff", Source);
}

// The ID comes from the shared object statuses, so SignOff and DoSignOff agree on what counts as
// signed.
bool EncSignIsSigned(const QString &Status) {
    return Status == ObjectConsts().ObjectStatuses.Signed->ID;
}
// The numbered message of a changed encounter, its TGUIDNotifier the encounter's ID.
constexpr int EncSignSavedMessage = 114;
constexpr qreal EncSignRadius = 10;

void EncSignMessage(const QString &Title, const QString &Message, TZOLTMessageBoxKind Kind) {
    KelMsgBox(Title, Title, Message, QString(), QString(), Kind, TZOLTMessageBoxButtons::fbOk, 0, 0,
              false);
}

// Built on first use and empty at first; RenderNote takes an empty function as the sign to use the
// note frame.
TfrmEncounterSignOff::TNoteRenderer &EncSignRenderer() {
    static TfrmEncounterSignOff::TNoteRenderer Renderer;
    return Renderer;
}

// Starts as null, in which case DoSignOff asks the session for its object manager. A pointer set
// here is held until SetObjMan replaces it.
TInterfacePtr<IZOLTObjMan> &EncSignObjMan() {
    static TInterfacePtr<IZOLTObjMan> ObjMan;
    return ObjMan;
}

// Gives -1 where there is no session or no login, so the caller needs no null checks of its own.
int EncSignUserID() {
    return ZOLTGlobals() && ZOLTGlobals()->Login ? ZOLTGlobals()->Login->UserID : -1;
}

// One-column query with its parameters bound by name.
TZOLTAbstractQuery &EncSignOpen(TZOLTAbstractQuery &Query, const QString &SQL,
                                std::initializer_list<std::pair<const char *, Variant>> Params) {
    // The text is set before the values are bound, because the names in Params are looked up among
    // the parameters of this SQL. The query is left open for the caller, who closes it before
    // giving the same object another statement.
    Query.SQL()->SetText(SQL);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.Open();
    return Query;
}

// The warning's box: a rounded shape in the hint colour, its corners the dialog's own.
class TEncSignWarningShape : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter Painter(this);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setBrush(palette().color(QPalette::ToolTipBase));
        Painter.setPen(palette().color(QPalette::Dark));
        // Half a pixel is taken off each side so that the one-pixel outline lies inside the
        // widget: a box 100 wide is drawn from 0.5 to 99.5. Without it the outer half of the line
        // would be cut off.
        Painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), EncSignRadius,
                                EncSignRadius);
    }
};

// The chart image list's picture; the framework's while the module's store is not there, and
// the platform's warning where no store carries one.
QPixmap EncSignWarningPicture() {
    const QString Name = QStringLiteral("ZOLTBalloonWarning");
    const QImage Image = ChartsGlobals() ? ChartsGlobals()->Image(Name) : ZOLTResImage(Name);
    return !Image.isNull()
               ? QPixmap::fromImage(Image)
               : QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32);
}

// Null counts as unsigned like N; signed (S) and discarded (D) encounters match neither test.
const QString EncUnsignedCondition = QStringLiteral(
    " FROM CHENCNTR WHERE DOCTORID = :DoctorID AND (ENCOUNTERSTATUS = 'N' OR ENCOUNTERSTATUS IS "
    "NULL)");

} // namespace

TfrmEncounterSignOff::TfrmEncounterSignOff(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FEncID(std::make_unique<TStringList>()) {
    SetCaption(EncSignText("Object Sign Off"));
    // Size for the bare warning; ShowNote enlarges it when the note is added.
    SetClientWidth(420);
    SetClientHeight(130);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(12, 12, 12, 12);
    shpWarning = new TEncSignWarningShape(Client);
    shpWarning->setObjectName(QStringLiteral("shpWarning"));
    Layout->addWidget(shpWarning);
    auto *Inside = new QHBoxLayout(shpWarning);
    Inside->setContentsMargins(10, 8, 10, 8);
    auto *Picture = new QLabel(shpWarning);
    Picture->setObjectName(QStringLiteral("imgWarning"));
    Picture->setPixmap(EncSignWarningPicture());
    Picture->setAlignment(Qt::AlignTop);
    Inside->addWidget(Picture);
    auto *Texts = new QVBoxLayout;
    Inside->addLayout(Texts, 1);
    lblWarning = new QLabel(EncSignText("WARNING!"), shpWarning);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarningText = new QLabel(EncSignText("You are about to permanently sign this item.  Once "
                                            "the item has been signed, it CANNOT be modified."),
                                shpWarning);
    lblWarningText->setObjectName(QStringLiteral("lblWarningText"));
    lblWarningText->setWordWrap(true);
    Texts->addWidget(lblWarning);
    Texts->addWidget(lblWarningText);
    // Set up with each dialog but idle until BulkSignOff executes it; OnStartProcessing then runs
    // the whole bulk operation.
    stsBulk = new TKelStatus(this);
    stsBulk->SetFormCaption(EncSignText("Bulk Signing"));
    stsBulk->SetStatusMessage(EncSignText("Please wait..."));
    stsBulk->SetGaugeVisible(true);
    stsBulk->SetAbortButton(true);
    stsBulk->SetConfirmAbort(true);
    stsBulk->SetWaitWhenFinished(true);
    stsBulk->OnStartProcessing = [this] { stsBulkStartProcessing(); };
    // Only raises a flag. The loop in stsBulkStartProcessing reads it between two encounters, so
    // the one being signed is finished first.
    stsBulk->OnAbort = [this](TObject *) { FBulkAborted = true; };
}

TfrmEncounterSignOff::~TfrmEncounterSignOff() = default;

void TfrmEncounterSignOff::ShowNote(const QString &EncounterID) {
    // An encounter that is gone has no note; signing skips it, as it does without a note.
    TdatEncounterData Encounter;
    if (!Encounter.LookupEncounter(EncounterID))
        return;
    // The frame is made on the first call and reused later, so a second call only renders another
    // note in the same place.
    if (!fraNote) {
        // The cast relies on the constructor having given the client panel a QVBoxLayout; another
        // layout there needs a change here too.
        auto *Layout = static_cast<QVBoxLayout *>(shpWarning->parentWidget()->layout());
        fraNote = TZOLTFrame::Create<TfraEncounterNoteFrame>(this);
        fraNote->setObjectName(QStringLiteral("fraNote"));
        fraNote->setParent(shpWarning->parentWidget());
        // Index 0 puts the note above the warning, and the stretch of 1 gives it the spare height.
        Layout->insertWidget(0, fraNote, 1);
        SetClientWidth(640);
        SetClientHeight(560);
    }
    fraNote->GenerateNote(
        EncounterID, Encounter.qryEncounter->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(),
        nullptr, nullptr);
    // Read from its head, the patient and the visit first.
    fraNote->rveMain->moveCursor(QTextCursor::Start);
}

// An empty Renderer brings back the rendering by the note frame.
void TfrmEncounterSignOff::SetNoteRenderer(TNoteRenderer Renderer) {
    EncSignRenderer() = std::move(Renderer);
}

void TfrmEncounterSignOff::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    EncSignObjMan() = ObjMan;
}

// Without a replacement renderer, a frame with no owner is filled just to take its bytes and is
// destroyed on return.
QByteArray TfrmEncounterSignOff::RenderNote(const QString &EncounterID) {
    if (EncSignRenderer())
        return EncSignRenderer()(EncounterID);
    // Rendered as every viewer shows it: read-only, all sections.
    const std::unique_ptr<TfraEncounterNoteFrame> Frame(
        TZOLTFrame::Create<TfraEncounterNoteFrame>(nullptr));
    Frame->GenerateNote(EncounterID, 0, nullptr, nullptr);
    return Frame->rveMain->SaveRVF();
}

TModalResult TfrmEncounterSignOff::SignOff(const TStrings &EncID, QWidget *AParentForm) {
    // Signing is registered as an action: its execute right decides, as the server's check.
    if (!ZOLTHoldsPermissionBits(QStringLiteral("SIGNOBJECTS"), TZOLTPermissionBits::Execute)) {
        EncSignMessage(EncSignText("Error"),
                       EncSignText("You do not have permission to do this task."),
                       TZOLTMessageBoxKind::fkError);
        Abort();
    }
    // The dialog keeps its own list, which GoodClick reads once the user has confirmed.
    FEncID->Assign(EncID);
    // Only a single encounter is checked here, so that the user hears of it before the warning
    // appears. In a longer list DoSignOff passes over the signed ones.
    if (FEncID->Count() == 1) {
        TZOLTAbstractQuery Status;
        EncSignOpen(Status,
                    QStringLiteral("SELECT EncounterStatus FROM ChEncntr WHERE EncounterID = "
                                   ":EncounterID"),
                    {{"EncounterID", Variant(FEncID->Strings(0))}});
        if (!Status.Eof() && EncSignIsSigned(Status.Fields()[0]->AsString())) {
            EncSignMessage(EncSignText("Problem"),
                           EncSignText("This encounter has already been signed."),
                           TZOLTMessageBoxKind::fkInformation);
            Abort();
        }
    }
    // Puts the dialog's centre on the parent's centre. A parent at 100,100 of 800 by 600 has its
    // centre at 499,399; a dialog of 420 by 200 has its own at 209,99 and so moves to 290,300.
    if (AParentForm)
        move(AParentForm->geometry().center() - rect().center());
    return ShowModal();
}

void TfrmEncounterSignOff::GoodClick() {
    // Signing comes before the inherited handling of OK. An exception from DoSignOff skips that
    // handling and the rest of the list, while encounters signed earlier stay signed.
    for (int I = 0; I < FEncID->Count(); ++I)
        DoSignOff(FEncID->Strings(I));
    TfrmZOLTChoice::GoodClick();
}

void TfrmEncounterSignOff::DoSignOff(const QString &EncounterID) {
    // The status is asked for again, since it may have changed while the dialog was open or the
    // bulk list was being worked through.
    TEncounterSvcClient Client;
    const QString Status = Client.EncounterSvc()->GetEncounterStatus(EncounterID);
    if (Status.isEmpty() || EncSignIsSigned(Status))
        return;
    // The server signs in one transaction of its own, refusing a note that was not stored, so
    // nothing here needs undoing when it refuses: a second store replaces the unsigned copy.
    const QByteArray Note = RenderNote(EncounterID);
    // One set through SetObjMan wins over the session's. With neither, the call throws before
    // anything is stored or signed.
    TInterfacePtr<IZOLTObjMan> ObjMan = EncSignObjMan();
    if (!ObjMan && ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
    if (!ObjMan)
        throw Exception(QStringLiteral("TfrmEncounterSignOff: no object manager"));
    TMemoryStream Stream;
    Stream.Write(Note.constData(), Note.size());
    // Writing leaves the position at the end, so the stream is rewound for the note to be read
    // from its first byte.
    Stream.SetPosition(0);
    // Storing comes before signing: a false result throws here, and SignEncounter is not reached.
    if (!ObjMan->AddObject(EncounterID, &Stream, nullptr, TObjectManagerConstsDataType::RichView,
                           TObjectManagerConstsCompression::Pkzip))
        throw Exception(QStringLiteral("The encounter's note could not be stored."));
    Client.EncounterSvc()->SignEncounter(EncounterID);

    // Looks for the encounter's task of type CSN and announces it as complete. Without such a row
    // nothing is sent, and of several only the first is announced.
    TZOLTAbstractQuery Task;
    EncSignOpen(Task,
                QStringLiteral("SELECT * FROM Tasks WHERE DetailID = :DetailID AND TaskType = "
                               ":TaskType"),
                {{"DetailID", Variant(EncounterID)}, {"TaskType", Variant(QStringLiteral("CSN"))}});
    if (!Task.Eof()) {
        TTaskNotifier Notifier;
        Notifier.TaskID = Task.FieldByName(QStringLiteral("TASKID"))->AsString();
        Notifier.TaskType = Task.FieldByName(QStringLiteral("TASKTYPE"))->AsString();
        Notifier.UserID = Task.FieldByName(QStringLiteral("USERID"))->AsInteger();
        Notifier.PatientID = Task.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
        Notifier.DetailID = Task.FieldByName(QStringLiteral("DETAILID"))->AsString();
        // The notifier already holds the values, so the query can close before other windows
        // react. The message carries the address of a local object, which is gone after this
        // block.
        Task.Close();
        AppMessage(this, QString(), TaskMessages::Complete,
                   reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    }
    // Sent for each encounter signed, in a bulk run too; the encounter list refreshes on this
    // number.
    TGUIDNotifier Saved;
    Saved.ID = EncounterID;
    AppMessage(this, QString(), EncSignSavedMessage, reinterpret_cast<TZOLTMessageParam>(&Saved),
               0);
}

void TfrmEncounterSignOff::BulkSignOff() {
    stsBulk->Execute();
}

void TfrmEncounterSignOff::stsBulkStartProcessing() {
    TZOLTAbstractQuery Query;
    EncSignOpen(Query, QStringLiteral("SELECT DETAILID FROM USERS WHERE USERID = :UserID"),
                {{"UserID", Variant(EncSignUserID())}});
    // The user's DETAILID serves as the DOCTORID of the queries below. A user without a row gives
    // 0, which is handled as having no provider.
    const int DoctorID = Query.Eof() ? 0 : Query.Fields()[0]->AsInteger();
    Query.Close();
    if (DoctorID == 0) {
        EncSignMessage(EncSignText("Problem"),
                       EncSignText("The current user is not a provider or not linked to a "
                                   "provider.  Please log in using a provider account to use the "
                                   "bulk sign off."),
                       TZOLTMessageBoxKind::fkInformation);
        return;
    }
    // The count and the list below share one condition, so the number the user confirms follows
    // the same rule as the encounters that get signed.
    EncSignOpen(Query,
                QStringLiteral("SELECT Count(EncounterID) AS RESCOUNT") + EncUnsignedCondition,
                {{"DoctorID", Variant(DoctorID)}});
    const int Count = Query.Fields()[0]->AsInteger();
    Query.Close();
    if (Count == 0) {
        stsBulk->SetStatusMessage(EncSignText("This provider has no unsigned encounters."));
        return;
    }
    // Any result but frYes cancels before the first encounter is touched.
    if (KelMsgBox(EncSignText("Confirm"), EncSignText("Confirm"),
                  EncSignText("This will bulk sign %1 encounters for this provider.  There is no "
                              "undo for this operation.  Are you sure you want to sign ALL open "
                              "encounters?")
                      .arg(Count),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, false) != TZOLTMessageBoxResult::frYes) {
        stsBulk->SetStatusMessage(EncSignText("Operation canceled."));
        return;
    }
    // Cleared for each run, because a flag left from an earlier one would end the loop at once.
    FBulkAborted = false;
    EncSignOpen(Query, QStringLiteral("SELECT ENCOUNTERID") + EncUnsignedCondition,
                {{"DoctorID", Variant(DoctorID)}});
    // All IDs are read before the first signing, because signing changes the status the condition
    // filters on.
    QStringList IDs;
    for (; !Query.Eof(); Query.Next())
        IDs << Query.Fields()[0]->AsString();
    Query.Close();
    for (int I = 0; I < IDs.size() && !FBulkAborted; ++I) {
        // The gauge counts the encounter about to be signed: with four of them it gets 1 of 4
        // before the first is done.
        stsBulk->SetProgress(int(ZOLTLib::CalcPercent(std::uint32_t(I + 1), std::uint32_t(Count))));
        stsBulk->SetStatusMessage(EncSignText("Signing encounter %1 of %2").arg(I + 1).arg(Count));
        // Lets the window repaint and a click on its abort button arrive between two encounters.
        Application().ProcessMessages();
        DoSignOff(IDs[I]);
    }
    stsBulk->SetStatusMessage(
        FBulkAborted ? EncSignText("Operation aborted - encounter notes already signed by this "
                                   "operation remained signed.")
                     : EncSignText("Operation completed!"));
}

TModalResult SignOffEncounters(const TStrings &EncID, QWidget *AParentForm) {
    // The form lives until SignOff has returned the modal result or thrown.
    auto Form = std::make_unique<TfrmEncounterSignOff>(nullptr);
    Form->setWindowModality(Qt::ApplicationModal);
    return Form->SignOff(EncID, AParentForm);
}

TModalResult SignOffEncounter(const QString &EncounterID, QWidget *ParentForm) {
    TStringList List;
    List.Add(EncounterID);
    return SignOffEncounters(List, ParentForm);
}

// For an encounter that is gone ShowNote adds nothing, and the dialog still opens with the warning
// alone.
TModalResult SignOffEncounterShowingNote(const QString &EncounterID, QWidget *ParentForm) {
    auto Form = std::make_unique<TfrmEncounterSignOff>(nullptr);
    Form->setWindowModality(Qt::ApplicationModal);
    Form->ShowNote(EncounterID);
    TStringList List;
    List.Add(EncounterID);
    return Form->SignOff(List, ParentForm);
}

TEncounterSignOffBulkQuickNavWrapper::TEncounterSignOffBulkQuickNavWrapper() = default;
TEncounterSignOffBulkQuickNavWrapper::~TEncounterSignOffBulkQuickNavWrapper() = default;

void TEncounterSignOffBulkQuickNavWrapper::Execute(const QString &) {
    // The form itself is not shown; it carries the status window and its callbacks for the length
    // of this call.
    TfrmEncounterSignOff Form(nullptr);
    Form.BulkSignOff();
}

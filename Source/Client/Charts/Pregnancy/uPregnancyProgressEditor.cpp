/*
 * Implements two entry windows, one for a progress visit and one for an interim contact, and the
 * gestational age calculation that prefills a visit. Each window edits its row in cdsMain; Add
 * keeps the pregnancy's ID before it calls the base, because NewRecord writes it into the row. On
 * save the row goes into the caller's dataset, and then its key is announced to the open windows.
 * The contact window also works without a caller's dataset: it then opens a table of its own from
 * the pregnancy service and sends the contact there directly.
 */
#include "uPregnancyProgressEditor.h"
#include "uPregnancyRows.h"

#include "uPracticeSelectDataFrames.h"
#include "uVaccineRecordKinds.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmPregnancyProgressEditor, TfrmZOLTEditorSADataset)
KV_DEFINE_CLASS(TfrmPregnancyInterimContactEditor, TfrmZOLTEditorSADataset)

namespace {

// Both windows look up their texts under this one context. Changing the context string cuts them
// off from their translations, and Qt then shows the source text.
QString PpText(const char *Source) {
    return QCoreApplication::translate("uPregnancyProgressEditor", Source);
}

// What the visit and contact editors tell the open windows after a save: the row's key.
constexpr int PregnancyDetailSaved = 231;

// The message carries the address of a local object, which is gone once this function returns. A
// receiver has to read or copy the ID while AppMessage is running and must not keep the pointer.
void AnnounceDetail(const QString &ID) {
    TGUIDNotifier Notifier;
    Notifier.ID = ID;
    AppMessage(nullptr, QString(), PregnancyDetailSaved,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

// The control's name is built from the column, so RECORDDATE gives "dtpRECORDDATE", which differs
// in case from the member dtpRecordDate. A lookup by name has to use the column's spelling.
TKelDBDatePicker *NewDatePicker(TComponent *Owner, TDataSource *Source, const QString &Field) {
    auto *Picker = new TKelDBDatePicker(Owner);
    Picker->SetName(QStringLiteral("dtp") + Field);
    Picker->SetDataSource(Source);
    Picker->SetDataField(Field);
    return Picker;
}

} // namespace

// The copy's changes into the caller's dataset; a row it refuses raises.
static void ApplyIntoCaller(TfrmZOLTEditorSADataset *Editor) {
    // A row still being edited is not yet among the changes to apply, so it is posted first; in
    // browse state there is nothing to post.
    if (Editor->cdsMain->State() == TDataSetState::dsEdit ||
        Editor->cdsMain->State() == TDataSetState::dsInsert)
        Editor->cdsMain->Post();
    // The 0 is the number of errors tolerated: the first refused row ends the update.
    Editor->cdsMain->ApplyUpdates(0);
}

// Counts whole days from 280 days before the due date to the visit and splits them into weeks and
// days. With an EDD of 45000.5 and a visit on 44800.25, the start is 44720 and the span 80, so the
// result is 11 weeks and 3 days. A visit on the EDD gives 40 weeks 0 days, and a later one goes on
// counting. If either date is 0, or the visit lies before the start, it returns false with both
// outputs at 0.
bool PregnancyGestationalAge(TDateTime FinalEDD, TDateTime RecordDate, int &Weeks, int &Days) {
    Weeks = Days = 0;
    if (FinalEDD == 0 || RecordDate == 0)
        return false;
    // Both dates are floored before subtracting, so the time of day cannot shift the age: a
    // morning and an evening visit on one day count the same.
    const qint64 Start = qint64(std::floor(double(FinalEDD))) - 280;
    const qint64 Span = qint64(std::floor(double(RecordDate))) - Start;
    // A start after the visit means a wrong EDD: no age rather than a plausible one.
    if (Span < 0)
        return false;
    Weeks = int(Span / 7);
    Days = int(Span % 7);
    return true;
}

// -- the progress visit

TfrmPregnancyProgressEditor::TfrmPregnancyProgressEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(PpText("Progress Record"));
    SetKeyField(QStringLiteral("PREGNANCYDETAILID"));
    SetHelpContext(1350);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QFormLayout;
    Layout->addLayout(Top);
    dtpRecordDate = NewDatePicker(this, dsrMain, QStringLiteral("RECORDDATE"));
    // The recorded date cannot be blanked, as the contact date in the other window can.
    dtpRecordDate->SetAbleToClear(false);
    Top->addRow(PpText("Recorded Date"), dtpRecordDate);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    Top->addRow(PpText("Provider"), fraProvider);
    insProgress = new TInspector(this);
    insProgress->SetName(QStringLiteral("insProgress"));
    Layout->addWidget(insProgress, 1);
    using K = PregnancyRows::TKind;
    using C = PregnancyRows::TChoices;
    FRows = std::make_unique<PregnancyRows::TRowBinding>(insProgress, dsrMain);
    // Each entry gives the kind of row, its label and its column, and a Code row also names its
    // list of choices. Group and EndGroup enclose the two appointment rows and must stay paired.
    // The column names have to match those of the dataset behind dsrMain.
    FRows->Add({
        {K::Check, "Fetal Movement", "FETALMOVEMENT"},
        {K::Number, "Cervix - Sta", "CERVIXEXAMSTA"},
        {K::Check, "Preterm Labor Signs", "PRETERMLABORSIGNS"},
        {K::Code, "Presentation", "PRESENTATION", C::Presentation},
        {K::Number, "Cervix - Dilation (cm)", "CERVIXEXAMDIL"},
        {K::Number, "Cervix - Eff (%)", "CERVIXEXAMEFF"},
        {K::Number, "Blood Pressure - Systolic", "BLOODPRESSURESYS"},
        {K::Number, "Blood Pressure - Diastolic", "BLOODPRESSUREDIA"},
        {K::Number, "Weight (lbs)", "WEIGHT"},
        {K::Number, "Fetal Heart Rate", "FETALHEARTRATE"},
        {K::Number, "Gestation Weeks", "GESTATIONWEEKS"},
        {K::Number, "Gestation Days", "GESTATIONDAYS"},
        {K::Number, "Ultrasound Length", "ULTRASOUNDLENGTH"},
        {K::Number, "Fundal Height (cm)", "FUNDALHEIGHT"},
        {K::Group, "Next Appointment"},
        {K::Number, "In", "NEXTAPPOINTMENT"},
        {K::Code, "Unit", "NEXTAPPOINTMENTTYPE", C::AppointmentUnit},
        {K::EndGroup, ""},
        {K::Code, "Urine - Albumin", "URINEALBUMIN", C::Urine},
        {K::Code, "Urine - Glucose", "URINEGLUCOSE", C::Urine},
    });
    Layout->addWidget(new QLabel(PpText("Comments"), Client));
    memComments = new QPlainTextEdit(Client);
    memComments->setObjectName(QStringLiteral("memComments"));
    // The height is capped so that the inspector, added with stretch 1, takes the extra space when
    // the window grows.
    memComments->setMaximumHeight(90);
    VaccineWindows::BindMemo(memComments, dsrMain, QStringLiteral("PROGRESSCOMMENTS"));
    Layout->addWidget(memComments);
    resize(460, 640);
}

TfrmPregnancyProgressEditor::~TfrmPregnancyProgressEditor() = default;

bool TfrmPregnancyProgressEditor::Add(const QString &PregnancyID, TDataSet *Dataset,
                                      QWidget *AParentForm) {
    FPregnancyID = PregnancyID;
    return TfrmZOLTEditorSADataset::Add(Dataset, AParentForm);
}

// The due date has to be stored before the shorter Add runs, since NewRecord computes the age from
// it. A due date of 0 leaves the gestation columns as they are.
bool TfrmPregnancyProgressEditor::Add(const QString &PregnancyID, TDataSet *Dataset,
                                      TDateTime FinalEDD, QWidget *AParentForm) {
    FFinalEDD = FinalEDD;
    return Add(PregnancyID, Dataset, AParentForm);
}

void TfrmPregnancyProgressEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    // The key is made here and not by the server, so the row can be identified and announced
    // before the pregnancy itself is saved.
    Field("PREGNANCYDETAILID")->SetAsString(ZOLTEditorNewStringID());
    Field("PREGNANCYID")->SetAsString(FPregnancyID);
    const TDateTime Today = Date();
    Field("RECORDDATE")->SetAsDateTime(Today);
    int Weeks = 0, Days = 0;
    // The age is filled in only when both columns are empty. If either already has a value,
    // neither is written, so weeks and days never come from two different sources.
    if (Field("GESTATIONWEEKS")->IsNull() && Field("GESTATIONDAYS")->IsNull() &&
        PregnancyGestationalAge(FFinalEDD, Field("RECORDDATE")->AsDateTime(), Weeks, Days)) {
        Field("GESTATIONWEEKS")->SetAsInteger(Weeks);
        Field("GESTATIONDAYS")->SetAsInteger(Days);
    }
}

void TfrmPregnancyProgressEditor::OpenDatasets() {
    TfrmZOLTEditorSADataset::OpenDatasets();
    // The base has to open cdsMain first. Only then are there values for the rows to show and a
    // DOCTORID to hand to the provider frame.
    FRows->Refresh();
    fraProvider->SetKeyValue(cdsMain->FieldByName(QStringLiteral("DOCTORID"))->Value());
}

bool TfrmPregnancyProgressEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    // A null, empty or all-blank DOCTORID counts as no provider. The message is tied to the
    // provider frame, and returning false reports the record as not valid.
    if (cdsMain->FieldByName(QStringLiteral("DOCTORID"))->AsString().trimmed().isEmpty()) {
        IssueAtControl(fraProvider, PpText("Problem"),
                       PpText("There is no provider selected.  Please choose one."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmPregnancyProgressEditor::SaveChanges() {
    // A value still being typed in the inspector's cell editor is not yet in the dataset; without
    // this step the save would miss it.
    if (insProgress->Editing())
        insProgress->PostEditor();
    // A field can be set only in an edit or insert state, and FULLNAME is written on every save,
    // even when nothing else was changed.
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    // The grid shows the provider's name before the pregnancy is saved.
    cdsMain->FieldByName(QStringLiteral("FULLNAME"))->SetAsString(fraProvider->DataName());
    // Read before the base saves, so the announcement does not depend on where the dataset stands
    // afterwards.
    const QString ID = cdsMain->FieldByName(QStringLiteral("PREGNANCYDETAILID"))->AsString();
    TfrmZOLTEditorSADataset::SaveChanges();
    // Applied before announcing, so a window that reacts finds the row already in the caller's
    // dataset. If the row is refused, the exception skips the announcement.
    ApplyIntoCaller(this);
    AnnounceDetail(ID);
}

QString TfrmPregnancyProgressEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? PpText("Item") : PpText("item");
}

void TfrmPregnancyProgressEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    // Overrides the base's text for two kinds: 3 gives the capitalised "Item" and 4 the lower-case
    // "item". Other kinds keep what the base set.
    if (Kind == 3 || Kind == 4)
        Text = NeedDataName(Kind == 3);
}

// -- the interim contact

TfrmPregnancyInterimContactEditor::TfrmPregnancyInterimContactEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(PpText("Interim Contact"));
    SetKeyField(QStringLiteral("PREGNANCYPOSTDETAILID"));
    SetHelpContext(1350);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QFormLayout;
    Layout->addLayout(Top);
    dtpContactDate = NewDatePicker(this, dsrMain, QStringLiteral("CONTACTDATE"));
    Top->addRow(PpText("Contact Date"), dtpContactDate);
    Layout->addWidget(new QLabel(PpText("Comments"), Client));
    memComments = new QPlainTextEdit(Client);
    memComments->setObjectName(QStringLiteral("memComments"));
    VaccineWindows::BindMemo(memComments, dsrMain, QStringLiteral("CONTACTCOMMENTS"));
    Layout->addWidget(memComments, 1);
    resize(420, 320);
}

TfrmPregnancyInterimContactEditor::~TfrmPregnancyInterimContactEditor() = default;

TDataSet *TfrmPregnancyInterimContactEditor::OwnTable(const QString &PregnancyID) {
    // The service connection, adapter and table are made once, on first need, with this window as
    // owner. SaveChanges later takes a non-null FTable as the sign that the contact goes straight
    // to the service.
    if (!FTable) {
        FClient = new TZOLTROSvcClientDataModule(this, QStringLiteral("PregnanciesSvc"));
        FAdapter = new TDARemoteDataAdapter(this);
        FAdapter->SetRemoteService(FClient->RemoteSvc());
        FTable = new TDAMemDataTable(this);
        FTable->SetLogicalName(QStringLiteral("PEditor_CHPRGNCYPOSTDTAIL"));
        FTable->SetRemoteDataAdapter(FAdapter);
        FTable->Params().Add(QStringLiteral("PREGNANCYID"));
    }
    // Closed and reopened on each call so that the rows are fetched for the ID just set. This also
    // drops changes in FTable that were not sent.
    FTable->Close();
    FTable->Params().FindParam(QStringLiteral("PREGNANCYID"))->SetValue(Variant(PregnancyID));
    FTable->Open();
    // The fields are there once the table is open, so the key is marked here, after each Open. The
    // flag is added to the existing ones and marks the column that identifies a row in an update.
    if (TField *Key = FTable->FindField(QStringLiteral("PREGNANCYPOSTDETAILID")))
        Key->SetProviderFlags(Key->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
    return FTable;
}

bool TfrmPregnancyInterimContactEditor::Add(const QString &PregnancyID, TDataSet *Dataset,
                                            QWidget *AParentForm) {
    FPregnancyID = PregnancyID;
    return TfrmZOLTEditorSADataset::Add(Dataset ? Dataset : OwnTable(PregnancyID), AParentForm);
}

bool TfrmPregnancyInterimContactEditor::Edit(const QString &PregnancyID, const QString &ContactID,
                                             TDataSet *Dataset, QWidget *AParentForm) {
    FPregnancyID = PregnancyID;
    TDataSet *Rows = Dataset ? Dataset : OwnTable(PregnancyID);
    // The base edits the dataset's current row, so the cursor has to be on this contact first. An
    // unknown ID raises instead of opening some other contact.
    if (!Rows->Locate(QStringLiteral("PREGNANCYPOSTDETAILID"), Variant(ContactID), {}))
        throw Exception(QStringLiteral("TfrmPregnancyInterimContactEditor: there is no interim "
                                       "contact ") +
                        ContactID);
    return TfrmZOLTEditorSADataset::Edit(Rows, AParentForm);
}

void TfrmPregnancyInterimContactEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(QStringLiteral("PREGNANCYPOSTDETAILID"))
        ->SetAsString(ZOLTEditorNewStringID());
    cdsMain->FieldByName(QStringLiteral("PREGNANCYID"))->SetAsString(FPregnancyID);
    cdsMain->FieldByName(QStringLiteral("CONTACTDATE"))->SetAsDateTime(Date());
}

void TfrmPregnancyInterimContactEditor::SaveChanges() {
    const QString ID = cdsMain->FieldByName(QStringLiteral("PREGNANCYPOSTDETAILID"))->AsString();
    TfrmZOLTEditorSADataset::SaveChanges();
    if (!FTable) {
        ApplyIntoCaller(this);
        AnnounceDetail(ID);
        return;
    }
    // Outside the pregnancy editor the contact goes to the service at once, under the rules of
    // the pregnancy's save (a signed postpartum part 1 refuses it). The service's table is read
    // again before each try, and the contact written into it whole, so a refused try leaves
    // nothing behind and the next one sends it again.
    OwnTable(FPregnancyID);
    // Posting completes the row in cdsMain before its values are copied into the service's table.
    if (cdsMain->State() == TDataSetState::dsEdit || cdsMain->State() == TDataSetState::dsInsert)
        cdsMain->Post();
    // A contact the service does not have yet is appended, and one it has is edited. A new contact
    // saved twice from the same window is therefore appended the first time and found and edited
    // the second.
    if (FTable->Locate(QStringLiteral("PREGNANCYPOSTDETAILID"), Variant(ID), {}))
        FTable->Edit();
    else
        FTable->Append();
    // The columns are copied by name from this list; a column added to the contact is not sent
    // until it is named here too.
    for (const char *Name :
         {"PREGNANCYPOSTDETAILID", "PREGNANCYID", "CONTACTDATE", "CONTACTCOMMENTS"})
        FTable->FieldByName(QLatin1String(Name))
            ->SetValue(cdsMain->FieldByName(QLatin1String(Name))->Value());
    FTable->Post();
    try {
        FAdapter->ApplyUpdates({FTable});
    } catch (const EDAApplyUpdateFailed &E) {
        // The server's words, without the names of its tables and columns.
        QStringList Issues;
        // From a line such as "CONTACTDATE=Date is missing" only "Date is missing" is kept. The
        // cut is at the first equals sign, so later ones stay in the text. Lines without one are
        // dropped, and if no line has one the whole message is shown.
        for (const QString &Line : E.Message().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (const int Equal = Line.indexOf(QLatin1Char('=')); Equal >= 0)
                Issues << Line.mid(Equal + 1).trimmed();
        AppMsgBox(PpText("Problem"), PpText("Problem"),
                  Issues.isEmpty() ? E.Message() : Issues.join(QStringLiteral("\r\n")), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        // The user has already seen the reason, so the save ends with the silent exception. It
        // also skips the two lines below: the change stays pending in cdsMain and nothing is
        // announced.
        throw EAbort();
    }
    // The contact reached the service through FTable, not through cdsMain, so the change log of
    // cdsMain is merged by hand. Otherwise the saved change would still count as pending.
    cdsMain->MergeChangeLog();
    AnnounceDetail(ID);
}

QString TfrmPregnancyInterimContactEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? PpText("Item") : PpText("item");
}

void TfrmPregnancyInterimContactEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 3 || Kind == 4)
        Text = NeedDataName(Kind == 3);
}

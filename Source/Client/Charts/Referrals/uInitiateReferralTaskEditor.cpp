/*
 * Edits one row of CHORDREF: it shows what was requested as linked markup and records who the
 * patient was actually referred to, what was done about the appointment, and notes. User choices
 * are written into cdsMain, whose change events come back through dsrMain's OnDataChange to the
 * Show methods that set the controls. FUpdating breaks that circle while code, not the user, is
 * changing a field or control. The provider list must be filled before the record opens, since
 * both a lookup field and the combo box read names from it. Saving applies the row first, then
 * announces the referral, and completes the task only for status C or H.
 */
#include "uInitiateReferralTaskEditor.h"
#include "uReferralDirections.h"
#include "uReferralEditor.h"

#include "uDiagnosisData.h"
#include "uDoctorsData.h"
#include "uEncounterData.h"
#include "uPatientEditor.h"
#include "uPatientProcedures.h"
#include "uReferData.h"
#include "uReferInclude.h"
#include "uReferLocationEditor.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLabelMarkup.h"
#include "uZOLTLib.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "ZOLTDBTimeEdit.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/DBLookupFields.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmInitiateReferralTaskEditor, TfrmZOLTEditor)

namespace {

QString IrText(const char *Source) {
    return QCoreApplication::translate("uInitiateReferralTaskEditor", Source);
}

// Holds the one replacement printer shared by all editors. It starts out empty, and Print takes an
// empty one to mean the built-in directions printout.
TReferralDirectionsPrinter &IrPrinter() {
    static TReferralDirectionsPrinter Printer;
    return Printer;
}

QString IrEsc(const QString &Value) {
    return ZOLTLabelMarkupEscape(Value);
}

const QString IrIndent = QStringLiteral("<IND x=\"80\">");

// The address lines of the location the query stands on.
QString IrAddressLines(TdatReferData &Data) {
    // Reads whatever row the location query stands on, so a successful LookupReferLocation has to
    // come directly before the call; ShowProviderDetails moves the same query for its own label.
    const auto Text = [&Data](const char *Name) {
        return Data.qryReferLocation->FieldByName(QLatin1String(Name))->AsString();
    };
    const auto Line = [](const QString &Value) {
        return IrIndent + IrEsc(Value) + QStringLiteral("<BR>");
    };
    QString Out = Line(Text("STREET"));
    // Optional parts are left out rather than printed as blank lines: with no STREET2 and no phone
    // the result has two lines, street and then city line.
    if (!Text("STREET2").isEmpty())
        Out += Line(Text("STREET2"));
    Out += Line(Data.qryReferLocCSZ());
    if (!Text("PHONENUMBER").trimmed().isEmpty())
        Out += Line(ZOLTPhoneNumberText(Text("PHONENUMBER")));
    return Out;
}

} // namespace

// The order of the steps matters: FReferData exists before the provider list, whose scroll handler
// uses it, the list exists before the lookup field and combo box that refer to it, and
// OnDataChange is attached only after BuildControls has created the widgets it updates.
TfrmInitiateReferralTaskEditor::TfrmInitiateReferralTaskEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(IrText("Initiate Referral"));
    TableName = QStringLiteral("CHORDREF");
    SetKeyField(QStringLiteral("REFERRALID"));
    cdsMain->FieldDefs().Add(QStringLiteral("REFERRALID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(600);
    SetClientHeight(640);
    FReferData = new TdatReferData(this);

    tblProviders = new TMemDataSet(this);
    tblProviders->SetName(QStringLiteral("tblProviders"));
    tblProviders->FieldDefs().Add(QStringLiteral("REFERDOCTORID"), TFieldType::ftInteger);
    tblProviders->FieldDefs().Add(QStringLiteral("REFERFIELD"), TFieldType::ftString, 50);
    tblProviders->FieldDefs().Add(QStringLiteral("FULLNAME"), TFieldType::ftString, 100);
    tblProviders->FieldDefs().Add(QStringLiteral("REFERLOCATIONID"), TFieldType::ftInteger);
    tblProviders->FieldDefs().Add(QStringLiteral("REFERLOCATIONNAME"), TFieldType::ftString, 100);
    // The address label follows the row of tblProviders, not a field of the referral, so code that
    // wants another provider's details shown moves this list with Locate.
    tblProviders->AfterScroll = [this](TDataSet *) { ShowProviderDetails(); };
    dsrProviders = new TDataSource(this);
    dsrProviders->SetDataSet(tblProviders);

    // REFERLK turns ACTUALREFERID into a name by finding the same REFERDOCTORID in tblProviders
    // and taking its FULLNAME.
    SetLookupFieldDef(cdsMain->AddField(QStringLiteral("REFERLK"), TFieldType::ftString, 100,
                                        TFieldKind::fkLookup),
                      {QStringLiteral("ACTUALREFERID"), tblProviders,
                       QStringLiteral("REFERDOCTORID"), QStringLiteral("FULLNAME")});

    BuildControls();
    // A null Field means the record as a whole changed, so all three displays are refreshed;
    // otherwise only the one that depends on the field. Is dereferences Field and may therefore be
    // called only after the null test.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (FUpdating)
            return;
        const auto Is = [Field](const char *Name) {
            return Field->FieldName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
        };
        if (!Field) {
            ShowActual();
            ShowStatus();
            ShowNotes();
        } else if (Is("ACTUALREFERID")) {
            ShowActual();
        } else if (Is("APPOINTMENTSTATUS")) {
            ShowStatus();
        } else if (Is("APPOINTMENTNOTES")) {
            ShowNotes();
        }
    };
}

TfrmInitiateReferralTaskEditor::~TfrmInitiateReferralTaskEditor() = default;

// The provider and action radio buttons have different group boxes as parents, and Qt makes radio
// buttons exclusive per parent, so a choice in one box leaves the other alone.
void TfrmInitiateReferralTaskEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    const auto Named = [](auto *Widget, const char *Name) {
        Widget->setObjectName(QLatin1String(Name));
        return Widget;
    };

    auto *grpRequested = new QGroupBox(IrText("  Requested Referral"), Client);
    auto *Requested = new QVBoxLayout(grpRequested);
    lblRequest = Named(new QLabel(grpRequested), "lblRequest");
    lblRequest->setWordWrap(true);
    QObject::connect(lblRequest, &QLabel::linkActivated, this,
                     [this](const QString &Link) { Guarded([&] { RequestLinkActivated(Link); }); });
    Requested->addWidget(lblRequest);
    Layout->addWidget(grpRequested, 1);

    auto *Actual = new QGroupBox(IrText("  Actually Referred To"), Client);
    grpActual = Named(Actual, "grpActual");
    auto *ActualLayout = new QVBoxLayout(Actual);
    rbtRequested = Named(new QRadioButton(IrText("Requested provider"), Actual), "rbtRequested");
    rbtDifferent = Named(new QRadioButton(IrText("Different provider"), Actual), "rbtDifferent");
    for (const auto &[Button, Different] :
         {std::pair{rbtRequested, false}, std::pair{rbtDifferent, true}}) {
        ActualLayout->addWidget(Button);
        // The handler needs its own copy, because the loop variable is gone by the time of a
        // click. It listens to clicked, which setChecked does not emit, so ShowActual can set the
        // buttons without running ChooseActual.
        const bool Choice = Different;
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this, Choice] { Guarded([&] { ChooseActual(Choice); }); });
    }
    pnlDifferent = Named(new QWidget(Actual), "pnlDifferent");
    auto *DifferentLayout = new QVBoxLayout(pnlDifferent);
    DifferentLayout->setContentsMargins(20, 0, 0, 0);
    auto *SelectLine = new QHBoxLayout;
    SelectLine->addWidget(new QLabel(IrText("Select"), pnlDifferent));
    // The combo box has two sources: it lists rows from dsrProviders and stores the chosen key in
    // the referral's ACTUALREFERID. That change reaches ShowActual, so picking the requested
    // provider here switches the choice back to "Requested provider" and hides the panel, unless
    // the referral type is G.
    cbxProvider = Named(new TZOLTDBLookupComboBox(this), "cbxProvider");
    cbxProvider->setParent(pnlDifferent);
    cbxProvider->SetListSource(dsrProviders);
    cbxProvider->SetKeyField(QStringLiteral("REFERDOCTORID"));
    cbxProvider->SetListField(QStringLiteral("FULLNAME"));
    cbxProvider->SetDataSource(dsrMain);
    cbxProvider->SetDataField(QStringLiteral("ACTUALREFERID"));
    SelectLine->addWidget(cbxProvider, 1);
    DifferentLayout->addLayout(SelectLine);
    lblProviderDetails = Named(new QLabel(pnlDifferent), "lblProviderDetails");
    DifferentLayout->addWidget(lblProviderDetails);
    auto *ReasonLine = new QHBoxLayout;
    ReasonLine->addWidget(new QLabel(IrText("Reason"), pnlDifferent));
    edtReason = NewDBEdit(QStringLiteral("edtReason"), QStringLiteral("REASONFORDIFFERENCE"));
    edtReason->setParent(pnlDifferent);
    ReasonLine->addWidget(edtReason, 1);
    DifferentLayout->addLayout(ReasonLine);
    ActualLayout->addWidget(pnlDifferent);
    Layout->addWidget(Actual);

    auto *grpAction = new QGroupBox(IrText("  Action Taken"), Client);
    auto *Action = new QVBoxLayout(grpAction);
    rbtPatientCalls = Named(new QRadioButton(IrText("Patient will make appointment"), grpAction),
                            "rbtPatientCalls");
    rbtOfficeMade =
        Named(new QRadioButton(IrText("Appointment made by office"), grpAction), "rbtOfficeMade");
    rbtPending =
        Named(new QRadioButton(IrText("Referral is pending - do not mark complete"), grpAction),
              "rbtPending");
    // These letters are the values stored in APPOINTMENTSTATUS; ShowStatus maps them back to
    // buttons, and CheckValidity and SaveChanges test them, so a new code has to be added in all
    // of these places.
    for (const auto &[Button, Status] :
         {std::pair{rbtPatientCalls, "C"}, std::pair{rbtOfficeMade, "H"},
          std::pair{rbtPending, "P"}}) {
        const QString Code = QLatin1String(Status);
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this, Code] { Guarded([&] { ChooseStatus(Code); }); });
    }
    Action->addWidget(rbtPatientCalls);
    Action->addWidget(rbtOfficeMade);
    auto *DateLine = new QHBoxLayout;
    lblApptDate = new QLabel(IrText("Appointment &Date"), grpAction);
    dtpApptDate = Named(new TKelDBDatePicker(this), "dtpApptDate");
    dtpApptDate->setParent(grpAction);
    dtpApptDate->SetDataSource(dsrMain);
    dtpApptDate->SetDataField(QStringLiteral("APPOINTMENTDATE"));
    lblApptDate->setBuddy(dtpApptDate);
    lblApptTime = new QLabel(IrText("Time"), grpAction);
    edtApptTime = Named(new TZOLTDBTimeEdit(this), "edtApptTime");
    edtApptTime->setParent(grpAction);
    edtApptTime->SetDataSource(dsrMain);
    edtApptTime->SetDataField(QStringLiteral("APPOINTMENTTIME"));
    DateLine->addSpacing(20);
    DateLine->addWidget(lblApptDate);
    DateLine->addWidget(dtpApptDate);
    DateLine->addWidget(lblApptTime);
    DateLine->addWidget(edtApptTime);
    DateLine->addStretch();
    Action->addLayout(DateLine);
    Action->addWidget(rbtPending);
    Layout->addWidget(grpAction);

    auto *grpNotes = new QGroupBox(IrText("  Notes"), Client);
    auto *Notes = new QVBoxLayout(grpNotes);
    mmoNotes = Named(new QPlainTextEdit(grpNotes), "mmoNotes");
    // textChanged fires for setPlainText as well as for typing, so text put in by ShowNotes is
    // recognised by FUpdating and not written back. While typed text is stored, the same flag
    // keeps the field's change event from returning to ShowNotes.
    QObject::connect(mmoNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (FUpdating || !cdsMain->Active())
            return;
        Guarded([&] {
            const QScopedValueRollback<bool> Updating(FUpdating, true);
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("APPOINTMENTNOTES"))
                ->SetAsString(mmoNotes->toPlainText());
        });
    });
    Notes->addWidget(mmoNotes);
    Layout->addWidget(grpNotes, 1);

    bbnPrint = new TKelButton(this);
    bbnPrint->SetName(QStringLiteral("bbnPrint"));
    bbnPrint->SetParent(pnlZOLTEditorSideBar);
    bbnPrint->SetBounds(4, 241, 85, 25);
    bbnPrint->SetCaption(IrText("Print"));
    bbnPrint->OnClick = [this](TObject *) { Print(); };
}

QString TfrmInitiateReferralTaskEditor::Value(const char *Field) const {
    return cdsMain->FieldByName(QLatin1String(Field))->AsString();
}

int TfrmInitiateReferralTaskEditor::IntValue(const char *Field) const {
    return cdsMain->FieldByName(QLatin1String(Field))->AsInteger();
}

// The task is remembered before the edit starts because SaveChanges reads it later. An empty
// ATaskID is allowed: the referral is then saved without completing a task.
bool TfrmInitiateReferralTaskEditor::EditByTask(const QString &ATaskID, const QString &ReferralID,
                                                QWidget *AParentForm) {
    FTaskID = ATaskID;
    return TfrmZOLTEditor::Edit(ReferralID, AParentForm);
}

void TfrmInitiateReferralTaskEditor::PrepareToEdit(QWidget *AParentForm) {
    // Before the record opens, so that its lookup field finds the names.
    try {
        LoadProviders();
    } catch (...) {
        // Without a provider list the editor does not go on: it is cancelled, and the caller still
        // gets the exception.
        Cancel(true);
        throw;
    }
    TfrmZOLTEditor::PrepareToEdit(AParentForm);
}

// Rebuilds the list from the database for each edit. The inner join leaves out providers whose
// location row does not exist, and the list keeps the query's order by last, first and middle
// name.
void TfrmInitiateReferralTaskEditor::LoadProviders() {
    const QScopedValueRollback<bool> Updating(FUpdating, true);
    tblProviders->Close();
    tblProviders->CreateDataSet();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ReferDoc.ReferDoctorID, ReferDoc.ReferField, ReferDoc.ReferDoctorInactive, "
        "ReferDoc.ReferLocationID, ReferDoc.NamePrefix, ReferDoc.FirstName, "
        "ReferDoc.MiddleName, ReferDoc.LastName, ReferDoc.NameSuffix, ReferDoc.ReferType, "
        "ReferLoc.ReferLocationName, ReferLoc.ReferLocationInactive\nFROM ReferDoc\n"
        "INNER JOIN ReferLoc ON ReferDoc.ReferLocationID = ReferLoc.ReferLocationID\n"
        "ORDER BY ReferDoc.LastName, ReferDoc.FirstName, ReferDoc.MiddleName"));
    Query.Open();
    tblProviders->DisableControls();
    for (; !Query.Eof(); Query.Next()) {
        const auto Field = [&Query](const char *Name) {
            return Query.FieldByName(QLatin1String(Name));
        };
        // The values are matched by position, so they must stay in the order in which the
        // constructor adds the field definitions of tblProviders.
        tblProviders->AppendRecord(
            {Variant(Field("REFERDOCTORID")->AsInteger()), Variant(Field("REFERFIELD")->AsString()),
             Variant(BuildPatientName(Field("FIRSTNAME")->AsString(),
                                      Field("MIDDLENAME")->AsString(),
                                      Field("LASTNAME")->AsString(), QString())),
             Variant(Field("REFERLOCATIONID")->AsInteger()),
             Variant(Field("REFERLOCATIONNAME")->AsString())});
    }
    Query.Close();
    tblProviders->First();
    tblProviders->EnableControls();
}

void TfrmInitiateReferralTaskEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // Each record opens on the referral information, even if the previous one was left showing the
    // provider's notes.
    FNoteMode = false;
    TField *Actual = cdsMain->FieldByName(QStringLiteral("ACTUALREFERID"));
    // The list is put on the recorded provider, or on the first row if there is none or it is no
    // longer listed, so that ShowProviderDetails has a definite row to describe.
    if (Actual->IsNull() || !tblProviders->Locate(QStringLiteral("REFERDOCTORID"), Actual->Value()))
        tblProviders->First();
    ShowProviderDetails();
    ShowRequest();
    const QString Type = Value("REFERTYPE");
    // A referral to a location (L) has no provider to confirm or replace, so the whole box is
    // hidden. For type G there is no requested provider to keep, so that button is disabled and
    // ShowActual selects the other one.
    grpActual->setVisible(Type != QLatin1String("L"));
    rbtRequested->setEnabled(Type != QLatin1String("G"));
    ShowActual();
    ShowStatus();
    ShowNotes();
}

// Builds one of two views, chosen by FNoteMode: the provider's notes alone, or the full request.
// Text from the database passes through IrEsc so that characters such as an ampersand cannot act
// as markup. The href values are the keys that RequestLinkActivated compares, so both sides must
// change together.
QString TfrmInitiateReferralTaskEditor::RequestMarkup() {
    const QString Notes = Value("DOCTORNOTES");
    if (FNoteMode)
        return QStringLiteral("<A href=\"Notes\">Viewing provider's notes.  To view referral "
                              "information, click here.</A><BR>") +
               IrEsc(Notes);
    QString Out;
    TdatDoctorsData Doctors;
    if (Doctors.LookupDoctor(IntValue("DOCTORID")))
        Out += QStringLiteral("Requested By") + IrIndent + QStringLiteral("<B>") +
               IrEsc(Doctors.qryDoctorsFullName()) + QStringLiteral("</B> ");
    if (!Notes.isEmpty())
        Out += QStringLiteral("<A href=\"Notes\"><FONT bgcolor=\"#FFFF00\">Provider has entered "
                              "notes.  Click here to view.</FONT></A>");
    Out += QStringLiteral("<BR>");
    Out += QStringLiteral("For Patient") + IrIndent + QStringLiteral("<B>") +
           IrEsc(LookupPatientName(IntValue("PATIENTID"))) +
           QStringLiteral("</B> <A href=\"Patient\">view / edit</A><BR>");
    Out += QStringLiteral("Timeframe") + IrIndent + QStringLiteral("<B>") +
           IrEsc(GetReferTimeframeName(Value("REFERTIMEFRAME").toLatin1())) +
           QStringLiteral("</B><BR><BR>");
    const QString Type = Value("REFERTYPE");
    // What this key refers to depends on the type: for P it is looked up as a doctor, for L as a
    // location, and for G it is not used here because REFERDESCRIPTION supplies the text.
    const int ReferID = IntValue("REFERID");
    if (Type == QLatin1String("P")) {
        if (FReferData->LookupReferDoctor(ReferID)) {
            Out += QStringLiteral("To Provider") + IrIndent + QStringLiteral("<B>") +
                   IrEsc(FReferData->qryReferDocFullName()) +
                   QStringLiteral("</B> <A href=\"Referral\">view / edit</A><BR>");
            if (FReferData->LookupReferLocation(
                    FReferData->qryReferDoctor->FieldByName(QStringLiteral("REFERLOCATIONID"))
                        ->AsInteger()))
                Out += IrAddressLines(*FReferData);
        }
    } else if (Type == QLatin1String("L")) {
        if (FReferData->LookupReferLocation(ReferID)) {
            Out +=
                QStringLiteral("To Location") + IrIndent + QStringLiteral("<B>") +
                IrEsc(FReferData->qryReferLocation->FieldByName(QStringLiteral("REFERLOCATIONNAME"))
                          ->AsString()) +
                QStringLiteral("</B> <A href=\"Location\">view / edit</A><BR>");
            Out += IrAddressLines(*FReferData);
        }
    } else if (Type == QLatin1String("G")) {
        // Escaped, an ampersand shows as itself: no doubling.
        Out += QStringLiteral("To Specialist") + IrIndent + QStringLiteral("<B>") +
               IrEsc(Value("REFERDESCRIPTION")) + QStringLiteral("</B><BR>");
    }
    TdatEncounterData Encounter;
    if (Encounter.LookupProblemsByEncounter(Value("ENCOUNTERID"))) {
        TdatDiagnosisData Diagnoses;
        QString Lines;
        int Number = 0;
        TZOLTAbstractQuery &Problems = *Encounter.qryProblemsByEncounter;
        for (; !Problems.Eof(); Problems.Next()) {
            // Problems whose diagnosis cannot be found are skipped before the number is raised, so
            // the list has no gaps: of three problems with the second unknown, the others appear
            // as 1) and 2).
            if (!Diagnoses.LookupDiagnosis(
                    Problems.FieldByName(QStringLiteral("DIAGNOSISCODEID"))->AsInteger()))
                continue;
            const auto Text = [&Diagnoses](const char *Name) {
                return Diagnoses.qryDiagCode->FieldByName(QLatin1String(Name))->AsString();
            };
            Lines += IrIndent + QString::number(++Number) + QStringLiteral(") ") +
                     IrEsc(Text("DIAGNOSISCODE")) + QStringLiteral("<IND x=\"135\">") +
                     IrEsc(Text("DIAGNOSISCODENAME")) + QStringLiteral("<BR>");
        }
        // No line break follows the heading, because each line starts with its own indent; the
        // first diagnosis therefore stands beside the heading and the rest line up below it.
        Out += QStringLiteral("<BR>Diagnosis") + Lines;
    }
    return Out;
}

void TfrmInitiateReferralTaskEditor::ShowRequest() {
    ZOLTSetLabelMarkup(lblRequest, RequestMarkup());
}

// Both link targets that use REFERID are unambiguous, because RequestMarkup writes "Referral" only
// for type P and "Location" only for type L. "Notes" appears in both views and therefore works as
// a toggle. Any other link is ignored.
void TfrmInitiateReferralTaskEditor::RequestLinkActivated(const QString &Link) {
    if (Link == QLatin1String("Patient")) {
        EditPatientMDI(IntValue("PATIENTID"), this);
    } else if (Link == QLatin1String("Referral")) {
        EditReferralByDoctorMDI(IntValue("REFERID"), this);
    } else if (Link == QLatin1String("Location")) {
        EditReferralLocationMDI(IntValue("REFERID"), this);
    } else if (Link == QLatin1String("Notes")) {
        FNoteMode = !FNoteMode;
        ShowRequest();
    }
}

void TfrmInitiateReferralTaskEditor::ChooseActual(bool Different) {
    {
        // Both choices first set ACTUALREFERID to the requested key, so "Different provider"
        // starts from the requested one until another is picked. The flag is essential: with
        // REFERID 12 the field becomes 12 too, and ShowActual, seeing equal keys, would at once
        // select "Requested provider" again and hide the panel just opened.
        const QScopedValueRollback<bool> Updating(FUpdating, true);
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(QStringLiteral("ACTUALREFERID"))
            ->SetValue(cdsMain->FieldByName(QStringLiteral("REFERID"))->Value());
    }
    (Different ? rbtDifferent : rbtRequested)->setChecked(true);
    pnlDifferent->setVisible(Different);
    TField *Actual = cdsMain->FieldByName(QStringLiteral("ACTUALREFERID"));
    if (!Actual->IsNull())
        tblProviders->Locate(QStringLiteral("REFERDOCTORID"), Actual->Value());
}

// Derives the choice from the data, as no field stores it. With REFERID 12, an ACTUALREFERID of
// null or 12 shows "Requested provider" and 15 shows "Different provider"; type G shows the latter
// whatever the keys are. "Different provider" saved with an unchanged key therefore reopens as
// "Requested provider".
void TfrmInitiateReferralTaskEditor::ShowActual() {
    if (!cdsMain->Active())
        return;
    TField *Actual = cdsMain->FieldByName(QStringLiteral("ACTUALREFERID"));
    // A generic referral names no provider to keep.
    const bool Different = Value("REFERTYPE") == QLatin1String("G") ||
                           !(Actual->IsNull() || Actual->AsInteger() == IntValue("REFERID"));
    {
        const QScopedValueRollback<bool> Updating(FUpdating, true);
        (Different ? rbtDifferent : rbtRequested)->setChecked(true);
        if (!Actual->IsNull())
            tblProviders->Locate(QStringLiteral("REFERDOCTORID"), Actual->Value());
    }
    pnlDifferent->setVisible(Different);
    // Called explicitly because the list is not moved when ACTUALREFERID is null, and then no
    // scroll event would refresh the label.
    ShowProviderDetails();
}

void TfrmInitiateReferralTaskEditor::ShowProviderDetails() {
    // The order of the tests matters: the location key is read only once the list is known to be
    // open and to have a row. If any test fails the label is emptied, so it never keeps the
    // address of an earlier provider.
    if (!tblProviders->Active() || tblProviders->IsEmpty() ||
        !FReferData->LookupReferLocation(
            tblProviders->FieldByName(QStringLiteral("REFERLOCATIONID"))->AsInteger())) {
        ZOLTSetLabelMarkup(lblProviderDetails, QString());
        return;
    }
    const auto Text = [this](const char *Name) {
        return FReferData->qryReferLocation->FieldByName(QLatin1String(Name))->AsString();
    };
    // Opens bold type, which each piece of text below closes again after its value.
    const QString Indent = QStringLiteral("<IND x=\"50\"><B>");
    QString Street = IrEsc(Text("STREET"));
    if (!Text("STREET2").isEmpty())
        Street += QStringLiteral(", ") + IrEsc(Text("STREET2"));
    ZOLTSetLabelMarkup(
        lblProviderDetails,
        QStringLiteral("Address") + Indent + Street + QStringLiteral("</B><BR>") + Indent +
            IrEsc(FReferData->qryReferLocCSZ()) + QStringLiteral("</B><BR>Phone") + Indent +
            IrEsc(ZOLTPhoneNumberText(Text("PHONENUMBER"))) + QStringLiteral("</B>"));
}

// Only writes the field. Unlike ChooseActual it leaves FUpdating alone, because here the change
// event is wanted: it brings ShowStatus to show or hide the date and time.
void TfrmInitiateReferralTaskEditor::ChooseStatus(const QString &Status) {
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(QStringLiteral("APPOINTMENTSTATUS"))->SetAsString(Status);
}

void TfrmInitiateReferralTaskEditor::ShowStatus() {
    if (!cdsMain->Active())
        return;
    const QString Status = Value("APPOINTMENTSTATUS");
    // Any value other than C or H, including an empty one, is shown as pending. This sets only the
    // button; the field keeps its value until the user clicks.
    QRadioButton *Checked = Status == QLatin1String("C")   ? rbtPatientCalls
                            : Status == QLatin1String("H") ? rbtOfficeMade
                                                           : rbtPending;
    Checked->setChecked(true);
    for (QWidget *Widget :
         std::initializer_list<QWidget *>{lblApptDate, dtpApptDate, lblApptTime, edtApptTime})
        Widget->setVisible(Checked == rbtOfficeMade);
}

void TfrmInitiateReferralTaskEditor::ShowNotes() {
    if (!cdsMain->Active())
        return;
    const QString Notes = Value("APPOINTMENTNOTES");
    // While the user types, the field already equals the text. Setting it again would move the
    // cursor to the start and discard the undo history, so equal text is left alone.
    if (mmoNotes->toPlainText() == Notes)
        return;
    const QScopedValueRollback<bool> Updating(FUpdating, true);
    mmoNotes->setPlainText(Notes);
}

bool TfrmInitiateReferralTaskEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Brings input still held in the bound controls into the fields, so that a date or time just
    // typed is seen by the checks below.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    // Only an appointment made by the office needs a date and time. The date is tested first, so
    // if both are missing the user is told about the date and sent to that control.
    if (Value("APPOINTMENTSTATUS") != QLatin1String("H"))
        return true;
    const auto Refuse = [this](QWidget *Control, const char *What) {
        IssueAtControl(Control, IrText("Problem"),
                       IrText("You have selected that there is appointment information.  You "
                              "must enter an appointment %1.")
                           .arg(IrText(What)),
                       TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (cdsMain->FieldByName(QStringLiteral("APPOINTMENTDATE"))->IsNull())
        return Refuse(dtpApptDate, "date");
    if (cdsMain->FieldByName(QStringLiteral("APPOINTMENTTIME"))->IsNull())
        return Refuse(edtApptTime, "time");
    return true;
}

void TfrmInitiateReferralTaskEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Null fields are passed over so that the record is not put into edit mode merely to clear
    // something already empty.
    const auto Clear = [this](const char *Name) {
        TField *Field = cdsMain->FieldByName(QLatin1String(Name));
        if (Field->IsNull())
            return;
        ZOLTDBLib::EditMode(cdsMain);
        Field->Clear();
    };
    // The date and time controls are hidden for this choice, so values entered earlier would
    // otherwise be stored unseen. A pending referral keeps them.
    if (rbtPatientCalls->isChecked()) {
        Clear("APPOINTMENTDATE");
        Clear("APPOINTMENTTIME");
    }
    // Goes by the button, not the keys: a reason is kept under "Different provider" even if the
    // key still equals the requested one.
    if (rbtRequested->isChecked())
        Clear("REASONFORDIFFERENCE");
    // The cleared fields are posted before the row is applied. The notice and the task completion
    // come last, so an exception while applying leaves the task open and announces nothing.
    cdsMain->CheckBrowseMode();
    ZOLTAdminApplyInTransaction({cdsMain});
    uReferralEditor::TellReferralSaved(Value("ENCOUNTERID"), PKValue());
    const QString Status = Value("APPOINTMENTSTATUS");
    // A pending referral is saved like the others, but its task stays open to be taken up again.
    if (!FTaskID.isEmpty() && (Status == QLatin1String("C") || Status == QLatin1String("H")))
        uReferralEditor::CompleteReferralTask(FTaskID);
}

void TfrmInitiateReferralTaskEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = IrText("Item");
    else if (Kind == 4)
        Text = IrText("item");
}

void TfrmInitiateReferralTaskEditor::Print() {
    // The printout is produced from the referral's key alone, so unsaved changes are saved first;
    // if the save is refused, for example for a missing appointment date, nothing is printed.
    if (Modified() && !Save(false, true, true))
        return;
    if (IrPrinter())
        IrPrinter()(PKValue());
    else
        PrintReferralDirections(PKValue(), true);
}

void uInitiateReferralTaskEditor::EditInitiateReferralTask(const QString &TaskID,
                                                           const QString &ReferralID,
                                                           QWidget *ParentForm) {
    // The application object, not ParentForm, is the owner of the new editor; ParentForm is only
    // handed on to the edit call.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmInitiateReferralTaskEditor>(&Application());
    Editor->EditByTask(TaskID, ReferralID, ParentForm);
}

// Applies to editors already open as well, since Print looks the printer up on each use. Passing
// an empty one brings back the built-in printout.
void SetReferralDirectionsPrinter(TReferralDirectionsPrinter Printer) {
    IrPrinter() = std::move(Printer);
}

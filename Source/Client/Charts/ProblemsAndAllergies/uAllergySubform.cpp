/*
 * Shows a patient's active allergies with the state of their review, and lets the user add, edit
 * and remove allergies, mark the list reviewed or set the NKDA flag. The list is an in-memory copy
 * filled by a query, while the review row of ChAlrgUp is read and written through a provider and a
 * client dataset. Init sets the patient and loads both. Edits happen in other windows, whose Saved
 * and Removed messages bring the form to reload; review changes go through StampReview. The frame
 * at the end only embeds this form.
 */
#include "uAllergySubform.h"
#include "uAllergyEditor.h"
#include "uAllergyInclude.h"

#include "uChartsGlobals.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "qnAlertPanel.h"
#include "qnPanelContainer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "DB/Provider.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmAllergySubform, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfraAllergyFrame, TZOLTFrame)

namespace {

QString AlsText(const char *Source) {
    return QCoreApplication::translate("uAllergySubform", Source);
}

// Left joins keep an allergy that has no drug or no category; an inner join would drop freely
// named ones. The selected columns must cover those uAllergyInclude copies without Removal,
// because each is fetched from this query by name. Only rows whose inactive flag is exactly 'F'
// are listed.
const char AlsSql[] = "SELECT\n"
                      "  CHALRG.ALLERGYID,\n"
                      "  CHALRG.ALLERGYDATE,\n"
                      "  CHALRG.ALLERGYNAME,\n"
                      "  CHALRG.ALLERGYSEVERITY,\n"
                      "  CHALRG.ALLERGYTYPE,\n"
                      "  CHALRG.ALLERGYREACTION,\n"
                      "  CHDRUGS.TRADENAME,\n"
                      "  CHALRCATEGORY.CATEGORYDESCRIPTIONPLURAL\n"
                      "FROM\n"
                      "  CHALRG\n"
                      "LEFT JOIN CHDRUGS ON CHDRUGS.DRUGID = CHALRG.DRUGID\n"
                      "LEFT JOIN CHALRCATEGORY ON CHALRCATEGORY.EXT_ALR_CATEGORY_ID = "
                      "CHALRG.EXT_ALR_CATEGORY_ID\n"
                      "WHERE\n"
                      "  PATIENTID = :PATIENTID AND\n"
                      "  ALLERGYINACTIVE = 'F'";

// The pictures of the list and its alerts, by the list's indexes.
constexpr int AlsDrugImage = 3;
// These indexes are positions in the Names array of AlsNewImages; moving an entry there means
// changing the constant here.
constexpr int AlsWarningImage = 5;
constexpr int AlsInformationImage = 6;
constexpr int AlsFoodImage = 7;

TCustomImageList *AlsNewImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    // Empty names hold the unused positions, so that "DrugsSmall" lands on index 3 and
    // "FoodAllergySmall" on 7. An unnamed picture, or one that cannot be found, is replaced by a
    // transparent one rather than skipped, as skipping would shift all later indexes.
    const char *const Names[] = {
        "", "", "", "DrugsSmall", "", "ZOLTBalloonWarning", "ZOLTBalloonInfo", "FoodAllergySmall"};
    for (const char *Name : Names) {
        QImage Image =
            *Name && ChartsGlobals() ? ChartsGlobals()->Image(QLatin1String(Name)) : QImage();
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return Images;
}

QString AlsField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// 'T', or 'Y' as older rows keep it, in any case.
bool AlsIsTrue(const QString &Flag) {
    // Only the first character counts: "T", "true" and "y" are true, while "F" and an empty flag
    // are false.
    const QString First = Flag.left(1).toUpper();
    return First == QLatin1String("T") || First == QLatin1String("Y");
}

TZOLTLogin *AlsLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

} // namespace

TfrmAllergySubform::TfrmAllergySubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    memAllergies = new TMemDataSet(this);
    memAllergies->SetName(QStringLiteral("memAllergies"));
    // The description gets 150 characters, enough for the longest of its three sources, the trade
    // name.
    uAllergyInclude::AddAllergyListFields(*memAllergies, false, 150);
    memAllergies->AddField(QStringLiteral("IMAGEINDEX"), TFieldType::ftInteger);
    memAllergies->CreateDataSet();
    dsrAllergies = new TDataSource(this);
    dsrAllergies->SetDataSet(memAllergies);
    // Moving to another row, or gaining and losing rows, changes what Edit and Remove may do, so
    // the actions are worked out again on each data change.
    dsrAllergies->OnDataChange = [this](TObject *, TField *) { UpdateFormActions(); };

    qryAllergyUpdate = new TZOLTAbstractQuery(this);
    qryAllergyUpdate->SetName(QStringLiteral("qryAllergyUpdate"));
    qryAllergyUpdate->SQL()->SetText(
        QStringLiteral("SELECT * FROM ChAlrgUp WHERE PatientID = :PatientID"));
    qryAllergyUpdate->ParamByName(QStringLiteral("PatientID"))->SetDataType(TFieldType::ftInteger);
    // Fields are made anew when the query opens, so the key flag is set after each open. The
    // provider needs it to find the row to update, since upWhereKeyOnly matches on key fields
    // alone and does not compare the other columns with their old values.
    qryAllergyUpdate->AfterOpen = [](TDataSet *DataSet) {
        if (TField *Key = DataSet->FindField(QStringLiteral("ALLERGYUPDATEID")))
            Key->SetProviderFlags(Key->ProviderFlags() | ProviderFlag(TProviderFlag::pfInUpdate) |
                                  ProviderFlag(TProviderFlag::pfInKey));
    };
    dspAllergyUpdate = new TDataSetProvider(this);
    dspAllergyUpdate->SetName(QStringLiteral("dspAllergyUpdate"));
    dspAllergyUpdate->SetDataSet(qryAllergyUpdate);
    dspAllergyUpdate->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    cdsAllergyUpdate = new TClientDataSet(this);
    cdsAllergyUpdate->SetName(QStringLiteral("cdsAllergyUpdate"));
    cdsAllergyUpdate->SetProvider(dspAllergyUpdate);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto *Top = new QHBoxLayout;
    Layout->addLayout(Top);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    Top->addWidget(lblHeader, 1);
    // Creates a toolbar action whose handler runs inside Guarded, so an exception from a click is
    // dealt with there and does not travel through Qt's signal code.
    const auto Add = [this](QToolBar *Bar, const char *Name, const char *Caption,
                            std::function<void()> Run) {
        QAction *A = Bar->addAction(AlsText(Caption));
        A->setObjectName(QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    // One row: the header, then the list's actions and the review's.
    tbrAllergies = new QToolBar(this);
    tbrAllergies->setObjectName(QStringLiteral("tbrAllergies"));
    tbrAllergies->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAdd = Add(tbrAllergies, "actAdd", "Add", [this] { AddClick(); });
    actEdit = Add(tbrAllergies, "actEdit", "Edit", [this] { EditClick(); });
    actRemove = Add(tbrAllergies, "actRemove", "Remove", [this] { RemoveClick(); });
    Top->addWidget(tbrAllergies);
    tbrReview = new QToolBar(this);
    tbrReview->setObjectName(QStringLiteral("tbrReview"));
    tbrReview->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actNKDA = Add(tbrReview, "actNKDA", "NKDA", [this] { NKDAClick(); });
    // Qt flips a checkable action before it emits triggered, which is why NKDAClick first puts the
    // check back to the stored flag.
    actNKDA->setCheckable(true);
    actReviewed = Add(tbrReview, "actReviewed", "Reviewed", [this] { ReviewedClick(); });
    Top->addWidget(tbrReview);

    imlAllergies = AlsNewImages(this);
    pnlAlerts = new TqnAlertPanel(this);
    pnlAlerts->setObjectName(QStringLiteral("pnlAlerts"));
    pnlAlerts->setParent(this);
    pnlAlerts->SetImages(imlAllergies);
    pnlAlerts->setFixedHeight(0);
    // The strip is as high as its alerts; the layout must not give it more or less.
    pnlAlerts->OnExpand = [this](TObject *, int NewHeight) {
        Guarded([&] { pnlAlerts->setFixedHeight(NewHeight); });
    };
    pnlAlerts->hide();
    Layout->addWidget(pnlAlerts);

    tlsAllergies = new TdxDBTreeList(this);
    tlsAllergies->setObjectName(QStringLiteral("tlsAllergies"));
    tlsAllergies->setParent(this);
    tlsAllergies->SetKeyField(QStringLiteral("ALLERGYID"));
    tlsAllergies->SetImages(imlAllergies);
    tlsAllergies->SetImageIndexField(QStringLiteral("IMAGEINDEX"));
    tlsAllergies->SetShowRoot(false);
    tlsAllergies->SetShowLines(false);
    tlsAllergies->SetShowButtons(false);
    for (const auto &[Field, Caption, Width] : {std::tuple{"ALLERGYDESC", "Allergy", 200},
                                                std::tuple{"ALLERGYREACTION", "Reaction", 200}}) {
        TTreeListColumn *Column = tlsAllergies->CreateColumn();
        Column->SetCaption(AlsText(Caption));
        Column->SetFieldName(QLatin1String(Field));
        Column->SetWidth(Width);
    }
    tlsAllergies->SetDataSource(dsrAllergies);
    // A double click bypasses the action, so it must respect the same enabled state: nothing opens
    // when read-only or without a row.
    tlsAllergies->OnDblClick = [this](TObject *) {
        if (actEdit->isEnabled())
            EditClick();
    };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(tlsAllergies);
        } catch (const Exception &) {
            // Without the user's preferences the list keeps the system's colours.
        }
    }
    Layout->addWidget(tlsAllergies, 1);
    ShowHeader(AlsText("Allergies (Never Reviewed)"));
    UpdateFormActions();
}

TfrmAllergySubform::~TfrmAllergySubform() = default;

void TfrmAllergySubform::Init(std::int32_t PatientID, bool AReadOnly) {
    // Inside a panel container the container's own header carries the caption, as ShowHeader finds
    // it the same way, so the label here would only be an empty duplicate.
    for (QWidget *Up = parentWidget(); Up; Up = Up->parentWidget())
        if (dynamic_cast<TqnPanelContainerItem *>(Up)) {
            lblHeader->hide();
            break;
        }
    show();
    // The patient must be set before the next two calls: SetReadOnly works out the actions from it
    // and AllergyRefresh loads by it.
    FPatientID = PatientID;
    SetReadOnly(AReadOnly);
    AllergyRefresh();
}

void TfrmAllergySubform::SetReadOnly(bool Value) {
    TfrmZOLTDBForm::SetReadOnly(Value);
    tbrAllergies->setVisible(!Value);
    tbrReview->setVisible(!Value);
    UpdateFormActions();
}

void TfrmAllergySubform::AllergyRefresh() {
    LoadAllergies();
    LoadAllergyReview();
}

bool TfrmAllergySubform::HasRows() const {
    return memAllergies->Active() && !memAllergies->IsEmpty();
}

// Rebuilds the in-memory list from the database and then the alerts. Without a patient, that is
// with an ID of 0 or less, the list is emptied and no query runs. Afterwards the first row is
// current, so an earlier selection is not kept.
void TfrmAllergySubform::LoadAllergies() {
    const TZOLTSearchWaitCursor Wait;
    ++FLoads;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(AlsSql));
    Query.ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    tlsAllergies->LockRefresh();
    memAllergies->DisableControls();
    // Must run exactly once on success and on failure alike; a missed call would leave the list
    // and its controls frozen.
    const auto Done = [this] {
        memAllergies->EnableControls();
        tlsAllergies->UnlockRefresh();
    };
    try {
        memAllergies->EmptyDataSet();
        if (FPatientID > 0) {
            Query.Open();
            for (; !Query.Eof(); Query.Next()) {
                uAllergyInclude::AppendAllergyListRow(Query, *memAllergies, false);
                // Read from the row just appended, which is still in insert, so the picture can be
                // set before the post. Only "D" and "F" get one; other types leave IMAGEINDEX
                // unset.
                const QString Type = AlsField(*memAllergies, "ALLERGYTYPE");
                TField *Image = memAllergies->FieldByName(QStringLiteral("IMAGEINDEX"));
                if (Type == QLatin1String("D"))
                    Image->SetAsInteger(AlsDrugImage);
                else if (Type == QLatin1String("F"))
                    Image->SetAsInteger(AlsFoodImage);
                memAllergies->Post();
            }
            Query.Close();
        }
        memAllergies->First();
    } catch (...) {
        // The list may be half filled at this point. The controls are released and the actions
        // matched to the rows present before the error goes on to the caller.
        Done();
        UpdateFormActions();
        throw;
    }
    Done();
    GetAlerts();
    UpdateFormActions();
}

// Closing both datasets matters: the client dataset holds its own copy of the row, and only a
// fresh open with the current patient replaces it. Any change in it that was not applied is lost.
void TfrmAllergySubform::ReadAllergyUpdate() {
    cdsAllergyUpdate->Close();
    qryAllergyUpdate->Close();
    qryAllergyUpdate->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    cdsAllergyUpdate->Open();
}

void TfrmAllergySubform::LoadAllergyReview() {
    ReadAllergyUpdate();
    UpdateFormActions();
}

// False when the review row is not loaded or does not exist, so a patient never reviewed counts as
// not flagged.
bool TfrmAllergySubform::NKDA() const {
    return cdsAllergyUpdate->Active() && !cdsAllergyUpdate->IsEmpty() &&
           AlsIsTrue(cdsAllergyUpdate->FieldByName(QStringLiteral("NKDA"))->AsString());
}

void TfrmAllergySubform::ShowHeader(const QString &Text) {
    // The text is kept in FHeader wherever it is shown. The nearest container item above the form
    // gets it; the form's own label is used only when there is none.
    FHeader = Text;
    for (QWidget *Up = parentWidget(); Up; Up = Up->parentWidget())
        if (auto *Item = dynamic_cast<TqnPanelContainerItem *>(Up)) {
            Item->SetHeaderCaption(Text);
            return;
        }
    lblHeader->setText(QStringLiteral("  ") + Text);
}

// Reads the review row afresh and rebuilds the alert strip and header from it. A missing row, a
// null date or a date of 0 all count as never reviewed; then the warning is the sole alert and the
// NKDA notice is not shown, even if the flag is set.
void TfrmAllergySubform::GetAlerts() {
    pnlAlerts->BeginUpdate();
    pnlAlerts->Clear();
    ReadAllergyUpdate();
    TField *Reviewed = cdsAllergyUpdate->IsEmpty()
                           ? nullptr
                           : cdsAllergyUpdate->FieldByName(QStringLiteral("ALLERGYUPDATEDATE"));
    if (!Reviewed || Reviewed->IsNull() || Reviewed->AsDateTime().Value() == 0) {
        TqnAlert *Alert = pnlAlerts->AddAlert();
        Alert->SetImageIndex(AlsWarningImage);
        Alert->SetCaption(AlsText("Allergies have not been reviewed."));
        ShowHeader(AlsText("Allergies (Never Reviewed)"));
    } else {
        if (NKDA()) {
            TqnAlert *Alert = pnlAlerts->AddAlert();
            Alert->SetImageIndex(AlsInformationImage);
            Alert->SetCaption(AlsText("Patient has NKDA."));
        }
        const TDateTime When = Reviewed->AsDateTime();
        // Whole days are compared, the fraction being the time of day: 45000.75 and 45000 both
        // floor to 45000 and read "Today", while 44999 is shown as a date.
        ShowHeader(AlsText("Allergies (Last Reviewed %1)")
                       .arg(std::floor(When.Value()) == std::floor(Date().Value())
                                ? AlsText("Today")
                                : FormatDateTime(QStringLiteral("mm/dd/yyyy"), When)));
    }
    pnlAlerts->setVisible(pnlAlerts->AlertCount() > 0);
    // Free to take its new rows; OnExpand fixes the height again.
    pnlAlerts->setMinimumHeight(0);
    pnlAlerts->setMaximumHeight(QWIDGETSIZE_MAX);
    pnlAlerts->EndUpdate();
    pnlAlerts->UpdateAlerts();
}

QString TfrmAllergySubform::FocusedAllergyID() const {
    return HasRows() ? memAllergies->FieldByName(QStringLiteral("ALLERGYID"))->AsString()
                     : QString();
}

// The one place that decides which actions are available: all need a patient and a form that is
// not read-only, and Edit and Remove also need a row. Setting the check from the stored flag does
// not run NKDAClick, because Qt emits triggered for user activation and not for setChecked.
void TfrmAllergySubform::UpdateFormActions() {
    const bool Editable = !ReadOnly() && FPatientID > 0;
    const bool Rows = HasRows();
    actAdd->setEnabled(Editable);
    actNKDA->setEnabled(Editable);
    actReviewed->setEnabled(Editable);
    actEdit->setEnabled(Editable && Rows);
    actRemove->setEnabled(Editable && Rows);
    actNKDA->setChecked(NKDA());
}

void TfrmAllergySubform::AddClick() {
    if (!actAdd->isEnabled())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAllergyEditor>(&Application());
    // The list is not touched here; the new allergy appears when the editor's Saved message
    // reaches HandMessage.
    Editor->Add(FPatientID, nullptr);
}

void TfrmAllergySubform::EditClick() {
    if (actEdit->isEnabled())
        uAllergyEditor::EditAllergy(FocusedAllergyID());
}

void TfrmAllergySubform::RemoveClick() {
    if (actRemove->isEnabled())
        uAllergyEditor::RemoveAllergy(FocusedAllergyID(), FPatientID, true, this);
}

void TfrmAllergySubform::StampReview(const std::function<void()> &Change) {
    // Works on the row as it is stored now, not as it was when the form loaded. If there is none
    // yet, one is made with a new ID and the flag "F"; otherwise the existing row is edited, so
    // repeated reviews overwrite the date and user instead of adding rows.
    ReadAllergyUpdate();
    if (cdsAllergyUpdate->IsEmpty()) {
        cdsAllergyUpdate->Append();
        cdsAllergyUpdate->FieldByName(QStringLiteral("ALLERGYUPDATEID"))
            ->SetAsString(ZOLTEditorNewStringID());
        cdsAllergyUpdate->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
        cdsAllergyUpdate->FieldByName(QStringLiteral("NKDA"))->SetAsString(QStringLiteral("F"));
    } else {
        cdsAllergyUpdate->Edit();
    }
    // Called while the row is in insert or edit and before the post, so the caller's change and
    // the review stamp are saved together.
    Change();
    // The clock is read once and split, so date and time belong to the same moment even around
    // midnight: 45000.75 is stored as the date 45000 and the time 0.75, which is 18:00.
    const double Now_ = Now().Value();
    cdsAllergyUpdate->FieldByName(QStringLiteral("ALLERGYUPDATEDATE"))
        ->SetAsDateTime(TDateTime(std::floor(Now_)));
    cdsAllergyUpdate->FieldByName(QStringLiteral("ALLERGYUPDATETIME"))
        ->SetAsDateTime(TDateTime(Now_ - std::floor(Now_)));
    TZOLTLogin *Login = AlsLogin();
    // Without a login the stamp is still written, with -1 in place of a user.
    cdsAllergyUpdate->FieldByName(QStringLiteral("USERID"))
        ->SetAsInteger(Login ? Login->UserID : -1);
    cdsAllergyUpdate->Post();
    try {
        ZOLTAdminApplyInTransaction({cdsAllergyUpdate});
    } catch (...) {
        // What the server refused is not kept as if it were stored.
        GetAlerts();
        UpdateFormActions();
        throw;
    }
    GetAlerts();
}

void TfrmAllergySubform::ReviewedClick() {
    // The empty change leaves the NKDA flag as it is; only the date, time and user are renewed.
    if (actReviewed->isEnabled())
        StampReview([] {});
    UpdateFormActions();
}

// Looks through the loaded list, not the database. The controls are disabled during the walk and
// the bookmark restores the current row, so the user's selection does not move; the walk may step
// one row past the match, which the bookmark also undoes.
bool TfrmAllergySubform::HasDrugAllergy() {
    if (!HasRows())
        return false;
    const TBookmark Current = memAllergies->GetBookmark();
    bool Found = false;
    memAllergies->DisableControls();
    for (memAllergies->First(); !memAllergies->Eof() && !Found; memAllergies->Next())
        Found = AlsField(*memAllergies, "ALLERGYTYPE") == QLatin1String("D");
    memAllergies->GotoBookmark(Current);
    memAllergies->EnableControls();
    return Found;
}

// Setting or clearing the flag also counts as a review, as it goes through StampReview. If that
// throws, no message is sent and the check keeps showing the stored state. The message has an
// empty allergy ID because the change concerns the patient, not one allergy.
void TfrmAllergySubform::SetNKDA(bool Value) {
    StampReview([&] {
        cdsAllergyUpdate->FieldByName(QStringLiteral("NKDA"))
            ->SetAsString(Value ? QStringLiteral("T") : QStringLiteral("F"));
    });
    AllergyMessages::Send(AllergyMessages::Saved, QString(), FPatientID);
    actNKDA->setChecked(Value);
}

void TfrmAllergySubform::NKDAClick() {
    // The check shows the stored flag; a click alone changes nothing.
    const bool Flagged = NKDA();
    actNKDA->setChecked(Flagged);
    if (!actNKDA->isEnabled())
        return;
    // Clearing the flag needs a Yes from the user, and any other answer leaves it. Setting it asks
    // nothing but is refused while a drug allergy is listed, as the two would contradict each
    // other; food, chemical and other allergies do not prevent it.
    if (Flagged) {
        if (KelMsgBox(AlsText("Confirm"), AlsText("Confirm"),
                      AlsText("Are you sure you want to remove the 'NKDA' flag from this patient?"),
                      QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 1, 0, false) == TZOLTMessageBoxResult::frYes)
            SetNKDA(false);
        return;
    }
    if (HasDrugAllergy()) {
        KelMsgBox(AlsText("Problem"), AlsText("Problem"),
                  AlsText("This patient has at least one drug allergy listed.  Please remove "
                          "their drug allergies then select 'NKDA' again."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  0, 0, false);
        return;
    }
    SetNKDA(true);
}

void TfrmAllergySubform::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Param2 carries the patient, so changes for others are ignored, and a form without a patient
    // does not reload. Param1 is not read: the whole list is loaded again whichever allergy
    // changed.
    if ((Msg == AllergyMessages::Saved || Msg == AllergyMessages::Removed) && FPatientID > 0 &&
        qint64(Param2) == FPatientID)
        AllergyRefresh();
}

// -- the frame

TfraAllergyFrame::TfraAllergyFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FAllergy = TfrmZOLTForm::CreateEmbedded<TfrmAllergySubform>(this);
    Layout->addWidget(FAllergy);
}

TfraAllergyFrame::~TfraAllergyFrame() {
    // Deleted here, before the base class is torn down; a child widget deleted this way leaves its
    // parent's list, so Qt does not delete it a second time.
    delete FAllergy;
}

void TfraAllergyFrame::Init(std::int32_t PatientID, bool AReadOnly) {
    // The frame keeps no patient of its own: the subform holds it, and PatientID below reads it
    // back from there.
    FAllergy->Init(PatientID, AReadOnly);
}

std::int32_t TfraAllergyFrame::PatientID() const {
    return FAllergy->PatientID();
}

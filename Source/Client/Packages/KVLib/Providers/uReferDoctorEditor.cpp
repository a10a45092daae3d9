/*
 * Edits one referring provider on a tabbed form over the inherited dataset cdsMain. The Add and
 * Edit overloads store the location and the specialty list, then hand over to the base class,
 * whose steps for new records, opening, checking and saving are extended here. Most controls are
 * bound through dsrMain; the inactive box, name preview and comments tab image are not, so change
 * events keep them in step. The comments editor is created on the first visit to its page, and its
 * text reaches the dataset only in SaveChanges.
 */
#include "uReferDoctorEditor.h"

#include "uInsuranceContactEditors.h"
#include "uRichViewEditSubform.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmReferDoctorEditor, TfrmZOLTEditorSADataset)

namespace {

QString RefDocText(const char *Source) {
    return QCoreApplication::translate("uReferDoctorEditor", Source);
}

const QString RefDocKey = QStringLiteral("REFERDOCTORID");
const QString RefDocLocation = QStringLiteral("REFERLOCATIONID");
const QString RefDocInactive = QStringLiteral("REFERDOCTORINACTIVE");
const QString RefDocComments = QStringLiteral("REFERDOCTORCOMMENTS");

} // namespace

TfrmReferDoctorEditor::TfrmReferDoctorEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetKeyField(RefDocKey);
    SetCaption(RefDocText("Refer Doctor Editor"));
    resize(560, 400);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 8, 440, 380);
    tabInformation = new QWidget(pgcMain);
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, RefDocText("Information"));
    pgcMain->addTab(tabComments, RefDocText("Comments"));

    // Makes an edit bound to one field with its label to the left. An edit at Left 84 puts the
    // label at 8 with a width of 72, so it ends at 80 and leaves a gap of 4. Size caps typing at
    // the column's length, and the buddy link lets the label's shortcut key focus the edit.
    const auto Place = [this](QWidget *Box, const QString &Caption, const char *Field, int Left,
                              int Top, int Width, int Size) {
        auto *Edit = new TDBEdit(this);
        Edit->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Edit->SetParent(Box);
        Edit->SetBounds(Left, Top, Width, 21);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        Edit->setMaxLength(Size);
        auto *Label = new QLabel(Caption, Box);
        Label->setGeometry(Left - 76, Top + 3, 72, 17);
        Label->setBuddy(Edit);
        return Edit;
    };
    auto *grpName = new QGroupBox(RefDocText("Referring Provider's Name"), tabInformation);
    grpName->setGeometry(4, 4, 424, 130);
    edtLastName = Place(grpName, RefDocText("&Last Name"), "LASTNAME", 84, 20, 120, 20);
    edtFirstName = Place(grpName, RefDocText("&First Name"), "FIRSTNAME", 84, 46, 120, 15);
    edtMiddleName = Place(grpName, RefDocText("&Middle Name"), "MIDDLENAME", 84, 72, 120, 15);
    edtNamePrefix = Place(grpName, RefDocText("&Prefix"), "NAMEPREFIX", 300, 20, 110, 10);
    edtNameSuffix = Place(grpName, RefDocText("&Suffix"), "NAMESUFFIX", 300, 46, 110, 10);
    edtNameAlias = Place(grpName, RefDocText("Alias"), "NAMEALIAS", 300, 72, 110, 15);
    lblPreview = new QLabel(grpName);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setGeometry(8, 102, 408, 17);
    // The preview follows the text in the edits, not the fields, so it changes with each
    // keystroke, before the value reaches the dataset.
    for (TDBEdit *Edit :
         {edtLastName, edtFirstName, edtMiddleName, edtNamePrefix, edtNameSuffix, edtNameAlias})
        connect(Edit, &QLineEdit::textChanged, this,
                [this] { Guarded([this] { UpdatePreview(); }); });

    auto *grpNumbers = new QGroupBox(RefDocText("Provider Numbers"), tabInformation);
    grpNumbers->setGeometry(4, 138, 424, 50);
    edtNPINumber = Place(grpNumbers, RefDocText("NPI Number"), "NPINUMBER", 84, 20, 120, 10);

    auto *grpField = new QGroupBox(RefDocText("Provider's Field / Specialty"), tabInformation);
    grpField->setGeometry(4, 192, 424, 50);
    cbxReferField = new TDBComboBox(this);
    cbxReferField->SetName(QStringLiteral("cbxReferField"));
    cbxReferField->SetParent(grpField);
    cbxReferField->SetBounds(120, 20, 290, 21);
    // This style accepts typed text as well as list items, so a specialty missing from the list
    // can still be entered.
    cbxReferField->SetStyle(TComboBoxStyle::csDropDown);
    cbxReferField->SetDataSource(dsrMain);
    cbxReferField->SetDataField(QStringLiteral("REFERFIELD"));
    auto *lblField = new QLabel(RefDocText("&Field or Specialty"), grpField);
    lblField->setGeometry(8, 23, 110, 17);
    lblField->setBuddy(cbxReferField);

    auto *grpActive = new QGroupBox(RefDocText("Active Status"), tabInformation);
    grpActive->setGeometry(4, 246, 424, 44);
    chkInactive = new QCheckBox(
        RefDocText("This provider is inacti&ve.  Do not show it in selection lists."), grpActive);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    chkInactive->setGeometry(8, 18, 408, 20);
    // Uses clicked because setChecked does not emit it; filling the box from the field in
    // ShowInactive is therefore not taken for a user's change.
    connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (FShowing || !cdsMain->Active())
                return;
            // A field can be set only while the row is being edited or inserted. Only the browse
            // state is switched, so a new row stays in its insert state.
            if (cdsMain->State() == TDataSetState::dsBrowse)
                cdsMain->Edit();
            cdsMain->FieldByName(RefDocInactive)
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            // The box is not a bound control, so the change has to be reported by hand.
            SetModified(true);
        });
    });
    // A null Field means that the whole row may have changed, so everything is refreshed. For a
    // single field only the inactive flag matters here, as name edits refresh the preview
    // themselves.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(RefDocInactive, Qt::CaseInsensitive) == 0)
            ShowInactive();
        if (!Field) {
            UpdatePreview();
            // Looks at the field and not at the comments editor, which does not exist until its
            // page is first opened.
            ShowCommentsTabImage(
                *pgcMain, tabComments,
                cdsMain->Active() && !cdsMain->FieldByName(RefDocComments)->AsString().isEmpty());
        }
    };
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgcMain->widget(Index) == tabComments)
                ShowComments();
        });
    });
    pgcMain->setCurrentIndex(0);
}

TfrmReferDoctorEditor::~TfrmReferDoctorEditor() = default;

QString TfrmReferDoctorEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? RefDocText("Referring Provider") : RefDocText("referring provider");
}

// The empty first item lets the user clear the specialty.
void TfrmReferDoctorEditor::SetSpecialties(const QStringList &Specialties) {
    TStringList Items;
    Items.Add(QString());
    for (const QString &Name : Specialties)
        Items.Add(Name);
    cbxReferField->SetItems(&Items);
}

// The location is stored before the base Add is called, because NewRecord copies it into the new
// row.
bool TfrmReferDoctorEditor::Add(int ReferLocationID, const QStringList &Specialties,
                                TDataSet *Dataset, QWidget *ParentForm) {
    FReferLocationID = ReferLocationID;
    SetSpecialties(Specialties);
    return Add(Dataset, ParentForm);
}

bool TfrmReferDoctorEditor::Edit(const QStringList &Specialties, TDataSet *Dataset,
                                 QWidget *ParentForm) {
    SetSpecialties(Specialties);
    // Takes the location from the row being edited, so a later NewRecord on this form uses the
    // same one. With no current row the stored location stays as it was.
    if (Dataset && Dataset->Active() && !Dataset->IsEmpty())
        FReferLocationID = Dataset->FieldByName(RefDocLocation)->AsInteger();
    return Edit(Dataset, ParentForm);
}

// The base call comes first, as the fields below need the new row to exist. The key is drawn here,
// before the user has saved anything.
void TfrmReferDoctorEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(RefDocKey)->SetAsInteger(
        ZOLTGlobals()->NextAutonumberID(RefDocKey, QStringLiteral("REFERDOC")));
    cdsMain->FieldByName(RefDocLocation)->SetAsInteger(FReferLocationID);
    cdsMain->FieldByName(RefDocInactive)->SetAsString(QStringLiteral("F"));
    // deleteLater waits for the event loop, so the editor may still be on the call stack. The
    // pointer is nulled at once because it would otherwise stay set until the deletion, and
    // ShowComments would take the old editor for the new record's.
    if (CommentsEditor)
        CommentsEditor->deleteLater();
    CommentsEditor = nullptr;
    ShowCommentsTabImage(*pgcMain, tabComments, false);
    pgcMain->setCurrentIndex(0);
    ShowInactive();
}

void TfrmReferDoctorEditor::OpenDatasets() {
    TfrmZOLTEditorSADataset::OpenDatasets();
    ShowInactive();
    UpdatePreview();
}

// FShowing is raised around the change so that the box's click handler would ignore it and not
// write the value back as an edit. With the dataset closed the box is left alone.
void TfrmReferDoctorEditor::ShowInactive() {
    if (!cdsMain->Active())
        return;
    FShowing = true;
    chkInactive->setChecked(cdsMain->FieldByName(RefDocInactive)->AsString() ==
                            QLatin1String("T"));
    FShowing = false;
}

void TfrmReferDoctorEditor::UpdatePreview() {
    lblPreview->setText(ZOLTLib::BuildPrettyName(edtNamePrefix->text(), edtFirstName->text(),
                                                 edtMiddleName->text(), edtLastName->text(),
                                                 edtNameSuffix->text()));
}

// Returns early on later visits, which keeps the existing editor and the text not yet saved in it.
void TfrmReferDoctorEditor::ShowComments() {
    if (CommentsEditor || !cdsMain->Active())
        return;
    // The layout outlives an editor dropped by NewRecord, and a widget can have only one layout,
    // so an existing one is reused.
    auto *Layout = tabComments->layout() ? tabComments->layout() : new QVBoxLayout(tabComments);
    auto *Host = new QWidget(tabComments);
    Layout->addWidget(Host);
    // The title is a function, so it picks up the name as the preview shows it when the title is
    // asked for.
    CommentsEditor = EmbedCommentsEditor(
        Host, *cdsMain, RefDocComments, this,
        [this] { return RefDocText("Refer Doctor Comments for ") + lblPreview->text(); },
        [this] {
            SetModified(true);
            // The pointer is null until EmbedCommentsEditor has returned and again after
            // NewRecord, so the callback must not count on it.
            if (CommentsEditor)
                ShowCommentsTabImage(*pgcMain, tabComments, !CommentsEditor->IsEmpty());
        });
}

// Stops at the first blank name, so the user gets one message at a time, last name first. Spaces
// alone count as blank.
bool TfrmReferDoctorEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    for (auto [Edit, Message] :
         {std::pair{edtLastName, RefDocText("The provider's last name cannot be blank.  Please "
                                            "enter a value for it")},
          std::pair{edtFirstName, RefDocText("The provider's first name cannot be blank.  Please "
                                             "enter a value for it")}})
        if (Edit->text().trimmed().isEmpty()) {
            // The user may be on the comments page, so the page that holds the edit is brought
            // forward before the message.
            pgcMain->setCurrentWidget(tabInformation);
            ContactBlank(this, Edit, Edit->text(), Message);
            return false;
        }
    return true;
}

// The order matters: the comments must be in their field before Post, and the row must be posted
// before the updates are applied.
void TfrmReferDoctorEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    // The row may be back in browse state after the base save, and writing the comments needs it
    // in edit.
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    if (CommentsEditor)
        CommentsEditor->SaveToField();
    cdsMain->Post();
    // A limit of 0 tolerates no errors, so the first failing row stops the update.
    cdsMain->ApplyUpdates(0);
}

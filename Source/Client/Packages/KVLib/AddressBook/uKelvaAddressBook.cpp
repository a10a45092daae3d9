/*
 * Builds the labelled controls, zip code handling and comments page that the address-book editors
 * are put together from. Data-aware edits are bound through a TDataSource, while flag check boxes
 * are plain Qt boxes that write the row on a click and have to be refreshed by ShowFlagChecks when
 * the row changes. BindZipcode hangs its handler on the field object, so it belongs after each
 * open of the dataset. The comments page keeps its editor behind a guarded pointer, and typed text
 * reaches the dataset through SaveInto.
 */
#include "uKelvaAddressBook.h"

#include "uKelvaAppGlobals.h"
#include "uRichViewEditSubform.h"
#include "uZipcodeEditor.h"
#include "uZOLTEditorBase.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "ZOLTDBPhoneEdit.h"
#include "uZOLTFormatSettings.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {
constexpr int LabelLeft = 12;
constexpr int EditLeft = 150;

// Top is the edit's top; the label starts 3 pixels lower and ends 6 before the edit, so its width
// is 150 - 12 - 6 = 132. The buddy lets the & letter of the caption move the focus to the edit.
void Label(QWidget *Page, QWidget *Buddy, const QString &Caption, int Top) {
    auto *L = new QLabel(Caption, Page);
    L->setGeometry(LabelLeft, Top + 3, EditLeft - LabelLeft - 6, 17);
    L->setBuddy(Buddy);
}

bool InEdit(const TDataSet *Data) {
    return Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert;
}

// A missing field, an empty one and a small t all count as false.
bool IsT(const TField *Field) {
    return Field && Field->AsString() == QLatin1String("T");
}
} // namespace

namespace KelvaAddressBook {

TDBEdit *NewEdit(QWidget *Page, TDataSource *Source, const QString &FieldName,
                 const QString &Caption, int Top, int Width, int MaxLength) {
    // The data source's owner becomes the component owner, while the page becomes the visual
    // parent below, so Source must not be null here.
    auto *Edit = new TDBEdit(Source->Owner());
    Edit->SetName(QStringLiteral("edt") + FieldName);
    Edit->SetParent(Page);
    Edit->SetBounds(EditLeft, Top, Width, 21);
    Edit->SetDataSource(Source);
    Edit->SetDataField(FieldName);
    if (MaxLength > 0)
        Edit->setMaxLength(MaxLength);
    Label(Page, Edit, Caption, Top);
    return Edit;
}

TZOLTDBPhoneEdit *NewPhoneEdit(QWidget *Page, TDataSource *Source, const QString &FieldName,
                               const QString &Caption, int Top) {
    auto *Edit = new TZOLTDBPhoneEdit(Source->Owner());
    Edit->SetName(QStringLiteral("edt") + FieldName);
    Edit->SetParent(Page);
    Edit->SetBounds(EditLeft, Top, 140, 21);
    Edit->SetDataSource(Source);
    Edit->SetDataField(FieldName);
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        Edit->SetDefaultAreaCode(Globals->DefaultAreaCode);
    Label(Page, Edit, Caption, Top);
    return Edit;
}

QCheckBox *NewFlagCheck(QWidget *Page, TDataSource *Source, const QString &FieldName,
                        const QString &Caption, int Top, std::function<void()> Changed) {
    auto *Check = new QCheckBox(Caption, Page);
    Check->setObjectName(QStringLiteral("chk") + FieldName);
    // The box has no data link of its own, so the field name and source travel as properties, by
    // which ShowFlagChecks finds it. The source is kept as a bare pointer and has to outlive the
    // box.
    Check->setProperty("kvFlagField", FieldName);
    Check->setProperty("kvFlagSource", QVariant::fromValue(static_cast<void *>(Source)));
    Check->setGeometry(LabelLeft, Top, 440, 20);
    // Qt emits clicked for the user's clicks but not for setChecked, so ShowFlagChecks can set the
    // box without writing the field or starting an edit.
    QObject::connect(Check, &QCheckBox::clicked, Check,
                     [Source, FieldName, Changed = std::move(Changed)](bool Checked) {
                         Guarded([&] {
                             TDataSet *Data = Source->DataSet();
                             if (!Data || !Data->Active())
                                 return;
                             if (!InEdit(Data))
                                 Data->Edit();
                             Data->FieldByName(FieldName)->SetAsString(
                                 Checked ? QStringLiteral("T") : QStringLiteral("F"));
                             if (Changed)
                                 Changed();
                         });
                     });
    return Check;
}

void ShowFlagChecks(QWidget *Page) {
    for (QCheckBox *Check : Page->findChildren<QCheckBox *>()) {
        const QString FieldName = Check->property("kvFlagField").toString();
        auto *Source = static_cast<TDataSource *>(Check->property("kvFlagSource").value<void *>());
        // Check boxes not made by NewFlagCheck have no such property, give an empty name and are
        // passed over.
        if (FieldName.isEmpty() || !Source || !Source->DataSet() || !Source->DataSet()->Active())
            continue;
        Check->setChecked(IsT(Source->DataSet()->FindField(FieldName)));
    }
}

void TypeUpperCase(QLineEdit *Edit) {
    // textEdited is not emitted by setText, so putting the capitals in does not start this handler
    // again.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &Typed) {
        const QString Upper = Typed.toUpper();
        if (Upper == Typed)
            return;
        // Read before setText, which moves the caret to the end. An x typed between A and B leaves
        // the caret at 2, and it goes back to 2 in "AXB".
        const int Caret = Edit->cursorPosition();
        Edit->setText(Upper);
        Edit->setCursorPosition(Caret);
    });
}

void BindZipcode(QWidget *ParentForm, TDataSet &Data, const QString &ZipField,
                 const QString &CityField, const QString &StateField) {
    TField *Zip = Data.FindField(ZipField);
    if (!Zip)
        return;
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!ZOLTConfigItemOn(AddressConfigItems().AllowNonNumericZipcode) && Globals &&
        Globals->FormatSettings)
        Zip->SetEditMask(Globals->FormatSettings->ZipcodeEditMask);
    QPointer<QWidget> Parent(ParentForm);
    // Assigning replaces the handler of an earlier call, so binding twice does not look up twice.
    // The field names are copied because the handler outlives this call, and Parent turns null if
    // the form is destroyed first.
    Zip->OnChange = [Parent, CityField, StateField](TField *Changed) {
        Guarded([&] {
            QString City, State;
            const bool Found = LookUpZipcode(Parent, Changed->AsString(), true, City, State);
            TDataSet *Row = Changed->DataSet();
            Row->FieldByName(CityField)->SetAsString(Found ? City : QString());
            Row->FieldByName(StateField)->SetAsString(Found ? State : QString());
        });
    };
}

// Lifts the read-only mark for one write, then restores what it was before. It does not put the
// row in edit mode; the caller does.
void SetShownField(TDataSet &Data, const QString &FieldName, const Variant &Value) {
    TField *Field = Data.FieldByName(FieldName);
    const bool ReadOnly = Field->ReadOnly();
    Field->SetReadOnly(false);
    Field->SetValue(Value);
    Field->SetReadOnly(ReadOnly);
}

QString PhoneAndExtension(const QString &Phone, const QString &Extension) {
    if (Phone.trimmed().isEmpty())
        return QString();
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->FormatSettings)
        return Globals->FormatSettings->FormatPhoneNumber(Phone, Extension);
    // Without format settings the phone stays unmasked: 5551234 with extension 12 gives "5551234
    // x12".
    QString Text = Phone;
    if (!Extension.trimmed().isEmpty())
        Text += QStringLiteral(" x") + Extension;
    return Text;
}

void PersistFieldDefs(TDataSet &Data) {
    // A copy, so that adding fields cannot disturb the list being walked.
    const TFieldDefs Defs = Data.FieldDefs();
    for (const TFieldDef &Def : Defs) {
        TField *Field = Data.AddField(Def.Name, Def.DataType, Def.Size);
        Field->SetProviderFlags(Def.ProviderFlags);
    }
}

TDAMemDataTable *NewDetailTable(TComponent *Owner, TDARemoteDataAdapter *Adapter,
                                const QString &LogicalName, const QString &KeyField,
                                const std::vector<TKelvaRecordKindField> &Fields,
                                const QString &ParamName) {
    auto *Table = new TDAMemDataTable(Owner);
    Table->SetName(QStringLiteral("tbl") + LogicalName);
    Table->SetRemoteDataAdapter(Adapter);
    Table->SetLogicalName(LogicalName);
    for (const TKelvaRecordKindField &Field : Fields) {
        TFieldDef &Def = Table->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
        // Def refers to the entry inside the table's own list, so the key flag lands there. A
        // KeyField that is not among Fields leaves the table without a key.
        if (Field.FieldName == KeyField)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The parameter has no value yet and the table stays closed; the caller sets the one and opens
    // the other.
    Table->Params().Add(ParamName);
    return Table;
}

QString ZipcodeText(const QString &Zipcode) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->FormatZipcode(Zipcode)
                                              : Zipcode;
}

} // namespace KelvaAddressBook

TKelvaCommentsPage::TKelvaCommentsPage(TfrmZOLTEditorBase *Editor, QTabWidget *Pages, QWidget *Page,
                                       TDataSet *Data, QString CommentsField, QString FlagField,
                                       std::function<QString()> HeaderText)
    : FEditor(Editor)
    , FPages(Pages)
    , FPage(Page)
    , FData(Data)
    , FCommentsField(std::move(CommentsField))
    , FFlagField(std::move(FlagField))
    , FHeaderText(std::move(HeaderText)) {}

TKelvaCommentsPage::~TKelvaCommentsPage() {
    // The connected lambda uses this, but its context object is the page, so Qt would go on
    // calling it after this object is gone.
    QObject::disconnect(FShown);
}

void TKelvaCommentsPage::VisitWhenShown() {
    // A second call replaces the connection instead of adding one; on the first call there is
    // nothing to cut.
    QObject::disconnect(FShown);
    FShown = QObject::connect(FPages, &QTabWidget::currentChanged, FPage, [this](int Index) {
        if (FPages->widget(Index) == FPage)
            Guarded([this] { Visit(); });
    });
}

void TKelvaCommentsPage::Visit() {
    // Later visits stop here until Free, or the destruction of the editor, makes the pointer null
    // again.
    if (FSubform || !FData->Active())
        return;
    // The callback takes the picture from the editor, not the field, because the field gets the
    // text only in SaveInto. It tests FSubform since that is still null until EmbedCommentsEditor
    // has returned.
    FSubform = EmbedCommentsEditor(FPage, *FData, FCommentsField, FEditor, FHeaderText, [this] {
        FEditor->SetModified(true);
        ShowCommentsTabImage(*FPages, FPage, FSubform && !FSubform->IsEmpty());
    });
}

void TKelvaCommentsPage::Free() {
    // Deletes at once and saves nothing: text that has not gone through SaveInto is dropped with
    // the editor.
    delete FSubform.data();
    FSubform = nullptr;
}

void TKelvaCommentsPage::ShowImage() {
    // Closed data, a missing field and text of spaces alone all show as no comments.
    const TField *Comments = FData->Active() ? FData->FindField(FCommentsField) : nullptr;
    ShowCommentsTabImage(*FPages, FPage, Comments && !Comments->AsString().trimmed().isEmpty());
}

void TKelvaCommentsPage::SaveInto() {
    if (!FSubform)
        return;
    if (!InEdit(FData))
        FData->Edit();
    FSubform->SaveToField();
    // An empty FlagField means that the record keeps no flag, and only the text is written.
    if (!FFlagField.isEmpty())
        FData->FieldByName(FFlagField)
            ->SetAsString(FSubform->IsEmpty() ? QStringLiteral("F") : QStringLiteral("T"));
}

TfrmRichViewEditSubform *TKelvaCommentsPage::Subform() const {
    return FSubform;
}

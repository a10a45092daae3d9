/*
 * Builds the window that edits one facility, on top of the generic record-kind editor, whose
 * fields it moves onto the first page of a tab control before adding directions and map pages. It
 * also runs a copy feature: the side-bar button opens a selection, the receiver object hands the
 * chosen key to CopyFrom, and CopyFromExistingFacility reads that facility into tblCopyFrom and
 * writes its columns into tblMain. The chosen key stays in FCopyFrom, so NewRecord repeats the
 * copy for later records. The inactive check box is not data-bound, so the code carries its state
 * to and from the table by hand. A registrar at the end ties the editor class to the facility data
 * ID.
 */
#include "uFacilityEditor.h"

#include "uDirectionsMapPages.h"
#include "uFacilitiesSvcClient.h"
#include "uFacilityDataIncludeShared.h"
#include "uKelvaRecordKind.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"
#include "uZipcodeEditor.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmFacilityEditor, TfrmKelvaRecordKindEditor)

namespace {

QString FacEdText(const char *Source) {
    return QCoreApplication::translate("uFacilityEditor", Source);
}

// Shared by the key parameter, the key field definition and the check box code, so that they name
// the same columns.
const QString FacilityID = QStringLiteral("FACILITYID");
const QString FacilityInactive = QStringLiteral("FACILITYINACTIVE");

// The name, NPI and inactive flag are the new facility's own.
const char *const CopiedColumns[] = {"PHONENUMBER",         "PHONEEXTENSION",
                                     "FAXNUMBER",           "STREET",
                                     "STREET2",             "CITY",
                                     "STATE",               "ZIPCODE",
                                     "FACILITYINSURANCEID", "FACILITYINSURANCEIDQUAL",
                                     "FACILITYDIRECTIONS",  "FACILITYMAP"};

} // namespace

// Receives the key chosen in the selection window and passes it to the editor. It holds the editor
// through a QPointer, which turns null when the editor is destroyed, so an answer that arrives
// late is dropped instead of reaching a dead window.
class TfrmFacilityEditor::TCopyReceiver : public TZOLTInterfacedObject,
                                          public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TCopyReceiver(TfrmFacilityEditor *Editor)
        : FEditor(Editor) {}

    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) override {
        if (FEditor)
            FEditor->CopyFrom(ID.AsInteger());
    }

private:
    QPointer<TfrmFacilityEditor> FEditor;
};

TfrmFacilityEditor::TfrmFacilityEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, FacilityRecordKind()) {
    // Held as a member because the same receiver serves each click on the copy button.
    FReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TCopyReceiver>(this));
    // A second table beside tblMain, using the same remote adapter, so that the source facility
    // can be read without disturbing the record being edited.
    tblCopyFrom = new TDAMemDataTable(this);
    tblCopyFrom->SetName(QStringLiteral("tblCopyFrom"));
    tblCopyFrom->SetRemoteDataAdapter(rdaMain);
    tblCopyFrom->SetLogicalName(FacilityRecordKind().EditorTable);
    // The definitions come from the record kind, so a column added there is available here too. A
    // column listed in CopiedColumns has to be among them, because the copy looks it up by name in
    // both tables.
    for (const TKelvaRecordKindField &Field : FacilityRecordKind().EditorFields) {
        TFieldDef &Def = tblCopyFrom->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
        if (Field.FieldName == FacilityID)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The parameter that CopyFromExistingFacility sets to the source key before it opens the
    // table.
    tblCopyFrom->Params().Add(FacilityID);

    chkInactive = new QCheckBox(
        FacEdText("This facility is inacti&ve.  Do not show it in selection lists."), this);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    // The top is 12 + 13 * 28 = 376, and the bottom 396, which fits in the 440 high tab control.
    // The position is kept when the box moves to the tab page.
    chkInactive->setGeometry(12, 12 + 13 * 28, 400, 20);
    // Uses clicked, not toggled: setChecked in NewRecord and OpenDatasets does not emit clicked,
    // so showing a record neither puts the table in edit nor marks it modified.
    connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(FacilityInactive)
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            SetModified(true);
        });
    });

    // The record kind's edits go on the first page; directions and map follow.
    pgcFacility = new QTabWidget(this);
    pgcFacility->setObjectName(QStringLiteral("pgcFacility"));
    pgcFacility->setGeometry(8, 8, 430, 440);
    tabInformation = new QWidget(pgcFacility);
    pgcFacility->addTab(tabInformation, FacEdText("Information"));
    // Every captioned field (edits and choices) with its caption, and the flag.
    QList<QWidget *> Moved{chkInactive};
    // Picks up labels whose buddy is also a direct child of the form. This has to run before the
    // directions pages and the copy button are made, so that only the fields are gathered.
    for (QWidget *Child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *Label = qobject_cast<QLabel *>(Child);
            Label && Label->buddy() && Label->buddy()->parentWidget() == this)
            Moved << Label << Label->buddy();
    // Adds the edits that no label names as its buddy; the contains test keeps an edit already
    // gathered with its caption from being listed twice.
    for (QWidget *Child : findChildren<TDBEdit *>(QString(), Qt::FindDirectChildrenOnly))
        if (!Moved.contains(Child))
            Moved << Child;
    for (QWidget *Child : Moved) {
        // Qt moves a widget to (0, 0) when it gets a new parent, so the geometry is saved first
        // and put back afterwards.
        const QRect At = Child->geometry();
        Child->setParent(tabInformation);
        Child->setGeometry(At);
    }
    // The tab control ends at 8 + 430 = 438 across and 8 + 440 = 448 down. The minimum of 540 by
    // 470 leaves room around it, and a form that is already larger keeps its size.
    resize(std::max(width(), 540), std::max(height(), 470));
    // The two headings are passed as functions, so the facility name is read from tblMain when a
    // heading is asked for, not now, when no record is loaded. They capture this, so the pages
    // must not outlive the editor, which owns them.
    Directions = std::make_unique<TDirectionsMapPages>(
        this, pgcFacility, FacEdText("Directions / Map"), FacEdText("Map to Facility"), dsrMain,
        TDirectionsMapPages::TFields{QStringLiteral("FACILITYDIRECTIONS"),
                                     QStringLiteral("FACILITYMAP"),
                                     [this] {
                                         return FacEdText("Facility Directions: ") +
                                                tblMain->FieldByName(QStringLiteral("FACILITYNAME"))
                                                    ->AsString();
                                     },
                                     [this] {
                                         return FacEdText("Facility Map: ") +
                                                tblMain->FieldByName(QStringLiteral("FACILITYNAME"))
                                                    ->AsString();
                                     }});
    pgcFacility->setCurrentIndex(0);
    BindZipcodeFields(this, tblMain, QStringLiteral("ZIPCODE"), QStringLiteral("CITY"),
                      QStringLiteral("STATE"));

    bbnCopyFrom = new TKelButton(this);
    bbnCopyFrom->SetName(QStringLiteral("bbnCopyFrom"));
    bbnCopyFrom->SetParent(pnlZOLTEditorSideBar);
    bbnCopyFrom->SetBounds(4, 241, 85, 25);
    bbnCopyFrom->SetCaption(FacEdText("Copy From..."));
    bbnCopyFrom->OnClick = [this](TObject *) { SelectFacilityToCopy(); };
}

// Defined here because the header only forward-declares TDirectionsMapPages, and unique_ptr needs
// the complete type to delete it.
TfrmFacilityEditor::~TfrmFacilityEditor() = default;

void TfrmFacilityEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, FacilityRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// The key arrives as text. Text that is not a whole number, such as an empty string or "12a", and
// numbers of 0 or less return without a server call or a message.
void TfrmFacilityEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    const int ID = PKValue.toInt(&IsNumber);
    if (!IsNumber || ID <= 0)
        return;
    TFacilitiesSvcClient Client;
    Client.FacilitiesSvc()->DeleteFacility(ID);
}

// The inherited call comes first, because the flag and the copied columns are written into the
// record it starts. FCopyFrom begins at -1, so nothing is copied until a facility has been chosen
// in this window.
void TfrmFacilityEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(FacilityInactive)->SetAsString(QStringLiteral("F"));
    chkInactive->setChecked(false);
    Directions->Reset();
    pgcFacility->setCurrentIndex(0);
    if (FCopyFrom > 0)
        CopyFromExistingFacility();
}

void TfrmFacilityEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    Directions->Refresh();
    // Only "T" checks the box; any other value shows as active.
    chkInactive->setChecked(tblMain->FieldByName(FacilityInactive)->AsString() ==
                            QLatin1String("T"));
}

// Directions are saved before ApplyTableUpdates, so that what they put into the record is part of
// the updates applied.
void TfrmFacilityEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    Directions->Save();
    ApplyTableUpdates();
}

// Returns nothing itself: the choice comes back through FReceiver, which calls CopyFrom.
void TfrmFacilityEditor::SelectFacilityToCopy() {
    ZOLTManagers()->Select(FacilityDataIncludeShared::DataID(), this, true, false, nullptr,
                           FReceiver.get(), nullptr);
}

void TfrmFacilityEditor::CopyFrom(int ID) {
    FCopyFrom = ID;
    CopyFromExistingFacility();
}

void TfrmFacilityEditor::CopyFromExistingFacility() {
    TParam *Key = tblCopyFrom->Params().FindParam(FacilityID);
    // The source is read again only when the table is closed or holds another key. Copying
    // facility 7 into three new records opens it once; choosing 9 next closes it, sets the
    // parameter and opens it again.
    if (!tblCopyFrom->Active() || Key->Value().AsInteger() != FCopyFrom) {
        tblCopyFrom->Close();
        Key->SetValue(Variant(FCopyFrom));
        tblCopyFrom->Open();
    }
    // No facility has this key: leave before tblMain is put in edit, so the record stays as it
    // was.
    if (tblCopyFrom->IsEmpty())
        return;
    if (!tblMain->Editing())
        tblMain->Edit();
    // The copied zip code comes with its own city and state: no lookup may replace them.
    TField *Zip = tblMain->FieldByName(QStringLiteral("ZIPCODE"));
    // The handler is taken off the field for the copy and cleared explicitly, since a moved-from
    // object has no promised state. The scope guard puts it back on every way out, including an
    // exception from one of the assignments.
    auto ZipChange = std::move(Zip->OnChange);
    Zip->OnChange = nullptr;
    const auto Restore = qScopeGuard([&] { Zip->OnChange = std::move(ZipChange); });
    for (const char *Column : CopiedColumns)
        tblMain->FieldByName(QLatin1String(Column))
            ->SetValue(tblCopyFrom->FieldByName(QLatin1String(Column))->Value());
    // Left in edit: the new facility has no name yet.
    SetModified(true);
}

bool AddFacilityMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmFacilityEditor>(&Application());
    return Editor->Add(ParentForm);
}

// The key is passed as text, the form in which DoDelete also receives it.
void EditFacilityMDI(int ID, QWidget *ParentForm) {
    EditorClassOf<TfrmFacilityEditor>().NewOrShowExisting(QString::number(ID), ParentForm);
}

namespace {
// A namespace-scope object, so the editor is registered during static initialization, without a
// call from elsewhere.
const TZOLTEditorRegistrar FacilityEditorRegistrar(FacilityDataIncludeShared::DataID(),
                                                   EditorClassOf<TfrmFacilityEditor>());
} // namespace

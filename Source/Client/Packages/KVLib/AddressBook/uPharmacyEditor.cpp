/*
 * Builds the pharmacy editing form on top of the shared address record editor: the constructor
 * adds pages and data-bound controls over tblMain, and the overrides hook into the base editor's
 * cycle. PageChanged brings up the written directions and the map when their page comes to the
 * front, ResetPages forgets that state again, and SaveMore hands the directions over for saving.
 * Two free functions open the form, and a registrar at the end ties it to the pharmacy data ID.
 */
#include "uPharmacyEditor.h"

#include "uDBImageFrame.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uPharmacyDataIncludeShared.h"
#include "uPracticeDirectorySvcClients.h"
#include "uRichViewEditSubform.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmPharmacyEditor, TfrmKelvaAddressRecordEditor)

namespace {

QString PhEdText(const char *Source) {
    return QCoreApplication::translate("uPharmacyEditor", Source);
}

const QString PharmacyName = QStringLiteral("PHARMACYNAME");

// A field name with its untranslated caption. Captions go through PhEdText only when a control is
// built, so these static tables need no translator at load time.
struct TFlagCaption {
    const char *Field;
    const char *Caption;
};
const TFlagCaption ServiceLevels[] = {{"SL_SUP_NEWRX", "New"},
                                      {"SL_SUP_REFILL", "Refill"},
                                      {"SL_SUP_CHANGE", "Change"},
                                      {"SL_SUP_RXFILL", "RxFill"},
                                      {"SL_SUP_CANCEL", "Cancel"},
                                      {"SL_SUP_MEDHISTORY", "Med History"},
                                      {"SL_SUP_ELIGIBILITY", "Eligibility"},
                                      {"SL_SUP_RESUPPLY", "ReSupp"},
                                      {"SL_SUP_CENSUS", "Census"},
                                      {"SL_SUP_CCR", "CCR"},
                                      {"SL_SUP_CONTROLLEDSUBSTANCE", "Controlled Substance"}};
const TFlagCaption SpecialtyTypes[] = {{"SP_SUP_MAILORDER", "Mail Order Pharmacy"},
                                       {"SP_SUP_FAX", "Fax Pharmacy"},
                                       {"SP_SUP_RETAIL", "Retail Pharmacy"},
                                       {"SP_SUP_SPECIALTY", "Specialty Pharmacy"},
                                       {"SP_SUP_LONGTERMCARE", "Long-Term Care Pharmacy"},
                                       {"SP_SUP_TWENTYFOURHOURSTORE", "24 Hour Pharmacy"}};

} // namespace

TfrmPharmacyEditor::TfrmPharmacyEditor(TComponent *AOwner)
    : TfrmKelvaAddressRecordEditor(AOwner, PharmacyRecordKind(), PhEdText("Pharmacy Information"),
                                   QStringLiteral("PHARMACYCOMMENTS"), PharmacyName,
                                   PhEdText("Pharmacy Comments: ")) {
    using namespace KelvaAddressBook;
    SetHelpContext(1240);
    tabDirections = new QWidget(pgcMain);
    pgcMain->insertTab(1, tabDirections, PhEdText("Directions / Map to Pharmacy"));
    tabSurescripts = new QWidget(pgcMain);
    pgcMain->addTab(tabSurescripts, PhEdText("Surescripts"));
    pgcDirections = new QTabWidget(tabDirections);
    pgcDirections->setObjectName(QStringLiteral("pgcDirections"));
    pgcDirections->setGeometry(4, 4, 508, 384);
    tabWrittenDirections = new QWidget(pgcDirections);
    pgcDirections->addTab(tabWrittenDirections, PhEdText("Written Directions"));
    tabMap = new QWidget(pgcDirections);
    pgcDirections->addTab(tabMap, PhEdText("Map to Pharmacy"));

    // The controls below hang on the returned Top: the NPI edit at Top, the checks at Top + 32, +
    // 56 and + 80. A taller address block therefore moves them all down together.
    const int Top = AddAddressEdits(40, 40, 35, 15, true);
    NewEdit(tabInformation, dsrMain, QStringLiteral("NPI"), PhEdText("NP&I"), Top, 120, 10);
    // Given only to the checks the user can change; the Surescripts checks are disabled and get no
    // such callback.
    auto Modified = [this] { SetModified(true); };
    NewFlagCheck(tabInformation, dsrMain, QStringLiteral("ACCEPTSFAXEDRX"),
                 PhEdText("Accepts Faxed Prescriptions"), Top + 32, Modified);
    NewFlagCheck(tabInformation, dsrMain, QStringLiteral("PHARMACYINACTIVE"),
                 PhEdText("This pharmacy is inacti&ve."), Top + 56, Modified);
    NewFlagCheck(tabInformation, dsrMain, QStringLiteral("FAVORITE"),
                 PhEdText("This pharmacy is a favorite of our office."), Top + 80, Modified);

    const TFlagCaption Network[] = {{"PHARMACYLISTNAME", "Network Name"},
                                    {"NCPDPID", "NCPDP ID"},
                                    {"STORENUMBER", "Store Number"}};
    int Row = 12;
    for (const TFlagCaption &Item : Network) {
        TDBEdit *Edit = NewEdit(tabSurescripts, dsrMain, QLatin1String(Item.Field),
                                PhEdText(Item.Caption), Row, 300);
        Edit->setReadOnly(true);
        Row += 28;
    }
    int Column = 0;
    // Three checks to a line. The edits above leave Row at 96, so the eleven entries stand at 96,
    // 120, 144 and 168. Row moves on only after a full line and is still 168 after the last two,
    // so the 32 added next has to clear that unfinished line as well. With a count divisible by
    // three the gap would grow by 24.
    for (const TFlagCaption &Item : ServiceLevels) {
        QCheckBox *Check = NewFlagCheck(tabSurescripts, dsrMain, QLatin1String(Item.Field),
                                        PhEdText(Item.Caption), Row);
        Check->setGeometry(12 + (Column % 3) * 160, Row, 155, 20);
        Check->setEnabled(false);
        if (++Column % 3 == 0)
            Row += 24;
    }
    Row += 32;
    Column = 0;
    // Two to a line, starting at Row 200: the six entries fill 200, 224 and 248.
    for (const TFlagCaption &Item : SpecialtyTypes) {
        QCheckBox *Check = NewFlagCheck(tabSurescripts, dsrMain, QLatin1String(Item.Field),
                                        PhEdText(Item.Caption), Row);
        Check->setGeometry(12 + (Column % 2) * 240, Row, 235, 20);
        Check->setEnabled(false);
        if (++Column % 2 == 0)
            Row += 24;
    }

    fraMap = TZOLTFrame::Create<TfraDBImage>(this);
    fraMap->SetName(QStringLiteral("fraMap"));
    fraMap->setParent(tabMap);
    fraMap->setGeometry(4, 4, 496, 350);
    fraMap->Init(3.573f, 5.466f, TZOLTScanType::stIDCard);
    // The name is read when the title is asked for, so the title follows the record being edited.
    // Directions takes its title the same way.
    fraMap->OnGetReportTitle([this](QString &Title, TStrings *) {
        Title = PhEdText("Pharmacy Map: ") + tblMain->FieldByName(PharmacyName)->AsString();
    });
    fraMap->SetDataSource(dsrMain);
    fraMap->SetDataField(QStringLiteral("PHARMACYMAP"));

    Directions = std::make_unique<TKelvaCommentsPage>(
        this, pgcDirections, tabWrittenDirections, tblMain, QStringLiteral("PHARMACYDIRECTIONS"),
        QString(), [this] {
            return PhEdText("Pharmacy Directions: ") +
                   tblMain->FieldByName(PharmacyName)->AsString();
        });

    bbnNext = new QPushButton(PhEdText("Next >>"), this);
    bbnNext->setObjectName(QStringLiteral("bbnNext"));
    bbnNext->setGeometry(440, 436, 88, 25);
    connect(bbnNext, &QPushButton::clicked, this, [this] { Guarded([&] { SelectNextPage(); }); });
    // Connected last on purpose: QTabWidget emits currentChanged as soon as its first page is
    // added, and PageChanged relies on Directions and fraMap being there.
    connect(pgcDirections, &QTabWidget::currentChanged, this,
            [this] { Guarded([&] { PageChanged(); }); });
}

// Defined here because the header only forward-declares TKelvaCommentsPage, and destroying the
// unique_ptr needs the complete type.
TfrmPharmacyEditor::~TfrmPharmacyEditor() = default;

void TfrmPharmacyEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, PharmacyRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmPharmacyEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TPharmacySvcClient Client;
    Client.PharmacySvc()->DeletePharmacy(PKValue);
}

// Going back to the first inner page can run PageChanged at once, which may visit the directions
// or mark the map as shown. Freeing the directions and clearing FMapShown therefore come
// afterwards. The unique_ptr itself is not reset, since PageChanged and SaveMore go on calling
// through it.
void TfrmPharmacyEditor::ResetPages() {
    TfrmKelvaAddressRecordEditor::ResetPages();
    pgcDirections->setCurrentIndex(0);
    Directions->Free();
    FMapShown = false;
}

void TfrmPharmacyEditor::NewRecord() {
    TfrmKelvaAddressRecordEditor::NewRecord();
    // Set after the base has made the new record. The flags are the strings "T" and "F", and the
    // checks are refreshed once all three are in place.
    tblMain->FieldByName(QStringLiteral("ACCEPTSFAXEDRX"))->SetAsString(QStringLiteral("T"));
    tblMain->FieldByName(QStringLiteral("PHARMACYINACTIVE"))->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(QStringLiteral("FAVORITE"))->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(tabInformation);
}

// Serves both the outer and the inner tabs, so it looks at what is in front now instead of at
// which tab changed. FMapShown limits the wait cursor to the first showing of the map after a
// reset. Override cursors stack, so each set needs its restore.
void TfrmPharmacyEditor::PageChanged() {
    TfrmKelvaAddressRecordEditor::PageChanged();
    if (pgcMain->currentWidget() != tabDirections)
        return;
    fraMap->Update();
    if (pgcDirections->currentWidget() == tabWrittenDirections)
        Directions->Visit();
    else if (pgcDirections->currentWidget() == tabMap && !FMapShown) {
        FMapShown = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        fraMap->Update();
        QApplication::restoreOverrideCursor();
    }
}

void TfrmPharmacyEditor::SelectNextPage() {
    // The remainder makes the last page lead to the first: with four pages, index 3 gives 4 % 4 =
    // 0.
    pgcMain->setCurrentIndex((pgcMain->currentIndex() + 1) % pgcMain->count());
    QWidget *Page = pgcMain->currentWidget();
    const QList<QWidget *> Controls = Page->findChildren<QWidget *>();
    // findChildren also returns nested widgets. Disabled ones are passed over, such as the
    // Surescripts checks, while the read-only edits there remain candidates for the focus.
    for (QWidget *Control : Controls)
        if (Control->focusPolicy() != Qt::NoFocus && Control->isEnabled()) {
            Control->setFocus();
            break;
        }
}

// The constructor binds no edit to the written directions, so they need this step of their own.
void TfrmPharmacyEditor::SaveMore() {
    Directions->SaveInto();
}

bool EditPharmacyMDI(const QString &PharmacyID, QWidget *ParentForm) {
    EditorClassOf<TfrmPharmacyEditor>().NewOrShowExisting(PharmacyID, ParentForm);
    return true;
}

bool AddPharmacyMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPharmacyEditor>(&Application());
    return Editor->Add(ParentForm);
}

namespace {
// Constructed while the library loads, so DataID() must work without relying on globals of other
// source files, whose construction order is not fixed.
const TZOLTEditorRegistrar PharmacyEditorRegistrar(PharmacyDataIncludeShared::DataID(),
                                                   EditorClassOf<TfrmPharmacyEditor>());
} // namespace

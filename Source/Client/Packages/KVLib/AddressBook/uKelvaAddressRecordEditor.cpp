/*
 * Lays out the tabbed form of an address-book record and keeps its controls in step with the open
 * row. The constructor makes the pages and the name edit, and a descendant places the address
 * edits with AddAddressEdits. NewRecord and OpenDatasets both end in ResetPages, which drops the
 * previous record's comments editor and binds the zip code again. SaveChanges gathers the comments
 * and the descendant's SaveMore into the row, posts it and then sends the updates.
 */
#include "uKelvaAddressRecordEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmKelvaAddressRecordEditor, TfrmKelvaRecordKindEditor)

namespace {
QString AddrEdText(const char *Source) {
    return QCoreApplication::translate("uKelvaAddressRecordEditor", Source);
}
} // namespace

TfrmKelvaAddressRecordEditor::TfrmKelvaAddressRecordEditor(
    TComponent *AOwner, const TKelvaRecordKind &Kind, const QString &InformationCaption,
    const QString &CommentsField, const QString &NameField, const QString &CommentsHeader)
    : TfrmKelvaRecordKindEditor(AOwner, Kind, false) {
    resize(640, 470);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 8, 520, 420);
    tabInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, InformationCaption);
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, AddrEdText("Comments"));
    Comments = std::make_unique<TKelvaCommentsPage>(
        this, pgcMain, tabComments, tblMain, CommentsField, QStringLiteral("HASCOMMENTS"),
        [this, NameField, CommentsHeader] {
            // Reads the row each time the header is asked for, so it gives the name the field
            // holds at that moment.
            return CommentsHeader + tblMain->FieldByName(NameField)->AsString();
        });
    // Connected after both tabs and Comments exist, because adding the first tab already changes
    // the current page and PageChanged uses them.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { Guarded([&] { PageChanged(); }); });
    // A kind without NameField among its editor fields gets no name edit.
    if (const TKelvaRecordKindField *Name = Kind.FindEditorField(NameField))
        FieldToControlMapList()->Add(
            tblMain, KelvaAddressBook::NewEdit(tabInformation, dsrMain, NameField, Name->Caption,
                                               12, 300, Name->Size));
}

TfrmKelvaAddressRecordEditor::~TfrmKelvaAddressRecordEditor() = default;

// Places eight rows 28 pixels apart. With Top 40 the street sits at 40, the fax at 236, and 264 is
// returned for the next control.
int TfrmKelvaAddressRecordEditor::AddAddressEdits(int Top, int StreetSize, int LineSize,
                                                  int ExtensionSize, bool FaxMasked) {
    using namespace KelvaAddressBook;
    NewEdit(tabInformation, dsrMain, QStringLiteral("STREET"), AddrEdText("&Street"), Top, 300,
            StreetSize);
    NewEdit(tabInformation, dsrMain, QStringLiteral("STREET2"), AddrEdText("Street &2"), Top + 28,
            300, LineSize);
    NewEdit(tabInformation, dsrMain, QStringLiteral("ZIPCODE"), AddrEdText("&Zipcode"), Top + 56,
            100, 9);
    NewEdit(tabInformation, dsrMain, QStringLiteral("CITY"), AddrEdText("Cit&y"), Top + 84, 200,
            LineSize);
    TypeUpperCase(NewEdit(tabInformation, dsrMain, QStringLiteral("STATE"), AddrEdText("St&ate"),
                          Top + 112, 40, 2));
    NewPhoneEdit(tabInformation, dsrMain, QStringLiteral("PHONENUMBER"),
                 AddrEdText("&Phone Number"), Top + 140);
    NewEdit(tabInformation, dsrMain, QStringLiteral("PHONEEXTENSION"), AddrEdText("E&xt"),
            Top + 168, 100, ExtensionSize);
    if (FaxMasked)
        NewPhoneEdit(tabInformation, dsrMain, QStringLiteral("FAXNUMBER"),
                     AddrEdText("&Fax Number"), Top + 196);
    else
        NewEdit(tabInformation, dsrMain, QStringLiteral("FAXNUMBER"), AddrEdText("&Fax Number"),
                Top + 196, 140, 10);
    return Top + 224;
}

void TfrmKelvaAddressRecordEditor::ResetPages() {
    // The first page comes before Free: were the comments page still current, no page change would
    // follow to make its editor again, and it would stay blank.
    pgcMain->setCurrentIndex(0);
    Comments->Free();
    KelvaAddressBook::BindZipcode(this, *tblMain);
    // Goes through all pages, as a descendant may have put flag boxes on any of them.
    for (int Index = 0; Index < pgcMain->count(); ++Index)
        KelvaAddressBook::ShowFlagChecks(pgcMain->widget(Index));
    Comments->ShowImage();
}

void TfrmKelvaAddressRecordEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // SaveInto leaves the flag alone when the comments page was not opened, so a new row needs its
    // F from the start.
    tblMain->FieldByName(QStringLiteral("HASCOMMENTS"))->SetAsString(QStringLiteral("F"));
    ResetPages();
}

void TfrmKelvaAddressRecordEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    ResetPages();
}

void TfrmKelvaAddressRecordEditor::PageChanged() {
    if (pgcMain->currentWidget() == tabComments)
        Comments->Visit();
}

void TfrmKelvaAddressRecordEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    Comments->SaveInto();
    SaveMore();
    // SaveInto and SaveMore may have put the row in edit mode, so it is posted after both and
    // before the updates are sent.
    if (tblMain->State() == TDataSetState::dsEdit || tblMain->State() == TDataSetState::dsInsert)
        tblMain->Post();
    ApplyTableUpdates();
}

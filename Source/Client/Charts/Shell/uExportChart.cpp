/*
 * Builds the window that lists one patient's stored documents, prints the ticked ones, faxes their
 * comments to a chosen recipient and logs what went out. Search fills the in-memory dataset
 * memSelect from the Obj table, the grid edits its Selected flag, and GoodClick turns the ticked
 * rows into a work list before anything is printed. Patient and recipient are kept in fields
 * beside the inspector rows that show them. FormCreate has to run before GoodClick, as it makes
 * the frame the documents are printed through. The permission is asked both on opening and on
 * confirming.
 */
#include "uExportChart.h"

#include "uLogSvcClient.h"
#include "uObjectCommentViewer.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPharmacyDataIncludeShared.h"
#include "uRichViewProcedures.h"
#include "uZOLTObjectFrame.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTFrame.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QPointer>
#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

KV_DEFINE_CLASS(TfrmExportChart, TfrmZOLTChoice)

namespace {

// The context name is part of the lookup key: if it changes, existing translations are no longer
// found and the source text is shown.
QString ExText(const char *Source) {
    return QCoreApplication::translate("uExportChart", Source);
}

// Used both as the permission asked for and as the first argument of the log entry, so a change
// here alters both.
const QString ExPermission = QStringLiteral("RECORDSREQUEST");
// The contacts' entry among the fax window's recipient lists.
constexpr char ExContactsRecipients[] = "AFAB951941BE459E8E99BAF752B1B51B";

// Takes any dataset, so Search uses it on the query and GoodClick on memSelect.
QString ExField(TDataSet *Data, const char *Name) {
    return Data->FieldByName(QLatin1String(Name))->AsString();
}

// Refused: the user is told so.
bool ExGranted() {
    return ZOLTCheckPermission(QStringLiteral("TfrmExportChart"), ExPermission,
                               TZOLTPermissionFlag::perView, false);
}

} // namespace

TfrmExportChart::TfrmExportChart(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(ExText("Records Request"));
    SetHelpContext(1351);
    SetClientWidth(560);
    SetClientHeight(420);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    insSearch = new TInspector(this);
    insSearch->setObjectName(QStringLiteral("insSearch"));
    insSearch->setParent(Client);
    Layout->addWidget(insSearch);
    rowStandard = insSearch->AddRow<TInspectorCategoryRow>();
    rowStandard->SetCaption(ExText(" Standard Criteria"));
    rowOrderBy = insSearch->AddRow<TInspectorImageComboRow>(rowStandard);
    rowOrderBy->SetName(QStringLiteral("rowOrderBy"));
    rowOrderBy->SetCaption(ExText("Order By"));
    rowOrderBy->SetValues({QStringLiteral("D"), QStringLiteral("T")});
    rowOrderBy->SetDescriptions({ExText("Date"), ExText("Object Type")});
    rowOrderBy->SetText(QStringLiteral("D"));
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(rowStandard);
    rowPatient->SetName(QStringLiteral("rowPatient"));
    rowPatient->SetCaption(ExText("Patient"));
    rowPatient->SetText(ExText("No Patient Selected"));
    // The patient search is handed this forwarder rather than the window; the choice comes back
    // through ZOLTSearchSelectResult.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, FPatientReceiver.get()); };
    rowFaxTo = insSearch->AddRow<TInspectorButtonRow>(rowStandard);
    rowFaxTo->SetName(QStringLiteral("rowFaxTo"));
    rowFaxTo->SetCaption(ExText("Fax To"));
    rowFaxTo->OnButtonClick = [this](TObject *) { ChooseRecipient(); };
    rowDates = insSearch->AddRow<TInspectorCategoryRow>();
    rowDates->SetCaption(ExText(" Dates"));

    pnlSearch = new QPushButton(ExText("Click to Search"), Client);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    // Search rethrows what goes wrong in the query, and Qt does not support exceptions leaving a
    // slot, hence the call through Guarded.
    connect(pnlSearch, &QPushButton::clicked, this, [this] { Guarded([this] { Search(); }); });
    Layout->addWidget(pnlSearch);

    pnlResults = new QWidget(Client);
    pnlResults->setObjectName(QStringLiteral("pnlResults"));
    auto *Results = new QVBoxLayout(pnlResults);
    Results->setContentsMargins(0, 0, 0, 0);
    barResults = new QToolBar(pnlResults);
    itmSelectAll = barResults->addAction(ExText("Select All"));
    itmClearAll = barResults->addAction(ExText("Clear All"));
    connect(itmSelectAll, &QAction::triggered, this,
            [this] { Guarded([this] { SetAllSelected(true); }); });
    connect(itmClearAll, &QAction::triggered, this,
            [this] { Guarded([this] { SetAllSelected(false); }); });
    Results->addWidget(barResults);

    memSelect = new TClientDataSet(this);
    // Every name that Search writes and GoodClick reads has to be added before CreateDataSet
    // builds the dataset.
    for (const char *Field : {"ResultID", "ResultType", "DetailID", "Description", "ObjManID"})
        memSelect->AddField(QLatin1String(Field), TFieldType::ftString, 255);
    memSelect->AddField(QStringLiteral("Selected"), TFieldType::ftBoolean);
    memSelect->AddField(QStringLiteral("Date"), TFieldType::ftDateTime);
    memSelect->CreateDataSet();
    // GoodClick takes the date's DisplayText, so this format shows in the grid and also in the
    // document names that reach the log. Without global settings the field keeps its default
    // format.
    if (auto *Date = dynamic_cast<TDateTimeField *>(memSelect->FieldByName(QStringLiteral("Date"))))
        if (ZOLTGlobals() && ZOLTGlobals()->FormatSettings)
            Date->SetDisplayFormat(ZOLTGlobals()->FormatSettings->DateFormat);
    dsrSelect = new TDataSource(this);
    dsrSelect->SetDataSet(memSelect);
    grdSelect = new TdxDBGrid(this);
    grdSelect->setObjectName(QStringLiteral("grdSelect"));
    grdSelect->setParent(pnlResults);
    // Editing is on so that Selected can be ticked; the other two columns are made read-only one
    // by one below.
    grdSelect->SetOption(TDBGridOption::gopEditing, true);
    TDBGridColumn *Selected = grdSelect->CreateColumn(QStringLiteral("Selected"));
    Selected->SetCaption(ExText("Selected"));
    Selected->SetKind(TDBGridColumnKind::gckCheck);
    TDBGridColumn *Description = grdSelect->CreateColumn(QStringLiteral("Description"));
    Description->SetCaption(ExText("Description"));
    Description->SetReadOnly(true);
    TDBGridColumn *Date = grdSelect->CreateColumn(QStringLiteral("Date"));
    Date->SetCaption(ExText("Date"));
    Date->SetReadOnly(true);
    Date->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdSelect->SetDataSource(dsrSelect);
    Results->addWidget(grdSelect, 1);
    Layout->addWidget(pnlResults, 1);
    pnlResults->setVisible(false);
    // Goes through the setter so that the row starts with the same "No Recipient Selected" text it
    // shows for an empty number later.
    SetRecipient(QString(), QString());
    UpdateSelectButtons();
}

TfrmExportChart::~TfrmExportChart() = default;

void TfrmExportChart::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    // Never shown: it only finds each document's viewer, which prints it.
    fraObject = TZOLTFrame::Create<TfraZOLTObjectFrame>(this, this, nullptr);
    fraObject->hide();
}

void TfrmExportChart::FormDestroy(TObject *Sender) {
    // Deleted before the base class tears down the window, and cleared so that the pointer never
    // dangles.
    delete fraObject;
    fraObject = nullptr;
    TfrmZOLTChoice::FormDestroy(Sender);
}

// The patient is set before the window is shown, so it opens with the name in place. Without a
// parent form the centring is skipped.
void TfrmExportChart::Open(std::int32_t PatientID, QWidget *ParentForm) {
    SetPatientID(PatientID);
    if (ParentForm)
        Center(ParentForm);
    ClassFormShow();
}

// Shared by Open and the patient search, so that the field and the row text change together. For
// 42 the row reads "42 - " and the looked-up name; for zero or less the number is left out and
// only the lookup's text remains.
void TfrmExportChart::SetPatientID(std::int32_t Value) {
    FPatientID = Value;
    rowPatient->SetText((Value > 0 ? QString::number(Value) + QStringLiteral(" - ") : QString()) +
                        LookupPatientName(Value));
}

// The number alone decides whether a recipient is shown: "Clinic" with "555-0100" gives "Clinic
// (555-0100)", while a name with an empty number still reads as no recipient.
void TfrmExportChart::SetRecipient(const QString &Name, const QString &FaxNumber) {
    FRecipientName = Name;
    FRecipientFax = FaxNumber;
    rowFaxTo->SetText(FaxNumber.isEmpty()
                          ? ExText("No Recipient Selected")
                          : Name + QStringLiteral(" (") + FaxNumber + QLatin1Char(')'));
}

void TfrmExportChart::ChooseRecipient() {
    const TInterfacePtr<IZOLTPlugInItemIntf> Instance =
        ZOLTLibPlugIn()->CreateInstance(QLatin1String(ZOLTPlugInItemTypes::CommRecipientLists),
                                        QLatin1String(ExContactsRecipients), QString());
    TInterfacePtr<IFaxRecipientPlugInIntf> List;
    if (!Supports(Instance.get(), List))
        throw Exception(ExText("There is no list of fax recipients."));
    // The list answers through a callback that may come after this window is gone. QPointer turns
    // null when the window is destroyed, and the answer is then dropped.
    QPointer<TfrmExportChart> Self(this);
    List->GetFaxRecipient(this, [Self](const QString &Name, const QString &FaxNumber) {
        if (Self)
            Self->SetRecipient(Name, FaxNumber);
    });
}

void TfrmExportChart::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                             TZOLTSearchCancel &) {
    SetPatientID(ID.AsInteger());
}

// Rebuilds the list from nothing, so ticks from an earlier search are lost.
void TfrmExportChart::Search() {
    pnlResults->setVisible(true);
    // Calls to DisableControls are counted, so the failure path below must enable the controls
    // too, or the grid would stay frozen.
    memSelect->DisableControls();
    try {
        memSelect->EmptyDataSet();
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT ObjectID, ObjectName, ObjectDate, ObjManID FROM Obj\n"
                           "WHERE DetailID = :DetailID\nORDER BY ObjectDate"));
        Query.ParamByName(QStringLiteral("DetailID"))->SetAsInteger(FPatientID);
        for (Query.Open(); !Query.Eof(); Query.Next()) {
            memSelect->Append();
            memSelect->FieldByName(QStringLiteral("ResultID"))
                ->SetAsString(ZOLTEditorNewStringID());
            // GoodClick handles only rows whose type begins with this letter.
            memSelect->FieldByName(QStringLiteral("ResultType"))->SetAsString(QStringLiteral("O"));
            // In memSelect this name holds the document's ObjectID, whereas in the query DetailID
            // is the patient. GoodClick reads it back as TRow's ObjectID.
            memSelect->FieldByName(QStringLiteral("DetailID"))
                ->SetAsString(ExField(&Query, "ObjectID"));
            memSelect->FieldByName(QStringLiteral("Description"))
                ->SetAsString(ExField(&Query, "ObjectName"));
            memSelect->FieldByName(QStringLiteral("ObjManID"))
                ->SetAsString(ExField(&Query, "ObjManID"));
            // Copied as a value, not as text, so the date does not depend on a string format and
            // sorts as a date.
            memSelect->FieldByName(QStringLiteral("Date"))
                ->SetValue(Query.FieldByName(QStringLiteral("ObjectDate"))->Value());
            memSelect->FieldByName(QStringLiteral("Selected"))->SetAsBoolean(false);
            memSelect->Post();
        }
        memSelect->First();
    } catch (...) {
        memSelect->EnableControls();
        throw;
    }
    memSelect->EnableControls();
    UpdateSelectButtons();
}

void TfrmExportChart::UpdateSelectButtons() {
    itmSelectAll->setEnabled(memSelect->Active() && !memSelect->IsEmpty());
    itmClearAll->setEnabled(itmSelectAll->isEnabled());
}

void TfrmExportChart::SetAllSelected(bool Value) {
    // Settles an edit still open in the grid before the loop moves through the rows.
    memSelect->CheckBrowseMode();
    memSelect->DisableControls();
    for (memSelect->First(); !memSelect->Eof(); memSelect->Next()) {
        memSelect->Edit();
        memSelect->FieldByName(QStringLiteral("Selected"))->SetAsBoolean(Value);
        memSelect->Post();
    }
    memSelect->First();
    memSelect->EnableControls();
}

// Asks only that the list has rows. Whether one is ticked is seen in GoodClick, which ends without
// output when none is.
bool TfrmExportChart::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    if (!memSelect->Active() || memSelect->IsEmpty()) {
        IssueAtControl(grdSelect, ExText("Problem"),
                       ExText("There is nothing in the selection to print/fax."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Works in two passes: the first collects the ticked rows and their comment text, the second
// prints and faxes. The recipient check sits between them, so a missing fax number stops the
// request before the first page.
void TfrmExportChart::GoodClick() {
    // Asked again: the right may have been taken while the window was open.
    if (!ExGranted())
        throw EAbort();
    TfrmZOLTChoice::GoodClick();
    struct TRow {
        QString ObjectID, ObjManID, Name;
        // The comments as they are faxed; empty: nothing to fax.
        QString Comments;
    };
    QList<TRow> Rows;
    // Never shown; freed with the window's request whatever happens.
    const std::unique_ptr<TfrmObjectCommentViewerSubForm> Viewer(
        TfrmZOLTForm::Create<TfrmObjectCommentViewerSubForm>(this));
    // A tick just made in the grid may not be posted yet; without this it could be missed.
    memSelect->CheckBrowseMode();
    for (memSelect->First(); !memSelect->Eof(); memSelect->Next()) {
        if (!memSelect->FieldByName(QStringLiteral("Selected"))->AsBoolean() ||
            !ExField(memSelect, "ResultType").startsWith(QLatin1Char('O')))
            continue;
        const QString Description = ExField(memSelect, "Description");
        const QString Date = memSelect->FieldByName(QStringLiteral("Date"))->DisplayText();
        TRow Row{ExField(memSelect, "DetailID"), ExField(memSelect, "ObjManID"),
                 Description + QStringLiteral(" (") + Date + QLatin1Char(')'), QString()};
        // The viewer is reused for each row, and a row with comments leaves it on the continuous
        // tab, so it is put back before the next load.
        Viewer->pgcMain->setCurrentWidget(Viewer->tabItemized);
        Viewer->LoadComments(Row.ObjManID, ExText("Comments for: ") + rowPatient->Text() +
                                               QStringLiteral(" - ") + Description +
                                               QStringLiteral(" - ") + Date);
        // Without comments the text stays empty, which later means print only.
        if (!Viewer->memComments->IsEmpty()) {
            Viewer->pgcMain->setCurrentWidget(Viewer->tabContinuous);
            Row.Comments = Viewer->ContinuousText();
        }
        Rows.append(Row);
    }
    if (Rows.isEmpty())
        return;
    // A recipient is needed only for what goes out by fax; nothing has left yet.
    const bool Faxing = std::any_of(Rows.cbegin(), Rows.cend(),
                                    [](const TRow &Row) { return !Row.Comments.isEmpty(); });
    // A number made only of blanks counts as missing. If no ticked document has comments, no
    // recipient is asked for.
    if (Faxing && FRecipientFax.trimmed().isEmpty()) {
        IssueAtControl(insSearch, ExText("Problem"),
                       ExText("Choose the fax recipient of the records request."),
                       TZOLTFormUserNotificationType::untError);
        throw EAbort();
    }
    // Filled as each document goes out. LogDisclosure captures them by reference and so sees what
    // they hold when it is called.
    QStringList IDs, Printed, Faxed;
    // What left is on record once it has left, also when a later document fails.
    const auto LogDisclosure = [&] {
        if (IDs.isEmpty())
            return;
        QStringList Parts;
        if (!Printed.isEmpty())
            Parts << ExText("printed %1").arg(Printed.join(QStringLiteral(", ")));
        if (!Faxed.isEmpty())
            Parts << ExText("comments faxed to %1 (%2): %3")
                         .arg(FRecipientName, FRecipientFax, Faxed.join(QStringLiteral(", ")));
        TLogSvcClient Log;
        // With documents 11 (A) and 12 (B) printed and only B having comments, the ids are "11;12"
        // and the text is "Records request: printed A, B; comments faxed to Clinic (555-0100): B".
        Log.LogSvc()->AddLogEntry(ExPermission, QStringLiteral("Obj"), IDs.join(QLatin1Char(';')),
                                  FPatientID,
                                  ExText("Records request: ") + Parts.join(QStringLiteral("; ")));
    };
    // One fax object serves all documents: subject and recipient are set once, and each document
    // with comments is sent as its own fax.
    TZOLTNewFaxTIFStream Fax;
    Fax.Subject = ExText("Records Request");
    Fax.Recipients()->Add(FRecipientName, FRecipientFax);
    try {
        for (const TRow &Row : Rows) {
            fraObject->LoadObject(Row.ObjManID);
            // With no editor the document is neither printed nor noted as printed, but its
            // comments are still faxed.
            if (IZOLTObjectEditorPlugInIntf *Editor = fraObject->CurrentEditor()) {
                Editor->Print(false);
                // Noted only after Print returns, so a document whose printing throws is not
                // logged as printed.
                Printed << Row.Name;
                IDs << Row.ObjectID;
            }
            if (!Row.Comments.isEmpty()) {
                // The stream still holds the previous document's pages; uncleared, they could go
                // out again with this one.
                Fax.Stream()->Clear();
                TRichViewEdit Printable;
                Printable.LoadText(Row.Comments);
                RichViewToTiff(Printable, this, Fax.Stream(), QString());
                CheckZOLTGlobalsForFaxIntf()->SendFax(&Fax);
                Faxed << Row.Name;
                // A document already printed has its id in the list; this adds those that were
                // only faxed.
                if (!IDs.contains(Row.ObjectID))
                    IDs << Row.ObjectID;
            }
        }
    } catch (...) {
        try {
            LogDisclosure();
        } catch (const Exception &) {
            // What stopped the request is what the user is told.
        }
        throw;
    }
    // Outside the try, so a failure to log here reaches the caller and does not start a second
    // attempt.
    LogDisclosure();
}

// When the permission is refused, no window is created.
void OpenExportChart(std::int32_t PatientID, QWidget *ParentForm) {
    if (ExGranted())
        TfrmZOLTForm::CreateMDISizeable<TfrmExportChart>(&Application())
            ->Open(PatientID, ParentForm);
}

/*
 * Searches electronic remittances through the RemitSvc service, shows them in a grid and offers
 * commands on the current row: view, print, post, mark as posted by hand, save the stored file.
 * BuildWhere packs the criteria rows into FSearch for the search call, and the results land in
 * dtSearch. UpdateFormInfo and the AfterScroll handler then set which commands are available. The
 * click handlers read the current row through CurrentText, whose empty result stands for "no row".
 * Posting is left to the payment editor; the one status written from here is the manual one.
 */
#include "uRemitManager.h"
#include "uEDILoadFromFileRemit.h"
#include "uEDIStoredFiles.h"
#include "uRemitInclude.h"
#include "uRemitReportOptions.h"
#include "uRemitSvcClient.h"
#include "uRemitViewer.h"

#include "uBillingNeighbourWindows.h"
#include "uPaymentEditor.h"

#include "uAccountingConsts.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QSaveFile>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmRemitManager, TfrmKelvaSearchExGridDA)

namespace {

QString RmText(const char *Source) {
    return QCoreApplication::translate("uRemitManager", Source);
}

const TRemitStatusConsts &RmStatuses() {
    return *uRemitInclude::RemitConsts().RemitStatus;
}

// Makes a new object on each call. An empty row gives an object marked null, not a null pointer,
// so "no date" is passed on explicitly.
TZOLTDateNullable *RmDate(const TInspectorDateRow *Row) {
    auto *Value = new TZOLTDateNullable;
    Value->SetIsNull(Row->IsNull());
    if (!Row->IsNull())
        Value->SetValue(Row->Date());
    return Value;
}

// The row's values are the positions of the choices as text: three choices give "0", "1" and "2".
// BuildWhere uses these positions as array indexes, so the order of Choices is part of the
// contract. The claim profile row starts with no choices and gets real IDs as values from
// FillClaimProfiles.
TInspectorImageComboRow *RmChoiceRow(TInspector *Inspector, TInspectorCategoryRow *Parent,
                                     const char *Caption, const QStringList &Choices) {
    auto *Row = Inspector->AddRow<TInspectorImageComboRow>(Parent);
    Row->SetCaption(RmText(Caption));
    QStringList Values;
    for (int I = 0; I < Choices.size(); ++I)
        Values << QString::number(I);
    Row->SetValues(Values);
    Row->SetDescriptions(Choices);
    return Row;
}

// The chosen entry's index; 0 (the first, "Any") for none.
int RmChoice(const TInspectorImageComboRow *Row) {
    // Text that is empty, not a number or negative counts as 0. The upper end is not checked here;
    // callers cap it to the length of their own array.
    bool Number = false;
    const int Index = Row->Text().toInt(&Number);
    return Number && Index >= 0 ? Index : 0;
}

QAction *RmAction(QObject *Owner, const char *Name, const char *Caption) {
    auto *Action = new QAction(RmText(Caption), Owner);
    Action->setObjectName(QLatin1String(Name));
    return Action;
}

} // namespace

TfrmRemitManager::TfrmRemitManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner) {
    SetCaption(RmText("Remit Manager"));
    DataSvc->SetServiceName(QStringLiteral("RemitSvc"));
    // The same name is given to UseSearchCall in BuildWhere; the two have to change together.
    dtSearch->SetLogicalName(QStringLiteral("RemitManager"));
    TFieldDefs &Defs = dtSearch->FieldDefs();
    // REMITID is flagged as the key; it is also the KeyField of the grid search and what
    // HandMessage locates a row by.
    Defs.Add(QStringLiteral("REMITID"), TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    const std::pair<const char *, int> Texts[] = {
        {"REMITCHECKNUMBER", 30}, {"PAYOR", 100},    {"ORIGINALFILENAME", 255},
        {"REMITSTATUS", 1},       {"OBJMANID", 32},  {"PAYERSTREET", 55},
        {"PAYERSTREET2", 55},     {"PAYERCITY", 30}, {"PAYERSTATE", 2},
        {"PAYERZIPCODE", 15},     {"PAYEE", 60},     {"PAYEESTREET", 55},
        {"PAYEESTREET2", 55},     {"PAYEECITY", 30}, {"PAYEESTATE", 2},
        {"PAYEEZIPCODE", 15},     {"EFT", 1},        {"CLAIMPROFILENAME", 50}};
    for (const auto &[Name, Size] : Texts)
        Defs.Add(QLatin1String(Name), TFieldType::ftString, Size);
    for (const char *Day : {"REMITDATE", "REMITCHECKDATE", "REMITDATERECEIVED"})
        Defs.Add(QLatin1String(Day), TFieldType::ftDateTime);
    // REMITAMOUNT arrives as whole cents in an integer field; anything shown to the user goes
    // through RemitCentsToCurrency.
    for (const char *Number : {"REMITAMOUNT", "PAYMENTID", "CLAIMPROFILEID"})
        Defs.Add(QLatin1String(Number), TFieldType::ftInteger);
    // The grid shows this calculated field instead of the raw cents: a REMITAMOUNT of 12345
    // appears as 123.45. It is computed on the client and is not among the fields defined above.
    dtSearch->AddField(QStringLiteral("REMITAMOUNTCURR"), TFieldType::ftCurrency, 0,
                       TFieldKind::fkCalculated);
    dtSearch->OnCalcFields = [](TDataSet *Row) {
        Row->FieldByName(QStringLiteral("REMITAMOUNTCURR"))
            ->SetAsCurrency(RemitCentsToCurrency(
                Row->FieldByName(QStringLiteral("REMITAMOUNT"))->AsLargeInt()));
    };
    KeyField = QStringLiteral("REMITID");
    // No data ID of its own: nothing to add, edit or delete here.
    SetAddEditDeleteDisable(true);
    // Display formats are applied once the data set is open and its fields can be found. Without
    // global settings the fields keep their default formats. FindField may return null, and
    // dynamic_cast of null is null, so a missing field is simply skipped.
    dtSearch->AfterOpen = [](TDataSet *Data) {
        TZOLTGlobals *Globals = ZOLTGlobals();
        if (!Globals || !Globals->FormatSettings)
            return;
        for (const char *Day : {"REMITDATE", "REMITCHECKDATE"})
            if (auto *Field = dynamic_cast<TDateTimeField *>(Data->FindField(QLatin1String(Day))))
                Field->SetDisplayFormat(Globals->FormatSettings->DateFormat);
        if (auto *Amount =
                dynamic_cast<TNumericField *>(Data->FindField(QStringLiteral("REMITAMOUNTCURR"))))
            Amount->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
    };
    // The handler works on actions created further down, so dtSearch must not be opened before the
    // constructor has made them.
    dtSearch->AfterScroll = [this](TDataSet *) { Guarded([&] { UpdateRowButtons(); }); };

    // The status pictures; a partly posted remittance waits for the rest of its claims.
    auto *Pictures = new TImageList(this);
    // Each item links a status letter to the index that Pictures->Add returned, so the pictures
    // may be added in any order.
    std::vector<TDBGridImageItem> Items;
    const std::tuple<const TRemitStatusConstItem *, const char *, const char *> Shown[] = {
        {RmStatuses().Posted, "ZOLTOkSmall", "Posted"},
        {RmStatuses().Unposted, "NotPostedSmall", "Unposted"},
        {RmStatuses().ManuallyPosted, "PostedWithChangesSmall", "Manually Posted"},
        {RmStatuses().PartiallyPosted, "GreenDot", "Partially Posted"}};
    for (const auto &[Status, Picture, Description] : Shown) {
        // The framework's check mark, the module's own pictures.
        const QImage Image =
            qstrcmp(Picture, "ZOLTOkSmall") == 0
                ? ZOLTResImage(QLatin1String(Picture))
                : QImage(QStringLiteral(":/KVBilling/BITMAP/") + QLatin1String(Picture));
        Items.push_back({Variant(Status->ID), Pictures->Add(Image), RmText(Description)});
    }
    // The column holds the status letter; the image items turn it into a picture with its
    // description.
    TDBGridColumn *Status = grdSearch->CreateColumn(QStringLiteral("REMITSTATUS"));
    Status->SetCaption(RmText("Status"));
    Status->SetKind(TDBGridColumnKind::gckImage);
    Status->SetImages(Pictures);
    Status->SetImageItems(std::move(Items));
    Status->SetWidth(120);
    const std::tuple<const char *, const char *, int> Columns[] = {
        {"CLAIMPROFILENAME", "Claim Profile", 150},
        {"REMITDATE", "Remit Date", 90},
        {"REMITCHECKDATE", "Check Date", 90},
        {"REMITAMOUNTCURR", "Amount", 90},
        {"PAYOR", "Payor", 200}};
    for (const auto &[Field, Caption, Width] : Columns) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(Field));
        Column->SetCaption(RmText(Caption));
        Column->SetWidth(Width);
    }
    // The latest remittances come first.
    grdSearch->ColumnByFieldName(QStringLiteral("REMITDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    TDBGridColumn *EFT = grdSearch->CreateColumn(QStringLiteral("EFT"));
    EFT->SetCaption(RmText("EFT"));
    EFT->SetKind(TDBGridColumnKind::gckCheck);
    // EFT is a text field with "T" or "F", so the check box has to be told which letter means
    // checked.
    EFT->SetValueChecked(QStringLiteral("T"));
    EFT->SetValueUnchecked(QStringLiteral("F"));
    EFT->SetAlignment(Qt::AlignCenter);
    EFT->SetWidth(50);
    TDBGridColumn *File = grdSearch->CreateColumn(QStringLiteral("ORIGINALFILENAME"));
    File->SetCaption(RmText("Original File Name"));
    File->SetWidth(200);
    // The column is created hidden; the file name can still be searched through
    // rowOriginalFilename and is the name suggested on saving.
    File->SetVisible(false);

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(RmText("  Standard Criteria"));
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(RmText("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(RmText("End Date"));
    // The order of these entries must match EFTTypes in BuildWhere.
    rowEFT = RmChoiceRow(insSearch, catStandard, "EFT",
                         {RmText("Any"), RmText("EFT Only"), RmText("Non-EFT Only")});
    rowClaimProfile = RmChoiceRow(insSearch, catStandard, "Claim Profile", {});
    // The order must match Statuses in BuildWhere. Partially posted has no entry of its own,
    // although the grid has a picture for it.
    rowRemitStatus = RmChoiceRow(
        insSearch, catStandard, "Remit Status",
        {RmText("Any"), RmText("Posted"), RmText("Unposted"), RmText("Manually Posted")});
    rowOriginalFilename = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowOriginalFilename->SetCaption(RmText("Original Filename"));
    // Typed text is turned to upper case, so BuildWhere passes the name on in upper case.
    rowOriginalFilename->SetCharCase(TEditCharCase::ecUpperCase);

    itmPrint = RmAction(this, "itmPrint", "Print");
    itmView = RmAction(this, "itmView", "View");
    itmPostRemit = RmAction(this, "itmPostRemit", "Post Remit");
    itmViewLinkedPayment = RmAction(this, "itmViewLinkedPayment", "View Linked Payment");
    itmPostedManually = RmAction(this, "itmPostedManually", "Posted Manually");
    itmLoadFromFile = RmAction(this, "itmLoadFromFile", "Load from File");
    itmPrintRemitReport = RmAction(this, "itmPrintRemitReport", "Print Remit Report");
    itmViewPopup = RmAction(this, "itmViewPopup", "View");
    itmEDIViewer = RmAction(this, "itmEDIViewer", "EDI Viewer");
    itmSaveToFile = RmAction(this, "itmSaveToFile", "Save to File");
    // The remit's own commands on a bar of their own under the manager's, so that none hides
    // behind the bar's overflow.
    tbrRemit = new QToolBar(boxResults);
    tbrRemit->setObjectName(QStringLiteral("tbrRemit"));
    tbrRemit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbrRemit->addActions({itmPrint, itmView, itmPostRemit, itmViewLinkedPayment, itmPostedManually,
                          itmLoadFromFile});
    // Under the caption and the row of the manager's bars.
    if (auto *Layout = qobject_cast<QBoxLayout *>(boxResults->layout()))
        Layout->insertWidget(std::min(2, Layout->count()), tbrRemit);
    // Print and View each exist twice, once for the bar and once for the popup menu, and both
    // actions of a pair run the same method. A new action needs an entry here to do anything when
    // clicked.
    const std::pair<QAction *, void (TfrmRemitManager::*)()> Handlers[] = {
        {itmPrint, &TfrmRemitManager::itmPrintRemitReportClick},
        {itmPrintRemitReport, &TfrmRemitManager::itmPrintRemitReportClick},
        {itmView, &TfrmRemitManager::itmViewClick},
        {itmViewPopup, &TfrmRemitManager::itmViewClick},
        {itmPostRemit, &TfrmRemitManager::itmPostRemitClick},
        {itmViewLinkedPayment, &TfrmRemitManager::itmViewLinkedPaymentClick},
        {itmPostedManually, &TfrmRemitManager::itmPostedManuallyClick},
        {itmLoadFromFile, &TfrmRemitManager::itmLoadFromFileClick},
        {itmEDIViewer, &TfrmRemitManager::itmEDIViewerClick},
        {itmSaveToFile, &TfrmRemitManager::itmSaveToFileClick}};
    // Handler is copied by an init-capture because before C++20 a lambda cannot capture a
    // structured binding directly. The copy also outlives the loop, which a reference to its
    // variable would not.
    for (const auto &[Action, Handler] : Handlers)
        connect(Action, &QAction::triggered, this,
                [this, Handler = Handler] { Guarded([&] { (this->*Handler)(); }); });
    mnuResults = new QMenu(this);
    mnuResults->setObjectName(QStringLiteral("mnuResults"));
    mnuResults->addActions({itmPrintRemitReport, itmViewPopup, itmEDIViewer, itmSaveToFile});
    // With this policy the grid emits a signal on a right click instead of showing a menu itself.
    // The position is relative to the viewport, hence the mapping through viewport() and not
    // through the grid.
    grdSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdSearch, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { mnuResults->popup(grdSearch->viewport()->mapToGlobal(At)); });
    });
    // Runs a database query, and needs rowClaimProfile to exist already.
    FillClaimProfiles();
    // Nothing found yet: nothing to act on.
    for (QAction *Action : {itmPostedManually, itmPrint, itmViewLinkedPayment, itmPostRemit,
                            itmView, itmPrintRemitReport, itmViewPopup})
        Action->setEnabled(false);
    // With no row, Post Remit and Posted Manually stay visible but disabled, View Linked Payment
    // is hidden, and the EDI Viewer and Save to File are disabled.
    UpdateRowButtons();
}

TfrmRemitManager::~TfrmRemitManager() = default;

// The inherited method runs first so that the texts set here for kinds 2 and 3 win; other kinds
// keep the inherited text.
void TfrmRemitManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Electronic Remits");
    else if (Kind == 3)
        Text = RmText("Remit Manager");
}

// Refreshes the results when a notification names a remittance among them. Param1 is read as a
// pointer to a TGUIDNotifier, which holds for message 128 alone, so the message number must be
// tested before the cast.
void TfrmRemitManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                   TZOLTMessageParam Param2) {
    TfrmKelvaSearchExGridDA::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != 128 || !Param1 || !dtSearch->Active())
        return;
    const auto *Notifier = reinterpret_cast<const TGUIDNotifier *>(Param1);
    // Locate also makes the row it finds the current one. A remittance outside the results is
    // ignored, since there is nothing on screen to renew.
    if (dtSearch->Locate(QStringLiteral("REMITID"), Variant(Notifier->ID), {}))
        RefreshResults();
}

// Values and Names are filled in parallel and must stay the same length. "-1" for any profile
// comes first, which ClearParams relies on; with a single profile 7 the values are "-1" and "7".
// Without the global object only that first entry is offered.
void TfrmRemitManager::FillClaimProfiles() {
    QStringList Values{QStringLiteral("-1")};
    QStringList Names{RmText("< Any >")};
    if (ZOLTGlobals()) {
        TZOLTAbstractQuery Profiles;
        Profiles.SQL()->SetText(QStringLiteral(
            "SELECT CLAIMPROFILEID, CLAIMPROFILENAME FROM ClmProfl ORDER BY CLAIMPROFILENAME"));
        for (Profiles.Open(); !Profiles.Eof(); Profiles.Next()) {
            Values << Profiles.Fields()[0]->AsString();
            Names << Profiles.Fields()[1]->AsString();
        }
    }
    rowClaimProfile->SetValues(Values);
    rowClaimProfile->SetDescriptions(Names);
}

// Called for a search to turn the criteria rows into the service's search structure. With ShowAll
// set, the rows are not read at all and the structure keeps its initial values apart from the
// flag.
void TfrmRemitManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                  TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TRemitManagerSearch>();
    // Only the address is handed over; FSearch keeps ownership, so the structure has to live as
    // long as the search may use it.
    UseSearchCall(QStringLiteral("RemitManager"), FSearch.get());
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        static const TRemitManagerEFTSearchType EFTTypes[] = {
            TRemitManagerEFTSearchType::estAny, TRemitManagerEFTSearchType::estEFTOnly,
            TRemitManagerEFTSearchType::estEFTExcluded};
        static const TRemitManagerRemitStatus Statuses[] = {
            TRemitManagerRemitStatus::rmrsAny, TRemitManagerRemitStatus::rmrsPosted,
            TRemitManagerRemitStatus::rmrsUnposted, TRemitManagerRemitStatus::rmrsManuallyPosted};
        // RmChoice rules out negative indexes and std::min the ones past the end: an index of 7
        // would be read as 2, the last entry. Both caps must follow the arrays when an entry is
        // added.
        FSearch->SetEFTSearchType(EFTTypes[std::min(RmChoice(rowEFT), 2)]);
        FSearch->SetRemitStatus(Statuses[std::min(RmChoice(rowRemitStatus), 3)]);
        bool Number = false;
        const int Profile = rowClaimProfile->Text().toInt(&Number);
        // Text that is not a number is treated like "< Any >", whose value is also -1.
        FSearch->SetClaimProfileID(Number ? Profile : -1);
        // The start never lies after the end.
        if (!rowStartDate->IsNull() && !rowEndDate->IsNull() &&
            rowStartDate->Date().Value() > rowEndDate->Date().Value())
            rowStartDate->SetDate(rowEndDate->Date());
        // A start of 10 March with an end of 1 March has become 1 March for both by now. The row
        // itself was changed, so the user sees the date that is searched. If either date is empty,
        // nothing is adjusted and the empty one goes out as null.
        FSearch->SetStartDate(RmDate(rowStartDate));
        FSearch->SetEndDate(RmDate(rowEndDate));
        FSearch->SetOriginalFileName(rowOriginalFilename->Text());
    }
    // The criteria above travel in FSearch; this line adds none of them and only passes on what
    // ExpList already holds.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// Resets the criteria to the last month, any profile, any status. addMonths keeps to valid dates,
// so on 31 March the start is the last day of February. The EFT and status rows take "0", the
// position of their first entry.
void TfrmRemitManager::ClearParams() {
    rowClaimProfile->SetText(rowClaimProfile->Values().value(0));
    const QDate Today = QDate::currentDate();
    rowStartDate->SetDate(QDateToDateTime(Today.addMonths(-1)));
    rowEndDate->SetDate(QDateToDateTime(Today));
    rowEFT->SetText(QStringLiteral("0"));
    rowRemitStatus->SetText(QStringLiteral("0"));
    rowOriginalFilename->SetText(QString());
    insSearch->SetFocusedRow(rowStartDate);
}

// Runs after the results change. The actions listed here depend on there being a row at all;
// UpdateRowButtons then refines them by the row's content, and sets the two stored-file actions
// that the list leaves out.
void TfrmRemitManager::UpdateFormInfo(bool Requery) {
    TfrmKelvaSearchExGridDA::UpdateFormInfo(Requery);
    const bool Any = dtSearch->Active() && !dtSearch->IsEmpty();
    for (QAction *Action : {itmPostedManually, itmPrint, itmViewLinkedPayment, itmPostRemit,
                            itmView, itmPrintRemitReport, itmViewPopup})
        Action->setEnabled(Any);
    UpdateRowButtons();
}

// Returns an empty string when the search is closed or has no rows, so callers need no check of
// their own. An empty text also converts to 0 by toInt, which is why a PaymentID above 0 proves
// that there is a row with a payment.
QString TfrmRemitManager::CurrentText(const char *FieldName) const {
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return dtSearch->FieldByName(QLatin1String(FieldName))->AsString();
}

// Must run whenever the current row or its status changes. Status "P" or "M" hides both posting
// commands; "U" and "A" show them; with no row they remain visible and UpdateFormInfo has disabled
// them.
void TfrmRemitManager::UpdateRowButtons() {
    const QString Status = CurrentText("REMITSTATUS");
    // Neither a posted nor a manually posted remittance is posted again: that would pay its
    // claims twice.
    const bool Postable = !Status.isEmpty() && Status != RmStatuses().Posted->ID &&
                          Status != RmStatuses().ManuallyPosted->ID;
    itmPostRemit->setVisible(Postable || Status.isEmpty());
    // Marking by hand is offered exactly when posting is, so the second action copies the state of
    // the first and has to be set after it.
    itmPostedManually->setVisible(itmPostRemit->isVisible());
    itmViewLinkedPayment->setVisible(CurrentText("PAYMENTID").toInt() > 0);
    // An ID made of blanks counts as no stored file.
    const bool Stored = !CurrentText("OBJMANID").trimmed().isEmpty();
    itmEDIViewer->setEnabled(Stored);
    itmSaveToFile->setEnabled(Stored);
}

// A non-empty RemitID proves that the data set is open on a row, so the fields below can be read
// directly.
void TfrmRemitManager::itmPrintRemitReportClick() {
    const QString RemitID = CurrentText("REMITID");
    if (RemitID.isEmpty())
        return;
    OpenRemitReport(
        RemitID, CurrentText("PAYOR"),
        dtSearch->FieldByName(QStringLiteral("REMITDATE"))->AsDateTime(),
        RemitCentsToCurrency(dtSearch->FieldByName(QStringLiteral("REMITAMOUNT"))->AsLargeInt()),
        this);
}

void TfrmRemitManager::itmViewClick() {
    const QString RemitID = CurrentText("REMITID");
    if (RemitID.isEmpty())
        return;
    TfrmZOLTForm::CreateMDISizeable<TfrmRemitViewer>(&Application())->Open(RemitID, this);
}

// Continues a partly posted remittance in its linked payment, or opens a new payment filled from
// the row. The visibility test matters as much as the enabled one: UpdateRowButtons hides the
// action, rather than disabling it, for a remittance that is already posted.
void TfrmRemitManager::itmPostRemitClick() {
    if (!itmPostRemit->isEnabled() || !itmPostRemit->isVisible())
        return;
    const QString RemitID = CurrentText("REMITID");
    const std::int32_t PaymentID = CurrentText("PAYMENTID").toInt();
    // A partly posted remittance goes on in the payment that posted its first claims.
    if (CurrentText("REMITSTATUS") == RmStatuses().PartiallyPosted->ID && PaymentID > 0) {
        uPaymentEditor::EditPaymentMDI(PaymentID, 0, this);
        return;
    }
    TNewPayment Payment;
    Payment.PaymentDate = QDateToDateTime(QDate::currentDate());
    Payment.CheckDate = dtSearch->FieldByName(QStringLiteral("REMITCHECKDATE"))->AsDateTime();
    Payment.Number = CurrentText("REMITCHECKNUMBER");
    // Handed over in whole cents as stored, unlike the report, which gets a Currency.
    Payment.Amount = dtSearch->FieldByName(QStringLiteral("REMITAMOUNT"))->AsInteger();
    Payment.PaymentType = QStringLiteral("I");
    // The new payment carries the remittance's ID, which is how the payment editor knows what is
    // being posted.
    Payment.RemitID = RemitID;
    Payment.RemitType = QStringLiteral("E");
    // An EFT value other than "T", including an empty one, gives "H".
    Payment.InsurancePaymentType =
        CurrentText("EFT") == QLatin1String("T") ? QStringLiteral("E") : QStringLiteral("H");
    uPaymentEditor::AddPaymentMDI(&Payment, this);
}

void TfrmRemitManager::itmViewLinkedPaymentClick() {
    const std::int32_t PaymentID = CurrentText("PAYMENTID").toInt();
    // Zero covers both a row without a payment and no row at all.
    if (PaymentID > 0)
        uPaymentEditor::EditPaymentMDI(PaymentID, 0, this);
}

// Asks first, then records the status on the server and finally in the grid row. The visibility
// test keeps a remittance that is already posted from being marked again.
void TfrmRemitManager::itmPostedManuallyClick() {
    const QString RemitID = CurrentText("REMITID");
    if (RemitID.isEmpty() || !itmPostedManually->isVisible())
        return;
    if (AppMsgBox(RmText("Confirm"), RmText("Confirm"),
                  RmText("Mark this remit as posted manually?  It can then no longer be posted "
                         "from here."),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    TRemitSvcClient Client;
    // The server is updated before the local row: if the call raises, the grid still shows the old
    // status.
    Client.RemitSvc()->UpdateRemitStatus(RemitID, RmStatuses().ManuallyPosted->ID);
    // The row changes in place: no new search.
    TField *Status = dtSearch->FieldByName(QStringLiteral("REMITSTATUS"));
    // The field may be read-only in the data set, so the flag is lifted for this one change and
    // then put back to what it was.
    const bool WasReadOnly = Status->ReadOnly();
    Status->SetReadOnly(false);
    dtSearch->Edit();
    Status->SetAsString(RmStatuses().ManuallyPosted->ID);
    dtSearch->Post();
    Status->SetReadOnly(WasReadOnly);
    // Editing a field does not move the cursor, so AfterScroll cannot be relied on here; without
    // this call both posting commands would stay on offer for the row just marked.
    UpdateRowButtons();
}

void TfrmRemitManager::itmLoadFromFileClick() {
    OpenEDILoadFromFileRemit();
}

void TfrmRemitManager::itmEDIViewerClick() {
    ViewStoredEDIFile(CurrentText("OBJMANID"), this);
}

// Returns an empty string when the user cancels the dialog.
QString TfrmRemitManager::PromptForSaveFileName(const QString &Suggested) {
    return QFileDialog::getSaveFileName(this, RmText("Save to File"), Suggested,
                                        RmText("All Files (*.*)"));
}

// Writes the stored file to a place the user picks, byte for byte. Nothing is read or written
// until a name has been chosen, and the method ends quietly when the dialog is cancelled or the
// stored file cannot be read.
void TfrmRemitManager::itmSaveToFileClick() {
    if (CurrentText("OBJMANID").trimmed().isEmpty())
        return;
    const QString FileName = PromptForSaveFileName(CurrentText("ORIGINALFILENAME"));
    if (FileName.isEmpty())
        return;
    QByteArray Bytes;
    if (!ReadStoredEDIFile(CurrentText("OBJMANID"), Bytes))
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit. After a failed
    // open, a short write or a failed commit, an existing file of that name keeps its content and
    // the error is raised with the system's reason.
    QSaveFile Out(FileName);
    if (!Out.open(QIODevice::WriteOnly) || Out.write(Bytes) != Bytes.size() || !Out.commit())
        throw Exception(
            RmText("The file %1 could not be written: %2").arg(FileName, Out.errorString()));
}

// Lets another window pick a remittance with this same search form; the choice comes back through
// ResultIntf.
void SelectRemit(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    SelectSearchEx<TfrmRemitManager>(ParentForm, ResultIntf, false);
}

namespace {

// Registers the window during static initialisation, so other modules can open it by its key
// without including this class. The opener creates the form, starts it with Manage and returns it
// wrapped as a plug-in item. The destructor clears the entry so that no opener remains once this
// object is gone.
const struct TRemitManagerRegistrar {
    TRemitManagerRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::ElectronicRemits), [] {
            auto *Form = TfrmZOLTForm::Create<TfrmRemitManager>(nullptr);
            Form->Manage(nullptr);
            return TInterfacePtr<IZOLTPlugInItemIntf>(
                NewInterfaced<TZOLTEmbeddedFormWrapper>(Form));
        });
    }
    ~TRemitManagerRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::ElectronicRemits), {});
    }
} RemitManagerRegistrar;

} // namespace

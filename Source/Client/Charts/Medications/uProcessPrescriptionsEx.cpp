/*
 * Runs a three-page wizard that picks a pharmacy, gives each unprocessed prescription of one
 * patient a delivery method, shows a summary and sends the result to the prescription service.
 * CreateAndOpen makes the form and Open loads the patient, then ShowPage prepares a page's content
 * before it appears. SetPharmacy is the one place where the chosen pharmacy changes, and it marks
 * the loaded prescriptions stale, so the second page fetches them again. The chosen method lives
 * in the rows of the prescription list, where both the confirmation and the final processing read
 * it. Messages about changed medications or patient pharmacies reload the matching list, and
 * RegisterOpeners connects the form to the other chart windows.
 */
#include "uProcessPrescriptionsEx.h"
#include "uMedicationSvcClients.h"
#include "uPrescriptionsLib.h"

#include "uChartTabCurrentHealth.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsGlobals.h"
#include "uChartsTaskBroker.h"
#include "uEncounterPlan.h"

#include "uPatientPharmacyEditor.h"
#include "uPatientSvcClient.h"
#include "uPharmacyDataIncludeShared.h"
#include "uPharmacyEditor.h"
#include "uPharmacyManager.h"
#include "uPracticeDirectorySvcClients.h"
#include "uReportFastReportServerSideHelper.h"
#include "uZOLTEventDirector.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"
#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "uZOLTDBForm.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmProcessPrescriptionsEx, TfrmZOLTChoice)

namespace {

// Translates under one fixed context, so text set here is looked up in the same group of the
// translation file wherever it is used.
QString PpText(const char *Source) {
    return QCoreApplication::translate("uProcessPrescriptionsEx", Source);
}

using R = TPrescriptionRouteMethod;

// The application message of a medication changed elsewhere (patient ID in the second).
constexpr int MedicationChanged = 124;

// Indexed by the page number of pgeWizard, so the order must match the order in which the
// constructor adds the pages. A fourth page would need a fourth caption here. The strings are
// stored untranslated and pass through PpText only when UpdateWizardButtons shows them.
const char *const PageCaptions[] = {"Select Pharmacy", "Delivery Methods", "Confirmation"};

// The list's columns.
enum { colID, colSelected, colDrug, colAction };

// Holds the routine behind the Edit button in a function-local static, which is built on first use
// and so does not depend on the start-up order of other files. It is empty until
// SetEditMedicationOpener fills it, and callers must test it before calling.
uProcessPrescriptionsEx::TMedicationOpener &EditOpener() {
    static uProcessPrescriptionsEx::TMedicationOpener Opener;
    return Opener;
}
uProcessPrescriptionsEx::TMedicationOpener &RemoveOpener() {
    static uProcessPrescriptionsEx::TMedicationOpener Opener;
    return Opener;
}

QString YesNo(bool Value) {
    return Value ? PpText("Yes") : PpText("No");
}

// The quantity as a plain decimal number: no symbol, no separators, no trailing zeros.
QString PlainQuantity(const Currency &Quantity) {
    // Four fixed decimals guarantee a decimal point, which stops the pattern from eating zeros of
    // the whole part. 100 becomes "100.0000" and then "100"; 2.5 becomes "2.5000" and then "2.5";
    // zero becomes "0.0000" and then "0". Without the fixed decimals, "100" would shrink to "1".
    return QString::number(Quantity.ToDouble(), 'f', 4).remove(QRegularExpression("\\.?0+$"));
}

// Ignore has none.
QIcon RouteIcon(R Method) {
    switch (Method) {
    case R::rmEPrescribe:
        return ChartsIcon("RouteExecuteSmall");
    case R::rmFax:
        return ChartsIcon("RouteFaxSmall");
    case R::rmCallIn:
        return ChartsIcon("RoutePhoneSmall");
    case R::rmPrint:
        return ChartsIcon("RoutePrintSmall");
    default:
        return QIcon();
    }
}

} // namespace

// Builds the three pages in the order that ShowPage and PageCaptions count them, then wires the
// signals. No patient is known yet, so nothing is fetched from the services here; Open does that.
TfrmProcessPrescriptionsEx::TfrmProcessPrescriptionsEx(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FPrescriptionSvc(std::make_unique<TPrescriptionSvcClient>())
    , FPatientPharmacySvc(std::make_unique<TPatientPharmacySvcClient>()) {
    SetCaption(PpText("Process Prescriptions"));
    SetClientWidth(640);
    SetClientHeight(500);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    // OK runs the processing instead of just closing. Process closes the form itself, after the
    // service call has returned.
    bbnOk->OnClick = [this](TObject *) { Process(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblTitle = new QLabel(PpText("Process Prescriptions"), Client);
    QFont Bold = lblTitle->font();
    Bold.setBold(true);
    lblTitle->setFont(Bold);
    lblStep = new QLabel(Client);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblPatientName = new QLabel(Client);
    lblPatientName->setObjectName(QStringLiteral("lblPatientName"));
    lblPatientInfo = new QLabel(Client);
    lblPatientInfo->setObjectName(QStringLiteral("lblPatientInfo"));
    for (QLabel *Label : {lblTitle, lblStep, lblPatientName, lblPatientInfo})
        Layout->addWidget(Label);

    pgeWizard = new QStackedWidget(Client);
    pgeWizard->setObjectName(QStringLiteral("pgeWizard"));
    Layout->addWidget(pgeWizard, 1);

    // -- page 1
    auto *Page1 = new QWidget(pgeWizard);
    auto *P1 = new QVBoxLayout(Page1);
    rbPatientPharmacies = new QRadioButton(PpText("Select from patient's pharmacies"), Page1);
    rbPatientPharmacies->setObjectName(QStringLiteral("rbPatientPharmacies"));
    P1->addWidget(rbPatientPharmacies);
    tlPatientPharmacies = new QTreeWidget(Page1);
    tlPatientPharmacies->setObjectName(QStringLiteral("tlPatientPharmacies"));
    tlPatientPharmacies->setColumnCount(4);
    tlPatientPharmacies->setHeaderLabels(
        {QStringLiteral("ID"), PpText("Pharmacy"), PpText("ePrescribe"), PpText("Mail Order")});
    // The hidden first column carries the pharmacy ID. SourceClick, the edit action and the reload
    // read it back from the row, so it must stay column 0.
    tlPatientPharmacies->setColumnHidden(0, true);
    tlPatientPharmacies->setRootIsDecorated(false);
    tlPatientPharmacies->setColumnWidth(1, 300);
    tlPatientPharmacies->setContextMenuPolicy(Qt::ActionsContextMenu);
    itmManagePatientPharmacies =
        new QAction(PpText("Manage Patient Pharmacies"), tlPatientPharmacies);
    itmManagePatientPharmacies->setObjectName(QStringLiteral("itmManagePatientPharmacies"));
    itmEditPharmacy = new QAction(PpText("Edit Selected Pharmacy"), tlPatientPharmacies);
    itmEditPharmacy->setObjectName(QStringLiteral("itmEditPharmacy"));
    // Stays disabled until LoadPatientPharmacies has found at least one row to edit.
    itmEditPharmacy->setEnabled(false);
    itmRefreshPharmacies = new QAction(PpText("Refresh"), tlPatientPharmacies);
    itmRefreshPharmacies->setObjectName(QStringLiteral("itmRefreshPharmacies"));
    tlPatientPharmacies->addActions(
        {itmManagePatientPharmacies, itmEditPharmacy, itmRefreshPharmacies});
    P1->addWidget(tlPatientPharmacies, 1);
    rbSearchPharmacies = new QRadioButton(PpText("Search all pharmacies"), Page1);
    rbSearchPharmacies->setObjectName(QStringLiteral("rbSearchPharmacies"));
    P1->addWidget(rbSearchPharmacies);
    fraPharmacySearch = new TPharmacySelectFrame(this);
    fraPharmacySearch->setParent(Page1);
    fraPharmacySearch->SetCallback(this);
    fraPharmacySearch->setContextMenuPolicy(Qt::ActionsContextMenu);
    itmAddToPatientPharmacies =
        new QAction(PpText("Add Selected to Patient's Pharmacies"), fraPharmacySearch);
    itmAddToPatientPharmacies->setObjectName(QStringLiteral("itmAddToPatientPharmacies"));
    fraPharmacySearch->addAction(itmAddToPatientPharmacies);
    P1->addWidget(fraPharmacySearch);
    rbPrintOnly = new QRadioButton(PpText("Printing only - do not select a pharmacy"), Page1);
    rbPrintOnly->setObjectName(QStringLiteral("rbPrintOnly"));
    P1->addWidget(rbPrintOnly);
    auto *Note = new QLabel(PpText("Select this to bypass selecting a pharmacy.  The only "
                                   "available option will be to print prescriptions."),
                            Page1);
    Note->setWordWrap(true);
    P1->addWidget(Note);
    pgeWizard->addWidget(Page1);

    // -- page 2
    auto *Page2 = new QWidget(pgeWizard);
    auto *P2 = new QVBoxLayout(Page2);
    auto *Selected = new QHBoxLayout;
    Selected->addWidget(new QLabel(PpText("Selected Pharmacy"), Page2));
    lblSelectedPharmacy = new QLabel(Page2);
    lblSelectedPharmacy->setObjectName(QStringLiteral("lblSelectedPharmacy"));
    lblSelectedPharmacy->setFont(Bold);
    Selected->addWidget(lblSelectedPharmacy, 1);
    P2->addLayout(Selected);
    lblPharmacyAddress = new QLabel(Page2);
    lblPharmacyAddress->setObjectName(QStringLiteral("lblPharmacyAddress"));
    P2->addWidget(lblPharmacyAddress);
    P2->addWidget(new QLabel(PpText("Prescriptions to Process"), Page2));
    barPrescriptions = new QToolBar(Page2);
    barPrescriptions->setObjectName(QStringLiteral("barPrescriptions"));
    barPrescriptions->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmSelectMultiple = barPrescriptions->addAction(PpText("Select Multiple"));
    itmSelectMultiple->setObjectName(QStringLiteral("itmSelectMultiple"));
    // A mode switch rather than a command: while it is on, the tick column shows and a method from
    // the menu goes to the ticked rows instead of the focused one.
    itmSelectMultiple->setCheckable(true);
    itmSelectAll = barPrescriptions->addAction(PpText("Select All"));
    itmUnselectAll = barPrescriptions->addAction(PpText("Unselect All"));
    itmInvertSelection = barPrescriptions->addAction(PpText("Invert Selection"));
    mnuChangeSelectedTo = new QMenu(PpText("Change Selected To"), this);
    itmEPrescribe = mnuChangeSelectedTo->addAction(PpText("ePrescribe"));
    itmEPrescribe->setObjectName(QStringLiteral("itmEPrescribe"));
    itmFax = mnuChangeSelectedTo->addAction(PpText("Fax"));
    itmFax->setObjectName(QStringLiteral("itmFax"));
    itmCallIn = mnuChangeSelectedTo->addAction(PpText("Call In"));
    itmCallIn->setObjectName(QStringLiteral("itmCallIn"));
    itmPrint = mnuChangeSelectedTo->addAction(PpText("Print"));
    itmPrint->setObjectName(QStringLiteral("itmPrint"));
    mnuChangeSelectedTo->addSeparator();
    itmIgnore = mnuChangeSelectedTo->addAction(PpText("Ignore"));
    itmIgnore->setObjectName(QStringLiteral("itmIgnore"));
    // Ignore is left out of this list because RouteIcon has no picture for it.
    for (auto [Item, Method] : {std::pair{itmEPrescribe, R::rmEPrescribe},
                                {itmFax, R::rmFax},
                                {itmCallIn, R::rmCallIn},
                                {itmPrint, R::rmPrint}})
        Item->setIcon(RouteIcon(Method));
    mnuChangeSelectedTo->setIcon(ChartsIcon("RouteSettingsSmall"));
    barPrescriptions->addAction(mnuChangeSelectedTo->menuAction());
    // A click on the submenu's button opens it.
    if (auto *Button = qobject_cast<QToolButton *>(
            barPrescriptions->widgetForAction(mnuChangeSelectedTo->menuAction())))
        Button->setPopupMode(QToolButton::InstantPopup);
    itmEdit = barPrescriptions->addAction(PpText("Edit"));
    itmRemove = barPrescriptions->addAction(PpText("Remove"));
    P2->addWidget(barPrescriptions);
    tlPrescriptions = new QTreeWidget(Page2);
    tlPrescriptions->setObjectName(QStringLiteral("tlPrescriptions"));
    tlPrescriptions->setColumnCount(4);
    tlPrescriptions->setHeaderLabels(
        {QStringLiteral("MedicationID"), QString(), PpText("Drug"), PpText("Action")});
    tlPrescriptions->setColumnHidden(colID, true);
    tlPrescriptions->setRootIsDecorated(false);
    tlPrescriptions->setColumnWidth(colSelected, 28);
    tlPrescriptions->setColumnWidth(colDrug, 380);
    // The filter sits on the viewport because a scrolling Qt view receives its mouse events there,
    // not on the tree widget itself. eventFilter compares against the same object.
    tlPrescriptions->viewport()->installEventFilter(this);
    P2->addWidget(tlPrescriptions, 1);
    pgeWizard->addWidget(Page2);

    // -- page 3
    rveConfirmation = new QTextEdit(pgeWizard);
    rveConfirmation->setObjectName(QStringLiteral("rveConfirmation"));
    rveConfirmation->setReadOnly(true);
    pgeWizard->addWidget(rveConfirmation);

    btnNext = pnlSideBar->NewButton(this, QStringLiteral("btnNext"));
    btnNext->SetCaption(PpText("Next"));
    btnNext->OnClick = [this](TObject *) { NextClick(); };
    btnPrevious = pnlSideBar->NewButton(this, QStringLiteral("btnPrevious"));
    btnPrevious->SetCaption(PpText("Previous"));
    btnPrevious->OnClick = [this](TObject *) { PreviousClick(); };

    // Connects a signal to an action without arguments and runs it inside Guarded. The sender's
    // class is taken from the signal's type, so the cast is correct only if Source really is an
    // object of that class; a wrong pair would compile all the same.
    const auto Wire = [this](QObject *Source, auto Signal, auto Act) {
        connect(
            static_cast<typename QtPrivate::FunctionPointer<decltype(Signal)>::Object *>(Source),
            Signal, this, [Act] { Guarded(Act); });
    };
    // The clicked signal comes from the user only, not from setChecked. Code that switches a radio
    // button must therefore call SourceClick itself, as Open and
    // SelectDataManagerFrameValueChanged do.
    for (QRadioButton *Source : {rbPatientPharmacies, rbSearchPharmacies, rbPrintOnly})
        Wire(Source, &QRadioButton::clicked, [this] { SourceClick(); });
    // Moving through the patient's list changes the pharmacy only while that list is the chosen
    // source. Otherwise a focus change there would replace a pharmacy found by search.
    connect(tlPatientPharmacies, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *Current, QTreeWidgetItem *) {
                Guarded([&] {
                    if (Current && rbPatientPharmacies->isChecked())
                        SetPharmacy(Current->text(0), Current->text(1));
                });
            });
    // A click on a row also makes the patient's list the source. The focus change came earlier,
    // while another source may still have been checked, so SourceClick takes over the focused row
    // now.
    connect(tlPatientPharmacies, &QTreeWidget::itemClicked, this, [this] {
        Guarded([&] {
            rbPatientPharmacies->setChecked(true);
            SourceClick();
        });
    });
    Wire(itmManagePatientPharmacies, &QAction::triggered,
         [this] { EditPatientPharmaciesMDI(FPatientID, this); });
    Wire(itmEditPharmacy, &QAction::triggered, [this] {
        if (QTreeWidgetItem *Row = tlPatientPharmacies->currentItem();
            Row && itmEditPharmacy->isEnabled())
            EditPharmacyMDI(Row->text(0), this);
    });
    Wire(itmRefreshPharmacies, &QAction::triggered, [this] { LoadPatientPharmacies(); });
    Wire(itmAddToPatientPharmacies, &QAction::triggered,
         [this] { AddSelectedToPatientPharmacies(); });
    // Uses toggled rather than triggered, so that turning the mode off from code, as ShowPage and
    // HandMessage do, also updates the columns and buttons.
    Wire(itmSelectMultiple, &QAction::toggled, [this] { UpdateSelectionMode(); });
    // Applies a rule to the tick of each row; the rule gets the old state and returns the new one.
    // With ticks on, off, on, inverting gives off, on, off.
    const auto Check = [this](const std::function<bool(bool)> &Rule) {
        for (int I = 0; I < tlPrescriptions->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Row = tlPrescriptions->topLevelItem(I);
            Row->setCheckState(colSelected, Rule(Row->checkState(colSelected) == Qt::Checked)
                                                ? Qt::Checked
                                                : Qt::Unchecked);
        }
    };
    Wire(itmSelectAll, &QAction::triggered, [Check] { Check([](bool) { return true; }); });
    Wire(itmUnselectAll, &QAction::triggered, [Check] { Check([](bool) { return false; }); });
    Wire(itmInvertSelection, &QAction::triggered, [Check] { Check([](bool On) { return !On; }); });
    for (QAction *Item : {itmEPrescribe, itmFax, itmCallIn, itmPrint, itmIgnore})
        Wire(Item, &QAction::triggered, [this, Item] { ChangeSelectedTo(Item); });
    // Hands the medication ID to the registered routine, or shows a message if none is registered.
    // The list is not reloaded here: that happens when a MedicationChanged message for this
    // patient reaches HandMessage.
    Wire(itmEdit, &QAction::triggered, [this] {
        if (QTreeWidgetItem *Row = tlPrescriptions->currentItem(); Row && itmEdit->isEnabled()) {
            if (EditOpener())
                EditOpener()(Row->text(colID));
            else
                ZOLTShowMessage(ChartsNeighbourText(TChartsNeighbourKind::nkMedications, {}));
        }
    });
    Wire(itmRemove, &QAction::triggered, [this] {
        if (QTreeWidgetItem *Row = tlPrescriptions->currentItem(); Row && itmRemove->isEnabled()) {
            if (RemoveOpener())
                RemoveOpener()(Row->text(colID));
            else
                ZOLTShowMessage(ChartsNeighbourText(TChartsNeighbourKind::nkMedications, {}));
        }
    });
    // Which methods the menu offers depends on the focused prescription, so they are worked out
    // again when the focus moves.
    connect(tlPrescriptions, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([&] { UpdateSelectionMode(); }); });
    // Asks the event director for messages about patient pharmacies, which HandMessageEx handles.
    // FSubscribed records that the request was made, so the destructor withdraws only a request
    // that exists.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(PharmacyDataIncludeShared::PatientDataID());
        FSubscribed = true;
    }
    // Sets the step text and the buttons for the first page. Page 0 needs no data, so this works
    // before a patient is set.
    ShowPage(0);
}

TfrmProcessPrescriptionsEx::~TfrmProcessPrescriptionsEx() {
    // The director is fetched again instead of being kept as a pointer, because it may no longer
    // exist when the form is destroyed.
    if (FSubscribed)
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(PharmacyDataIncludeShared::PatientDataID());
}

// The entry point for opening the wizard. An empty LimitToPharmacyID starts on the pharmacy page;
// a filled one skips it. The application owns the new form, so callers may ignore the returned
// pointer.
TfrmProcessPrescriptionsEx *
TfrmProcessPrescriptionsEx::CreateAndOpen(std::int32_t PatientID, const QString &LimitToPharmacyID,
                                          const QString &LimitToPharmacyName,
                                          const QString &LimitToMedicationID) {
    // Tested before the form is created, so a bad ID leaves no half-opened window behind. Zero
    // counts as no patient.
    if (PatientID <= 0)
        throw EAssertionFailed(QStringLiteral("TfrmProcessPrescriptionsEx.CreateAndOpen: a "
                                              "patient is needed (Medications/"
                                              "uProcessPrescriptionsEx.cpp)"));
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmProcessPrescriptionsEx>(&Application());
    Form->Open(PatientID, LimitToPharmacyID, LimitToPharmacyName, LimitToMedicationID);
    return Form;
}

void TfrmProcessPrescriptionsEx::Open(std::int32_t PatientID, const QString &LimitToPharmacyID,
                                      const QString &LimitToPharmacyName, const QString &) {
    // Must be set before anything below is loaded, since the pharmacy and prescription requests
    // use it.
    FPatientID = PatientID;
    TPatientSvcClient Patients;
    // The name and its parts may be missing. The labels then stay empty and the wizard still
    // opens.
    if (const std::unique_ptr<TPatientNameMinDemo> Name =
            Patients.PatientSvc->GetPatientNameMinDemo(PatientID)) {
        if (Name->Name())
            lblPatientName->setText(ZOLTLib::BuildName(Name->Name()->First(),
                                                       Name->Name()->Middle(), Name->Name()->Last(),
                                                       Name->Name()->GoBy()));
        if (const TPatientSubStructMinDemo *Demo = Name->MinDemo()) {
            // A sex other than male or female reads "Unknown". The birth date is added only when
            // it is present and not null, so the line may consist of the sex alone.
            QString Info = Demo->Sex() == TSex::sexMale     ? PpText("Male")
                           : Demo->Sex() == TSex::sexFemale ? PpText("Female")
                                                            : PpText("Unknown");
            if (Demo->BirthDate() && !Demo->BirthDate()->IsNull())
                Info += PpText(" DOB: ") + DateToStr(Demo->BirthDate()->Value());
            lblPatientInfo->setText(Info);
        }
    }
    if (!LimitToPharmacyID.isEmpty()) {
        // With a fixed pharmacy the wizard starts on page 1. The flag and the pharmacy must be set
        // before ShowPage, because that call loads the prescriptions for FPharmacyID and decides
        // whether Previous may be used.
        FLimitToPharmacy = true;
        SetPharmacy(LimitToPharmacyID, LimitToPharmacyName);
        ShowPage(1);
    } else {
        // The list is loaded first because its row count chooses the source: the patient's
        // pharmacies if there are any, otherwise the search.
        LoadPatientPharmacies();
        (tlPatientPharmacies->topLevelItemCount() > 0 ? rbPatientPharmacies : rbSearchPharmacies)
            ->setChecked(true);
        if (tlPatientPharmacies->topLevelItemCount() > 0)
            tlPatientPharmacies->setCurrentItem(tlPatientPharmacies->topLevelItem(0));
        // setChecked sends no click, so the pharmacy of the chosen source is taken over by hand.
        // With an empty patient list this is what the search frame currently holds.
        SourceClick();
        ShowPage(0);
    }
    ClassFormShow();
}

// Brings the buttons and the step text in line with the current page. It must run after the page
// has changed, since it reads the index from pgeWizard.
void TfrmProcessPrescriptionsEx::UpdateWizardButtons() {
    const int Index = pgeWizard->currentIndex();
    const bool Last = Index == pgeWizard->count() - 1;
    // Set before UpdateButtons runs, because that method shows OK exactly when Next is hidden.
    btnNext->SetVisible(!Last);
    // With a fixed pharmacy page 0 is out of reach: on page 1 the test 1 > 1 fails and Previous is
    // disabled, while on page 2 it leads back to page 1. Without one, page 1 already allows going
    // back.
    btnPrevious->SetEnabled(FLimitToPharmacy ? Index > 1 : Index > 0);
    UpdateButtons();
    // Page numbers are shown from 1, so index 1 of three pages reads "Step 2 of 3: Delivery
    // Methods".
    lblStep->setText(PpText("Step %1 of %2: %3")
                         .arg(Index + 1)
                         .arg(pgeWizard->count())
                         .arg(PpText(PageCaptions[Index])));
}

void TfrmProcessPrescriptionsEx::UpdateButtons() {
    TfrmZOLTChoice::UpdateButtons();
    // The side bar buttons are created late in the constructor, so a call that comes earlier has
    // nothing to arrange yet.
    if (!btnNext)
        return;
    // OK takes Next's place on the last page; Previous stays below them.
    bbnOk->SetVisible(!btnNext->Visible());
    TZOLTSideBarPanel::StackButtons({btnNext, bbnOk, btnPrevious}, {bbnCancel, bbnHelp},
                                    btnNext->Height() + 3);
}

// Prepares the page and only then shows it, so an exception while loading leaves the user on the
// page they came from. Page 1 reuses loaded prescriptions where it can; page 2 is written anew on
// each visit, so it reflects the methods chosen last.
void TfrmProcessPrescriptionsEx::ShowPage(int Index) {
    if (Index == 1) {
        // Entering the page starts in single mode. If multiple selection was on, this also clears
        // the ticks, through UpdateSelectionMode.
        itmSelectMultiple->setChecked(false);
        LoadPrescriptions();
    } else if (Index == 2)
        RenderConfirmation();
    pgeWizard->setCurrentIndex(Index);
    UpdateWizardButtons();
}

void TfrmProcessPrescriptionsEx::NextClick() {
    if (pgeWizard->currentIndex() < pgeWizard->count() - 1)
        ShowPage(pgeWizard->currentIndex() + 1);
}

void TfrmProcessPrescriptionsEx::PreviousClick() {
    // The enabled state carries the fixed-pharmacy rule from UpdateWizardButtons, so testing it
    // here keeps page 0 closed as well. The index test stops a step below the first page.
    if (btnPrevious->isEnabled() && pgeWizard->currentIndex() > 0)
        ShowPage(pgeWizard->currentIndex() - 1);
}

// Takes the pharmacy from whichever source is checked. Printing only passes an empty ID, which the
// rest of the form reads as no pharmacy.
void TfrmProcessPrescriptionsEx::SourceClick() {
    if (rbPatientPharmacies->isChecked()) {
        if (QTreeWidgetItem *Row = tlPatientPharmacies->currentItem())
            SetPharmacy(Row->text(0), Row->text(1));
    } else if (rbSearchPharmacies->isChecked())
        SetPharmacy(fraPharmacySearch->DataIDString(), fraPharmacySearch->DataName());
    else
        SetPharmacy(QString(), QString());
}

void TfrmProcessPrescriptionsEx::SetPharmacy(const QString &PharmacyID,
                                             const QString &PharmacyName) {
    // The route information is requested for a particular pharmacy, so a new choice makes it
    // stale. The next visit to page 1 fetches it again and resets the rows to their default
    // methods, even if the same pharmacy was set once more.
    FUnprocessedLoaded = false;
    FPharmacyID = PharmacyID;
    // An empty ID overrides the name that was passed, so the label cannot show a pharmacy that is
    // not selected.
    FPharmacyName = PharmacyID.isEmpty() ? PpText("< None Selected >") : PharmacyName;
    lblSelectedPharmacy->setText(FPharmacyName);
}

// A new value in the search frame makes the search the chosen source, even if another one was
// checked. SourceClick then reads the ID and name from the frame.
void TfrmProcessPrescriptionsEx::SelectDataManagerFrameValueChanged(TZOLTSelectDataManagerFrame *) {
    if (rbSearchPharmacies->isChecked())
        SourceClick();
    else {
        rbSearchPharmacies->setChecked(true);
        SourceClick();
    }
    itmAddToPatientPharmacies->setEnabled(!fraPharmacySearch->DataIDString().isEmpty());
}

// Rebuilds the patient's pharmacy list. The service is asked before the rows are cleared, so an
// exception from the call leaves the old list in place. A null result gives an empty list.
void TfrmProcessPrescriptionsEx::LoadPatientPharmacies() {
    const std::unique_ptr<TPatientPharmacyList> List =
        FPatientPharmacySvc->PatientPharmacySvc()->GetPatientPharmacyList(FPatientID);
    // A reload keeps the focused pharmacy while it is still listed.
    const QString Focused = tlPatientPharmacies->currentItem()
                                ? tlPatientPharmacies->currentItem()->text(0)
                                : QString();
    // Clearing the rows and restoring the focus would otherwise report focus changes, and the
    // handler would call SetPharmacy and mark the prescriptions stale during a mere refresh.
    const QSignalBlocker Quiet(tlPatientPharmacies);
    tlPatientPharmacies->clear();
    for (int I = 0; List && I < List->Count(); ++I) {
        const TPatientPharmacy *P = List->GetItems(I);
        // Missing service levels or specialty types count as not supported and show as "No".
        const bool NewRx = P->ServiceLevels() && P->ServiceLevels()->SupportsNewRx();
        const bool MailOrder = P->SpecialtyTypes() && P->SpecialtyTypes()->SupportsMailOrder();
        auto *Row = new QTreeWidgetItem(
            tlPatientPharmacies, {P->PharmacyID(), P->Name(), YesNo(NewRx), YesNo(MailOrder)});
        if (!Focused.isEmpty() && P->PharmacyID() == Focused)
            tlPatientPharmacies->setCurrentItem(Row);
    }
    itmEditPharmacy->setEnabled(tlPatientPharmacies->topLevelItemCount() > 0);
}

void TfrmProcessPrescriptionsEx::AddSelectedToPatientPharmacies() {
    if (fraPharmacySearch->DataIDString().isEmpty())
        return;
    FPatientPharmacySvc->PatientPharmacySvc()->AddPatientPharmacy(FPatientID, FPharmacyID);
    LoadPatientPharmacies();
}

// Finds the prescription behind a row by position, so the rows must keep the order of the
// service's list: do not sort or remove them singly. Returns null for no row, no data or an index
// outside the list. The result belongs to FRouteInfo and is valid only until the prescriptions are
// loaded again.
const TUnprocessedPrescription *
TfrmProcessPrescriptionsEx::Prescription(QTreeWidgetItem *Row) const {
    if (!Row || !FRouteInfo || !FRouteInfo->UnprocessedPrescriptionList())
        return nullptr;
    const int Index = tlPrescriptions->indexOfTopLevelItem(Row);
    const auto *List = FRouteInfo->UnprocessedPrescriptionList();
    return Index >= 0 && Index < List->Count() ? List->GetItems(Index) : nullptr;
}

void TfrmProcessPrescriptionsEx::SetAction(QTreeWidgetItem *Row, TPrescriptionRouteMethod Method) {
    const TPrescriptionRouteMethodConst &Const = PrescriptionConsts().RouteMethod.ByValue(Method);
    Row->setText(colAction, Const.Caption);
    Row->setIcon(colAction, RouteIcon(Method));
    // The ID stored here is the row's actual choice; Actions, RenderConfirmation and Process read
    // it back. The caption and icon are for display only. For Ignore the empty icon removes the
    // previous one.
    Row->setData(colAction, Qt::UserRole, Const.ID);
}

QStringList TfrmProcessPrescriptionsEx::Actions() const {
    QStringList IDs;
    for (int I = 0; I < tlPrescriptions->topLevelItemCount(); ++I)
        IDs << tlPrescriptions->topLevelItem(I)->data(colAction, Qt::UserRole).toString();
    return IDs;
}

// Fetches the prescriptions and what the pharmacy accepts, unless they are already loaded for the
// current choice. That early return is why chosen methods survive going to the confirmation and
// back.
void TfrmProcessPrescriptionsEx::LoadPrescriptions() {
    if (FUnprocessedLoaded)
        return;
    FUnprocessedLoaded = true;
    FRouteInfo.reset();
    FRouteInfo = FPrescriptionSvc->PrescriptionSvc->GetUnprocessedPrescriptionsAndRouteInfo(
        FPatientID, FPharmacyID);
    const TAddress *Address = FRouteInfo ? FRouteInfo->PharmacyAddress() : nullptr;
    // Without a chosen pharmacy the address line is cleared, so no address from an earlier choice
    // remains.
    lblPharmacyAddress->setText(
        !FPharmacyID.isEmpty() && Address
            ? ZOLTLib::BuildSingleLineAddress(Address->Street(), Address->Street2(),
                                              Address->City(), Address->State(), Address->Zipcode())
            : QString());
    tlPrescriptions->clear();
    const auto *List = FRouteInfo ? FRouteInfo->UnprocessedPrescriptionList() : nullptr;
    // One row for each list entry, in the same order, because Prescription matches them by index.
    for (int I = 0; List && I < List->Count(); ++I) {
        const TUnprocessedPrescription *P = List->GetItems(I);
        auto *Row = new QTreeWidgetItem(tlPrescriptions);
        Row->setText(colID, P->MedicationID());
        Row->setCheckState(colSelected, Qt::Unchecked);
        // No empty brackets for a drug recorded without its form.
        Row->setText(colDrug, P->DosageForm().isEmpty()
                                  ? P->MedicationName()
                                  : P->MedicationName() + QStringLiteral(" (") + P->DosageForm() +
                                        QLatin1Char(')'));
        // A row starts with the method the service proposes, so the user only changes the
        // exceptions.
        SetAction(Row, P->DefaultRoutingMethod());
    }
    // Called directly because the enabled methods depend on the new FRouteInfo, and filling the
    // tree need not move the focus.
    UpdateSelectionMode();
}

// Sets columns, buttons and methods for the current mode and focused row. It runs when the mode
// toggles, the focus moves or prescriptions are loaded, and may be called repeatedly without harm.
void TfrmProcessPrescriptionsEx::UpdateSelectionMode() {
    const bool Multi = itmSelectMultiple->isChecked();
    tlPrescriptions->setColumnHidden(colSelected, !Multi);
    for (QAction *Item : {itmSelectAll, itmUnselectAll, itmInvertSelection})
        Item->setVisible(Multi);
    itmEdit->setVisible(!Multi);
    itmRemove->setVisible(!Multi);
    // Ticks are dropped when the mode is off, since they would be hidden and could still take
    // effect when it is turned on again.
    if (!Multi)
        for (int I = 0; I < tlPrescriptions->topLevelItemCount(); ++I)
            tlPrescriptions->topLevelItem(I)->setCheckState(colSelected, Qt::Unchecked);
    const bool HasRow = tlPrescriptions->currentItem();
    itmEdit->setEnabled(HasRow);
    itmRemove->setEnabled(HasRow);
    // Before the first load nothing is known about the pharmacy, so the method items are left as
    // they are.
    if (!FRouteInfo)
        return;
    const TUnprocessedPrescription *Focused = Prescription(tlPrescriptions->currentItem());
    // In single mode both the focused prescription and the pharmacy must allow ePrescribe. A
    // focused drug that cannot be sent electronically disables the item even if the pharmacy
    // accepts new prescriptions. In multiple mode the item stays enabled because ChangeSelectedTo
    // decides row by row.
    itmEPrescribe->setEnabled(
        Multi || ((!Focused || Focused->CanEPrescribe()) && FRouteInfo->PharmAcceptsNewRx()));
    itmFax->setEnabled(Multi || FRouteInfo->PharmAcceptsFax());
}

// Turns the clicked menu item into a method and applies it to the focused row, or to the ticked
// rows in multiple mode. A new menu item needs its own branch here, or the click ends in the
// exception.
void TfrmProcessPrescriptionsEx::ChangeSelectedTo(QObject *Sender) {
    R Method;
    if (Sender == itmEPrescribe)
        Method = R::rmEPrescribe;
    else if (Sender == itmPrint)
        Method = R::rmPrint;
    else if (Sender == itmFax)
        Method = R::rmFax;
    else if (Sender == itmCallIn)
        Method = R::rmCallIn;
    else if (Sender == itmIgnore)
        Method = R::rmIgnore;
    else
        throw Exception(QStringLiteral("Unknown sender: ") +
                        (Sender ? Sender->objectName() : QString()));
    // No check for ePrescribe is made here, because UpdateSelectionMode has already disabled the
    // item for a focused row that cannot use it. Without a focused row nothing changes.
    if (!itmSelectMultiple->isChecked()) {
        if (QTreeWidgetItem *Row = tlPrescriptions->currentItem())
            SetAction(Row, Method);
        return;
    }
    for (int I = 0; I < tlPrescriptions->topLevelItemCount(); ++I) {
        QTreeWidgetItem *Row = tlPrescriptions->topLevelItem(I);
        if (Row->checkState(colSelected) != Qt::Checked)
            continue;
        const TUnprocessedPrescription *P = Prescription(Row);
        const bool Electronic =
            P && P->CanEPrescribe() && FRouteInfo && FRouteInfo->PharmAcceptsNewRx();
        // Rows that cannot be sent electronically fall back to printing. With three ticked rows of
        // which one cannot be ePrescribed, choosing ePrescribe sets two to ePrescribe and that one
        // to Print.
        SetAction(Row, Method == R::rmEPrescribe && !Electronic ? R::rmPrint : Method);
    }
}

// Handles left clicks in the tick and action columns; other events go on to the base class.
// Returning true keeps the tree from handling the same press as well.
bool TfrmProcessPrescriptionsEx::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == tlPrescriptions->viewport() && Event->type() == QEvent::MouseButtonPress) {
        auto *Mouse = static_cast<QMouseEvent *>(Event);
        QTreeWidgetItem *Row = tlPrescriptions->itemAt(Mouse->position().toPoint());
        const int Column = tlPrescriptions->columnAt(Mouse->position().toPoint().x());
        if (Mouse->button() == Qt::LeftButton && Row && Column == colSelected) {
            // A press anywhere in the tick column toggles the row, not only one on the box itself.
            tlPrescriptions->setCurrentItem(Row);
            Row->setCheckState(colSelected, Row->checkState(colSelected) == Qt::Checked
                                                ? Qt::Unchecked
                                                : Qt::Checked);
            return true;
        }
        if (Mouse->button() == Qt::LeftButton && Row && Column == colAction) {
            // The row must become current before the menu opens, because in single mode
            // ChangeSelectedTo works on the current row. In multiple mode the choice still goes to
            // the ticked rows.
            tlPrescriptions->setCurrentItem(Row);
            // Called explicitly because a click on the row that is already current sends no focus
            // change.
            UpdateSelectionMode();
            mnuChangeSelectedTo->popup(Mouse->globalPosition().toPoint());
            return true;
        }
    }
    return TfrmZOLTChoice::eventFilter(Watched, Event);
}

// Writes the summary from the rows' stored methods and the loaded prescriptions. It relies on page
// 1 having been visited first, which is where both are filled.
void TfrmProcessPrescriptionsEx::RenderConfirmation() {
    rveConfirmation->clear();
    QTextCursor Cursor(rveConfirmation->document());
    QTextCharFormat Heading, Normal, Highlight;
    Heading.setFontFamilies({QStringLiteral("Tahoma")});
    Heading.setFontWeight(QFont::Bold);
    Heading.setFontPointSize(10);
    Normal.setFontFamilies({QStringLiteral("Tahoma")});
    Normal.setFontPointSize(8);
    Highlight.setFontFamilies({QStringLiteral("Tahoma")});
    Highlight.setFontPointSize(9);
    Highlight.setFontWeight(QFont::Bold);
    QTextBlockFormat Header, Body;
    Header.setTopMargin(10);
    Header.setBottomMargin(10);
    Body.setLeftMargin(5);
    Body.setBottomMargin(5);
    bool First = true;
    const auto Line = [&](const QString &Text, const QTextBlockFormat &Block,
                          const QTextCharFormat &Chars) {
        // An empty document already contains one paragraph. The first line formats and uses it;
        // inserting a block there would leave a blank line at the top.
        if (!First)
            Cursor.insertBlock(Block, Chars);
        else
            Cursor.setBlockFormat(Block);
        First = false;
        Cursor.insertText(Text, Chars);
    };
    // Without a pharmacy, as when only printing, the whole destination section is left out.
    if (!FPharmacyID.isEmpty()) {
        Line(PpText("Destination"), Header, Heading);
        Line(FPharmacyName, Body, Highlight);
        Line(lblPharmacyAddress->text(), Body, Normal);
        Line(FRouteInfo ? FRouteInfo->PharmacyPhoneNumber() : QString(), Body, Normal);
    }
    // Goes through the rows once per method, which groups the prescriptions by method in this
    // fixed order and not in list order. Ignored ones come last but are still shown.
    for (R Method : {R::rmEPrescribe, R::rmFax, R::rmCallIn, R::rmPrint, R::rmIgnore}) {
        const TPrescriptionRouteMethodConst &Const =
            PrescriptionConsts().RouteMethod.ByValue(Method);
        bool Headed = false;
        for (int I = 0; I < tlPrescriptions->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Row = tlPrescriptions->topLevelItem(I);
            const TUnprocessedPrescription *P = Prescription(Row);
            if (!P || Row->data(colAction, Qt::UserRole).toString() != Const.ID)
                continue;
            // The heading is written with the first matching row, so a method without
            // prescriptions gets none. Two printed and one ignored prescription give two headings,
            // the first with two entries.
            if (!Headed)
                Line(Const.Caption, Header, Heading);
            Headed = true;
            Line(P->MedicationName() + QLatin1Char(' ') + P->DosageForm(), Body, Highlight);
            Line(PpText("Quantity: ") + PlainQuantity(P->Quantity()), Body, Normal);
            Line(PpText("Units: ") + P->PotencyUnits(), Body, Normal);
            Line(PpText("Refills: ") + PrescriptionsLib::RefillsToString(P->Refills()), Body,
                 Normal);
            Line(PpText("SIG: ") + P->Instructions(), Body, Normal);
            Line(PpText("Generics: ") + PrescriptionsLib::AllowSubsToString(P->AllowSubstitues()),
                 Body, Normal);
            Line(PpText("Written Date: ") + DateToStr(P->WrittenDate()), Body, Normal);
            Line(PpText("Prescriber: ") + P->DoctorName(), Body, Normal);
            Line(PpText("Prescriber Phone: ") + P->DoctorPhoneNumber(), Body, Normal);
            // Notes made only of spaces count as none; otherwise the text is shown untrimmed.
            Line(PpText("Notes to Pharmacist: ") +
                     (P->Notes().trimmed().isEmpty() ? PpText("< None >") : P->Notes()),
                 Body, Normal);
            Line(QString(), Body, Normal);
        }
    }
}

// Sends one entry for each row, ignored ones included, and then closes the form. An exception on
// the way skips the close, so the wizard stays open with the choices intact.
void TfrmProcessPrescriptionsEx::Process() {
    TProcessPrescriptionList List;
    for (int I = 0; I < tlPrescriptions->topLevelItemCount(); ++I) {
        QTreeWidgetItem *Row = tlPrescriptions->topLevelItem(I);
        const TPrescriptionRouteMethodConst *Const =
            PrescriptionConsts().RouteMethod.ByID(Row->data(colAction, Qt::UserRole).toString());
        TProcessPrescription *Item = List.Add();
        Item->SetPharmacyID(FPharmacyID);
        Item->SetMedicationID(Row->text(colID));
        // An ID that matches no known method is sent as Ignore, so a prescription is not routed by
        // accident.
        Item->SetRouteMethod(Const ? Const->Value : R::rmIgnore);
        Item->SetSeparate(false);
    }
    QString ReportID;
    // The list lives on the stack and is passed by address for this call. ReportID comes back
    // through the last argument and stays empty when there is no report to print.
    FPrescriptionSvc->PrescriptionSvc->ProcessPrescriptions(FPharmacyID, &List, ReportID);
    if (!ReportID.isEmpty()) {
        TReportFastReportServerSideHelper Helper;
        Helper.PullAndPrint(ReportID, false);
    }
    ZOLTFormClose(mrOk);
}

// Reloads the prescriptions when a medication of this patient changed elsewhere. Messages of
// another kind or for another patient end after the base class has seen them.
void TfrmProcessPrescriptionsEx::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                             TZOLTMessageParam Param2) {
    TfrmZOLTChoice::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != MedicationChanged || qint64(Param2) != FPatientID)
        return;
    // Without clearing the flag LoadPrescriptions would return at once. The rebuilt rows start
    // again from their default methods.
    FUnprocessedLoaded = false;
    itmSelectMultiple->setChecked(false);
    LoadPrescriptions();
}

void TfrmProcessPrescriptionsEx::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTChoice::HandMessageEx(Sender, Msg);
    // The cast gives null for messages of another class, which are then ignored. Both the data
    // type and the patient ID must match before the pharmacy list is reloaded.
    const auto *Change = dynamic_cast<TZOLTMessageIntegerID *>(Msg);
    if (Change && Change->IsType(PharmacyDataIncludeShared::PatientDataID()) &&
        Change->ID == FPatientID)
        LoadPatientPharmacies();
}

// Replaces the routine behind the Edit button for all open wizards, since the holder is shared.
// Passing an empty routine withdraws it, and a click then shows the message instead.
void uProcessPrescriptionsEx::SetEditMedicationOpener(TMedicationOpener Opener) {
    EditOpener() = std::move(Opener);
}

void uProcessPrescriptionsEx::SetRemoveMedicationOpener(TMedicationOpener Opener) {
    RemoveOpener() = std::move(Opener);
}

// Connects three ways into the wizard: the encounter plan, the general opener and the charts
// summary. The two branches must stay in step: an entry registered below has to be cleared above,
// or it would remain callable after deregistration.
void uProcessPrescriptionsEx::RegisterOpeners(bool Register) {
    if (!Register) {
        SetEncounterPlanOpener(TEncounterPlanRoutine::prProcessPrescriptions, {});
        SetProcessPrescriptionsOpener({});
        ChartsSummaryWindows().OpenProcessPrescriptions = nullptr;
        return;
    }
    SetEncounterPlanOpener(
        TEncounterPlanRoutine::prProcessPrescriptions, [](const TEncounterPlanCall &Call) {
            // A call without a plan names no patient, so nothing is opened.
            if (Call.Plan)
                TfrmProcessPrescriptionsEx::CreateAndOpen(Call.Plan->PatientID());
        });
    SetProcessPrescriptionsOpener([](std::int32_t PatientID) {
        TfrmProcessPrescriptionsEx::CreateAndOpen(PatientID);
        return true;
    });
    ChartsSummaryWindows().OpenProcessPrescriptions = [](std::int32_t PatientID) {
        TfrmProcessPrescriptionsEx::CreateAndOpen(PatientID);
    };
}

/*
 * Runs the wizards that collect the choices for a batch of patient or employer statements. An
 * entry function picks the pages and their order, and hands the controller the caller's parameter
 * object for its kind and null for the other. The pages reach that object through the controller
 * and write their choices into it when they are hidden, so the result builds up page by page.
 * CheckValidity reports a bad choice at the control concerned. The class, provider and employer
 * lists are queried while the pages are being constructed, so the database must be reachable
 * before the wizard starts.
 */
#include "uStatementWizard.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDoubleValidator>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TStatementWizard, TZOLTWizard)
KV_DEFINE_CLASS(TfrmStatementWizard, TZOLTWizardMainForm)
KV_DEFINE_CLASS(TfrmStatementWizardPage, TfrmZOLTWizardPanel)
KV_DEFINE_CLASS(TfrmStatementDateInformation, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementPatientClass, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementFamilyPatient, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementPatientNameCriteria, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementBalanceSelection, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementBalance, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementEmployerInformation, TfrmStatementWizardPage)
KV_DEFINE_CLASS(TfrmStatementFinished, TfrmStatementWizardPage)

namespace {

QString SwText(const char *Source) {
    return QCoreApplication::translate("uStatementWizard", Source);
}

// The product's name, as the pages' explanations name it.
QString AppName() {
    return QStringLiteral("Kelvaro");
}

QLabel *Explanation(QWidget *Parent, const QString &Text) {
    auto *Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    return Label;
}

// The parent matters beyond ownership: Qt treats radio buttons with the same parent as one
// exclusive group, so checking one clears its siblings.
QRadioButton *Radio(QWidget *Parent, const char *Name, const QString &Caption) {
    auto *Button = new QRadioButton(Caption, Parent);
    Button->setObjectName(QLatin1String(Name));
    return Button;
}

// "(All)" with the ID -1, then the rows of the query (ID, name).
void FillPicker(QComboBox *Box, const QString &Sql) {
    // The ID is kept as item data, so callers read currentData and never depend on the caption or
    // on the position in the list.
    Box->addItem(SwText("(All)"), -1);
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    Query.Open();
    // Columns are read by position, so the query must select the ID first and the name second.
    for (; !Query.Eof(); Query.Next())
        Box->addItem(Query.Fields()[1]->AsString(), Query.Fields()[0]->AsInteger());
}

// Turns an amount box into money, with zero for text that cannot be parsed. An empty box therefore
// counts as 0, and " 25.50 " as 25.50.
Currency MoneyOf(const QLineEdit *Edit) {
    Currency Value;
    // The value is reset explicitly, so the result does not depend on what a failed parse left in
    // it.
    if (!Currency::TryFromString(Edit->text().trimmed(), Value))
        Value = Currency();
    return Value;
}

} // namespace

// ---- the controller and the main form

TStatementWizard::TStatementWizard(TForm *AMasterForm, TStatementSelectParamsPatient *Patient,
                                   TStatementSelectParamsEmployer *Employer)
    : TZOLTWizard(AMasterForm)
    , FPatient(Patient)
    , FEmployer(Employer) {}

TfrmStatementWizard::TfrmStatementWizard(TComponent *AOwner)
    : TZOLTWizardMainForm(AOwner) {
    SetName(QStringLiteral("frmStatementWizard"));
}

// Adds the side picture and takes over the Cancel button, once the base has done its own creation
// work.
void TfrmStatementWizard::FormCreate(TObject *Sender) {
    TZOLTWizardMainForm::FormCreate(Sender);
    SetCaption(SwText("Statement Wizard"));
    imgStatement = new QLabel(pnlLeft);
    imgStatement->setObjectName(QStringLiteral("imgStatement"));
    imgStatement->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FitPicture();
    // Cancel goes through CancelClick, so the user is asked before the wizard is abandoned.
    bbnCancel->OnClick = [this](TObject *) { Guarded([this] { CancelClick(); }); };
}

void TfrmStatementWizard::FitPicture() {
    // A resize can arrive before FormCreate has made the label, and there is nothing to fit yet.
    if (!imgStatement)
        return;
    // The picture keeps its proportions within the side margin, the pages' area left free.
    imgStatement->setGeometry(pnlLeft->rect());
    // The picture is loaded at full size and scaled anew each time, so repeated resizing does not
    // blur it. For example, a 400 by 800 picture in a panel of 200 by 300 becomes 150 by 300, the
    // height being the tighter limit.
    imgStatement->setPixmap(
        QPixmap(QStringLiteral(":/KVBilling/JPEG/StatementWizard"))
            .scaled(pnlLeft->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The base handles the new size first, because the picture is measured against the side panel.
void TfrmStatementWizard::resizeEvent(QResizeEvent *event) {
    TZOLTWizardMainForm::resizeEvent(event);
    Guarded([this] { FitPicture(); });
}

// Wizard is looked at only after the user has answered Yes. Any other answer, or a form without a
// controller, leaves everything as it was.
void TfrmStatementWizard::CancelClick() {
    if (AppMsgBox(SwText("Confirm"), SwText("Confirm"),
                  SwText("Are you sure you want to abort the Statement Wizard?"), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  1, 0, false, nullptr) == TZOLTMessageBoxResult::frYes &&
        Wizard)
        Wizard->Cancel();
}

// ---- pages

TfrmStatementWizardPage::TfrmStatementWizardPage(TComponent *AOwner)
    : TfrmZOLTWizardPanel(AOwner) {}

// The choices are stored before the page disappears. Hiding does not itself call CheckValidity, so
// each WriteParams has to cope with whatever the controls hold at that moment.
void TfrmStatementWizardPage::Hide() {
    WriteParams();
    TfrmZOLTWizardPanel::Hide();
}

// Null in two cases: the page does not belong to a TStatementWizard, or the wizard runs for
// employers. Every caller has to test the result.
TStatementSelectParamsPatient *TfrmStatementWizardPage::Patient() const {
    auto *W = dynamic_cast<TStatementWizard *>(Wizard);
    return W ? W->PatientParams() : nullptr;
}

// The counterpart for employer statements, null when the wizard was started for patients.
TStatementSelectParamsEmployer *TfrmStatementWizardPage::Employer() const {
    auto *W = dynamic_cast<TStatementWizard *>(Wizard);
    return W ? W->EmployerParams() : nullptr;
}

// Shows the message at the control and returns false in every case, so that CheckValidity can
// return the call directly.
bool TfrmStatementWizardPage::Refuse(QWidget *At, const QString &Message) {
    IssueAtControl(At, SwText("Problem"), Message, TZOLTFormUserNotificationType::untError);
    return false;
}

TfrmStatementDateInformation::TfrmStatementDateInformation(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Date Information"));
    auto *Layout = new QVBoxLayout(boxMain);
    // A single arg call fills both %1 marks, because QString::arg replaces every occurrence of the
    // lowest-numbered one. It applies to the first text only; the second is appended afterwards.
    Layout->addWidget(Explanation(
        boxMain,
        SwText("%1 always includes all visits that have not been paid on a statement.  You can "
               "force %1 to display recent transactions, regardless of whether they are paid or "
               "not.  ")
                .arg(AppName()) +
            SwText("Select the start date and end date of the transactions you would like to "
                   "show.  Most commonly, this would be since the last time you printed "
                   "statements to today.")));
    // Read once, so that both default dates come from the same day even if midnight passes while
    // the page is built.
    const QDate Today = QDate::currentDate();
    const auto Picker = [this, Layout](const char *Name, const QString &Caption, QDate Day) {
        auto *Row = new QHBoxLayout;
        auto *Label = new QLabel(Caption, boxMain);
        Label->setMinimumWidth(80);
        auto *Edit = new TKelDatePicker(this);
        Edit->setObjectName(QLatin1String(Name));
        Edit->setParent(boxMain);
        // A date cannot be cleared, as CheckValidity and WriteParams read both pickers without a
        // test for a missing value.
        Edit->SetAbleToClear(false);
        // The default is the very start of the day, so the two defaults differ by whole days and
        // not by the time the page was opened.
        Edit->SetSelectedDate(QDateTimeToDateTime(Day.startOfDay()));
        Label->setBuddy(Edit);
        Row->addWidget(Label);
        Row->addWidget(Edit);
        Row->addStretch(1);
        Layout->addLayout(Row);
        return Edit;
    };
    // Where the previous month is shorter, Qt takes its last day: on 31 March the start date
    // becomes 28 February, or 29 in a leap year.
    dtpStartDate = Picker("dtpStartDate", SwText("Start Date"), Today.addMonths(-1));
    dtpEndDate = Picker("dtpEndDate", SwText("End Date"), Today);
    Layout->addStretch(1);
}

// The start must be strictly earlier than the end. From 30 April to 1 May passes, while 1 May to 1
// May is refused.
bool TfrmStatementDateInformation::CheckValidity() {
    if (dtpStartDate->SelectedDate().Value() < dtpEndDate->SelectedDate().Value())
        return true;
    return Refuse(dtpStartDate,
                  SwText("The start date cannot be the same or greater than the end date.  In "
                         "most cases, the start date should be the last 30 days, or the last time "
                         "statements were sent.  The end date should be today."));
}

// Both wizards use this page, so it writes to whichever parameter object is present; the other one
// is null.
void TfrmStatementDateInformation::WriteParams() {
    if (TStatementSelectParamsPatient *P = Patient()) {
        P->StartDate = dtpStartDate->SelectedDate();
        P->EndDate = dtpEndDate->SelectedDate();
    }
    if (TStatementSelectParamsEmployer *E = Employer()) {
        E->StartDate = dtpStartDate->SelectedDate();
        E->EndDate = dtpEndDate->SelectedDate();
    }
}

TfrmStatementPatientClass::TfrmStatementPatientClass(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Patient Class"));
    auto *Layout = new QVBoxLayout(boxMain);
    // Builds a caption with its list below it and fills the list at once. The lists therefore show
    // the rows as they were when the page was made, not when it is shown.
    const auto Picker = [this, Layout](const char *Name, const QString &Caption,
                                       const QString &Sql) {
        auto *Label = new QLabel(Caption, boxMain);
        auto *Box = new QComboBox(boxMain);
        Box->setObjectName(QLatin1String(Name));
        Label->setBuddy(Box);
        FillPicker(Box, Sql);
        Layout->addWidget(Label);
        Layout->addWidget(Box);
        return Box;
    };
    cbxPatientClass = Picker("cbxPatientClass", SwText("Select Patient Class"),
                             QStringLiteral("SELECT PatientClassID, PatientClassName FROM PatClass "
                                            "ORDER BY PatientClassName"));
    // Only providers not marked inactive are offered, joined as in "Smith, Anna". The order comes
    // from the two name columns, not from the joined text.
    cbxProvider = Picker("cbxProvider", SwText("Select Provider"),
                         QStringLiteral("SELECT DoctorID, LastName || ', ' || FirstName FROM "
                                        "Doctors WHERE DoctorInactive = 'F' ORDER BY LastName, "
                                        "FirstName"));
    Layout->addStretch(1);
}

// The class ID is stored as text and the provider ID as a number. With "(All)" left selected in
// both lists they become "-1" and -1.
void TfrmStatementPatientClass::WriteParams() {
    if (TStatementSelectParamsPatient *P = Patient()) {
        P->PatientClassID = QString::number(cbxPatientClass->currentData().toInt());
        P->DoctorID = cbxProvider->currentData().toInt();
    }
}

TfrmStatementFamilyPatient::TfrmStatementFamilyPatient(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Print for Each Family or Patient"));
    auto *Layout = new QVBoxLayout(boxMain);
    rdoFamily = Radio(boxMain, "rdoFamily", SwText("Print a statement for each family"));
    rdoPatient = Radio(boxMain, "rdoPatient", SwText("Print a statement for each patient"));
    rdoFamily->setChecked(true);
    Layout->addWidget(rdoFamily);
    Layout->addWidget(rdoPatient);
    Layout->addStretch(1);
}

// One button decides: anything but a checked family button means a statement for each patient.
void TfrmStatementFamilyPatient::WriteParams() {
    if (TStatementSelectParamsPatient *P = Patient())
        P->StatementPrintType = rdoFamily->isChecked() ? TStatementPrintType::sptFamily
                                                       : TStatementPrintType::sptPatient;
}

TfrmStatementPatientNameCriteria::TfrmStatementPatientNameCriteria(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Patient Name Criteria"));
    auto *Layout = new QVBoxLayout(boxMain);
    rdoPrintAllPatients = Radio(boxMain, "rdoPrintAllPatients", SwText("Print all patients"));
    rdoSelectNameRange =
        Radio(boxMain, "rdoSelectNameRange", SwText("Select a specific patient name range"));
    rdoPrintAllPatients->setChecked(true);
    Layout->addWidget(rdoPrintAllPatients);
    Layout->addWidget(rdoSelectNameRange);
    FRange = new QFrame(boxMain);
    auto *Range = new QHBoxLayout(FRange);
    auto *lblStart =
        new QLabel(SwText("Select patients or families whose last names start with"), FRange);
    cbxStartLetter = new QComboBox(FRange);
    cbxStartLetter->setObjectName(QStringLiteral("cbxStartLetter"));
    // The letters are added in alphabetical order, so comparing list positions is the same as
    // comparing letters: A is 0 and Z is 25.
    for (char C = 'A'; C <= 'Z'; ++C)
        cbxStartLetter->addItem(QString(QLatin1Char(C)));
    cbxEndLetter = new QComboBox(FRange);
    cbxEndLetter->setObjectName(QStringLiteral("cbxEndLetter"));
    // The end list is copied from the start list, which keeps equal positions on equal letters.
    // The handlers below and CheckValidity depend on that.
    for (int i = 0; i < cbxStartLetter->count(); ++i)
        cbxEndLetter->addItem(cbxStartLetter->itemText(i));
    auto *lblEnd = new QLabel(SwText("and end with"), FRange);
    lblStart->setBuddy(cbxStartLetter);
    lblEnd->setBuddy(cbxEndLetter);
    Range->addWidget(lblStart);
    Range->addWidget(cbxStartLetter);
    Range->addWidget(lblEnd);
    Range->addWidget(cbxEndLetter);
    Range->addStretch(1);
    Layout->addWidget(FRange);
    Layout->addStretch(1);
    // Hidden at first, to match the default of printing all patients.
    FRange->setVisible(false);
    // The clicked signal comes from the user and not from setChecked, so setting the default above
    // does not run RangeChosen.
    for (QRadioButton *Button : {rdoPrintAllPatients, rdoSelectNameRange})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { RangeChosen(); }); });
    // Choosing a start letter past the end letter pulls the end along: with C to F, picking H as
    // the start gives H to H. The activated signal is sent for user choices only, so the two
    // handlers do not set each other off.
    connect(cbxStartLetter, &QComboBox::activated, this, [this](int Index) {
        if (Index > cbxEndLetter->currentIndex())
            cbxEndLetter->setCurrentIndex(Index);
    });
    // The same rule from the other side: with C to F, picking B as the end gives B to B.
    connect(cbxEndLetter, &QComboBox::activated, this, [this](int Index) {
        if (Index < cbxStartLetter->currentIndex())
            cbxStartLetter->setCurrentIndex(Index);
    });
}

// Shows the letters only for the range option and then sets them to the full A to Z. Since Show
// calls this too, coming back to the page also starts the range again from A to Z.
void TfrmStatementPatientNameCriteria::RangeChosen() {
    FRange->setVisible(rdoSelectNameRange->isChecked());
    if (rdoSelectNameRange->isChecked()) {
        cbxStartLetter->setCurrentIndex(0);
        cbxEndLetter->setCurrentIndex(cbxEndLetter->count() - 1);
    }
}

// Brings the letter lists in line with the checked button each time the page appears.
void TfrmStatementPatientNameCriteria::Show() {
    TfrmStatementWizardPage::Show();
    RangeChosen();
}

// The letters matter only when a range is chosen. Equal letters are allowed, so C to C selects a
// single letter.
bool TfrmStatementPatientNameCriteria::CheckValidity() {
    if (!rdoSelectNameRange->isChecked() ||
        cbxEndLetter->currentIndex() >= cbxStartLetter->currentIndex())
        return true;
    return Refuse(cbxEndLetter, SwText("The end letter cannot come before the start letter."));
}

void TfrmStatementPatientNameCriteria::WriteParams() {
    TStatementSelectParamsPatient *P = Patient();
    if (!P)
        return;
    if (rdoSelectNameRange->isChecked()) {
        // Taking the first character needs a non-empty text. Both lists hold the 26 letters and
        // are never cleared, so one is always selected.
        P->StartLetter = cbxStartLetter->currentText().at(0);
        P->EndLetter = cbxEndLetter->currentText().at(0);
    } else {
        // With no range chosen both letters are set to a character that the lists do not offer, so
        // it cannot be confused with a picked letter.
        P->StartLetter = P->EndLetter = u'!';
    }
}

TfrmStatementBalanceSelection::TfrmStatementBalanceSelection(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Balance Selection"));
    auto *Layout = new QVBoxLayout(boxMain);
    rdoBalanceAnticipatied =
        Radio(boxMain, "rdoBalanceAnticipatied",
              SwText("Select familes based on the balance WITH anticipated insurance"));
    rdoBalance = Radio(boxMain, "rdoBalance",
                       SwText("Select familes based on the balance WITHOUT anticipated insurance"));
    rdoBalanceAnticipatied->setChecked(true);
    Layout->addWidget(rdoBalanceAnticipatied);
    Layout->addWidget(Explanation(
        boxMain, SwText("Selecting this option will make Kelvaro select patients based on their "
                        "balance including anticipated insurance.  This will basically only select "
                        "patients that actually owe the minimum balance, rather than those whose "
                        "insurance owes.")));
    Layout->addWidget(rdoBalance);
    Layout->addWidget(Explanation(
        boxMain, SwText("Selecting this option will make Kelvaro select all patients whose balance "
                        "is because of pending insurance or that the patient owes.")));
    Layout->addStretch(1);
}

// The explanations beside the buttons spell out the difference; here only the first button is
// tested, and the other choice is the fallback.
void TfrmStatementBalanceSelection::WriteParams() {
    if (TStatementSelectParamsPatient *P = Patient())
        P->BalanceType = rdoBalanceAnticipatied->isChecked() ? TBalanceType::btWithIns
                                                             : TBalanceType::btWithoutIns;
}

TfrmStatementBalance::TfrmStatementBalance(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Balance Selection"));
    auto *Layout = new QVBoxLayout(boxMain);
    rdoAmountAll = Radio(boxMain, "rdoAmountAll",
                         SwText("Select all patients or families that have a balance over $0.00"));
    rdoAmountMinimum =
        Radio(boxMain, "rdoAmountMinimum", SwText("Specify a minimum patient or family balance"));
    rdoAmountMaximum =
        Radio(boxMain, "rdoAmountMaximum", SwText("Specify a maximum patient or family balance"));
    rdoAmountBoth = Radio(boxMain, "rdoAmountBoth",
                          SwText("Specify both a minimum and maximum patient or family balance"));
    rdoAmountAll->setChecked(true);
    // The four buttons share one handler, which works out the state from what is checked and not
    // from which button was clicked.
    for (QRadioButton *Button : {rdoAmountAll, rdoAmountMinimum, rdoAmountMaximum, rdoAmountBoth}) {
        Layout->addWidget(Button);
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { CriteriaChosen(); }); });
    }
    // The label is handed back through a reference because CriteriaChosen has to hide it together
    // with its box.
    const auto Money = [this, Layout](const char *Name, const QString &Caption, QLabel *&Label) {
        auto *Row = new QHBoxLayout;
        Label = new QLabel(Caption, boxMain);
        auto *Edit = new QLineEdit(QStringLiteral("0.00"), boxMain);
        Edit->setObjectName(QLatin1String(Name));
        // The validator limits typing to amounts from 0 to 99999999.99 with two decimals. It still
        // lets the box be emptied while typing, which MoneyOf reads as zero.
        auto *Validator = new QDoubleValidator(0, 99999999.99, 2, Edit);
        // Standard notation keeps out exponents such as 1e5, which the default scientific notation
        // would accept.
        Validator->setNotation(QDoubleValidator::StandardNotation);
        // The C locale fixes the point as decimal separator whatever the system uses, in line with
        // the "0.00" the box starts with.
        Validator->setLocale(QLocale::c());
        Edit->setValidator(Validator);
        Edit->setMaximumWidth(120);
        Label->setBuddy(Edit);
        Row->addWidget(Label);
        Row->addWidget(Edit);
        Row->addStretch(1);
        Layout->addLayout(Row);
        return Edit;
    };
    edtMinimum = Money("edtMinimum", SwText("M&inimum balance to be included"), FMinimumLabel);
    edtMaximum = Money("edtMaximum", SwText("Ma&ximum balance to be included"), FMaximumLabel);
    Layout->addStretch(1);
    // Can run only now that both boxes and their labels exist. It hides them all, as the default
    // option needs no amount.
    CriteriaChosen();
}

// Shows the limits the chosen option uses and sets the others back to zero. Going from both
// limits, say 50 and 200, to a minimum only keeps the 50, hides the maximum and resets it to 0.00.
void TfrmStatementBalance::CriteriaChosen() {
    const bool Min = rdoAmountMinimum->isChecked() || rdoAmountBoth->isChecked();
    const bool Max = rdoAmountMaximum->isChecked() || rdoAmountBoth->isChecked();
    for (QWidget *W : {static_cast<QWidget *>(edtMinimum), static_cast<QWidget *>(FMinimumLabel)})
        W->setVisible(Min);
    for (QWidget *W : {static_cast<QWidget *>(edtMaximum), static_cast<QWidget *>(FMaximumLabel)})
        W->setVisible(Max);
    // A hidden box must not keep an old amount, because WriteParams stores both boxes whatever the
    // option.
    if (rdoAmountAll->isChecked() || rdoAmountMaximum->isChecked())
        edtMinimum->setText(QStringLiteral("0.00"));
    if (rdoAmountAll->isChecked() || rdoAmountMinimum->isChecked())
        edtMaximum->setText(QStringLiteral("0.00"));
}

// The limits are compared only when both are in use. A minimum of 100 with a maximum of 50 is
// refused, while 50 with 50 passes.
bool TfrmStatementBalance::CheckValidity() {
    if (!rdoAmountBoth->isChecked() || !(MoneyOf(edtMaximum) < MoneyOf(edtMinimum)))
        return true;
    return Refuse(edtMinimum, SwText("The minimum balance cannot be greater than the maximum "
                                     "balance."));
}

void TfrmStatementBalance::WriteParams() {
    TStatementSelectParamsPatient *P = Patient();
    if (!P)
        return;
    // The buttons exclude each other, so the order of the tests does not matter; with none of the
    // first three checked the result is bcAll.
    P->BalanceCriteria = rdoAmountMinimum->isChecked()   ? TBalanceCriteria::bcMin
                         : rdoAmountMaximum->isChecked() ? TBalanceCriteria::bcMax
                         : rdoAmountBoth->isChecked()    ? TBalanceCriteria::bcBoth
                                                         : TBalanceCriteria::bcAll;
    // Both amounts are always written. A limit that the option does not use arrives as zero, since
    // CriteriaChosen has reset its box, so BalanceCriteria tells which of them count.
    P->MinBalance = MoneyOf(edtMinimum);
    P->MaxBalance = MoneyOf(edtMaximum);
}

TfrmStatementEmployerInformation::TfrmStatementEmployerInformation(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Additional Information"));
    auto *Layout = new QVBoxLayout(boxMain);
    Layout->addWidget(
        new QLabel(SwText("Select the Employer(s) to be included in this batch."), boxMain));
    rdoAllEmployers = Radio(boxMain, "rdoAllEmployers", SwText("All employers"));
    rdoSingleEmployer = Radio(boxMain, "rdoSingleEmployer", SwText("Single employer"));
    rdoAllEmployers->setChecked(true);
    Layout->addWidget(rdoAllEmployers);
    Layout->addWidget(rdoSingleEmployer);
    edtEmployer = new QComboBox(boxMain);
    edtEmployer->setObjectName(QStringLiteral("edtEmployer"));
    // The first entry carries an empty ID. CheckValidity recognises by it that no employer has
    // been picked.
    edtEmployer->addItem(SwText("No Employer Selected"), QString());
    {
        // The block ends the query's life as soon as the list is filled, rather than at the end of
        // the constructor.
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT EmployerID, EmployerName FROM Employers "
                                            "ORDER BY EmployerName"));
        Query.Open();
        // The employer ID is kept as text, unlike the class and provider IDs, because the
        // parameter object takes it as a string.
        for (; !Query.Eof(); Query.Next())
            edtEmployer->addItem(Query.Fields()[1]->AsString(), Query.Fields()[0]->AsString());
    }
    edtEmployer->setVisible(false);
    Layout->addWidget(edtEmployer);
    // The list is only hidden and not cleared, so an employer picked earlier is still selected
    // when the single option is chosen again.
    for (QRadioButton *Button : {rdoAllEmployers, rdoSingleEmployer})
        connect(Button, &QRadioButton::clicked, this,
                [this] { edtEmployer->setVisible(rdoSingleEmployer->isChecked()); });
    Layout->addWidget(
        new QLabel(SwText("Select the transactions to be included in this batch."), boxMain));
    rdoOpenOnly = Radio(boxMain, "rdoOpenOnly", SwText("Open balance transactions only"));
    rdoAllTrans = Radio(boxMain, "rdoAllTrans", SwText("All transactions within date range"));
    rdoOpenOnly->setChecked(true);
    auto *Transactions = new QFrame(boxMain);
    auto *TransLayout = new QVBoxLayout(Transactions);
    TransLayout->setContentsMargins(0, 0, 0, 0);
    rdoOpenOnly->setParent(Transactions);
    rdoAllTrans->setParent(Transactions);
    TransLayout->addWidget(rdoOpenOnly);
    TransLayout->addWidget(rdoAllTrans);
    Layout->addWidget(Transactions);
    Layout->addStretch(1);
}

// An employer is required only for the single option; otherwise the hidden list is ignored,
// whatever it has selected.
bool TfrmStatementEmployerInformation::CheckValidity() {
    if (!rdoSingleEmployer->isChecked() || !edtEmployer->currentData().toString().isEmpty())
        return true;
    return Refuse(edtEmployer, SwText("There is no employer selected.  Please select an employer, "
                                      "or choose 'All Employers', to continue."));
}

void TfrmStatementEmployerInformation::WriteParams() {
    TStatementSelectParamsEmployer *E = Employer();
    if (!E)
        return;
    // Unless a single employer is chosen the ID is written as an empty string, even if the hidden
    // list still has a selection.
    E->EmployerID =
        rdoSingleEmployer->isChecked() ? edtEmployer->currentData().toString() : QString();
    E->TransFilter = rdoOpenOnly->isChecked() ? TStatementTransFilter::stfOnlyOpen
                                              : TStatementTransFilter::stfAll;
}

// The closing page only informs. It has no choices to check or to store.
TfrmStatementFinished::TfrmStatementFinished(TComponent *AOwner)
    : TfrmStatementWizardPage(AOwner) {
    boxMain->setTitle(SwText("Finished"));
    auto *Layout = new QVBoxLayout(boxMain);
    auto *Title = new QLabel(SwText("Finished!"), boxMain);
    // The label's own font is copied and made bold, so family and size stay as the form has them.
    QFont Font = Title->font();
    Font.setBold(true);
    Title->setFont(Font);
    Layout->addWidget(Title);
    Layout->addWidget(Explanation(
        boxMain, SwText("%1 now has enough information to generate statement data.  Click the "
                        "Finish button to start generating the data.")
                     .arg(AppName())));
    Layout->addStretch(1);
}

// ---- the entries

namespace {

// The template arguments are the pages in the order they are added. Everything differing between
// the two wizards is in the arguments; the construction and the run are shared.
template <class... TPages>
bool RunStatementWizard(TForm *MasterForm, TStatementSelectParamsPatient *Patient,
                        TStatementSelectParamsEmployer *Employer) {
    // The controller lives on the stack, so the whole run has to take place inside StartWizard;
    // pages must not reach for it after this function returns.
    TStatementWizard Wizard(MasterForm, Patient, Employer);
    (Wizard.AddPanel(TfrmZOLTForm::Create<TPages>(nullptr)), ...);
    auto *Main = TfrmZOLTForm::Create<TfrmStatementWizard>(nullptr);
    // The main form must be attached before the wizard is started.
    Wizard.SetMainForm(Main);
    return Wizard.StartWizard();
}

} // namespace

// Params stays the caller's object and must outlive the call. Pages write to it as they are
// hidden, so it may already hold some of the choices when the function returns false. A null
// pointer throws before any page is made.
bool RunStatementPatientWizard(TForm *MasterForm, TStatementSelectParamsPatient *Params) {
    if (!Params)
        throw Exception(SwText("No SelectParams passed!"));
    // The last argument is null, so Employer() gives null on every page and the shared date page
    // fills in the patient parameters alone.
    return RunStatementWizard<TfrmStatementDateInformation, TfrmStatementPatientClass,
                              TfrmStatementFamilyPatient, TfrmStatementPatientNameCriteria,
                              TfrmStatementBalanceSelection, TfrmStatementBalance,
                              TfrmStatementFinished>(MasterForm, Params, nullptr);
}

// The short form of the wizard: dates, employer with transactions, and the closing page. As with
// patients, Params is filled during the run and a null pointer throws.
bool RunStatementEmployerWizard(TForm *MasterForm, TStatementSelectParamsEmployer *Params) {
    if (!Params)
        throw Exception(SwText("No SelectParams passed!"));
    return RunStatementWizard<TfrmStatementDateInformation, TfrmStatementEmployerInformation,
                              TfrmStatementFinished>(MasterForm, nullptr, Params);
}

/*
 * Builds two option forms that gather choices on screen and ask the report service for a printable
 * file. Each constructor creates the controls, wires the ones that depend on each other, and only
 * then loads the kept choices, so loading runs through the same handlers as a click. The items
 * returned by Setting stay in member pointers; FormDestroy copies the controls back into them
 * before calling the base. GetReportFromServer reads the controls and not those items, so a report
 * follows what is on screen at that moment. Copies are absent from the kept items in both forms,
 * as are the sheet's date and provider.
 */
#include "uNewPatientFormOptions.h"

#include "uOfficeData.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTDataList.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "KelDatePicker.h"

#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>
#include <memory>

KV_DEFINE_CLASS(TfrmNewPatientFormOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmSigninSheetOptions, TfrmKelvaListReportOptions)

namespace {

// Source is both the lookup key and the fallback: QCoreApplication::translate returns it unchanged
// when there is no translation in this context. Changing a literal therefore also detaches it from
// its translations.
QString NpfText(const char *Source) {
    return QCoreApplication::translate("uNewPatientFormOptions", Source);
}

// A captioned up-down in Group.
QSpinBox *NpfUpDown(QGroupBox *Group, const QString &Caption, int Min, int Max, int Value) {
    // The row gets a widget of its own because Group->layout() is seen here as a plain QLayout,
    // which accepts widgets through addWidget but has no call for nesting another layout. Group
    // must already have a layout, as the pointer is used unchecked.
    auto *Row = new QWidget(Group);
    auto *Layout = new QFormLayout(Row);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Spin = new QSpinBox(Row);
    // The range goes in before the value: a new QSpinBox runs from 0 to 99, and setValue clamps to
    // whatever range is in force at that time.
    Spin->setRange(Min, Max);
    Spin->setValue(Value);
    Layout->addRow(Caption, Spin);
    Group->layout()->addWidget(Row);
    return Spin;
}

// Like NpfUpDown, this needs a Group that already has its layout.
QCheckBox *NpfGroupCheck(QGroupBox *Group, const QString &Caption) {
    auto *Check = new QCheckBox(Caption, Group);
    Group->layout()->addWidget(Check);
    return Check;
}

// A stored integer within the control's range; anything else gives the control's default.
void NpfFromSetting(QSpinBox *Spin, const TZOLTDataListItem *Item) {
    // Item must not be null. Both limits are inclusive: for line thickness, with a range of 1 to
    // 5, a stored 5 is taken, while a stored 0 or 7 leaves the 1 that NpfUpDown set. Checking
    // first matters because setValue alone would clamp the 7 to 5.
    const int Value = Item->AsInteger();
    if (Value >= Spin->minimum() && Value <= Spin->maximum())
        Spin->setValue(Value);
}

} // namespace

// -- the new patient form

TfrmNewPatientFormOptions::TfrmNewPatientFormOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, NpfText("New Patient Form Options"), 1204,
                                 QStringLiteral("New Patient Form")) {
    SetCriteriaSize(420, 560);
    // The upper limit is the largest int, so in practice the count is bounded only from below, at
    // one copy.
    speCopies = NpfUpDown(AddGroup(NpfText("Copies")), NpfText("Number Of Copies"), 1,
                          std::numeric_limits<int>::max(), 1);
    grpType = AddGroup(NpfText("Type"));
    rbRegular = AddChoice(grpType, NpfText("Regular"), true);
    rbPediatric = AddChoice(grpType, NpfText("Pediatric"), false);
    chkReferringPhysician = NpfGroupCheck(grpType, NpfText("Ask for referring physician"));
    chkReferredBy = NpfGroupCheck(grpType, NpfText("Ask for generic referred by"));
    chkSignatureBlock = NpfGroupCheck(grpType, NpfText("Include signature block"));
    speLineThickness =
        NpfUpDown(AddGroup(NpfText("Line Thickness")), NpfText("Thickness of Line"), 1, 5, 1);
    // The starting value of 2 is the same as the default given to the NumberOfInsurance setting
    // below, so an out-of-range stored count and a practice with nothing stored end up with the
    // same number.
    speInsuranceCount = NpfUpDown(AddGroup(NpfText("Number of Policies")),
                                  NpfText("Insurance policy count"), 1, 3, 2);
    QGroupBox *Signature = AddGroup(NpfText("Signature Message"));
    auto *TitleRow = new QWidget(Signature);
    auto *TitleLayout = new QFormLayout(TitleRow);
    TitleLayout->setContentsMargins(0, 0, 0, 0);
    edtSignatureTitle = new QLineEdit(TitleRow);
    TitleLayout->addRow(NpfText("Title"), edtSignatureTitle);
    Signature->layout()->addWidget(TitleRow);
    Signature->layout()->addWidget(new QLabel(NpfText("Message"), Signature));
    memSignatureMessage = new QPlainTextEdit(Signature);
    Signature->layout()->addWidget(memSignatureMessage);

    // The two referral questions exclude each other.
    connect(chkReferringPhysician, &QCheckBox::toggled, this, [this](bool Checked) {
        // Only checking acts on the other box, so both may be off at once. Clearing the other box
        // raises its own toggled signal with false, which its handler ignores, and so the two
        // handlers cannot call each other endlessly.
        if (Checked)
            chkReferredBy->setChecked(false);
    });
    connect(chkReferredBy, &QCheckBox::toggled, this, [this](bool Checked) {
        if (Checked)
            chkReferringPhysician->setChecked(false);
    });

    // The form type is kept as a number: 1 selects Pediatric, and every other value selects
    // Regular. FormDestroy writes the same coding back, so the two places must change together.
    FFormType = Setting(QStringLiteral("NewPatientFormType"), std::int32_t(0));
    FLineThickness = Setting(QStringLiteral("LineThickness"), std::int32_t(1));
    FReferringPhysician = Setting(QStringLiteral("ReferringPhysician"), false);
    FReferredBy = Setting(QStringLiteral("ReferredBy"), false);
    FNumberOfInsurance = Setting(QStringLiteral("NumberOfInsurance"), std::int32_t(2));
    FSignatureBlock = Setting(QStringLiteral("SignatureBlock"), true);
    FSignatureTitle =
        Setting(QStringLiteral("SignatureTitle"),
                QStringLiteral("Authorization to Release Information and Assignment of Benefits"));
    FSignatureMessage = Setting(QStringLiteral("SignatureMessage"), QString());

    (FFormType->AsInteger() == 1 ? rbPediatric : rbRegular)->setChecked(true);
    // The numbers are taken through NpfFromSetting, so a stored value outside the control's range
    // cannot replace the default with a clamped one.
    NpfFromSetting(speLineThickness, FLineThickness);
    NpfFromSetting(speInsuranceCount, FNumberOfInsurance);
    chkSignatureBlock->setChecked(FSignatureBlock->AsBoolean());
    chkReferringPhysician->setChecked(FReferringPhysician->AsBoolean());
    edtSignatureTitle->setText(FSignatureTitle->AsString());
    // A message that is empty or holds only white space is replaced by the default text with the
    // office name filled in; any other message is shown untouched, its outer spaces included.
    // FormDestroy stores whatever the box then holds, so the default becomes the kept text, and
    // blanking the box brings the default back at the next opening.
    const QString Message = FSignatureMessage->AsString();
    memSignatureMessage->setPlainText(
        Message.trimmed().isEmpty() ? DefaultSignatureMessage(TdatOfficeData().GetOfficeName())
                                    : Message);
    // The referring physician wins if both flags are stored as true. Without this test, checking
    // the second box would fire its handler and clear the first one, which was loaded just above.
    if (!chkReferringPhysician->isChecked())
        chkReferredBy->setChecked(FReferredBy->AsBoolean());
}

TfrmNewPatientFormOptions::~TfrmNewPatientFormOptions() = default;

// The result is four paragraphs: the release, a signature line, the assignment of benefits, and
// the same signature line again. It needs no form instance and reads no settings, so the office
// name has to come from the caller.
QString TfrmNewPatientFormOptions::DefaultSignatureMessage(const QString &OfficeName) {
    const QString Signature =
        NpfText("Signature ________________________________________________________________ "
                "Date ________________________");
    QString Assignment = NpfText(
        "I hereby authorize %s to apply benefits on my behalf for the covered services rendered "
        "by the office, or by the office's order.  I request that payment from my insurance "
        "company be made directly to %s or to the party who accepts assignment.I certify that "
        "the information I have reported with regard to my insurance coverage is correct.");
    // The name goes in after translation, so a translated text must keep the %s marks.
    // QString::replace changes every occurrence, which lets a translation use the name once, twice
    // or more often.
    Assignment.replace(QLatin1String("%s"), OfficeName);
    return QStringList{NpfText("I authorize the release of any medical information necessary to "
                               "process this claim.  I permit a copy of this authorization to "
                               "be used in place of the original."),
                       Signature, Assignment, Signature}
        .join(QStringLiteral("\n\r"));
}

void TfrmNewPatientFormOptions::FormDestroy(TObject *Sender) {
    // The controls must be copied before the base call at the end, since the base is what writes
    // the items out. The number of copies is left out on purpose of the form: it starts at 1 each
    // time.
    FFormType->SetAsInteger(rbPediatric->isChecked() ? 1 : 0);
    FLineThickness->SetAsInteger(speLineThickness->value());
    FNumberOfInsurance->SetAsInteger(speInsuranceCount->value());
    FSignatureBlock->SetAsBoolean(chkSignatureBlock->isChecked());
    FReferringPhysician->SetAsBoolean(chkReferringPhysician->isChecked());
    FReferredBy->SetAsBoolean(chkReferredBy->isChecked());
    FSignatureTitle->SetAsString(edtSignatureTitle->text());
    FSignatureMessage->SetAsString(memSignatureMessage->toPlainText());
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmNewPatientFormOptions::GetReportFromServer(QString &FileID) {
    // The request object belongs to this method and is freed when it returns; the service is only
    // lent the raw pointer for the call. FileID is purely an output and gets the service's answer.
    auto Options = std::make_unique<TNewPatientFormReportOptions>();
    Options->SetNumberOfCopies(speCopies->value());
    Options->SetNumberOfInsurances(speInsuranceCount->value());
    Options->SetShowAuthorization(chkSignatureBlock->isChecked());
    Options->SetLineThickness(speLineThickness->value());
    // The handlers in the constructor keep these two flags from both being true, so no check is
    // made here before they are sent.
    Options->SetShowReferral(chkReferringPhysician->isChecked());
    Options->SetShowReferredBy(chkReferredBy->isChecked());
    Options->SetSignatureTitle(edtSignatureTitle->text());
    Options->SetSignatureMessage(memSignatureMessage->toPlainText());
    // The choice captioned Regular travels as npftAdult. The stored coding of 0 and 1 plays no
    // part here, as the enum value is chosen straight from the radio button.
    Options->SetFormType(rbPediatric->isChecked() ? TNewPatientFormType::npftPediatric
                                                  : TNewPatientFormType::npftAdult);
    FileID = ReportsMainSvc->NewPatientForm(Options.get());
}

// -- the sign-in sheet

TfrmSigninSheetOptions::TfrmSigninSheetOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, NpfText("Sign-in Sheet Options"), 1209,
                                 QStringLiteral("Sign-In Sheet")) {
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Sign-In Sheet"));
    SetCriteriaSize(420, 620);
    QGroupBox *SheetType = AddGroup(NpfText("Sign-in Sheet Type"));
    rbFullSheet = AddChoice(SheetType, NpfText("Full Sheet"), true);
    rbCutStyle = AddChoice(SheetType, NpfText("Cut-Style Sheets"), false);
    // Unlike the patient form, which has no practical upper limit, this one stops at 200 copies.
    speCopies = NpfUpDown(AddGroup(NpfText("Copies")), NpfText("Number of &Copies"), 1, 200, 1);
    speLineThickness =
        NpfUpDown(AddGroup(NpfText("Line Thickness")), NpfText("Thickness of Line"), 1, 5, 1);
    grpDate = AddGroup(NpfText("Date"));
    grpDate->layout()->addWidget(new QLabel(NpfText("Print at Top"), grpDate));
    dtpDate = new TKelDatePicker(this);
    dtpDate->SetName(QStringLiteral("dtpDate"));
    dtpDate->setParent(grpDate);
    // Clearing is switched off because GetReportFromServer passes on the selected date without
    // testing for an empty one.
    dtpDate->SetAbleToClear(false);
    dtpDate->SetHelpContext(5156);
    grpDate->layout()->addWidget(dtpDate);

    // The panel holds everything that applies to the full sheet alone, apart from the date group,
    // so one setVisible call can hide provider, headers and numbering together. It starts without
    // a parent and is handed to AddCriteria once filled.
    pnlFullSheet = new QWidget;
    pnlFullSheet->setObjectName(QStringLiteral("pnlFullSheet"));
    auto *Full = new QVBoxLayout(pnlFullSheet);
    Full->setContentsMargins(0, 0, 0, 0);
    auto *Provider = new QGroupBox(NpfText("Provider"), pnlFullSheet);
    auto *ProviderLayout = new QVBoxLayout(Provider);
    ProviderLayout->addWidget(new QLabel(NpfText("Provider to show on Sign-in Sheet"), Provider));
    DoctorSelectDataFrame = new TDoctorSelectDataFrame(this);
    DoctorSelectDataFrame->SetName(QStringLiteral("DoctorSelectDataFrame"));
    DoctorSelectDataFrame->SetParent(Provider);
    DoctorSelectDataFrame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    ProviderLayout->addWidget(DoctorSelectDataFrame);
    Full->addWidget(Provider);
    auto *Headers = new QGroupBox(NpfText("Header Notes"), pnlFullSheet);
    // A layout built with a widget as its parent installs itself on that widget, so the pointer
    // need not be kept. The group needs it before Headers->layout() is used further down.
    new QVBoxLayout(Headers);
    rbOneHeader = AddChoice(Headers, NpfText("One centered header"), true);
    rbHeaderPerColumn = AddChoice(Headers, NpfText("One header per column"), false);
    auto *Edits = new QWidget(Headers);
    auto *EditLayout = new QFormLayout(Edits);
    EditLayout->setContentsMargins(0, 0, 0, 0);
    // The labels are created by hand, not from a caption in addRow, because rbHeaderTypeClick
    // later changes the text of one and the visibility of the other. With hand-made labels
    // QFormLayout sets no buddy, and without a buddy the & shortcut in the caption would not reach
    // the edit.
    lblHeaderLeft = new QLabel(NpfText("Header &Note"), Edits);
    edtHeaderLeft = new QLineEdit(Edits);
    edtHeaderLeft->setObjectName(QStringLiteral("edtHeaderLeft"));
    lblHeaderLeft->setBuddy(edtHeaderLeft);
    EditLayout->addRow(lblHeaderLeft, edtHeaderLeft);
    lblHeaderRight = new QLabel(NpfText("Header Right"), Edits);
    edtHeaderRight = new QLineEdit(Edits);
    edtHeaderRight->setObjectName(QStringLiteral("edtHeaderRight"));
    lblHeaderRight->setBuddy(edtHeaderRight);
    EditLayout->addRow(lblHeaderRight, edtHeaderRight);
    Headers->layout()->addWidget(Edits);
    Full->addWidget(Headers);
    auto *Other = new QGroupBox(NpfText("Other Options"), pnlFullSheet);
    new QVBoxLayout(Other);
    chkNumberPerColumn = NpfGroupCheck(Other, NpfText("Number each column separately"));
    Full->addWidget(Other);
    AddCriteria(pnlFullSheet);
    // This runs only after the frame has its parent and its OptionalInclude value and the panel
    // has been handed to AddCriteria; keep that order when adding setup for the frame.
    DoctorSelectDataFrame->AfterConstruction();

    // Both buttons of a pair are connected, so one switch calls the handler twice, once for the
    // button going off and once for the one going on. That does no harm, because the handlers read
    // the current state and set everything from it.
    for (QRadioButton *Choice : {rbFullSheet, rbCutStyle})
        connect(Choice, &QRadioButton::toggled, this, [this] { rbSheetTypeClick(); });
    for (QRadioButton *Choice : {rbOneHeader, rbHeaderPerColumn})
        connect(Choice, &QRadioButton::toggled, this, [this] { rbHeaderTypeClick(); });

    // The two stored codes start at different numbers. The sheet type uses 1 for cut-style and
    // anything else for the full sheet; the header type uses 2 for one header per column and
    // anything else for the single header.
    FSignInSheetType = Setting(QStringLiteral("SignInSheetType"), std::int32_t(0));
    FLineThickness = Setting(QStringLiteral("LineThickness"), std::int32_t(1));
    FHeaderType = Setting(QStringLiteral("HeaderType"), std::int32_t(1));
    FHeaderLeft = Setting(QStringLiteral("HeaderLeft"), QString());
    FHeaderRight = Setting(QStringLiteral("HeaderRight"), QString());
    FNumberPerColumn = Setting(QStringLiteral("NumberPerColumn"), false);
    (FSignInSheetType->AsInteger() == 1 ? rbCutStyle : rbFullSheet)->setChecked(true);
    (FHeaderType->AsInteger() == 2 ? rbHeaderPerColumn : rbOneHeader)->setChecked(true);
    NpfFromSetting(speLineThickness, FLineThickness);
    edtHeaderLeft->setText(FHeaderLeft->AsString());
    edtHeaderRight->setText(FHeaderRight->AsString());
    chkNumberPerColumn->setChecked(FNumberPerColumn->AsBoolean());
    // The date starts at today on every opening and has no stored item behind it.
    dtpDate->SetSelectedDate(Date());
    // Both handlers are called once by hand, since toggled fires only on a change. When the stored
    // choices equal the initial ones, no signal comes and the right header edit would stay visible
    // beside a single header.
    rbSheetTypeClick();
    rbHeaderTypeClick();
}

TfrmSigninSheetOptions::~TfrmSigninSheetOptions() = default;

void TfrmSigninSheetOptions::rbSheetTypeClick() {
    const bool Full = rbFullSheet->isChecked();
    // Copies and line thickness stay visible for both sheet types, because both requests send
    // them.
    pnlFullSheet->setVisible(Full);
    grpDate->setVisible(Full);
}

void TfrmSigninSheetOptions::rbHeaderTypeClick() {
    const bool PerColumn = rbHeaderPerColumn->isChecked();
    // The left edit has two roles: it holds the single centered note or the left column's note.
    // Only its caption changes, so text typed under one header type is kept when switching to the
    // other.
    lblHeaderLeft->setText(PerColumn ? NpfText("Header Left") : NpfText("Header &Note"));
    lblHeaderRight->setVisible(PerColumn);
    edtHeaderRight->setVisible(PerColumn);
}

void TfrmSigninSheetOptions::FormDestroy(TObject *Sender) {
    // These codes must match the tests in the constructor: 0 or 1 for the sheet type, 1 or 2 for
    // the header type. As in the other form, the base call comes last so that it finds the new
    // values.
    FSignInSheetType->SetAsInteger(rbCutStyle->isChecked() ? 1 : 0);
    FHeaderType->SetAsInteger(rbHeaderPerColumn->isChecked() ? 2 : 1);
    FLineThickness->SetAsInteger(speLineThickness->value());
    FHeaderLeft->SetAsString(edtHeaderLeft->text());
    FHeaderRight->SetAsString(edtHeaderRight->text());
    FNumberPerColumn->SetAsBoolean(chkNumberPerColumn->isChecked());
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmSigninSheetOptions::GetReportFromServer(QString &FileID) {
    // The cut-style request carries only copies and line thickness and goes to a service call of
    // its own. Date, provider, headers and numbering are skipped even if they were filled in
    // before the switch.
    if (rbCutStyle->isChecked()) {
        auto Options = std::make_unique<TSigninSheetCutStyleOptions>();
        Options->SetNumberOfCopies(speCopies->value());
        Options->SetLineThickness(speLineThickness->value());
        FileID = ReportsMainSvc->SigninSheetCutStyle(Options.get());
        return;
    }
    auto Options = std::make_unique<TSigninSheetOptions>();
    Options->SetSelectedDate(dtpDate->SelectedDate());
    Options->SetNumberOfCopies(speCopies->value());
    // The right note travels even while its edit is hidden.
    Options->SetHeaderMain(edtHeaderLeft->text());
    Options->SetHeaderSecondary(edtHeaderRight->text());
    Options->SetHeaderType(rbHeaderPerColumn->isChecked() ? TSigninSheetHeaderType::sshtSplit
                                                          : TSigninSheetHeaderType::sshtSingle);
    Options->SetLineThickness(speLineThickness->value());
    Options->SetPerColumnNumbering(chkNumberPerColumn->isChecked());
    // The name is set only when a particular provider is chosen; otherwise the field keeps the
    // value a new options object starts with.
    if (!DoctorSelectDataFrame->IsAllOrNoneSelected())
        Options->SetDoctorName(DoctorSelectDataFrame->DataName());
    FileID = ReportsMainSvc->SigninSheet(Options.get());
}

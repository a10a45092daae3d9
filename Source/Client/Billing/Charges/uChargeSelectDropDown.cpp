/*
 * Shows a patient's charges in a popup and hands the chosen one to a callback. Open builds the
 * form, fills it through the caller's lister and shows it; a click on a display option fills the
 * same list again. The charges live in the lister's PatVisits, where index N - 1 belongs to grid
 * row N, so list and grid have to be filled together. Mouse clicks and keys reach the form through
 * its event filter and end in ChooseCurrent, which calls the callback and then closes the form.
 */
#include "uChargeSelectDropDown.h"

#include "uPatientVisitLister.h"

#include "uZOLTGlobals.h"

#include "KelButton.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmChargeSelectDropDown, TZOLTPopupForm)

namespace {
QString CsText(const char *Source) {
    return QCoreApplication::translate("uChargeSelectDropDown", Source);
}
} // namespace

TfrmChargeSelectDropDown::TfrmChargeSelectDropDown(TComponent *AOwner)
    : TZOLTPopupForm(AOwner) {
    SetClientWidth(560);
    SetClientHeight(260);
    auto *Border = new QFrame(this);
    Border->setObjectName(QStringLiteral("bvlBorder"));
    Border->setFrameShape(QFrame::Box);
    auto *Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    Outer->addWidget(Border);
    auto *Layout = new QVBoxLayout(Border);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->setSpacing(4);

    auto *Options = new QHBoxLayout;
    Options->addWidget(new QLabel(CsText("Display Options:"), Border));
    rdoPatientOnly = new QRadioButton(CsText("Patient Only"), Border);
    rdoPatientOnly->setObjectName(QStringLiteral("rdoPatientOnly"));
    rdoPatientOnly->setChecked(true);
    rdoPatientAndFamily = new QRadioButton(CsText("Patient and Family"), Border);
    rdoPatientAndFamily->setObjectName(QStringLiteral("rdoPatientAndFamily"));
    chkHidePaid = new QCheckBox(CsText("Don't show paid charges"), Border);
    chkHidePaid->setObjectName(QStringLiteral("chkHidePaid"));
    chkHidePaid->setChecked(true);
    Options->addWidget(rdoPatientOnly);
    Options->addWidget(rdoPatientAndFamily);
    Options->addStretch(1);
    Options->addWidget(chkHidePaid);
    Layout->addLayout(Options);
    // The three options are wired to clicked, which setChecked does not send and which comes from
    // the button the user pressed. With toggled, a change between the two radio buttons would fill
    // the list twice, once for each button.
    const auto Refill = [this] { Guarded([this] { rdoPatientOnlyClick(); }); };
    connect(rdoPatientOnly, &QRadioButton::clicked, this, Refill);
    connect(rdoPatientAndFamily, &QRadioButton::clicked, this, Refill);
    connect(chkHidePaid, &QCheckBox::clicked, this, Refill);

    // The list, or in its place the picture and text of an empty one.
    auto *Empty = new QHBoxLayout;
    imgNoCharges = new QLabel(Border);
    imgNoCharges->setObjectName(QStringLiteral("imgNoCharges"));
    if (const QImage Image = ZOLTResImage(QStringLiteral("ZOLTInfoSmall")); !Image.isNull())
        imgNoCharges->setPixmap(QPixmap::fromImage(Image));
    imgNoCharges->setAlignment(Qt::AlignTop);
    lblNoCharges = new QLabel(Border);
    lblNoCharges->setObjectName(QStringLiteral("lblNoCharges"));
    lblNoCharges->setWordWrap(true);
    lblNoCharges->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Empty->addWidget(imgNoCharges);
    Empty->addWidget(lblNoCharges, 1);
    Layout->addLayout(Empty);
    drwCharges = new TPatVisitDrawGrid(Border);
    drwCharges->setObjectName(QStringLiteral("drwCharges"));
    drwCharges->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    drwCharges->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keys arrive at the grid itself and mouse events at its viewport, so the filter has to sit on
    // both.
    drwCharges->installEventFilter(this);
    drwCharges->viewport()->installEventFilter(this);
    Layout->addWidget(drwCharges, 1);

    pnlUnapplied = new QFrame(Border);
    pnlUnapplied->setObjectName(QStringLiteral("pnlUnapplied"));
    auto *Unapplied = new QHBoxLayout(pnlUnapplied);
    Unapplied->setContentsMargins(0, 0, 0, 0);
    Unapplied->addWidget(new QLabel(CsText("Select a charge above, or"), pnlUnapplied));
    bbnUnapplied = new TKelButton(this);
    bbnUnapplied->SetName(QStringLiteral("bbnUnapplied"));
    bbnUnapplied->setParent(pnlUnapplied);
    bbnUnapplied->SetCaption(CsText("click here to make an Unapplied or Pre-Payment"));
    bbnUnapplied->OnClick = [this](TObject *) { bbnUnappliedClick(); };
    Unapplied->addWidget(bbnUnapplied);
    Unapplied->addStretch(1);
    Layout->addWidget(pnlUnapplied);
    OnClose = [](TObject *, TCloseAction &Action) { Action = TCloseAction::caFree; };
}

TfrmChargeSelectDropDown::~TfrmChargeSelectDropDown() = default;

TfrmChargeSelectDropDown *
TfrmChargeSelectDropDown::Open(std::int32_t PatientID, QWidget *ParentControl,
                               TPatientVisitLister *APatientVisitLister,
                               TChargeSelectDropDownCallback SelectCallback,
                               std::int32_t SelectedTransactionID, bool AllowUnapplied) {
    // Tested before the form is created, so a bad call leaves no half-made form behind.
    // ChooseCurrent and the unapplied button call the callback without testing it again.
    if (!SelectCallback || !APatientVisitLister)
        throw EAssertionFailed(QStringLiteral(
            "Source/Client/Billing/Charges/uChargeSelectDropDown.cpp: no callback or lister"));
    auto *Form = new TfrmChargeSelectDropDown(&Application());
    // Callback, patient and lister are set before Fill, which reads the patient and the lister.
    Form->FResultProc = std::move(SelectCallback);
    Form->FPatientID = PatientID;
    Form->FAllowUnapplied = AllowUnapplied;
    Form->FPatientVisitLister = APatientVisitLister;
    Form->pnlUnapplied->setVisible(AllowUnapplied);
    Form->PositionPopup(ParentControl);
    Form->Fill();
    // Charges start at grid row 1, so the one at index 2 is made current as row 3. A key of 0 or
    // -1 selects nothing, and a charge that is not listed, for instance a hidden paid one, leaves
    // the current row as it is.
    if (SelectedTransactionID > 0) {
        const TPatVisitList &List = APatientVisitLister->PatVisits();
        for (size_t I = 0; I < List.size(); ++I)
            if (List[I].TransactionID == SelectedTransactionID)
                Form->drwCharges->SetRow(int(I) + 1);
    }
    Form->Show();
    Form->drwCharges->setFocus();
    return Form;
}

void TfrmChargeSelectDropDown::Fill() {
    TPatVisitList &List = FPatientVisitLister->PatVisits();
    // The lister fills its own list, passed back to it by reference, together with the grid. The
    // check box hides paid charges, so its state goes in inverted.
    FPatientVisitLister->FillPatientVisits(List, drwCharges, !chkHidePaid->isChecked(),
                                           rdoPatientAndFamily->isChecked(), FPatientID);
    const bool Empty = List.empty();
    if (Empty)
        lblNoCharges->setText(chkHidePaid->isChecked()
                                  ? CsText("There are no unpaid visits for this patient.  To see "
                                           "paid visits, uncheck the \"%1\" checkbox to the right.")
                                        .arg(chkHidePaid->text())
                                  : CsText("The are no visits for this patient."));
    imgNoCharges->setVisible(Empty);
    lblNoCharges->setVisible(Empty);
    drwCharges->setVisible(!Empty);
}

void TfrmChargeSelectDropDown::rdoPatientOnlyClick() {
    Fill();
}

void TfrmChargeSelectDropDown::ChooseCurrent() {
    const TPatVisitList &List = FPatientVisitLister->PatVisits();
    const int Row = drwCharges->Row();
    // Row 0 and rows past the end choose nothing and leave the form open. With three charges the
    // rows 1 to 3 are accepted, and row 3 reads List[2].
    if (List.empty() || Row < 1 || Row > int(List.size()))
        return;
    // A copy: the callback may fill the lister again.
    const TPatVisit Visit = List[size_t(Row - 1)];
    // The callback is a member of this form, so it runs before Close, whose caFree action ends the
    // form.
    FResultProc(Visit.TransactionID, Visit.VisitID, Visit.PatientID, Visit.DoctorID,
                Visit.LocationID, Visit.TransactionDate, Visit.TransactionType, Visit.PatientName);
    Close();
}

void TfrmChargeSelectDropDown::bbnUnappliedClick() {
    // The zero TransactionID marks the unapplied choice. The patient is the one given to Open,
    // even when the family is listed and another member's row is current.
    FResultProc(0, 0, FPatientID, 0, 0, TDateTime(0), QString(), QString());
    Close();
}

bool TfrmChargeSelectDropDown::eventFilter(QObject *Watched, QEvent *Event) {
    bool Taken = false;
    Guarded([&] {
        if (Watched == drwCharges->viewport()) {
            const auto *Mouse = static_cast<QMouseEvent *>(Event);
            // The type test stands first in both conditions because the viewport receives many
            // kinds of events, and button() may be read only from a mouse event.
            if (Event->type() == QEvent::MouseButtonPress && Mouse->button() == Qt::LeftButton) {
                FMouseDown = true;
            } else if (Event->type() == QEvent::MouseButtonRelease &&
                       Mouse->button() == Qt::LeftButton) {
                // The click: only after a press in the list, so that scrolling never chooses.
                const bool Chosen = FMouseDown;
                // Cleared before the row is looked up, so a release beside the rows also ends the
                // press and cannot pair with a later release.
                FMouseDown = false;
                if (Chosen) {
                    const QModelIndex At = drwCharges->indexAt(Mouse->position().toPoint());
                    // Row 0 carries no charge, so a click there is passed on like one outside the
                    // rows.
                    if (At.isValid() && At.row() >= 1) {
                        drwCharges->SetRow(At.row());
                        // Marked as taken before the choice is made: the form closes during
                        // ChooseCurrent, and the release should not reach the grid after that, nor
                        // when the callback raises.
                        Taken = true;
                        ChooseCurrent();
                    }
                }
            }
        } else if (Watched == drwCharges && Event->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent *>(Event)->key();
            if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Space) {
                Taken = true;
                ChooseCurrent();
            }
        }
    });
    return Taken || TZOLTPopupForm::eventFilter(Watched, Event);
}

/*
 * Shows a strip of alerts for one patient and, below it, one of three views: balances, aging or
 * insurance. SetPatientID stores the IDs and the resize callback, then UpdateFormInfo reads the
 * alerts and fills the chosen view; the radio buttons refill the view alone. Balances and aging
 * share grdInfo, while insurance has its own grid and keeps its rows in FPatIns. A change in the
 * strip's height runs through ResizeFrame, which sets the frame's height and tells the owner.
 */
#include "uPatientAccountInformationFrame.h"

#include "uAccountingAging.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uPatientData.h"
#include "uPatientInclude.h"

#include "qnAlertPanel.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"

#include <QBrush>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfraPatientAccountInformation, TZOLTFrame)

namespace {

// Looks strings up under one fixed translation context, so the free functions and the frame's
// methods find the same entries.
QString AccountText(const char *Source) {
    return QCoreApplication::translate("uPatientAccountInformationFrame", Source);
}

// With ItemIsEnabled as its single flag the cell can be neither selected nor edited. The colour is
// set in both cases, so black does not depend on the palette.
QTableWidgetItem *Cell(const QString &Text, bool Red = false) {
    auto *Item = new QTableWidgetItem(Text);
    Item->setFlags(Qt::ItemIsEnabled);
    Item->setForeground(QBrush(Red ? Qt::red : Qt::black));
    return Item;
}

// Red needs both Coloured and a value below zero: -5 reads ($5.00) in red on the balances and in
// black on the aging, and zero stays black.
QTableWidgetItem *MoneyCell(Currency Value, bool Coloured) {
    QTableWidgetItem *Item =
        Cell(TfraPatientAccountInformation::FormatMoney(Value), Coloured && Value < Currency());
    Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return Item;
}

} // namespace

QString TAlert::ImageName() const {
    return FAlertType == TAlertType::atCaution ? QStringLiteral("ZOLTBalloonWarning")
                                               : QStringLiteral("ZOLTBalloonError");
}

TfraPatientAccountInformation::TfraPatientAccountInformation(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    // Everything below the alerts fits the 59 pixels the frame keeps for it: the views' choice
    // down the left, the values in lines of ViewLine pixels beside it.
    QFont Small = font();
    // A line is 14 pixels high, so the font is set in pixels; a size in points would grow with the
    // screen's resolution.
    Small.setPixelSize(11);
    setFont(Small);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    pnlAlerts = new TqnAlertPanel(this);
    pnlAlerts->setObjectName(QStringLiteral("pnlAlerts"));
    pnlAlerts->setFrameShape(QFrame::NoFrame);
    // The panel reports the height its rows need; fixing it here keeps the layout from stretching
    // the strip, and ResizeFrame then passes the change on to the frame and its owner.
    pnlAlerts->setFixedHeight(0);
    // The strip is as high as its rows; the layout must not give it more or less.
    pnlAlerts->OnExpand = [this](TObject *, int NewHeight) {
        Guarded([&] {
            pnlAlerts->setFixedHeight(NewHeight);
            ResizeFrame();
        });
    };
    Layout->addWidget(pnlAlerts);
    pnlViews = new QWidget(this);
    pnlViews->setObjectName(QStringLiteral("pnlViews"));
    pnlViews->setFixedHeight(ViewsHeight);
    Layout->addWidget(pnlViews);
    auto *Views = new QHBoxLayout(pnlViews);
    Views->setContentsMargins(2, 1, 0, 0);
    Views->setSpacing(4);
    auto *Choice = new QVBoxLayout;
    Choice->setContentsMargins(0, 0, 0, 0);
    Choice->setSpacing(0);
    Views->addLayout(Choice);
    auto Radio = [&](const char *Name, const char *Caption) {
        auto *R = new QRadioButton(AccountText(Caption), pnlViews);
        R->setObjectName(QLatin1String(Name));
        // Three buttons of 14 + 5 = 19 pixels take 57, which with the top margin of 1 fits the 59
        // of ViewsHeight.
        R->setFixedHeight(ViewLine + 5);
        Choice->addWidget(R);
        // Switching views toggles two buttons, one off and one on; reacting to the one going on
        // fills the view once.
        connect(R, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                Guarded([&] { ViewChanged(); });
        });
        return R;
    };
    rbnBalances = Radio("rbnBalances", "Balances");
    rbnAging = Radio("rbnAging", "Aging");
    rbnInsurance = Radio("rbnInsurance", "Insurance");
    Choice->addStretch(1);
    auto Grid = [&](const char *Name) {
        auto *G = new QTableWidget(pnlViews);
        G->setObjectName(QLatin1String(Name));
        G->setFrameShape(QFrame::NoFrame);
        // The scroll bars stay off because either one would take up a good part of so small a
        // grid. Under the 14 pixel header the aging's three rows end at 56 pixels.
        G->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        G->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        G->setSelectionMode(QAbstractItemView::NoSelection);
        G->setFocusPolicy(Qt::NoFocus);
        G->setWordWrap(false);
        for (QHeaderView *Header : {G->horizontalHeader(), G->verticalHeader()}) {
            // The minimum is lowered along with the default, since a style's own minimum section
            // size can be larger than 14 pixels and would win.
            Header->setMinimumSectionSize(ViewLine);
            Header->setDefaultSectionSize(ViewLine);
            Header->setSectionResizeMode(QHeaderView::Fixed);
        }
        G->horizontalHeader()->setFixedHeight(ViewLine);
        G->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        Views->addWidget(G, 1);
        return G;
    };
    grdInfo = Grid("grdInfo");
    grdInsurance = Grid("grdInsurance");
    // The insurance grid hides both headers and writes its titles into row 0 instead, see
    // ShowInsurance.
    grdInsurance->horizontalHeader()->setVisible(false);
    grdInsurance->verticalHeader()->setVisible(false);
    // Interactive sizing lets the widths set in ShowInsurance hold, which the Stretch mode set by
    // Grid would override; the last column takes the space that is left.
    grdInsurance->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdInsurance->horizontalHeader()->setStretchLastSection(true);
    grdInsurance->setVisible(false);
    pnlAlerts->setVisible(false);
    // With the strip hidden the frame starts at the height of the views alone. No button is
    // checked yet; SetPatientID does that.
    setFixedHeight(ViewsHeight);
}

TfraPatientAccountInformation::~TfraPatientAccountInformation() = default;

QString TfraPatientAccountInformation::FormatMoney(Currency Value) {
    // The second section serves negative values: 1234.5 gives $1,234.50, -1234.5 gives ($1,234.50)
    // and zero uses the first section, $0.00.
    return FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), Value);
}

// Switching to another patient returns to the balances whatever view was chosen before. The
// callback is stored before anything is read, because reading the alerts already ends in
// ResizeFrame.
void TfraPatientAccountInformation::SetPatientID(std::int32_t PatientID, std::int32_t RespPatientID,
                                                 std::function<void()> Resize) {
    FPatientID = PatientID;
    FRespPatientID = RespPatientID;
    FResize = std::move(Resize);
    {
        // With its signals blocked the button does not start ViewChanged itself; UpdateFormInfo
        // fills the view once, after the alerts.
        const QSignalBlocker Quiet(rbnBalances);
        rbnBalances->setChecked(true);
    }
    UpdateFormInfo();
}

// Keeps the chosen view, so a refresh by message does not throw the user back to the balances.
void TfraPatientAccountInformation::UpdateFormInfo() {
    GetAlerts();
    ViewChanged();
}

// Adds the alert twice, to FAlerts for callers of Alerts() and to the panel for display. GetAlerts
// clears both lists before it calls this, which keeps them in step.
void TfraPatientAccountInformation::AddAlert(const QString &Caption, TAlertType Type) {
    FAlerts.push_back({Caption, Type});
    TqnAlert *Shown = pnlAlerts->AddAlert();
    Shown->SetCaption(Caption);
    const QImage Image = ZOLTResImage(FAlerts.back().ImageName());
    if (!Image.isNull())
        Shown->Image()->setPixmap(QPixmap::fromImage(Image.scaled(16, 16)));
    else
        // The platform's own signs where the library carries no picture.
        Shown->Image()->setPixmap(style()
                                      ->standardIcon(Type == TAlertType::atCaution
                                                         ? QStyle::SP_MessageBoxWarning
                                                         : QStyle::SP_MessageBoxCritical)
                                      .pixmap(16, 16));
    // The picture's name is kept as the object name, so the kind of sign can be told even when the
    // platform's own icon stands in.
    Shown->Image()->setObjectName(FAlerts.back().ImageName());
}

// Rebuilds the strip from the patient's flags and missed appointments. For a patient ID of 0 or
// less nothing is read, and the strip ends up empty and hidden.
void TfraPatientAccountInformation::GetAlerts() {
    FAlerts.clear();
    // The panel is filled between BeginUpdate and EndUpdate; UpdateAlerts follows once the old
    // fixed height has been lifted.
    pnlAlerts->BeginUpdate();
    pnlAlerts->Clear();
    pnlAlerts->setVisible(false);
    if (FPatientID > 0) {
        TZOLTAbstractQuery Flags;
        Flags.SQL()->SetText(QStringLiteral(
            "SELECT FiledBankruptcy, Deceased, CashOnly, SentToCollections, PatientInactive FROM "
            "Patients WHERE PatientID = :PatientID"));
        Flags.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        Flags.Open();
        if (!Flags.Eof()) {
            struct TFlag {
                const char *Field;
                const char *Caption;
                TAlertType Type;
            };
            // A further flag needs its column in the SELECT above as well as a line here. The
            // order of this list is the order of the alerts.
            static const TFlag List[] = {
                {"FiledBankruptcy", "Person has filed bankruptcy.", TAlertType::atWarning},
                {"Deceased", "Person is deceased.", TAlertType::atWarning},
                {"CashOnly", "Person is marked as cash-only.", TAlertType::atWarning},
                {"SentToCollections", "Person has been sent to collections.",
                 TAlertType::atWarning},
                {"PatientInactive", "This person has been marked inactive.",
                 TAlertType::atCaution}};
            for (const TFlag &Flag : List)
                if (Flags.FieldByName(QLatin1String(Flag.Field))->AsString() == QLatin1String("T"))
                    AddAlert(AccountText(Flag.Caption), Flag.Type);
        }
        TZOLTAbstractQuery NoShows;
        NoShows.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS NoShows FROM Appt WHERE "
                                              "PatientID = :PatientID AND AppointmentStatus = "
                                              ":AppointmentStatus"));
        NoShows.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
        NoShows.ParamByName(QStringLiteral("AppointmentStatus"))
            ->SetAsString(AppointmentConsts().AppointmentStatuses.NoShow->ID);
        NoShows.Open();
        const int Count = NoShows.Eof() ? 0 : NoShows.Fields()[0]->AsInteger();
        // The alert starts at the third missed appointment: a count of 2 adds nothing, 3 gives:
        // Person has 3 "No-Show" appointments.
        if (Count > 2)
            AddAlert(AccountText("Person has ") + QString::number(Count) +
                         AccountText(" \"No-Show\" appointments."),
                     TAlertType::atWarning);
        pnlAlerts->setVisible(!FAlerts.empty());
    }
    // Free to take its new rows; OnExpand fixes the height again.
    pnlAlerts->setMinimumHeight(0);
    // setFixedHeight had pinned both the minimum and the maximum, so both must be released.
    pnlAlerts->setMaximumHeight(QWIDGETSIZE_MAX);
    pnlAlerts->EndUpdate();
    pnlAlerts->UpdateAlerts();
    // Needed even when the panel reports no new height, for instance when the strip has just been
    // hidden and the frame must shrink.
    ResizeFrame();
}

void TfraPatientAccountInformation::ResizeFrame() {
    // isVisibleTo asks whether the strip would show once the frame does. isVisible would be false
    // while the frame itself is still hidden, and the strip's height would be lost. A strip of 40
    // pixels makes the frame 40 + 59 = 99 high.
    const int Strip = pnlAlerts->isVisibleTo(this) ? pnlAlerts->height() : 0;
    setFixedHeight(Strip + ViewsHeight);
    if (FResize)
        FResize();
}

void TfraPatientAccountInformation::ViewChanged() {
    // PatIns() reports policies while the insurance view is chosen; leaving that view empties the
    // list.
    if (!rbnInsurance->isChecked())
        FPatIns.clear();
    if (rbnAging->isChecked())
        ShowAging();
    else if (rbnInsurance->isChecked())
        ShowInsurance();
    else
        ShowBalances();
}

void TfraPatientAccountInformation::ShowBalances() {
    grdInsurance->setVisible(false);
    grdInfo->setVisible(true);
    grdInfo->clear();
    grdInfo->setRowCount(2);
    grdInfo->setColumnCount(4);
    grdInfo->setHorizontalHeaderLabels({AccountText("Patient"), AccountText("Insurance"),
                                        AccountText("Employer"), AccountText("Total")});
    grdInfo->setVerticalHeaderLabels(
        {AccountText("Selected Patient"), AccountText("Whole Family")});
    TdatPatientData Data;
    // Writes one row from the record that the preceding lookup left in Data.qryBalance. When
    // nothing was found the four amounts keep their initial zero and the row shows $0.00.
    auto Line = [&](int Row, bool Found) {
        Currency Total, Patient, Insurance, Employer;
        if (Found) {
            TZOLTAbstractQuery *Q = Data.qryBalance;
            const Currency Balance = Q->FieldByName(QStringLiteral("Balance"))->AsCurrency();
            const Currency Ins = Q->FieldByName(QStringLiteral("BalanceIns"))->AsCurrency();
            Employer = Q->FieldByName(QStringLiteral("EmployerBalance"))->AsCurrency();
            Total = Balance;
            // BalanceIns still contains the employer's part, and what Balance holds beyond it is
            // the insurance's. With Balance 100, BalanceIns 40 and EmployerBalance 10 the row
            // reads patient 30, insurance 60, employer 10, total 100, so the first three add up to
            // the last.
            Patient = Ins - Employer;
            Insurance = Balance - Ins;
        }
        const Currency Values[] = {Patient, Insurance, Employer, Total};
        for (int c = 0; c < 4; ++c)
            grdInfo->setItem(Row, c, MoneyCell(Values[c], true));
    };
    // The lookup runs while the argument is evaluated, so qryBalance holds this row's record when
    // Line reads it. Both rows share the query, so the two lookups must not be done up front.
    Line(0, FPatientID > 0 && Data.LookupPatientBalance(FPatientID));
    // A responsible party of 0 means the patient himself, and the family is then looked up under
    // his own ID.
    const std::int32_t Family = FRespPatientID > 0 ? FRespPatientID : FPatientID;
    Line(1, Family > 0 && Data.LookupFamilyBalance(Family));
}

void TfraPatientAccountInformation::ShowAging() {
    grdInsurance->setVisible(false);
    grdInfo->setVisible(true);
    grdInfo->clear();
    grdInfo->setRowCount(3);
    grdInfo->setColumnCount(TAging::BucketCount);
    grdInfo->setHorizontalHeaderLabels({QStringLiteral("0 - 30"), QStringLiteral("31 - 60"),
                                        QStringLiteral("61 - 90"), QStringLiteral("91 - 120"),
                                        QStringLiteral("121+")});
    grdInfo->setVerticalHeaderLabels(
        {AccountText("Patient"), AccountText("Insurance"), AccountText("Employer")});
    // Without a patient the headings stay and the cells are left empty, unlike the balances, which
    // show zeros.
    if (FPatientID <= 0)
        return;
    TAging Aging;
    Aging.GetAging(FPatientID, FRespPatientID, true);
    // The order of these pointers must match the vertical header labels set above. The amounts are
    // those of the family, not of the selected patient alone.
    const TAging::TBuckets *Rows[] = {&Aging.Family(), &Aging.FamilyIns(), &Aging.FamilyEmp()};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < TAging::BucketCount; ++c)
            grdInfo->setItem(r, c, MoneyCell((*Rows[r])[std::size_t(c)], false));
}

// Reads the policies into FPatIns first and draws the grid from that list. With no patient, no
// insurance found for today or no linked policy, both grids stay hidden and the area is blank.
void TfraPatientAccountInformation::ShowInsurance() {
    grdInfo->setVisible(false);
    FPatIns.clear();
    grdInsurance->clear();
    if (FPatientID > 0) {
        TdatPatientData Data;
        if (Data.LookupPatientInsurance(FPatientID, Date(), 1)) {
            TZOLTAbstractQuery Links;
            // The inner join drops a link whose policy is gone. The left joins keep a policy whose
            // company or holder has no row; its name is then empty.
            Links.SQL()->SetText(QStringLiteral(
                "SELECT l.PatientInsuranceLinkID, l.PatientInsuranceID, l.OrderID, "
                "l.RelationshipToInsured, p.PatientID, p.InsuranceID, p.Copay, p.IsPercent, "
                "c.INSURANCENAME, t.FirstName, t.MiddleName, t.LastName, t.GoByName FROM PatInsLi "
                "l "
                "JOIN PatIns p ON p.PatientInsuranceID = l.PatientInsuranceID "
                "LEFT JOIN InsComp c ON c.INSURANCEID = p.InsuranceID "
                "LEFT JOIN Patients t ON t.PatientID = p.PatientID "
                "WHERE l.PatientInsuranceHistoryID = :PatientInsuranceHistoryID ORDER BY "
                "l.OrderID"));
            // The lookup leaves the record in force today in qryPatInsHi, and its history ID
            // selects the links to list.
            Links.ParamByName(QStringLiteral("PatientInsuranceHistoryID"))
                ->SetAsInteger(
                    Data.qryPatInsHi->FieldByName(QStringLiteral("PatientInsuranceHistoryID"))
                        ->AsInteger());
            Links.Open();
            for (; !Links.Eof(); Links.Next()) {
                auto Text = [&](const char *Field) {
                    return Links.FieldByName(QLatin1String(Field))->AsString();
                };
                TPatIns Row;
                Row.PatientInsuranceLinkID =
                    Links.FieldByName(QStringLiteral("PatientInsuranceLinkID"))->AsInteger();
                Row.PatientInsuranceID =
                    Links.FieldByName(QStringLiteral("PatientInsuranceID"))->AsInteger();
                Row.InsuranceOrderID = Links.FieldByName(QStringLiteral("OrderID"))->AsInteger();
                Row.PatientID = Links.FieldByName(QStringLiteral("PatientID"))->AsInteger();
                // The policy belongs to another person when its holder is not the patient shown;
                // that holder is then listed by name, and otherwise the row says This Patient.
                Row.IsLink = Row.PatientID != FPatientID;
                Row.PatientName = Row.IsLink
                                      ? ZOLTLib::BuildName(Text("FirstName"), Text("MiddleName"),
                                                           Text("LastName"), Text("GoByName"))
                                      : AccountText("This Patient");
                Row.InsuranceID = Links.FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
                Row.InsuranceName = Text("INSURANCENAME");
                Row.Copay = Links.FieldByName(QStringLiteral("Copay"))->AsCurrency();
                Row.IsPercent = Text("IsPercent") == QLatin1String("T");
                Row.Relationship = GetRelationshipName(Text("RelationshipToInsured"));
                FPatIns.push_back(Row);
            }
        }
    }
    // Policies with the same order number keep the sequence in which the query returned them.
    std::stable_sort(FPatIns.begin(), FPatIns.end(), [](const TPatIns &A, const TPatIns &B) {
        return A.InsuranceOrderID < B.InsuranceOrderID;
    });
    if (FPatIns.empty()) {
        grdInsurance->setVisible(false);
        return;
    }
    grdInsurance->setColumnCount(5);
    // One row more than there are policies: row 0 carries the titles, so policy i stands in row i
    // + 1.
    grdInsurance->setRowCount(int(FPatIns.size()) + 1);
    const int Widths[] = {10, 115, 120, 43, 47};
    const QString Titles[] = {QString(), AccountText("Policy Holder"), AccountText("Insurance"),
                              AccountText("Co-Pay"), AccountText("Relation")};
    for (int c = 0; c < 5; ++c) {
        grdInsurance->setColumnWidth(c, Widths[c]);
        grdInsurance->setItem(0, c, Cell(Titles[c]));
    }
    for (std::size_t i = 0; i < FPatIns.size(); ++i) {
        const TPatIns &P = FPatIns[i];
        const int r = int(i) + 1;
        grdInsurance->setItem(r, 0, Cell(QString::number(P.InsuranceOrderID)));
        grdInsurance->setItem(r, 1, Cell(P.PatientName));
        grdInsurance->setItem(r, 2, Cell(P.InsuranceName));
        // A co-pay of 20 is shown as 20.00% when IsPercent is set and as $20.00 when it is not.
        grdInsurance->setItem(
            r, 3,
            Cell(P.IsPercent ? FormatCurr(QStringLiteral("#,##0.00%;(#,##0.00%)"), P.Copay)
                             : FormatMoney(P.Copay)));
        grdInsurance->setItem(r, 4, Cell(P.Relationship));
    }
    grdInsurance->setVisible(true);
}

void TfraPatientAccountInformation::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                                TZOLTMessageParam Param2) {
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    // Param1 carries the patient's ID. The test for a positive ID keeps a frame without a patient
    // from answering a message whose Param1 is 0.
    if ((Msg == 43 || Msg == 48) && FPatientID > 0 && std::int32_t(Param1) == FPatientID)
        UpdateFormInfo();
}

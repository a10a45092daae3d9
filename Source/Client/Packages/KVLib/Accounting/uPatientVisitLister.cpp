/*
 * Collects the posted visits and miscellaneous charges of a patient or family, works out what is
 * paid and owed on each, and paints them in a table. FillPatientVisits reads the database into the
 * caller's list, sorts it and sets up the grid. The grid keeps only a pointer to that list and its
 * model only a row count, so painting goes from the delegate through drwChargesDrawCell straight
 * to the list entries. Row 0 is the header throughout, so the row count must be the list size plus
 * one. PrepareTransactionCanvas gives each cell its fill, font and pen before any text is drawn.
 */
#include "uPatientVisitLister.h"

#include "uAccountingConsts.h"
#include "uDoctorsData.h"
#include "uPatientProcedures.h"
#include "uTransactionData.h"
#include "uZOLTGlobals.h"
#include "uZOLTUIHelper.h"
#include "ufunclib.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace {

const QString DateFormat = QStringLiteral("mm/dd/yyyy");
// The part after the semicolon formats negative amounts: -12.5 is shown as ($12.50).
const QString MoneyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");

// The position is the column number. The cases in drwChargesDrawCell and the widths in
// FillPatientVisits follow the same order, so a column is moved in all three places.
const char *const Headers[TPatVisitDrawGrid::ColCount] = {
    "Date", "Patient", "Provider", "Description", "Charged", "Paid", "Pat Owes", "Ins Owes"};

// The query has no owner component; the unique_ptr frees it, also when an exception leaves
// FillPatientVisits.
std::unique_ptr<TZOLTAbstractQuery> MakeQuery(const QString &Sql) {
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    Query->SQL()->SetText(Sql);
    return Query;
}

} // namespace

// -- the grid ---------------------------------------------------------------------------------

// Cells without data: the delegate paints them all from the grid's list.
class TPatVisitModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &Parent = {}) const override {
        return Parent.isValid() ? 0 : FRows;
    }
    int columnCount(const QModelIndex &Parent = {}) const override {
        return Parent.isValid() ? 0 : TPatVisitDrawGrid::ColCount;
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex &Index) const override {
        // The header row is fixed: it is never selected.
        if (!Index.isValid() || Index.row() == 0)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // The reset makes the view drop its current cell and selection, so a row has to be chosen
    // after the count is set, not before. A negative count becomes 0.
    void SetRows(int Rows) {
        beginResetModel();
        FRows = std::max(Rows, 0);
        endResetModel();
    }

private:
    // Counts the header, so a new grid starts with the header row alone.
    int FRows = 1;
};

namespace {

// Bridges Qt's painting to drwChargesDrawCell. The grid is its parent and deletes it, so FGrid
// stays valid as long as the delegate is in use.
class TPatVisitDelegate : public QStyledItemDelegate {
public:
    explicit TPatVisitDelegate(TPatVisitDrawGrid *Grid)
        : QStyledItemDelegate(Grid)
        , FGrid(Grid) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        // Stands in while the grid has no list: the header is still painted and the rows below it
        // stay blank.
        static const TPatVisitList Empty;
        Guarded([&] {
            // drwChargesDrawCell leaves its own font and pen on the painter; saving and restoring
            // keeps a bold header font from reaching the next cell.
            Painter->save();
            TPatientVisitLister::drwChargesDrawCell(
                FGrid, Index.column(), Index.row(), Option.rect,
                Option.state.testFlag(QStyle::State_Selected),
                FGrid->PatVisits() ? *FGrid->PatVisits() : Empty, *Painter);
            Painter->restore();
        });
    }

private:
    TPatVisitDrawGrid *FGrid;
};

} // namespace

TPatVisitDrawGrid::TPatVisitDrawGrid(QWidget *Parent)
    : QTableView(Parent)
    , FModel(new TPatVisitModel(this)) {
    setModel(FModel);
    setItemDelegate(new TPatVisitDelegate(this));
    // Row 0 is the header, painted as a cell, as in a draw grid.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Two of the four extra pixels go to the one-pixel margins that drwChargesDrawCell leaves
    // above and below the text.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Selecting whole rows gives each cell of the row the selected state, which the unbroken
    // colour bar and frame depend on.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
}

TPatVisitDrawGrid::~TPatVisitDrawGrid() = default;

// Only repaints. The row count is not adjusted, so a list of another length also needs SetRowCount
// with its size plus one.
void TPatVisitDrawGrid::SetPatVisits(const TPatVisitList *List) {
    FPatVisits = List;
    viewport()->update();
}

int TPatVisitDrawGrid::RowCount() const {
    return FModel->rowCount();
}

void TPatVisitDrawGrid::SetRowCount(int Value) {
    FModel->SetRows(Value);
}

// The matching list entry is Row() - 1, so both -1 and 0 mean that no charge is current.
int TPatVisitDrawGrid::Row() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// Value counts the header: with three charges RowCount is 4 and rows 0 to 3 are accepted. A
// negative value raises and cannot be used to clear the current row.
void TPatVisitDrawGrid::SetRow(int Value) {
    if (Value < 0 || Value >= RowCount())
        throw Exception(QStringLiteral("Grid index out of range"));
    setCurrentIndex(FModel->index(Value, 0));
}

int TPatVisitDrawGrid::ColWidths(int Col) const {
    return horizontalHeader()->sectionSize(Col);
}

void TPatVisitDrawGrid::SetColWidths(int Col, int Width) {
    horizontalHeader()->resizeSection(Col, Width);
}

// -- the lister -------------------------------------------------------------------------------

TPatientVisitLister::TPatientVisitLister() = default;
TPatientVisitLister::~TPatientVisitLister() = default;

void TPatientVisitLister::FillPatientVisits(TPatVisitList &List, TPatVisitDrawGrid *Grid,
                                            bool ShowPaid, bool WholeFamily, int PatientID) {
    List.clear();
    if (PatientID == 0)
        return;

    // Built once and reopened for each family member with another PatientID.
    auto Charges = MakeQuery(
        QStringLiteral("SELECT TransactionID, TransactionDate, TransactionAmount, "
                       "TransactionType, PatientID, DoctorID, LocationID, LinkedTransactionID, "
                       "DetailID FROM Trans\nWHERE PatientID = :PatientID\nAND %1\nAND "
                       "PostStatus = 'P'")
            .arg(ChargeSQL(true, true, false)));

    QString Where;
    if (WholeFamily) {
        auto Responsible = MakeQuery(
            QStringLiteral("SELECT ResponsiblePatientID FROM Patients WHERE PatientID = %1")
                .arg(PatientID));
        Responsible->Open();
        if (Responsible->Eof())
            throw Exception(QStringLiteral("Patient could not be found!"));
        // Without a responsible patient the patient counts as the head of the family. If patient
        // 12 has responsible patient 7, the condition selects 7 and everyone who names 7; if the
        // field holds 0, it selects 12 and everyone who names 12.
        int R = Responsible->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
        if (R == 0)
            R = PatientID;
        Where = QStringLiteral("WHERE ResponsiblePatientID = %1 OR PatientID = %1").arg(R);
    } else {
        Where = QStringLiteral("WHERE PatientID = %1").arg(PatientID);
    }
    auto Patients = MakeQuery(QStringLiteral("SELECT PatientID, FirstName, MiddleName, LastName, "
                                             "GoByName, PatientGeneration FROM Patients\n") +
                              Where);
    Patients->Open();
    if (Patients->Eof())
        throw Exception(QStringLiteral("Could not find patient"));

    // Made anew for each fill. LookupTransactionBalance can answer from a row it already holds, so
    // a longer-lived object could show balances from before a payment.
    TdatTransactionData TransactionData;
    TdatDoctorsData DoctorsData;
    for (; !Patients->Eof(); Patients->Next()) {
        const int Member = Patients->FieldByName(QStringLiteral("PatientID"))->AsInteger();
        const QString Name =
            BuildPatientName(Patients->FieldByName(QStringLiteral("FirstName"))->AsString(),
                             Patients->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                             Patients->FieldByName(QStringLiteral("LastName"))->AsString(),
                             Patients->FieldByName(QStringLiteral("GoByName"))->AsString());
        // The new parameter value takes effect when the query is opened again.
        Charges->Close();
        Charges->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Member);
        Charges->Open();
        for (; !Charges->Eof(); Charges->Next()) {
            const QString Type =
                Charges->FieldByName(QStringLiteral("TransactionType"))->AsString();
            // IsCharge compares case exactly, so a lower-case code is dropped here even if the
            // database matched it without regard to case.
            if (!IsCharge(Type))
                continue;
            const int TransactionID =
                Charges->FieldByName(QStringLiteral("TransactionID"))->AsInteger();
            // A charge without its balance row ends the whole fill. The list then keeps the
            // charges added so far, unsorted, and the grid is not updated.
            if (!TransactionData.LookupTransactionBalance(TransactionID))
                throw Exception(QStringLiteral("Not matching TranPaid record."));
            TZOLTAbstractQuery &Owed = *TransactionData.qryTranPaid;
            TPatVisit Visit;
            Visit.PatientOwes = Owed.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency();
            Visit.InsuranceOwes = Owed.FieldByName(QStringLiteral("InsuranceOwes"))->AsCurrency();
            Visit.EmployerOwes = Owed.FieldByName(QStringLiteral("EmployerOwes"))->AsCurrency();
            Visit.Left = Visit.PatientOwes + Visit.InsuranceOwes + Visit.EmployerOwes;
            // Only an exact zero counts as settled; a charge with a negative remainder stays in
            // the list.
            if (!ShowPaid && Visit.Left == Currency())
                continue;
            Visit.PatientID = Member;
            Visit.PatientName = Name;
            Visit.DoctorID = Charges->FieldByName(QStringLiteral("DoctorID"))->AsInteger();
            if (DoctorsData.LookupDoctor(Visit.DoctorID))
                Visit.DoctorName = DoctorsData.qryDoctorsShortName();
            Visit.LocationID = Charges->FieldByName(QStringLiteral("LocationID"))->AsInteger();
            Visit.TransactionDate =
                Charges->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
            Visit.TransactionID = TransactionID;
            Visit.TransactionType = Type;
            Visit.VisitID = Charges->FieldByName(QStringLiteral("DetailID"))->AsInteger();
            Visit.Charged = Charges->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
            // Paid is derived, not read: with 120 charged and 20 owed by the patient, 25 by
            // insurance and 0 by the employer, Left is 45 and Paid is 75. Whatever else lowers the
            // owed amounts therefore counts as paid too.
            Visit.Paid = Visit.Charged - Visit.Left;
            List.push_back(Visit);
        }
    }

    // The rows arrive grouped by family member; sorting mixes the members by date, and charges
    // with equal dates keep the order in which they were read.
    if (!List.empty())
        std::stable_sort(List.begin(), List.end(), [](const TPatVisit &A, const TPatVisit &B) {
            return A.TransactionDate > B.TransactionDate;
        });
    if (Grid) {
        Grid->SetPatVisits(&List);
        if (!List.empty()) {
            Grid->SetRowCount(int(List.size()) + 1);
            // Selects the newest charge. This must follow SetRowCount, whose reset would drop the
            // selection, and needs a non-empty list, or row 1 would be out of range.
            Grid->SetRow(1);
            static const int Widths[TPatVisitDrawGrid::ColCount] = {60, 75, 75, 75, 54, 54, 54, 54};
            for (int Col = 0; Col < TPatVisitDrawGrid::ColCount; ++Col)
                Grid->SetColWidths(Col, Widths[Col]);
            ufunclib::SizeDrawGridColumns(Grid, {1, 2, 3}, {50, 50, 50});
        }
        // An empty list hides the grid, so its old row count does no harm.
        Grid->setVisible(!List.empty());
    }
}

void TPatientVisitLister::drwChargesDrawCell(TPatVisitDrawGrid *Grid, int Col, int Row,
                                             const QRect &Rect, bool Selected,
                                             const TPatVisitList &List, QPainter &Canvas) {
    // Row 3 shows List[2]. A row beyond the list has no entry: it gets the plain background and no
    // text.
    const bool IsHeader = Row == 0;
    const TPatVisit *Visit =
        !IsHeader && Row - 1 < int(List.size()) ? &List[size_t(Row - 1)] : nullptr;
    // Comes first because it fills the whole cell and would paint over any text already drawn.
    PrepareTransactionCanvas(Visit ? Visit->TransactionType : QStringLiteral(" "), Rect, Canvas,
                             Col == TPatVisitDrawGrid::ColCount - 1, Col == 0, IsHeader,
                             Grid && Grid->hasFocus(), Selected && !IsHeader);
    if (!IsHeader && !Visit)
        return;
    const QRect Inner = Rect.adjusted(2, 1, -2, -1);
    if (IsHeader) {
        if (Col >= 4)
            ufunclib::DrawTextRightJusitified(Canvas, QLatin1String(Headers[Col]), Inner);
        else
            Canvas.drawText(Inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                            QLatin1String(Headers[Col]));
        return;
    }
    // The clip cuts a long name at the cell margin; restoring the painter lifts it again for later
    // drawing.
    auto Left = [&](const QString &Text) {
        Canvas.save();
        Canvas.setClipRect(Inner);
        Canvas.drawText(Inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
        Canvas.restore();
    };
    auto Money = [&](Currency Value) {
        ufunclib::DrawTextRightJusitified(Canvas, FormatCurr(MoneyFormat, Value), Inner);
    };
    switch (Col) {
    case 0:
        Left(FormatDateTime(DateFormat, Visit->TransactionDate));
        break;
    case 1:
        Left(Visit->PatientName);
        break;
    case 2:
        Left(Visit->DoctorName);
        break;
    case 3:
        Left(GetTransactionTypeName(Visit->TransactionType));
        break;
    case 4:
        Money(Visit->Charged);
        break;
    case 5:
        Money(Visit->Paid);
        break;
    case 6:
        Money(Visit->PatientOwes);
        break;
    case 7:
        Money(Visit->InsuranceOwes);
        break;
    default:
        break;
    }
}

// -- colours ----------------------------------------------------------------------------------

namespace {

// The user's highlight colour; the system's where the globals keep no preferences (a report
// or a program without the main window's globals).
TColor FrameColor() {
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    if (!Supports(ZOLTGlobals(), Intf))
        return clHighlight;
    return Intf->UIHelper()->HighlightBackground();
}

} // namespace

// The letter must be upper case: 'v' gets the default colour, although GetTransactionTypeName
// accepts either case.
QColor TransactionTypeColor(const QString &TransactionType) {
    const QChar Letter = TransactionType.isEmpty() ? QLatin1Char(' ') : TransactionType.at(0);
    switch (Letter.unicode()) {
    case 'A':
        return ColorToQColor(clPurple);
    case 'B':
        return ColorToQColor(clOlive);
    case 'E':
        return ColorToQColor(clNavy);
    case 'I':
        return ColorToQColor(clBlue);
    case 'P':
        return ColorToQColor(clRed);
    case 'V':
        return ColorToQColor(clGreen);
    case 'W':
        return ColorToQColor(clBlack);
    default:
        return ColorToQColor(clWindowText);
    }
}

void PrepareTransactionCanvas(const QString &TransactionType, const QRect &Rect, QPainter &Canvas,
                              bool IsLastCol, bool IsFirstCol, bool IsFixed, bool Focused,
                              bool Selected) {
    QFont Font(QStringLiteral("Arial"));
    // Qt reports a point size of -1 for a font sized in pixels; 8 points are used then.
    Font.setPointSizeF(Canvas.font().pointSizeF() > 0 ? Canvas.font().pointSizeF() : 8);
    QColor Background;
    QColor Text;
    if (IsFixed) {
        Background = ColorToQColor(clBtnFace);
        Text = ColorToQColor(clBlack);
        Font.setBold(true);
    } else if (Selected) {
        // A blank type has no colour of its own, so a selected row without one falls back to the
        // system highlight.
        const bool Coloured =
            !TransactionType.isEmpty() && TransactionType.at(0) != QLatin1Char(' ');
        Background = Coloured ? TransactionTypeColor(TransactionType) : ColorToQColor(clHighlight);
        Text = ColorToQColor(clWhite);
    } else {
        Background = ColorToQColor(clWindow);
        Text = TransactionTypeColor(TransactionType);
    }
    Canvas.setFont(Font);
    Canvas.fillRect(Rect, Background);
    // Drawn after the fill, which would otherwise cover the lines.
    if (Focused && Selected && !IsFixed) {
        Canvas.setPen(ColorToQColor(FrameColor()));
        Canvas.drawLine(Rect.topLeft(), Rect.topRight());
        Canvas.drawLine(Rect.bottomLeft(), Rect.bottomRight());
        if (IsFirstCol)
            Canvas.drawLine(Rect.topLeft(), Rect.bottomLeft());
        if (IsLastCol)
            Canvas.drawLine(Rect.topRight(), Rect.bottomRight());
    }
    // Set last because the frame uses another pen, and the caller draws its text with whatever pen
    // is left here.
    Canvas.setPen(Text);
}

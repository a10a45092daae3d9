/*
 * Lays out a report with nested groups, whose memos fetch their text from functions while the
 * pages are made. One shared TGroupedTotals links the bands: a group header clears its level and
 * notes the group's value, the data band adds its row to all levels, and the footers and summary
 * read the results. The functions hold Rows by reference, so the data set has to outlive the
 * printing; what they need of the list is copied.
 */
#include "ReportServices.h"

#include "DB/DB.h"
#include "Report/frxClass.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// The grouped list layout: the footers' sums are kept while the pages are made, in exact
// ten-thousandths, because the engine prints a footer with the rows already on the next group.

namespace {

constexpr double PageWidth = 720;
constexpr double LineHeight = 18;

// The second part of the format is for negative amounts: -1234.5 prints as ($1,234.50).
QString ListMoney(Currency Value) {
    return FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), Value);
}

// The field holds the raw ten-thousandths as text, so "125000" is 12.50. An empty field counts as
// 0.
Currency RowMoney(TDataSet &Rows, const QString &Field) {
    return Currency::FromRaw(Rows.FieldByName(Field)->AsString().toLongLong());
}

QString RowDate(TDataSet &Rows, const QString &Field) {
    const QString Day = Rows.FieldByName(Field)->AsString();
    // An empty date stays blank; turned into a number it would be day 0 and print as 12/30/1899.
    return Day.isEmpty() ? Day
                         : FormatDateTime(QStringLiteral("mm/dd/yyyy"), TDateTime(Day.toDouble()));
}

// A stored time of day (a day's fraction; a whole date-time gives its time), as "hh:nn".
QString RowTime(TDataSet &Rows, const QString &Field) {
    const QString Stored = Rows.FieldByName(Field)->AsString();
    if (Stored.isEmpty())
        return Stored;
    // Taking off the whole days leaves the time: 45000.75 becomes 0.75, printed as 18:00.
    const double Value = Stored.toDouble();
    return FormatDateTime(QStringLiteral("hh:nn"), TDateTime(Value - std::floor(Value)));
}

// The running counts and sums of each level, the grand total last.
struct TGroupedTotals {
    // Makes one slot more than there are groups: with two groups, levels 0 and 1 are theirs and
    // index 2 is the grand total.
    explicit TGroupedTotals(const TLocalGroupedList &List)
        : Money(List.MoneyFields)
        , Counts(size_t(List.Groups.size()) + 1, 0)
        , Sums(size_t(List.Groups.size()) + 1,
               std::vector<Currency>(size_t(List.MoneyFields.size()))) {
        Values.resize(List.Groups.size());
    }
    // Clears one level; the others are left to their own headers. The grand total has no header,
    // so it runs on from the first row to the last.
    void Start(int Level) {
        Counts[size_t(Level)] = 0;
        std::fill(Sums[size_t(Level)].begin(), Sums[size_t(Level)].end(), Currency());
    }
    // Has to run once for each printed row, as a second call would count the row twice on all
    // levels.
    void Add(TDataSet &Rows) {
        for (size_t Level = 0; Level < Counts.size(); ++Level) {
            ++Counts[Level];
            for (int i = 0; i < Money.size(); ++i)
                Sums[Level][size_t(i)] += RowMoney(Rows, Money[i]);
        }
    }
    QStringList Money;
    std::vector<int> Counts;
    // Indexed by level, then by the field's position in Money.
    std::vector<std::vector<Currency>> Sums;
    // Each group's value as its header printed. The footer takes it from here because the rows may
    // have moved on to the next group by then.
    QStringList Values;
};

// Its text is set as it prints, from the rows or the sums: printed as it stands.
TfrxMemoView *ValueMemo(TComponent *Band, double Left, double Width,
                        std::function<QString()> Text) {
    TfrxMemoView *View = LocalReportMemo(Band, QString(), Left, Width, LineHeight);
    // Keeps data that happens to contain brackets, such as "[Page#]", from being filled in as a
    // token.
    View->AllowExpressions = false;
    View->OnBeforePrint = [Text = std::move(Text)](TfrxComponent *Sender) {
        static_cast<TfrxMemoView *>(Sender)->SetText(Text());
    };
    return View;
}

TfrxMemoView *Bold(TfrxMemoView *View) {
    View->Font()->SetStyle(1);
    return View;
}

// A footer: its label, the count, and each money column's sum under its column.
void AddTotals(TfrxBand *Band, const TLocalGroupedList &List,
               const std::shared_ptr<TGroupedTotals> &Totals, int Level,
               std::function<QString()> Label) {
    // The label takes the room left of the first money column.
    double LabelWidth = 0;
    // With columns of 200 and 100 before a money column, the label gets 300. If the first column
    // is a money column the sum stays 0, and the label takes the page width instead.
    for (const TLocalReportColumn &Column : List.Columns) {
        if (List.MoneyFields.contains(Column.Field))
            break;
        LabelWidth += Column.Width;
    }
    if (LabelWidth <= 0)
        LabelWidth = PageWidth;
    // The count is read when the memo prints; during layout it is still 0.
    Bold(ValueMemo(Band, 0, LabelWidth, [Totals, Level, Caption = List.CountCaption, Label] {
        return QStringLiteral("%1 (%2: %3)")
            .arg(Label(), Caption)
            .arg(Totals->Counts[size_t(Level)]);
    }));
    double Left = 0;
    for (const TLocalReportColumn &Column : List.Columns) {
        // The position in MoneyFields, not that of the column, selects the sum, as in
        // TGroupedTotals::Add. It is -1 for other columns, which just move Left along.
        const int Money = List.MoneyFields.indexOf(Column.Field);
        if (Money >= 0) {
            Bold(ValueMemo(Band, Left, Column.Width, [Totals, Level, Money] {
                return ListMoney(Totals->Sums[size_t(Level)][size_t(Money)]);
            }))->HAlign = TfrxHAlign::haRight;
        }
        Left += Column.Width;
    }
}

} // namespace

void LayOutGroupedListReport(TfrxReport &Report, TDataSet &Rows, const TLocalGroupedList &List) {
    Report.Title = List.Title;
    // Shared with the bands' functions, which still need it after this function has returned.
    auto Totals = std::make_shared<TGroupedTotals>(List);
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    // Grows with the criteria: three lines make it 90 high, and the last of them ends at 84.
    auto *Title = LocalReportBand<TfrxReportTitle>(Page, 0, 36 + LineHeight * List.Criteria.size());
    LocalReportMemo(Title, QStringLiteral("[Report.Title]"), 0, PageWidth, 28)->Font()->SetSize(14);
    double Top = 30;
    for (const QString &Line : List.Criteria) {
        // Criteria are the caller's words, never tokens to fill.
        ValueMemo(Title, 0, PageWidth, [Line] { return Line; })->Top = Top;
        Top += LineHeight;
    }
    auto *Headings = LocalReportBand<TfrxColumnHeader>(Page, 100, 22);
    // The running position that sets the order of the bands. Two groups give headers at 130 and
    // 160, data at 190, footers at 220 and 250, and the summary at 280.
    double Band = 130;
    QList<TfrxGroupHeader *> Headers;
    for (int Level = 0; Level < List.Groups.size(); ++Level) {
        const TLocalReportGroupLevel Group = List.Groups[Level];
        auto *Header = LocalReportBand<TfrxGroupHeader>(Page, Band, 22);
        // A new group starts when this field's value changes, so the rows have to come sorted by
        // the group fields, outermost first; otherwise one group prints several times with partial
        // totals.
        Header->Condition = Group.Field;
        // Must run before the group's first row is added, or that row would be cleared again. It
        // also sets the value that the caption memo below prints.
        Header->OnBeforePrint = [Totals, Level, Group, &Rows](TfrxComponent *) {
            Totals->Start(Level);
            Totals->Values[Level] = Rows.FieldByName(Group.Field)->AsString();
        };
        // Each level is indented by 16: level 2 starts at 32 and is 688 wide.
        Bold(ValueMemo(Header, Level * 16, PageWidth - Level * 16,
                       [Totals, Level, Group] { return Group.Caption + Totals->Values[Level]; }));
        Headers << Header;
        Band += 30;
    }
    auto *Data = LocalReportBand<TfrxMasterData>(Page, Band, LineHeight);
    Data->DataSet = &Rows;
    Data->OnBeforePrint = [Totals, &Rows](TfrxComponent *) { Totals->Add(Rows); };
    double Left = 0;
    for (const TLocalReportColumn &Column : List.Columns) {
        const bool Money = List.MoneyFields.contains(Column.Field);
        const bool Day = List.DateFields.contains(Column.Field);
        const bool Time = List.TimeFields.contains(Column.Field);
        TfrxMemoView *Heading =
            Bold(LocalReportMemo(Headings, Column.Caption, Left, Column.Width, LineHeight));
        TfrxMemoView *Value =
            ValueMemo(Data, Left, Column.Width, [Field = Column.Field, Money, Day, Time, &Rows] {
                // A field named in several lists is treated as money first, then as a date, then
                // as a time.
                return Money  ? ListMoney(RowMoney(Rows, Field))
                       : Day  ? RowDate(Rows, Field)
                       : Time ? RowTime(Rows, Field)
                              : Rows.FieldByName(Field)->AsString();
            });
        if (Money)
            Heading->HAlign = Value->HAlign = TfrxHAlign::haRight;
        Left += Column.Width;
    }
    Band += 30;
    // Innermost group first, so that an inner total prints above the total of the group around it.
    for (int Level = int(List.Groups.size()) - 1; Level >= 0; --Level) {
        auto *Footer = LocalReportBand<TfrxGroupFooter>(Page, Band, 26);
        // Ties the footer to the header of the same level; Headers was filled from level 0 up, so
        // its index is the level.
        Headers[Level]->Footer = Footer;
        AddTotals(Footer, List, Totals, Level, [Totals, Level] {
            return QStringLiteral("Total for %1").arg(Totals->Values[Level]);
        });
        Band += 30;
    }
    auto *Summary = LocalReportBand<TfrxReportSummary>(Page, Band, 26);
    // The level after the last group is the grand total's slot. Without groups that is level 0,
    // and the summary still works.
    AddTotals(Summary, List, Totals, int(List.Groups.size()),
              [] { return QStringLiteral("Grand Total"); });
    LocalReportMemo(LocalReportBand<TfrxPageFooter>(Page, Band + 30, 20),
                    QStringLiteral("Page [Page#] of [TotalPages#]"), 0, PageWidth, 18);
}

/*
 * Sets up the search grid of appointment types and turns the search criteria into a where clause.
 * The base supplies the grid, the name column and the criteria rows; the constructor adds a colour
 * column without a field, the inactive flag and two hidden columns with the colour values. When
 * the grid draws a colour cell, the handler reads the hidden columns of that row and paints the
 * swatch from them. BuildWhere joins the name and status conditions, and the wrapper at the end
 * opens the manager from the navigator.
 */
#include "uAppointmentTypeManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "UI/DBGrid.h"
#include "UI/Graphics.h"
#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QPainter>

KV_DEFINE_CLASS(TfrmAppointmentTypeManager, TfrmKelvaNameStatusManager)

namespace {

QString AtmText(const char *Source) {
    return QCoreApplication::translate("uAppointmentTypeManager", Source);
}

// A colour of the row's hidden column; white when it holds none.
QColor RowColor(TdxDBGrid *Grid, int Row, const TDBGridColumn *Column) {
    const Variant Value = Grid->RowValue(Row, Column);
    return ColorToQColor(VarIsClear(Value) ? clWhite : TColor(Value.AsInteger()));
}

} // namespace

TfrmAppointmentTypeManager::TfrmAppointmentTypeManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, AppointmentTypeRecordKind()) {
    SetHelpContext(660);
    // This column is looked up and not created, because the base has already made it; a second one
    // would show the name twice.
    grdSearchAppointmentTypeName =
        grdSearch->ColumnByFieldName(QStringLiteral("APPOINTMENTTYPENAME"));
    grdSearchAppointmentTypeName->SetWidth(275);
    grdSearchAppointmentTypeName->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // Made without a field name, so it has no value of its own; what it shows comes from the
    // custom drawing below.
    grdSearchAppointmentTypeColor = grdSearch->CreateColumn();
    grdSearchAppointmentTypeColor->SetCaption(AtmText("Color"));
    grdSearchAppointmentTypeColor->SetAlignment(Qt::AlignCenter);
    grdSearchAppointmentTypeColor->SetWidth(49);
    grdSearchAppointmentTypeInactive =
        grdSearch->CreateColumn(QStringLiteral("APPOINTMENTTYPEINACTIVE"));
    grdSearchAppointmentTypeInactive->SetCaption(AtmText("Inactive"));
    grdSearchAppointmentTypeInactive->SetKind(TDBGridColumnKind::gckCheck);
    grdSearchAppointmentTypeInactive->SetValueChecked(QStringLiteral("T"));
    grdSearchAppointmentTypeInactive->SetAlignment(Qt::AlignCenter);
    grdSearchAppointmentTypeInactive->SetWidth(58);
    // Hidden, but needed: RowColor reads the swatch's colours from these two columns. Without them
    // there would be no values to draw from.
    grdSearchBackgroundColor = grdSearch->CreateColumn(QStringLiteral("BACKGROUNDCOLOR"));
    grdSearchBackgroundColor->SetVisible(false);
    grdSearchTextColor = grdSearch->CreateColumn(QStringLiteral("TEXTCOLOR"));
    grdSearchTextColor->SetVisible(false);
    // Called for cells of other columns as well; those are left untouched, so the grid draws them
    // itself.
    grdSearch->OnCustomDrawCell = [this](TdxDBGrid *Sender, TDBGridCellDraw &Cell) {
        if (Cell.Column == grdSearchAppointmentTypeColor)
            grdSearchAppointmentTypeColorCustomDrawCell(Sender, Cell);
    };
}

TfrmAppointmentTypeManager::~TfrmAppointmentTypeManager() = default;

void TfrmAppointmentTypeManager::grdSearchAppointmentTypeColorCustomDrawCell(
    TdxDBGrid *Sender, TDBGridCellDraw &Cell) {
    // Tells the grid that the cell is finished, so it does not draw its own content over the
    // swatch. The whole cell therefore has to be filled here first.
    Cell.Done = true;
    QPainter &Canvas = *Cell.Canvas;
    Canvas.fillRect(Cell.Rect, ColorToQColor(Cell.Color));
    // Integer division rounds the centre down. In a cell with left 100 and width 49, X is 100 + 24
    // = 124, and the square covers pixels 118 to 129.
    const int X = Cell.Rect.left() + Cell.Rect.width() / 2;
    const int Y = Cell.Rect.top() + Cell.Rect.height() / 2;
    const QRect Square(X - 6, Y - 6, 12, 12);
    Canvas.fillRect(Square, RowColor(Sender, Cell.Row, grdSearchBackgroundColor));
    Canvas.setPen(QPen(RowColor(Sender, Cell.Row, grdSearchTextColor), 1));
    Canvas.setBrush(Qt::NoBrush);
    // With a pen one pixel wide, drawRect paints one pixel more than the rectangle's width and
    // height. An 11 by 11 rectangle thus gives an outline that lies exactly on the edge of the 12
    // by 12 square.
    Canvas.drawRect(Square.adjusted(0, 0, -1, -1));
}

void TfrmAppointmentTypeManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                            TDAWhereBuilder &WhereBuilder) {
    // With ShowAll no condition is added here, but the expression is still set below from whatever
    // the list holds.
    if (!ShowAll) {
        ScheduleLibrary::AddNameCondition(ExpList, WhereBuilder,
                                          QStringLiteral("APPOINTMENTTYPENAME"), rowName->Text());
        ScheduleLibrary::AddActiveStatusCondition(ExpList, WhereBuilder,
                                                  QStringLiteral("APPOINTMENTTYPEINACTIVE"),
                                                  ActiveStatusIndex(rowActiveStatus));
    }
    // Joins the collected conditions into one expression; this has to come after all of them have
    // been added.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmAppointmentTypeManager::ClearParams() {
    // The base resets the criteria first; the focus then goes to the inspector that holds them,
    // ready for typing.
    TfrmKelvaNameStatusManager::ClearParams();
    SetActiveControl(insSearch);
}

void ManageAppointmentTypes(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmAppointmentTypeManager>(ParentForm);
}

TAppointmentTypeWrapper::TAppointmentTypeWrapper()
    : TScheduleManagerWrapper(&ManageAppointmentTypes) {}

#include "ZOLT.CSV.dxTreeList.h"

#include "ZOLT.CSV.h"
#include "uZOLTLib.h"

#include "UI/DBGrid.h"
#include "UI/TreeList.h"

#include "RTL/SysUtils.h"

#include <QStringList>

QString ZOLTCSVWriter_dxTreeList::WriteToString(TCustomdxTreeList *TreeList) {
    if (!TreeList)
        throw EAssertionFailed(QStringLiteral("Assertion failed: TreeList is not assigned"));
    QStringList Header;
    for (int i = 0; i < TreeList->ColumnCount(); ++i)
        Header << TreeList->Columns(i)->Caption();
    TZOLTCSVWriterString Writer(TreeList->ColumnCount(), Header);
    for (int Row = 0; Row < TreeList->Count(); ++Row) {
        TTreeListNode *Node = TreeList->Items(Row);
        QStringList Values;
        for (int i = 0; i < TreeList->ColumnCount(); ++i)
            Values << VarToStr(Node->Values(i));
        Writer.AddRow(Values);
    }
    return Writer.Value();
}

void ZOLTCSVWriter_dxTreeList::WriteToFile(TCustomdxTreeList *TreeList, const QString &FileName) {
    if (FileName.isEmpty())
        throw Exception(QStringLiteral("Filename cannot be blank"));
    ZOLTLib::SaveStringToFile(WriteToString(TreeList), FileName);
}

QString ZOLTCSVWriter_dxTreeList::WriteToString(TdxDBGrid *Grid) {
    if (!Grid)
        throw EAssertionFailed(QStringLiteral("Assertion failed: Grid is not assigned"));
    QStringList Header;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        Header << Grid->Columns(i)->Caption();
    TZOLTCSVWriterString Writer(Grid->ColumnCount(), Header);
    for (int Position = 0; Position < Grid->RecordCount(); ++Position) {
        const int Row = Grid->Records(Position);
        QStringList Values;
        for (int i = 0; i < Grid->ColumnCount(); ++i)
            Values << VarToStr(Grid->RowValue(Row, Grid->Columns(i)));
        Writer.AddRow(Values);
    }
    return Writer.Value();
}

void ZOLTCSVWriter_dxTreeList::WriteToFile(TdxDBGrid *Grid, const QString &FileName) {
    if (FileName.isEmpty())
        throw Exception(QStringLiteral("Filename cannot be blank"));
    ZOLTLib::SaveStringToFile(WriteToString(Grid), FileName);
}

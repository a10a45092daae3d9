/*
 * Builds two pieces of a banded report: an in-memory dataset for its rows and a header band of
 * captions. Each function returns a raw pointer to an object constructed with an owner component.
 */
#include "uChartsReportParts.h"

#include "uZOLTReportGeneric.h"

#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

TMemDataSet *ChartsReportTable(TComponent *Owner, const char *Name,
                               std::initializer_list<std::pair<const char *, TFieldType>> Fields) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(QLatin1String(Name));
    // Only text fields get a size; the others pass 0. The fields must all be added before
    // CreateDataSet opens the table.
    for (const auto &[Field, Type] : Fields)
        Table->AddField(QLatin1String(Field), Type, Type == TFieldType::ftString ? 255 : 0);
    Table->CreateDataSet();
    return Table;
}

TQRSubDetail *ChartsReportHeader(TfrmZOLTReportGeneric &Report, const char *Name,
                                 const QString &Caption,
                                 const QList<std::pair<QString, double>> &Columns,
                                 double ColumnWidth) {
    auto *Band = new TQRSubDetail(Report.qrpReport);
    Band->SetName(QLatin1String(Name));
    Band->Height = 0.45;
    Report.AddLabel(Band, QLatin1String(Name) + QStringLiteral("Title"), Caption, 0, 0.05, 3, 11);
    int I = 0;
    // Labels are numbered from 1: for Name "Meds", "MedsTitle" is followed by "Meds1", "Meds2".
    for (const auto &[Column, Left] : Columns)
        Report.AddLabel(Band, QLatin1String(Name) + QString::number(++I), Column, Left, 0.25,
                        ColumnWidth);
    TfrmZOLTReportGeneric::SetHeaderColor(Band);
    return Band;
}

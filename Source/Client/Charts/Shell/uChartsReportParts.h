#pragma once

#include "DB/DBConsts.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

class TComponent;
class TMemDataSet;
class TQRSubDetail;
class TfrmZOLTReportGeneric;

// What the module's banded reports build their layouts of.

// An open memory table of the fields; text fields hold 255 characters.
TMemDataSet *ChartsReportTable(TComponent *Owner, const char *Name,
                               std::initializer_list<std::pair<const char *, TFieldType>> Fields);

// A section's header on Report: a sub-detail without data (so it prints once a master row) in
// the header colour, with its caption and the column captions at their left edges.
TQRSubDetail *ChartsReportHeader(TfrmZOLTReportGeneric &Report, const char *Name,
                                 const QString &Caption,
                                 const QList<std::pair<QString, double>> &Columns,
                                 double ColumnWidth);

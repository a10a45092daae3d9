#include "CreateZOLTDALTable.h"

#include "rbWordIndex.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QStringList>

#include <memory>

namespace {

QString TypeOf(const TFieldDef &Def) {
    switch (Def.DataType) {
    case TFieldType::ftString:
        return QStringLiteral("VARCHAR(%1)").arg(Def.Size);
    case TFieldType::ftSmallint:
    case TFieldType::ftWord:
        return QStringLiteral("WORD");
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return QStringLiteral("INTEGER");
    case TFieldType::ftBoolean:
        return QStringLiteral("VARCHAR(1)");
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        return QStringLiteral("DOUBLE");
    case TFieldType::ftDate:
        return QStringLiteral("DATE");
    case TFieldType::ftDateTime:
        return QStringLiteral("DATETIME");
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
        return QStringLiteral("BLOB");
    default:
        RaiseRubiconError(
            rbeUnsupportedFieldType,
            QStringLiteral("the field \"%1\" has a type no table can take").arg(Def.Name));
    }
}

} // namespace

QString CreateZOLTDALTableSQL(TDataSet &DataSet, const QString &TableName,
                              const QString &PrimaryKey) {
    QStringList Lines;
    for (const TFieldDef &Def : DataSet.FieldDefs()) {
        QString Line = Def.Name + QLatin1Char(' ') + TypeOf(Def);
        if (!PrimaryKey.isEmpty() && Def.Name.compare(PrimaryKey, Qt::CaseInsensitive) == 0)
            Line += QStringLiteral(" NOT NULL");
        Lines << Line;
    }
    if (!PrimaryKey.isEmpty())
        Lines << QStringLiteral("PRIMARY KEY (") + PrimaryKey + QStringLiteral("))");
    else if (!Lines.isEmpty())
        Lines.back() += QLatin1Char(')');
    return QStringLiteral("CREATE TABLE ") + TableName + QStringLiteral(" (\n") +
           Lines.join(QStringLiteral(",\n"));
}

void CreateZOLTDALTable(TDataSet &DataSet, const QString &TableName, const QString &PrimaryKey,
                        TZOLTAbstractConnection *Connection) {
    // The statement is made first, so an unsupported type drops nothing.
    const QString SQL = CreateZOLTDALTableSQL(DataSet, TableName, PrimaryKey);
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    Query->SetConnection(Connection);
    try {
        Query->SQL()->SetText(QStringLiteral("DROP TABLE ") + TableName);
        Query->ExecSQL();
    } catch (const Exception &) {
        // A table that is not there yet.
    }
    Query->SQL()->SetText(SQL);
    Query->ExecSQL();
}

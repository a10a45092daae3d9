#pragma once

#include "KVIdl.h"
#include "KVIdlGenerator.h"

#include <QList>
#include <QString>

#include <memory>

// Schema definitions (<Schema>.kvschema): the logical tables of one server schema, each with its
// fields, interface ID and registration ID, from which the strongly typed schema unit
// <Schema>_Intf is generated (interfaces, rules classes, registrations). README.md describes the
// format.

namespace KVSchema {

using KVIdl::Error;
using KVIdl::SourcePos;

enum class FieldKind { String, Integer, DateTime, Boolean, Memo, Blob, Float, Currency };

struct FieldDef {
    QString Name; // as the server schema spells it
    FieldKind Kind = FieldKind::String;
    int Size = 0;            // characters of a string field; 0 when not given
    bool Key = false;        // in the primary key (and so required)
    bool Typed = true;       // has accessors: the typed fields come first
    bool Calculated = false; // made by the client: never delivered or sent
    SourcePos Pos;
};

struct TableDef {
    QString Name;           // the logical table name; the interface is I<Name>
    QString InterfaceID;    // "{...}", upper case
    QString RegistrationID; // "{...}", upper case
    QList<FieldDef> Fields;
    SourcePos Pos;
};

struct SchemaDef {
    QString FileName;
    QString Name; // the unit is <Name>_Intf and its names live in namespace <Name>
    QString ExportMacro;
    QString ExportHeader;
    QList<TableDef> Tables;
};

// True for a file the schema reader takes (by its .kvschema extension, any case).
bool IsSchemaFile(const QString &fileName);

// Reads and checks a schema definition. Raises Error ("file:line: error: ...").
std::shared_ptr<const SchemaDef> ParseFile(const QString &fileName);
std::shared_ptr<const SchemaDef> ParseText(const QString &text, const QString &fileName);

KVIdl::GeneratedUnit Generate(const SchemaDef &schema, const QString &headerName);

} // namespace KVSchema

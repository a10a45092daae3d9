#pragma once

#include "KVIdl.h"

#include <QString>
#include <QStringList>

namespace KVIdl {

struct GeneratedUnit {
    QString Header;
    QString Source;
};

// The <Library>_Intf unit of a checked definition. headerName is how the source includes the
// header. Raises Error for what the definition allows but the unit cannot express.
GeneratedUnit Generate(const ContractDef &contract, const QString &headerName);

// The definition files the unit was made from (the contract's and every import's), for the
// build's dependency list.
QStringList DefinitionFiles(const ContractDef &contract);

} // namespace KVIdl

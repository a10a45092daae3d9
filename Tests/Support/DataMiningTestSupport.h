#pragma once

// What tests and benchmarks of data mining share: criteria trees that are only read, and the
// query of a criteria type that selects among the patients found so far.

#include "uDataMiningCriteriaXML.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/Strings.h"

// Opens Sql (a statement with a WHERE clause) as a criteria type selects: with a run ID, only
// among that run's patients in DatMinRS.
inline void OpenAmongPatientsFound(TZOLTAbstractQuery &Query, QString Sql,
                                   const QString &DataMiningID) {
    if (!DataMiningID.isEmpty())
        Sql += QStringLiteral(" AND PatientID IN (SELECT PatientID FROM DatMinRS WHERE "
                              "DataMiningID = :DataMiningID)");
    Query.SQL()->SetText(Sql);
    if (!DataMiningID.isEmpty())
        Query.ParamByName(QStringLiteral("DataMiningID"))->SetAsString(DataMiningID);
    Query.Open();
}

// A criteria tree that is only read, mined or written as a document: loading a document into it
// does nothing.
class TReadOnlyCriteriaTree : public IDataMiningCriteriaTree {
public:
    void ClearCriteria() override {}
    IDataMiningCriteriaNode *AddCriteriaNode(IDataMiningCriteriaNode *, const QString &) override {
        return nullptr;
    }
    void SetUniqueIdx(IDataMiningCriteriaNode *, const QString &) override {}
    void SetDisplayText(IDataMiningCriteriaNode *, const QString &) override {}
    void SetCriteriaText(IDataMiningCriteriaNode *, const QString &) override {}
    void CriteriaLoaded() override {}
};

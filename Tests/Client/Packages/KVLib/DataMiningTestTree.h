// A criteria tree that mining walks and nothing edits: a test gives its root, and the criteria
// document's writes do nothing.

#pragma once

#include "uDataMiningCriteriaXML.h"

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

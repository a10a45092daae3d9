#pragma once

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// Reads of the encounter templates' brokers. Each lookup answers true and stands on the first
// row found, else closes its query and answers false.
class TdatTemplateData : public TComponent {
    KV_CLASS(TdatTemplateData, TComponent)

public:
    explicit TdatTemplateData(TComponent *AOwner = nullptr);
    ~TdatTemplateData() override;

    // The ChTmpBrk row; re-queried only for another ID.
    bool LookupTemplateBroker(const QString &TemplateBrokerID);
    // The lists below are always run again: their rows are read forward only, so a second
    // pass needs a new query.
    // The template's brokers with their ORDERID in the template, in that order.
    bool LookupTemplateBrokersByTemplate(const QString &TemplateID);
    // The active brokers of the class by name (TEMPLATEBROKERID, TEMPLATEBROKERNAME).
    bool LookupTemplateBrokerByClass(const QString &BrokerClass);

    TZOLTAbstractQuery *qryTemplateBroker = nullptr;
    TZOLTAbstractQuery *qryTemplateBrokersByTemplate = nullptr;
    TZOLTAbstractQuery *qryTemplateBrokerByClass = nullptr;
};

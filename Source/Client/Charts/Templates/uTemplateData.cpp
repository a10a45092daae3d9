#include "uTemplateData.h"

#include "uKelvaLookupQuery.h"

KV_DEFINE_CLASS(TdatTemplateData, TComponent)

TdatTemplateData::TdatTemplateData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryTemplateBroker = KelvaLookup::NewQuery(
        this, "qryTemplateBroker",
        QStringLiteral("SELECT * FROM ChTmpBrk WHERE TEMPLATEBROKERID = :TemplateBrokerID"));
    qryTemplateBrokersByTemplate = KelvaLookup::NewQuery(
        this, "qryTemplateBrokersByTemplate",
        QStringLiteral(
            "SELECT ChTmpBrk.TEMPLATEBROKERID, ChTmpBrk.TEMPLATEBROKERNAME, "
            "ChTmpBrk.TEMPLATEBROKERLABEL, ChTmpBrk.TEMPLATEBROKERTYPE, "
            "ChTmpBrk.TEMPLATEBROKERCLASS, ChTmp2Bk.ORDERID FROM ChTmp2Bk INNER JOIN ChTmpBrk ON "
            "ChTmpBrk.TEMPLATEBROKERID = ChTmp2Bk.TEMPLATEBROKERID WHERE ChTmp2Bk.TEMPLATEID = "
            ":TemplateID ORDER BY ChTmp2Bk.ORDERID"));
    qryTemplateBrokerByClass = KelvaLookup::NewQuery(
        this, "qryTemplateBrokerByClass",
        QStringLiteral("SELECT TEMPLATEBROKERID, TEMPLATEBROKERNAME FROM ChTmpBrk WHERE "
                       "TEMPLATEBROKERCLASS = :TemplateBrokerClass AND TemplateBrokerInactive = "
                       "'F' ORDER BY TemplateBrokerName"));
}

TdatTemplateData::~TdatTemplateData() = default;

bool TdatTemplateData::LookupTemplateBroker(const QString &TemplateBrokerID) {
    return KelvaLookup::Cached(qryTemplateBroker, QStringLiteral("TemplateBrokerID"),
                               Variant(TemplateBrokerID));
}

bool TdatTemplateData::LookupTemplateBrokersByTemplate(const QString &TemplateID) {
    return KelvaLookup::Again(qryTemplateBrokersByTemplate, QStringLiteral("TemplateID"),
                              Variant(TemplateID));
}

bool TdatTemplateData::LookupTemplateBrokerByClass(const QString &BrokerClass) {
    return KelvaLookup::Again(qryTemplateBrokerByClass, QStringLiteral("TemplateBrokerClass"),
                              Variant(BrokerClass));
}

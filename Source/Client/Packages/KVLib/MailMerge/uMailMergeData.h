#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TStrings;
class TMailMergeTemplateItemList;

// The templates' export file: each chosen template with its document (data stream and side
// XML) and its user variables, for another installation to import.
class KVLIB_EXPORT TdatMailMergeData : public TComponent {
    KV_CLASS(TdatMailMergeData, TComponent)

public:
    explicit TdatMailMergeData(TComponent *AOwner = nullptr);
    ~TdatMailMergeData() override;

    // The templates in the order of their IDs; an ID without a row is skipped. The number of
    // templates written.
    int ExportMailMergeTemplates(const QString &ExportFileName, const TStrings &TemplateIDs);
    void GenerateMailMergeTemplateXML(const QString &ExportFileName,
                                      const TMailMergeTemplateItemList &Items);
};

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTMailMergeInclude.h"

#include "RTL/Objects.h"

#include <QString>

#include <memory>

class TStringList;
struct TKelvaRecordKind;

// Mail-merge templates (MailMerg) with their user variables (MailMUsr), served by
// "MailMergeSvc".
namespace MailMergeDataIncludeShared {
// "Mail Merge Templates": data ID, permission and registry key.
KVLIB_EXPORT QString DataID();
} // namespace MailMergeDataIncludeShared

// Editor table "MailMergeEditor" with its detail "MailMUSRByMailMerge", manager table
// "MailMergeManager" (read with a search structure).
KVLIB_EXPORT const TKelvaRecordKind &MailMergeRecordKind();

// -- what an export carries of one template

class KVLIB_EXPORT TMailMergeUserDefField : public TObject {
public:
    TMailMergeUserDefField();
    ~TMailMergeUserDefField() override;

    QString Name;
    QString FieldType;
    QString DefaultValue;
    QString UserVariableID;
    qint32 OrderID = 0;
    QString ChoiceValues;
};

class KVLIB_EXPORT TMailMergeUserDefFieldList
    : public TZOLTMailMergeObjectList<TMailMergeUserDefField> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
    // The first whose UserVariableID is ID; nullptr when none.
    TMailMergeUserDefField *FindByUniqueID(const QString &ID) const;
};

class KVLIB_EXPORT TMailMergeTemplateItem : public TObject {
public:
    // Creates the empty temporary file of the document data.
    TMailMergeTemplateItem();
    // Deletes the temporary file.
    ~TMailMergeTemplateItem() override;

    QString Name;
    // The document's side XML, as text lines.
    const std::unique_ptr<TStringList> XML;
    qint32 MMType = 0;
    qint32 ObjType = 0;
    qint32 ObjComp = 0;
    // Holds the document data stream.
    const QString ObjDataFileName;
    const std::unique_ptr<TMailMergeUserDefFieldList> UserDefFields;
};

class KVLIB_EXPORT TMailMergeTemplateItemList
    : public TZOLTMailMergeObjectList<TMailMergeTemplateItem> {
public:
    using TZOLTMailMergeObjectList::TZOLTMailMergeObjectList;
};

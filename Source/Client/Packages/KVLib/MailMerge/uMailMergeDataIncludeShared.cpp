/*
 * Describes the mail merge template as a record kind, with its service, key, tables and fields,
 * and registers that description when the library's static objects are built. It also implements
 * the items that the template export fills, each of which owns a temporary file for its document
 * data.
 */
#include "uMailMergeDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include "ZOLT.TempFile.Lib.h"

#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QFile>

namespace {
QString MMIncText(const char *Source) {
    return QCoreApplication::translate("uMailMergeDataIncludeShared", Source);
}
} // namespace

QString MailMergeDataIncludeShared::DataID() {
    // Not translated, unlike the captions below, so the ID is the same in every language.
    return QStringLiteral("Mail Merge Templates");
}

const TKelvaRecordKind &MailMergeRecordKind() {
    // Built once, on the first call, and shared afterwards. Being local to the function, it is
    // ready even when another static object asks for it during start-up.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = MailMergeDataIncludeShared::DataID();
        K.DisplayName = MMIncText("Mail Merge Template");
        K.ServiceName = QStringLiteral("MailMergeSvc");
        K.KeyField = QStringLiteral("MAILMERGEID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = MMIncText("Mail Merge Template");
        K.EditorTable = QStringLiteral("MailMergeEditor");
        K.DatabaseTable = QStringLiteral("MAILMERG");
        K.EditorFields = {{QStringLiteral("MAILMERGEID"), F::ftString, 32, {}},
                          {QStringLiteral("MAILMERGENAME"), F::ftString, 100, {}},
                          {QStringLiteral("MAILMERGETYPE"), F::ftInteger, 0, {}},
                          {QStringLiteral("OBJMANID"), F::ftString, 38, {}},
                          {QStringLiteral("MAILMERGEINACTIVE"), F::ftString, 1, {}},
                          {QStringLiteral("MAILMERGEOPTIONS"), F::ftMemo, 0, {}}};
        K.ManagerCaption = MMIncText("Mail Merge Manager");
        K.ManagerTable = QStringLiteral("MailMergeManager");
        // The editor's fields without MAILMERGEOPTIONS; just the name and the inactive flag are
        // given a caption here.
        K.ManagerFields = {{QStringLiteral("MAILMERGEID"), F::ftString, 32, {}},
                           {QStringLiteral("MAILMERGENAME"), F::ftString, 100, MMIncText("Name")},
                           {QStringLiteral("MAILMERGETYPE"), F::ftInteger, 0, {}},
                           {QStringLiteral("OBJMANID"), F::ftString, 38, {}},
                           {QStringLiteral("MAILMERGEINACTIVE"), F::ftString, 1,
                            MMIncText("Inactive"), false, true}};
        K.ActiveField = QStringLiteral("MAILMERGEINACTIVE");
        return K;
    }();
    return Kind;
}

namespace {
// Its constructor makes the first call in this file to MailMergeRecordKind, so the description
// must not depend on anything set up later in main.
const TKelvaRecordKindRegistrar MailMergeRegistrar(MailMergeRecordKind());
} // namespace

TMailMergeUserDefField::TMailMergeUserDefField() = default;
TMailMergeUserDefField::~TMailMergeUserDefField() = default;

TMailMergeUserDefField *TMailMergeUserDefFieldList::FindByUniqueID(const QString &ID) const {
    // The comparison is exact, including case, and the first match wins if an ID occurs twice.
    return FindFirst(
        [&](const TMailMergeUserDefField *Field) { return Field->UserVariableID == ID; });
}

// Each item gets its own file name at once, so the export can save to it without further
// preparation.
TMailMergeTemplateItem::TMailMergeTemplateItem()
    : XML(std::make_unique<TStringList>())
    , ObjDataFileName(ZOLTTempFileLib().MakeTempFile())
    , UserDefFields(std::make_unique<TMailMergeUserDefFieldList>()) {}

// The document data goes with the item, so whoever needs it must read the file before the item is
// destroyed. An empty name or a file already gone is passed over.
TMailMergeTemplateItem::~TMailMergeTemplateItem() {
    if (!ObjDataFileName.isEmpty() && QFile::exists(ObjDataFileName))
        QFile::remove(ObjDataFileName);
}

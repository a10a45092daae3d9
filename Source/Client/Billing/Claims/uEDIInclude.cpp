/*
 * Builds parameter items for EDI plug-ins, with one general helper that fills in an item and one
 * that uses it for the two file names claim writers share.
 */
#include "uEDIInclude.h"

void AddEDIParam(TZOLTParamCollection &RetParams, const QString &ID, const QString &Caption,
                 TZOLTParamCollItemType ParamType, const QString &Default,
                 std::initializer_list<std::pair<const char *, const char *>> Choices) {
    TZOLTParamCollItem *Item = RetParams.Add();
    Item->ID = ID;
    Item->DisplayText = Caption;
    Item->ParamType = ParamType;
    Item->SetValue(Default);
    // Each pair adds to both lists, so a value and its caption share an index; without choices
    // both get nothing.
    for (const auto &[Value, Desc] : Choices) {
        Item->ChoiceValues.Add(QString::fromLatin1(Value));
        Item->ChoiceDescs.Add(QString::fromLatin1(Desc));
    }
}

void RequestClaimFileParams(TZOLTParamCollection &RetParams) {
    AddEDIParam(RetParams, QStringLiteral("FILENAME"), QStringLiteral("Claim File Name"),
                TZOLTParamCollItemType::pctString);
    AddEDIParam(RetParams, QStringLiteral("COMPFILENAME"),
                QStringLiteral("Compressed Claim File Name"), TZOLTParamCollItemType::pctString);
}

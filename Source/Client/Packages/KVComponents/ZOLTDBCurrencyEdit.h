#pragma once

#include "KVComponentsGlobal.h"

#include "ZOLTDBCustomEdit.h"

#include "RTL/SysUtils.h"

KV_DECLARE_EXCEPTION(EZOLTDBCurrencyEditInvalid, Exception, KVCOMPONENTS_EXPORT)

// An amount field's edit: digits and the point only (no sign, no thousands separator).
class KVCOMPONENTS_EXPORT TZOLTDBCurrencyEdit : public TZOLTDBCustomEdit {
    Q_OBJECT
    KV_CLASS(TZOLTDBCurrencyEdit, TZOLTDBCustomEdit)

public:
    explicit TZOLTDBCurrencyEdit(TComponent *owner = nullptr);
    ~TZOLTDBCurrencyEdit() override;

protected:
    bool IsEditChar(QChar c) const override;
    QString FieldText(TField *field) const override;
    void WriteField(TField *field, const QString &text) override;
};

namespace ZOLTDBCurrencyEdit {
KVCOMPONENTS_EXPORT void Register();
} // namespace ZOLTDBCurrencyEdit

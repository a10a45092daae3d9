#pragma once

#include "KVComponentsGlobal.h"

#include "ZOLTDBCustomEdit.h"

#include "RTL/SysUtils.h"

KV_DECLARE_EXCEPTION(EZOLTDBTimeEditInvalid, Exception, KVCOMPONENTS_EXPORT)

// The time of day of a date-time field; the field's date stays as it was.
class KVCOMPONENTS_EXPORT TZOLTDBTimeEdit : public TZOLTDBCustomEdit {
    Q_OBJECT
    KV_CLASS(TZOLTDBTimeEdit, TZOLTDBCustomEdit)

public:
    explicit TZOLTDBTimeEdit(TComponent *owner = nullptr);
    ~TZOLTDBTimeEdit() override;

protected:
    bool IsEditChar(QChar c) const override;
    QString FieldText(TField *field) const override;
    void WriteField(TField *field, const QString &text) override;
};

namespace ZOLTDBTimeEdit {
KVCOMPONENTS_EXPORT void Register();
} // namespace ZOLTDBTimeEdit

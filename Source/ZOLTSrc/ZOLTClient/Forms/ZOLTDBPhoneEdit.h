#pragma once

#include "KVLibGlobal.h"

#include "ZOLTDBCustomEdit.h"

#include "RTL/SysUtils.h"

#include <QString>

KV_DECLARE_EXCEPTION(EZOLTDBPhoneEditInvalid, Exception, KVLIB_EXPORT)

// The edit of every phone and fax number. The field holds the digits only ("2055550187", or
// seven digits when no area code is known); the edit shows "(205) 555-0187", takes any common
// typing, fills in DefaultAreaCode for a seven-digit number and refuses what does not parse.
class KVLIB_EXPORT TZOLTDBPhoneEdit : public TZOLTDBCustomEdit {
    Q_OBJECT
    KV_CLASS(TZOLTDBPhoneEdit, TZOLTDBCustomEdit)

public:
    explicit TZOLTDBPhoneEdit(TComponent *owner = nullptr);
    ~TZOLTDBPhoneEdit() override;

    // The practice's default area code, set by the hosting editor.
    const QString &DefaultAreaCode() const { return FDefaultAreaCode; }
    void SetDefaultAreaCode(const QString &value);

    // The shown form of any typing or pasted text; empty when it does not parse. Digits, spaces
    // and dashes of any script count as their ASCII forms; letters do not parse, nor do eleven
    // digits that do not begin with 1.
    static QString MakePretty(const QString &Text, const QString &DefaultAreaCode);
    // The stored form of a shown text: ".", "(", ")", "-" and blanks removed.
    static QString MakeUgly(const QString &Text);

protected:
    bool IsEditChar(QChar c) const override;
    QString FieldText(TField *field) const override;
    // Beeps, calls OnInvalid and raises EZOLTDBPhoneEditInvalid for a number that does not parse.
    void WriteField(TField *field, const QString &text) override;
    // A refused number keeps the focus here and ends in the silent abort: the beep and
    // OnInvalid's balloon have told the user.
    void DoExit() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PhoneDataChange();

    QString FDefaultAreaCode;
};

namespace ZOLTDBPhoneEdit {
KVLIB_EXPORT void Register();
} // namespace ZOLTDBPhoneEdit

#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"
#include "RTL/Strings.h"

#include <QString>

#include <memory>

// The payload of a notification: its published properties travel as NAME=value lines (the
// stored name upper-cased), so client and server read the same text. A descendant publishes
// its fields with KV_BEGIN_CLASS; integer properties are written as numbers, character and
// text properties as they are, and anything else cannot be carried.
//
// It answers interface queries (a payload about a patient offers the patient's ID through an
// interface) but is owned by whoever made it: references never free it.
class KVCORE_EXPORT TZOLTNotificationsData : public TPersistent, public virtual IInterface {
    KV_CLASS(TZOLTNotificationsData, TPersistent)

public:
    TZOLTNotificationsData();
    ~TZOLTNotificationsData() override;

    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;
    int _AddRef() override;
    int _Release() override;

    // The published properties as lines joined by line breaks, without a trailing one. Raises
    // EAssertionFailed for a class without published properties and Exception "Unsupported data
    // type for fieldname: " and the stored name for a property of another kind.
    QString GetAsString();
    // Every published property from its stored name: integers 0 and texts empty when the text
    // lacks them (or, for integers, holds no number).
    void SetAsString(const QString &Text);

    QString ReadString(const QString &Name) const;
    int ReadInteger(const QString &Name) const;
    void WriteString(const QString &Name, const QString &Value);
    void WriteInteger(const QString &Name, int Value);
    void Clear();

    // The name a published property is stored under, upper-cased.
    QString StoredName(const QString &PropertyName) const;

protected:
    // The stored name a property declares for itself; empty: the property's own name.
    virtual QString FieldNameAttribute(const QString &PropertyName) const;

private:
    TStringList FList;
};

// A payload class: its virtual constructor.
using TZOLTNotificationsDataClass = std::unique_ptr<TZOLTNotificationsData> (*)();

template <class T> std::unique_ptr<TZOLTNotificationsData> ZOLTNotificationsDataClassOf() {
    return std::make_unique<T>();
}

/*
 * Builds the people dataset, fills it and reads it back as text, so a test can compare a whole
 * column with a list written in place. MakePeople fixes the order of the five fields, and
 * AddPerson relies on it when it appends by position. Column and L both give string lists.
 */
#pragma once

#include "DB/MemDataSet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A small dataset of people: ID, Name, Amount (money), Born (date), Active.
inline std::unique_ptr<TMemDataSet> MakePeople(TComponent *owner = nullptr) {
    auto ds = std::make_unique<TMemDataSet>(owner);
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 30);
    ds->FieldDefs().Add(QStringLiteral("Amount"), TFieldType::ftCurrency);
    ds->FieldDefs().Add(QStringLiteral("Born"), TFieldType::ftDate);
    ds->FieldDefs().Add(QStringLiteral("Active"), TFieldType::ftBoolean);
    ds->CreateDataSet();
    return ds;
}

inline void AddPerson(TDataSet *ds, const Variant &id, const Variant &name,
                      const Variant &amount = Variant(Null), const Variant &born = Variant(Null),
                      const Variant &active = Variant(Null)) {
    ds->AppendRecord({id, name, amount, born, active});
}

// The values of one field over the rows in the current order, as text ("<null>" for null).
inline QStringList Column(TDataSet *ds, const QString &field) {
    QStringList out;
    // The walk moves the cursor, so the bookmark brings it back if its row is still there. Call
    // this while browsing: moving posts a pending edit.
    const TBookmark here = ds->GetBookmark();
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TField *f = ds->FieldByName(field);
        out << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
    }
    if (!here.isEmpty() && ds->BookmarkValid(here))
        ds->GotoBookmark(here);
    ds->EnableControls();
    return out;
}

inline QStringList L(std::initializer_list<const char *> items) {
    QStringList out;
    for (const char *s : items)
        out << QString::fromUtf8(s);
    return out;
}

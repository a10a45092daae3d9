#pragma once

// The orders a contract unit must keep, written down apart from its definition in
// Tests/Fixtures/ContractOrders/<Library>.orders (embedded as ":/ContractOrders/..."): one line
// per enumeration with its value names in ordinal order, one per structure or exception with its
// members in declared order (an ancestor's first), and under it, where it differs, the
// alphabetical order the binary message carries ("wire:"). Each line is compared with what the
// registered class, exception and enumeration information reports, so that a swapped pair in a
// definition, or a generator that reorders, fails a test and not only a peer.

#include "RO/RO.h"

#include "QStringPrinting.h"
#include "RecordingSerializer.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct TContractOrderItem {
    QString Unit;
    int Line = 0;
    QString Kind; // "enum", "struct" or "exception"
    QString Name;
    QStringList Declared;
    // Empty when the wire order is the declared one.
    QStringList Wire;

    QString Where() const {
        return QStringLiteral("%1.orders:%2 %3").arg(Unit).arg(Line).arg(Name);
    }
};

inline std::vector<TContractOrderItem> ReadContractOrders(const QString &unit) {
    std::vector<TContractOrderItem> items;
    QFile file(QStringLiteral(":/ContractOrders/%1.orders").arg(unit));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "no order fixture for " << unit.toStdString();
        return items;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype colon = line.indexOf(u':');
        const QString head = line.left(colon).trimmed();
        const QStringList names = line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts);
        if (head == u"wire" && !items.empty() && items.back().Kind != u"enum") {
            items.back().Wire = names;
            continue;
        }
        const QStringList kindName = head.split(u' ', Qt::SkipEmptyParts);
        if (colon < 0 || kindName.size() != 2) {
            ADD_FAILURE() << unit.toStdString() << ".orders:" << i + 1 << ": unreadable line";
            continue;
        }
        items.push_back({unit, i + 1, kindName[0], kindName[1], names, {}});
    }
    return items;
}

namespace ContractOrdersDetail {

inline QStringList WithoutClassChanges(QStringList calls) {
    calls.removeIf([](const QString &c) { return c.startsWith(u"class "); });
    return calls;
}

inline void CheckEnum(const TContractOrderItem &item) {
    const TEnumInfo *info = FindROEnum(item.Name);
    ASSERT_NE(info, nullptr) << "not registered";
    QStringList names;
    for (const auto &[name, ordinal] : info->Values()) {
        EXPECT_EQ(ordinal, names.size()) << name.toStdString();
        EXPECT_EQ(GetEnumWireName(item.Name, name), name);
        names << name;
    }
    EXPECT_EQ(names, item.Declared);
}

inline void CheckStruct(const TContractOrderItem &item) {
    const TClassInfo *cls = FindROClass(item.Name);
    ASSERT_NE(cls, nullptr) << "not registered";
    // The published properties, the root's first, as the class information lists them.
    QStringList published;
    for (const TClassInfo *c = cls; c; c = c->Parent()) {
        QStringList own;
        for (const TPropInfo &p : c->Properties())
            own << p.Name;
        published = own + published;
    }
    EXPECT_EQ(published, item.Declared) << "published properties";

    const std::unique_ptr<TROComplexType> object = ROCreateInstance(*cls);
    const QStringList wire = item.Wire.isEmpty() ? item.Declared : item.Wire;
    for (const bool strict : {true, false}) {
        const QStringList &expected = strict ? item.Declared : wire;
        TRecordingSerializer written(strict);
        object->WriteComplex(written);
        EXPECT_EQ(WithoutClassChanges(written.Calls), expected) << (strict ? "strict" : "binary");
        TRecordingSerializer read(strict);
        object->ReadComplex(read);
        EXPECT_EQ(WithoutClassChanges(read.Calls), expected) << (strict ? "strict" : "binary");
    }
}

inline void CheckException(const TContractOrderItem &item) {
    const TROExceptionFactory factory = FindExceptionClass(item.Name);
    ASSERT_NE(factory, nullptr) << "not registered";
    const std::unique_ptr<EROException> e = factory(QStringLiteral("order"));
    EXPECT_EQ(e->ClassName(), item.Name);
    const QStringList wire = item.Wire.isEmpty() ? item.Declared : item.Wire;
    for (const bool strict : {true, false}) {
        TRecordingSerializer written(strict);
        e->WriteException(written);
        EXPECT_EQ(WithoutClassChanges(written.Calls), strict ? item.Declared : wire)
            << (strict ? "strict" : "binary");
    }
}

} // namespace ContractOrdersDetail

// Checks every line of the units' fixtures. With `everyRegistered`, also that each structure and
// enumeration registered in the process has its line, so that a new one cannot go unlisted.
inline void CheckContractOrders(const QStringList &units, bool everyRegistered) {
    QSet<QString> listed;
    int checked = 0;
    for (const QString &unit : units)
        for (const TContractOrderItem &item : ReadContractOrders(unit)) {
            SCOPED_TRACE(item.Where().toStdString());
            EXPECT_FALSE(listed.contains(item.Kind + u' ' + item.Name)) << "listed twice";
            listed.insert(item.Kind + u' ' + item.Name);
            if (item.Kind == u"enum")
                ContractOrdersDetail::CheckEnum(item);
            else if (item.Kind == u"struct")
                ContractOrdersDetail::CheckStruct(item);
            else if (item.Kind == u"exception")
                ContractOrdersDetail::CheckException(item);
            else
                ADD_FAILURE() << "unknown kind " << item.Kind.toStdString();
            ++checked;
        }
    EXPECT_GT(checked, 0);
    if (!everyRegistered)
        return;
    for (const TClassInfo *cls : RegisteredROClasses())
        if (!cls->InheritsFrom(TROArray::StaticClassInfo()))
            EXPECT_TRUE(listed.contains(QStringLiteral("struct ") + cls->ClassName()))
                << cls->ClassName().toStdString() << " has no order line";
    for (const QString &name : RegisteredROEnums())
        EXPECT_TRUE(listed.contains(QStringLiteral("enum ") + name))
            << name.toStdString() << " has no order line";
}

#pragma once

#include "ZOLTEditorTestSupport.h"

#include "uZOLTSearchInclude.h"

#include "uZOLTDataList.h"

#include "UI/Forms.h"

#include "DB/DB.h"

#include "RTL/Variants.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>

#include <gtest/gtest.h>

#include <list>
#include <memory>

// The values of Field in every row of Data, in the dataset's order; none while it is closed.
inline QStringList FieldValues(TDataSet *Data, const QString &Field) {
    QStringList Result;
    if (!Data->Active())
        return Result;
    for (Data->First(); !Data->Eof(); Data->Next())
        Result << Data->FieldByName(Field)->AsString();
    return Result;
}

// The user's settings lists as the database would keep them: one text per name and lookup ID,
// for the life of the process.
class TStoredTestDataList : public TZOLTDataListDB {
public:
    using TZOLTDataListDB::TZOLTDataListDB;

    static QMap<QPair<QString, int>, QString> &Store() {
        static QMap<QPair<QString, int>, QString> Texts;
        return Texts;
    }
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value;
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value;
    }
    QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) override {
        return Store().value({ConfigName, LookupID});
    }
    void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                             const QString &Value) override {
        Store().insert({ConfigName, LookupID}, Value);
    }
};

// The permission double of the editor tests, with lists that keep what is written.
class TSearchTestLogin : public TTestPermissionsLogin {
protected:
    std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &ConfigName) override {
        return std::make_unique<TStoredTestDataList>(ConfigName);
    }
};

class TSearchTestGlobals : public TNotingGlobals {
public:
    using TNotingGlobals::TNotingGlobals;

protected:
    TZOLTLogin *OnNeedLogin() override { return new TSearchTestLogin; }
};

// A caller of a select-mode search: notes every key handed over ("ID" or "ID done") and answers
// with the Cancel values it is given, one per row (scNoCancel after the last).
class TSelectReceiver : public TZOLTInterfacedObjectNoRef,
                        public IZOLTSearchSelectResult,
                        public IZOLTSearchCheckValidity {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSearchSelectResult, IZOLTSearchCheckValidity)

public:
    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override {
        Received << VarToStr(ID) + (Done ? QStringLiteral(" done") : QString());
        if (!Answers.isEmpty())
            Cancel = Answers.takeFirst();
    }
    void ZOLTSearchCheckValidity(TForm *, bool &Valid) override {
        ++Checks;
        Valid = Valid && Accept;
    }

    QStringList Received;
    QList<TZOLTSearchCancel> Answers;
    bool Accept = true;
    int Checks = 0;
};

// The editors' fixture with a logged-in user (ID 0) whose lists keep what is written, and a
// larger main window.
class ZOLTSearchTest : public TZOLTGlobalsTest<TSearchTestGlobals, 1000, 760> {
protected:
    // A receiver that outlives the windows holding it (they go in TearDown).
    TSelectReceiver &NewReceiver() { return Receivers.emplace_back(); }

    std::list<TSelectReceiver> Receivers;
};

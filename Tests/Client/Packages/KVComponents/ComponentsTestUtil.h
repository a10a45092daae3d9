#pragma once

#include "UI/Guard.h"

#include "DB/MemDataSet.h"

#include "RTL/SysUtils.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

// Collects what reaches the application's exception handler while it lives.
class TCaughtExceptions {
public:
    TCaughtExceptions() {
        FPrevious =
            SetApplicationExceptionHandler([this](const Exception &e) { Messages << e.Message(); });
    }
    ~TCaughtExceptions() { SetApplicationExceptionHandler(FPrevious); }
    QStringList Messages;

private:
    TExceptionHandler FPrevious;
};

// A shown, active window, so focus and keys go where a user's would.
inline void ShowActive(QWidget &window) {
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
}

// Patients with a one-letter sex code and a provider ID.
inline std::unique_ptr<TMemDataSet> MakePatients() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->SetName(QStringLiteral("cdsPatients"));
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds->FieldDefs().Add(QStringLiteral("Sex"), TFieldType::ftString, 1);
    ds->FieldDefs().Add(QStringLiteral("ProviderID"), TFieldType::ftInteger);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(QStringLiteral("Ann")), Variant(QStringLiteral("F")), Variant(7)});
    ds->AppendRecord({Variant(QStringLiteral("Bob")), Variant(QStringLiteral("M")), Variant(9)});
    ds->AppendRecord({Variant(QStringLiteral("Cyd")), Variant(QStringLiteral("Q")), Variant(7)});
    ds->First();
    return ds;
}

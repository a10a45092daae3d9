// What the accounting routines use of the client: the progress window of a long run and the
// server's key counters.

#include "uAccounting.h"
#include "uZOLTGlobals.h"

#include "KelStatus.h"

#include <QApplication>

#include <exception>
#include <memory>

namespace {

class TAccountingStatusWindow : public IAccountingProgress {
public:
    void Run(const QString &Caption, const std::function<void()> &Work) override {
        TKelStatus Status;
        FStatus = &Status;
        Status.SetFormCaption(Caption);
        Status.SetGaugeVisible(true);
        Status.SetWaitWhenFinished(false);
        std::exception_ptr Error;
        // The window would show the error and swallow it: the caller must learn that nothing
        // was stored, so the error is kept and raised again once the window is gone.
        Status.OnStartProcessing = [&] {
            try {
                Work();
            } catch (...) {
                Error = std::current_exception();
                Status.Abort();
            }
        };
        try {
            Status.Execute();
        } catch (...) {
            FStatus = nullptr;
            throw;
        }
        FStatus = nullptr;
        if (Error)
            std::rethrow_exception(Error);
    }
    void Progress(int Percent) override {
        if (FStatus)
            FStatus->SetProgress(Percent);
    }

private:
    TKelStatus *FStatus = nullptr;
};

const struct TAccountingWindowUnit {
    TAccountingWindowUnit() {
        AccountingProgressFactory() = []() -> std::unique_ptr<IAccountingProgress> {
            if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
                return nullptr;
            return std::make_unique<TAccountingStatusWindow>();
        };
        AccountingNextKey() = [](const QString &FieldName, const QString &TableName) {
            return ZOLTGlobals()->NextAutonumberID(FieldName, TableName);
        };
    }
    ~TAccountingWindowUnit() {
        AccountingProgressFactory() = nullptr;
        AccountingNextKey() = nullptr;
    }
} AccountingWindowUnit;

} // namespace

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorDA.h"

#include <QString>

#include <functional>

// The product's Data Abstract editor: the application's Data Abstract stream format, channel
// and message, and View Log opens the record's change log.
class KVLIB_EXPORT TfrmKelvaEditorDA : public TfrmZOLTEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmKelvaEditorDA, TfrmZOLTEditorDA)

public:
    explicit TfrmKelvaEditorDA(TComponent *AOwner);
    ~TfrmKelvaEditorDA() override;

    void FormCreate(TObject *Sender) override;
    // The change-log search in manage mode with the data ID as its "Sub Type ID" and the key as
    // its "Primary Key", searched at once: what KelvaChangeLogOpener() opens.
    void DoOpenLog(const QString &DataID, const QString &PKValue) override;
};

// Opens the change-log search for a record (data ID, key); set by the log manager's unit when
// it is loaded. Empty: View Log says the change log is not available.
using TKelvaChangeLogOpener = std::function<void(const QString &DataID, const QString &PKValue)>;
KVLIB_EXPORT TKelvaChangeLogOpener &KelvaChangeLogOpener();

#pragma once

#include "RTL/Components.h"

#include <QString>

class QFileDialog;
class ILegacySvc;

// The laboratory's flat files of patient and of insurance data: the server builds the file,
// the user says where it goes.
class TdatQuestDump : public TComponent {
    KV_CLASS(TdatQuestDump, TComponent)

public:
    ~TdatQuestDump() override;

    // Asks for the file; on OK fetches the server's file there and says so.
    void Save();

    QFileDialog *dlgSave = nullptr;

protected:
    explicit TdatQuestDump(TComponent *AOwner);
    // The server file's ID.
    virtual QString Export(ILegacySvc &Svc) = 0;
    virtual QString CompleteText() const = 0;
};

class TdatQuestDataDump : public TdatQuestDump {
    KV_CLASS(TdatQuestDataDump, TdatQuestDump)
public:
    explicit TdatQuestDataDump(TComponent *AOwner = nullptr);

protected:
    QString Export(ILegacySvc &Svc) override;
    QString CompleteText() const override;
};

class TdatQuestInsuranceDump : public TdatQuestDump {
    KV_CLASS(TdatQuestInsuranceDump, TdatQuestDump)
public:
    explicit TdatQuestInsuranceDump(TComponent *AOwner = nullptr);

protected:
    QString Export(ILegacySvc &Svc) override;
    QString CompleteText() const override;
};

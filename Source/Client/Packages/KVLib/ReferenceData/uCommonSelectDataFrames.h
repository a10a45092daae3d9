#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataFrame.h"
#include "uZOLTSelectDataImageEditFrame.h"

#include <QList>
#include <QMap>

// Lookups of shared reference data that any window places.

// "STATES": the USPS state codes; string keys.
class KVLIB_EXPORT TStateSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TStateSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TStateSelectDataFrame(TComponent *AOwner);
    ~TStateSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};

// "GROUPS": the user groups; integer keys.
class KVLIB_EXPORT TGroupSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TGroupSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TGroupSelectDataFrame(TComponent *AOwner);
    ~TGroupSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "PAYORIDGROUP": the payor ID groups; string keys.
class KVLIB_EXPORT TPayorIDGroupSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TPayorIDGroupSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TPayorIDGroupSelectDataFrame(TComponent *AOwner);
    ~TPayorIDGroupSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};

// The custom data of a user row, name=value lines.
struct TUserSelectDataCustomDataIDs {
    // The user's detail ID.
    static constexpr char DetailID[] = "DTLID";
};

// "USER": the active users; integer keys. Each row's custom data is kept parsed.
class KVLIB_EXPORT TUserSelectDataFrame : public TZOLTSelectDataImageEditFrame {
    Q_OBJECT
    KV_CLASS(TUserSelectDataFrame, TZOLTSelectDataImageEditFrame)

public:
    explicit TUserSelectDataFrame(TComponent *AOwner);
    ~TUserSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
    // The value of Name in the chosen user's custom data; empty when none is chosen or listed.
    QString CustomDataValue(const QString &Name) const;
    void OnCustomData(const QString &CustomData) override;
    void DoBeforeProcessResult() override;

private:
    // Parallel to the rows.
    QList<QMap<QString, QString>> FParsed;
};

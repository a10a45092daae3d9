#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBase.h"

#include <QString>

class TClientDataSet;
class TDataSetProvider;
class TStrings;
class TZOLTAbstractQuery;

// The search form over an SQL statement of the database layer: the manager writes the whole
// statement, a client dataset reads it through a provider. Criteria are bound as parameters of
// the statement (FillSQLParams), never written into its text.
class KVLIB_EXPORT TfrmZOLTSearchExBaseDAL : public TfrmZOLTSearchExBase {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExBaseDAL, TfrmZOLTSearchExBase)

public:
    explicit TfrmZOLTSearchExBaseDAL(TComponent *AOwner);
    ~TfrmZOLTSearchExBaseDAL() override;

    // Managers name "DBMain", the main database, in their OnCreate.
    void SetConnectionName(const QString &Name);
    const QString &ConnectionName() const { return FConnectionName; }
    // A form without a connection name is a programming error.
    void AfterConstruction() override;
    // The key field's text on the current row.
    QString PKValue() override;

    TClientDataSet *cdsSearch = nullptr;
    TDataSetProvider *dspSearch = nullptr;
    TZOLTAbstractQuery *qrySearch = nullptr;
    TDataSource *dsrSearch = nullptr;

protected:
    // The complete statement; with ShowAll it may leave out its where clause.
    virtual void FillSQLStringList(TStrings &SQL, bool ShowAll) = 0;
    // The values of the statement's :Name parameters, set on qrySearch once it holds the text;
    // nothing in the base.
    virtual void FillSQLParams(bool ShowAll);

    void GetResults(bool ShowAll) override;
    // Managers set KeyField themselves.
    void AutoDetectKeyField() override;
    TDataSource *OnNeedDataSource() override;
    void ClearDataset() override;

private:
    QString FConnectionName;
};

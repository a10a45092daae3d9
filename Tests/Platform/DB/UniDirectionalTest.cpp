#include "DBTestUtil.h"

#include "DB/UniDirectional.h"

#include <gtest/gtest.h>

namespace {

// A forward-only reader over a back end's rows, as the query of the database layer reads the
// current row of its back end dataset; it keeps no rows of its own.
class TBackEndReader : public TUniDirectionalDataSet {
public:
    explicit TBackEndReader(TDataSet *backEnd)
        : FBackEnd(backEnd) {}
    ~TBackEndReader() override { Close(); }
    int Reads = 0;

protected:
    void InternalOpen() override {
        FBackEnd->Open();
        FBackEnd->First();
        FFirst = true;
        FAtEnd = false;
        FOpen = true;
        FieldDefs().Clear();
        for (TField *f : FBackEnd->Fields())
            FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
    }
    void InternalClose() override { FOpen = false; }
    bool IsCursorOpen() const override { return FOpen; }
    TGetResult GetRecord(TGetMode mode) override {
        if (mode == TGetMode::gmNext) {
            if (FFirst)
                FFirst = false;
            else
                FBackEnd->Next();
            FAtEnd = FBackEnd->IsEmpty() || FBackEnd->Eof();
        }
        return FAtEnd ? TGetResult::grEOF : TGetResult::grOK;
    }
    bool GetFieldData(int fieldNo, Variant &value) const override {
        ++const_cast<TBackEndReader *>(this)->Reads;
        if (FAtEnd)
            return false;
        value = FBackEnd->Fields()[fieldNo - 1]->Value();
        return !VarIsClear(value);
    }

private:
    TDataSet *FBackEnd;
    bool FFirst = true;
    bool FAtEnd = false;
    bool FOpen = false;
};

TEST(UniDirectional, ReadsEachRowOnceForwardAndReadsValuesLive) {
    auto backEnd = MakePeople();
    AddPerson(backEnd.get(), 1, "Ann");
    AddPerson(backEnd.get(), 2, "Bob");

    TBackEndReader query(backEnd.get());
    query.SetName("qryPatients");
    query.Open();
    EXPECT_TRUE(query.IsUniDirectional());
    TInterfacePtr<IProviderSupport> support;
    EXPECT_TRUE(Supports(static_cast<TComponent *>(&query), support)) << "asked by identifier";
    EXPECT_FALSE(query.CanModify());
    QStringList names;
    for (; !query.Eof(); query.Next())
        names << query.FieldByName("Name")->AsString();
    EXPECT_EQ(names, L({"Ann", "Bob"}));
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_THROW(query.Prior(), EDatabaseError);
    EXPECT_THROW(query.First(), EDatabaseError);
    EXPECT_THROW(query.Edit(), EDatabaseError);
    try {
        query.Last();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "qryPatients: Operation not allowed on a unidirectional dataset");
    }

    // Nothing is buffered: a value is read from the back end each time it is asked for.
    query.Close();
    query.Open();
    query.First(); // still on the first row: allowed
    const int before = query.Reads;
    EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(query.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(query.Reads, before + 2);
}

} // namespace

#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QStringList>

#include <memory>

class QListWidget;
class QTreeWidget;
class TDoctorSelectDataFrame;
class TKelButton;
class TZOLTCriteriaDateSelect;
class TZOLTIDNamePairList;
class TZOLTROSvcClientDataModule;
class ICQMSvc;
namespace CQM::PersistentObjects {
class TCQMAggregateReport;
}

// "Clinical Quality Measures Dashboard": for a provider and a period, the server's counts of
// the chosen measures and their performance rates; "Save to File" stores the server's report
// archive.
class TfrmCQMMain : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmCQMMain, TfrmZOLTDBForm)

public:
    explicit TfrmCQMMain(TComponent *AOwner);
    ~TfrmCQMMain() override;

    // The provider list from the server.
    void AfterConstruction() override;
    // The checked measures' IDs in list order.
    QStringList CheckedIDs() const;
    // The results again; the rows of an earlier view go.
    void View();
    void SaveToFile();
    // The file to write; empty when the user cancels.
    QString PromptForFileName();
    const CQM::PersistentObjects::TCQMAggregateReport *Aggregate() const {
        return FAggregate.get();
    }

    TDoctorSelectDataFrame *fraProvider = nullptr;
    TZOLTCriteriaDateSelect *fraDates = nullptr;
    QListWidget *lstCQMs = nullptr;
    TKelButton *btnView = nullptr;
    TKelButton *btnSaveToFile = nullptr;
    QTreeWidget *tvResults = nullptr;

private:
    std::unique_ptr<TZOLTROSvcClientDataModule> FCQMSvcModule;
    TInterfacePtr<ICQMSvc> FCQMSvc;
    std::unique_ptr<TZOLTIDNamePairList> FCQMIDList;
    std::unique_ptr<CQM::PersistentObjects::TCQMAggregateReport> FAggregate;
};

// The QuickNav item "Clinical Quality Measures Dashboard: 2014": a new sizeable dashboard.
class TCQMMainWrapper : public TZOLTInterfacedObject,
                        public IZOLTPlugInItemIntf,
                        public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

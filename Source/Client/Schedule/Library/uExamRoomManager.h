#pragma once

#include "uScheduleLibraryKinds.h"

#include "uKelvaRecordKindManager.h"

class QWidget;
class TInspectorCategoryRow;
class TInspectorTextRow;

// The exam rooms by name, searched by a part of the name. Add, Edit and Delete go to the editor
// of "Exam Rooms"; no data ID registers it: the navigator item and the "In Room" menus open it.
class TfrmExamRoomManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmExamRoomManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmExamRoomManager(TComponent *AOwner);
    ~TfrmExamRoomManager() override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowRoomName = nullptr;

protected:
    // The room name; nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The name blank and focused.
    void ClearParams() override;
};

// The navigator's way in: an open exam room manager brought forward, else a new one managing.
void ManageExamRooms(QWidget *ParentForm);
// "Manage Exam Rooms" of the "In Room" menus: always a new manager, managing for ParentForm.
void ManageExamRoomsFor(QWidget *ParentForm);

// The manager's navigator item.
class TExamRoomManagerWrapper final : public TScheduleManagerWrapper {
public:
    TExamRoomManagerWrapper();
};
